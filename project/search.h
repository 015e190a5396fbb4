// Project search: the projects below a folder whose name, header values,
// header notes or comments hold a text. It runs in small units of work on
// the idle notifications of its dialog, so the dialog stays responsive.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

// The settings of the search (kept in "PLNR.INI").
extern char search_string[80];
extern int search_doname, search_dohdrvals, search_dohdrnotes, search_doprojcomments;
extern char search_path[260];
extern int search_dosubdirs;

// Read the seven keys with their defaults / write them back.
void read_searchsettings();
void write_searchsettings();

// 1 when pattern occurs in text, letters compared without case; 0 when
// either is empty.
int text_contains(const char *text, const char *pattern);
// The same over a text file; 0 as well when it cannot be read.
int file_contains(const char *path, const char *pattern);

// A new search begins at the next step (the old state is discarded).
void start_search();
// 1 while a search runs.
int ret_searching();
// Units of work until pending() says an event waits or the search ends;
// the number of units done. The first step after start_search sets up.
int search_steps(int (*pending)(void));
// One idle notification's share: units until an event waits or about
// 10 ms have passed (then the queue is woken to come back).
void dosearch();
// Ends the search in progress with the count so far.
void stop_search();
// While set, dosearch asks this instead of the queue and the clock.
extern int (*search_pendinghook)(void);

// What the search shows: the projects found (paths without ".DIR", in
// order of name), the status line and whether the button reads "&Stop".
const std::vector<std::string> &search_results();
const char *search_status();
int search_count();

// The search dialog's side: told of each change (the dialog is open when
// searchdlg is set).
extern HWND searchdlg;
void searchdlg_clear();
void searchdlg_found(const char *path);
void searchdlg_status(const char *text, int searching);

// File > Search For Project: the dialog, then the chosen project opened.
int search_project(HWND owner);
// The dialog alone: 1 with the chosen project in sel_dir and sel_name.
intptr_t searchdlg_run(HWND owner);
// 1 when dialog is the open search dialog.
int is_searchdlg(HWND dialog);
