// Stand-in: the file and view command bodies until they exist.
#pragma once
#include "platform/types.h"

// Flip ortho_on / pointsnap_on.
void toggle_pointsnap();
void toggle_ortho();

void save_cmd();
void backup_project(HWND hwnd);
void drawoptions_cmd(HWND hwnd, int flag);
void unzoom_cmd(HWND hwnd);
void estimate_redraw(HWND hwnd);
