/*
 * Storage for the open dialog's result; the hook starts null.
 */
#include "services/filechoice.h"

char sel_dir[260];
char sel_name[260];
double import_planfactor = 1.0;
int (*opendlg_run_hook)(HWND owner, int mode) = nullptr;
