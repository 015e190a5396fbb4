// The open dialog shared by the project commands and the imports.
#pragma once
#include "import/plantypes.h"
#include "platform/types.h"
#include "services/runstate.h"  // import_scale, which the dialog sets

// The dialog's result: the folder (trailing '/') and the chosen name.
extern char sel_dir[260];
extern char sel_name[260];
// Modes of the open dialog.
enum { OPENDLG_OPEN = 0, OPENDLG_SAVEAS = 1, OPENDLG_DELETE = 2, OPENDLG_DXF = 3, OPENDLG_PLAN = 4 };
// Scale factor of the plan image chosen in mode 4: 1 / (project scale x
// plan scale), 1.0 when the project scale is 0.
extern double import_planfactor;

// Runs the open dialog in a mode; 1 with sel_dir and sel_name set, else 0.
int opendlg_run(HWND owner, int mode);

// The dialogs' procedures and the helpers that fill their controls.
intptr_t OpenDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t DirBrowserDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Runs the folder browser: word names the folder in the label ("%s
// &Directory:"); 1 with the chosen folder in sel_dir (no trailing '/'), else 0.
int dirbrowser_run(HWND owner, const char *word);
// The projects folder the dialogs start in, trailing '/'.
void projects_folder(char *out, int size);
void fill_filelist(HWND namebox, const char *folder, int type);
void fill_dirlist(HWND list, const char *folder);
void fill_drivelist(HWND drivebox, const char *path);
void set_namebox(HWND namebox, int caret_at_end);
void widen_plandlg(HWND dlg);
// Shared by both dialogs once sel_dir changes: the folder list (first entry
// selected), the path label and, when namebox_id is not 0, the name box for
// the mode keeping the typed name. Stepping into the selected folder-list
// entry gives 0 when none is selected; a drive change goes to the projects
// folder when it is on the chosen drive, else to the drive's root.
int step_selected(HWND dlg, int namebox_id, int list_id, int path_id, int mode);
void drive_changed(HWND dlg, int box_id, int namebox_id, int list_id, int path_id, int mode);



// OK of the open dialog with the name box text typed and the names it
// lists (as shown, and as stored: the file system's names, entry for entry;
// null: the same): sel_name = the stored name of the listed entry typed
// (case ignored), else the typed text without surrounding blanks as the
// file system names it (pl_stored_name, keeping the bytes of was, the name
// the box was filled with); an empty name, or in modes 2-4 a name not
// listed, ends as cancelled (0). Mode 3 reads the DXF scale text into
// import_scale and mode 4 the plan scale into "importplan_scale" and
// import_planfactor (0 gives 0.125 and a warning).
int opendlg_accept(int mode, const char *typed, const char *const *listed, int nlisted, const char *scaletext,
                   double project_scale, const char *const *stored = nullptr, const char *was = nullptr);
