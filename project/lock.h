// The project lock: a file beside the project folder ("ROOF1.LOK" for
// "ROOF1.DIR") held open with an exclusive lock while the project is open.
#pragma once
#include "platform/types.h"

extern int lock_handle;      // -1 none
extern char lock_name[260];  // "" none

// The lock file inside every project folder that is open.

// Locks the project folder path: the lock file beside the folder, named
// from its path with every link resolved, and, when the folder exists, the
// lock file inside it. 1 with *handle and name set; 0 when another program
// holds either; -1 when one cannot be made (errno kept). Else *handle is
// -1 and name "".
int lock_project(const char *folder, int *handle, char *name, int size);
// Takes the lock inside a folder made (or swapped in) after lock_project:
// 1, 0 held elsewhere, -1 when it cannot be made.
int lock_project_inside(int handle, const char *folder);
// Closes both locks and deletes their files; handle -1 only clears the name.
void unlock_project(int *handle, char *name);
// The access warning "ShareWarningDlg" for a project that could not be
// locked, its path as the user gave it; kind 1 is a project. The tool windows are disabled around it.
void share_warning(HWND owner, const char *path, int kind);
// What lock_project's result r (0 or -1, errno kept) means to the user: the
// access warning when another program holds the lock, else a message with
// the cause.
void lock_refused(HWND owner, const char *path, int r);
// Its controls: the folder path and the kind's description.
enum { SHAREWARN_NAME = 101, SHAREWARN_DESCRIPTION = 102 };
