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
extern int opendlg_standin_result;  // what the stand-in dialog answers

// Plan file types of the type box: entry 0-6 with its text, the value of
// "plan_extension" it stands for, and the extension listed (without dot).
int plan_type_entry(int plan_extension);  // entry of a setting value
int plan_type_value(int entry);
void plan_type_text(int entry, char *out, int size);
void plan_type_ext(int plan_extension, char *out, int size);

// Scale factor of the plan image chosen in mode 4: 1 / (project scale x
// plan scale), 1.0 when the project scale is 0.
extern double import_planfactor;

// OK of the open dialog with the name box text typed and the names it
// lists: sel_name = typed without surrounding blanks; an empty name, or in
// modes 2-4 a name not listed (case ignored), ends as cancelled (0). Mode 3
// reads the DXF scale text into import_scale and mode 4 the plan scale into
// "importplan_scale" and import_planfactor (0 gives 0.125 and a warning).
int opendlg_accept(int mode, const char *typed, const char *const *listed, int nlisted, const char *scaletext,
                   double project_scale);
