// The copy engine: a medium folder's contents into the install folder,
// with an overwrite question for sample files and tutorial projects.
#pragma once
#include "platform/types.h"

// Last answer of the overwrite question in this component: 0 Yes, 1 Yes
// to All, 2 No, 3 No to All.
extern int confirm_answer;
// Files that could not be installed since the component began, and in
// this install so far (every component's).
extern int copy_failures;
extern int install_failures;

// 0 when dst cannot be made, else 1 (single failures are counted, and so
// is every file of a folder that cannot be made). The files of a project
// folder are copied private, as the program keeps them.
int copy_tree(const char *src, const char *dst, int clear_readonly, int confirm);
// 1 when the folder exists afterwards (made when missing, one level only,
// and writable by its owner) and this user may write in it.
int make_folder(const char *path);
// Copies through a temporary beside dst, renamed over it, so a failed copy
// keeps the old file. clear_readonly 1: the copy is writable by its owner.
// 1, or 0 counted in copy_failures.
int install_file(const char *src, const char *dst, int clear_readonly);
void reset_confirm();
// 1 overwrite, 0 skip.
int confirm_overwrite(const char *name, int is_project);
intptr_t ConfirmDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// The description shown under the question ("" for none).
void overwrite_description(const char *name, int is_project, char *out, int size);
// One install step's copy: the answers and the count start afresh, the
// tree is copied and failures are reported once. copy_tree's result.
int copy_component(HWND owner, const char *src, const char *dst, int clear_readonly, int confirm);
