// Import Plan Image: choosing a scanned plan, loading it under the project
// and the start-up and exit state of the plan image.
#pragma once
#include "platform/types.h"

// 1 when the fax decode trees were built at start-up; the imports refuse to
// run without them.
extern int plantrees_ok;

// At main-window creation: no image, the decode trees built, the world
// map's background cache dirty.
void init_planimage();
// At main-window destruction: the tiles, the decode trees and the cache
// bitmap are released.
void free_planimage();

// Runs the open dialog for a plan file; on OK writes the chosen file's path
// (found whatever its case) into path (260 bytes); 1, or 0 when not ended
// with OK.
int choose_planfile(HWND hwnd, char *path);
// The Import Plan Image command: 1 when a file was chosen, whether or not it
// loaded; 0 otherwise.
int open_tiff(HWND hwnd);
// Loads path as CALS, or failing that as TIFF, under the wait cursor; 1
// when loaded. The readers report their own errors.
int load_planfile(const char *path);
// Re-imports the image named in the open project's settings; remind 1
// shows the scale reminder after a load. 1 when it tried to load a file.
int autoimportplan_fn(HWND hwnd, int remind);
// Writes the project's five plan keys when the plan changed while the
// project was open, those of no image when the image's path is too long to
// keep; a closing project calls it.
void save_plansettings();
// 1 once the plan image was imported, unloaded by the user, moved,
// re-scaled, turned or re-imported since the project opened.
extern int plan_changed;
// Hook before the view is redrawn after a plan change; nothing to prepare yet.
void prepare_planredraw(int flag);
// After the project scale changed (old_inverse: 1 / the old scale, 0 when
// it was 0): the scale factor follows and the image is placed afresh at
// (100, 100). 1 when it was re-placed (and the view redrawn), else 0.
int rescale_planimage(HWND hwnd, double old_inverse);
