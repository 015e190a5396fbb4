// The project lock: a file beside the project folder ("ROOF1.LOK" for
// "ROOF1.DIR") held open with an exclusive lock while the project is open.
#pragma once
#include "platform/types.h"

extern int lock_handle;      // -1 none
extern char lock_name[260];  // "" none

// Locks the project folder path; 1 with *handle and name set, 0 when
// another program holds it or it cannot be created (*handle -1, name "").
int lock_project(const char *folder, int *handle, char *name, int size);
// Closes the lock and deletes its file; handle -1 only clears the name.
void unlock_project(int *handle, char *name);
// The access warning "ShareWarningDlg" for a project that could not be
// locked; kind 1 is a project. The tool windows are disabled around it.
void share_warning(HWND owner, const char *path, int kind);
// Its controls: the folder path (upper case) and the kind's description.
enum { SHAREWARN_NAME = 101, SHAREWARN_DESCRIPTION = 102 };
