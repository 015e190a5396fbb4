// The open dialog's result and its modes, for the imports below the
// project commands that own the dialog (project/opendlg.h); they run it
// through opendlg_run_hook, which project/opendlgproc.cpp sets.
#pragma once
#include "platform/types.h"

// The dialog's result: the folder (trailing '/') and the chosen name.
extern char sel_dir[260];
extern char sel_name[260];
// Modes of the open dialog.
enum { OPENDLG_OPEN = 0, OPENDLG_SAVEAS = 1, OPENDLG_DELETE = 2, OPENDLG_DXF = 3, OPENDLG_PLAN = 4 };
// Scale factor of the plan image chosen in mode 4: 1 / (project scale x
// plan scale), 1.0 when the project scale is 0.
extern double import_planfactor;
// Runs the open dialog in a mode; 1 with sel_dir and sel_name set, else 0.
extern int (*opendlg_run_hook)(HWND owner, int mode);
