#include "model/opendlg.h"

double import_scale = 1.0;
char sel_dir[260];
char sel_name[260];

// The dialog procedure comes with the dialog layer; until then nothing is
// chosen and every caller ends as if cancelled.
int opendlg_run(HWND, int) { return 0; }
