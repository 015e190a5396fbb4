// Run-time state of the shell that start-up resets.
#pragma once

#include "services/scale.h"  // pick_tol

extern int cur_mode;           // running mode, 0 none
extern int refmode_on;         // reference-point mode interrupts a command
extern int selectmode_on;      // walk-thru-list select mode runs
extern int help_context;       // help id of the running command, 0 none
extern int printerprops_open;  // printer-properties dialog is open
extern int help_onmenu;        // next menu command opens help instead
extern int ortho_on, pointsnap_on;
extern int cur_area, cur_cricket;  // current item and cricket, -1 none
extern int last_cmdid;         // last command started, 666 none
// Scale factor of the import under way, set when the open dialog ends with
// OK; the readers of the imports scale by it. Kept from one import to the
// next.
extern double import_scale;
extern int os_isnt;            // 1 on the NT family of the original system

// Start values of all of the above.
void reset_runstate();
