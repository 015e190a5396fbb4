// Opening, creating, closing, saving as and deleting whole projects, and
// the five recent projects of the File menu.
#pragma once
#include "import/opendlg.h"  // sel_dir, sel_name
#include "platform/types.h"
#include "services/settings.h"  // recent_projects


// Opens sel_dir/sel_name (ask 1: chosen through the open dialog first).
// 1 when the project is open afterwards.
int open_project(HWND owner, int ask);
// Set to 1 by an open that created a new project (the caller clears it).
extern int newproject_flag;
// Loads proj_dir/proj_name, creating a new project when its folder has
// none of the store files. 0 when it could not be opened (after a message;
// the project is then closed).
int openproj(HWND owner);
void set_defaultview();
void close_project();
// Save Project As and Delete Project; ask 0 takes sel_dir/sel_name as
// chosen (the same steps after the dialog).
int saveas_project(HWND owner, int ask = 1);
int delete_project(HWND owner, int ask = 1);

void build_recentmenu(HWND main);
void addto_recent();
void remove_recent(const char *path);
void compact_recent();
void menu_escape_amp(const char *path, char *out, int size);
int open_pp(HWND owner, int n);
int is_oldproject(const char *folder);

// The folder spelled plainly: no "." or ".." steps, no doubled '/', one
// trailing '/' (left as it was when that does not fit in size).
void plain_folder(char *dir, int size);
// 1 when the two folders are the same file-system object (or, when one is
// missing, the same path ignoring case and trailing '/').
int same_folder(const char *a, const char *b);
// 1 when the folder inner lies inside outer (or is it), compared as
// file-system objects; a missing inner is placed by its parent.
int folder_within(const char *inner, const char *outer);
