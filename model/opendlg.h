// The open dialog shared by the project commands and the imports.
#pragma once
#include "platform/types.h"

// Scale factor of the import under way, set when the open dialog ends with OK.
extern double import_scale;

// The dialog's result: the folder (trailing '/') and the chosen name.
extern char sel_dir[260];
extern char sel_name[260];

// Modes of the open dialog.
enum { OPENDLG_OPEN = 0, OPENDLG_SAVEAS = 1, OPENDLG_DELETE = 2, OPENDLG_DXF = 3, OPENDLG_PLAN = 4 };

// Runs the open dialog in a mode; 1 with sel_dir and sel_name set, else 0.
int opendlg_run(HWND owner, int mode);
