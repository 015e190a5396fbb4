// Stand-in: the file and view command bodies until they exist.
#pragma once
#include "platform/types.h"

// Flip ortho_on / pointsnap_on.
void toggle_pointsnap();
void toggle_ortho();

void save_cmd();
void backup_project(HWND hwnd);
void drawoptions_cmd(HWND hwnd, int flag);
// The whole drawing redrawn with the standard options (the reference-point
// marker included); 0 without a project.
int full_redraw(HWND hwnd);
void unzoom_cmd(HWND hwnd);
void estimate_redraw(HWND hwnd);
