// The two selection modes built on picking: a section, item or cricket
// made current by a click (mode 14, from the selector bar's labels), and
// the reference point put on an existing point (mode 15, Ctrl+R or R
// inside a command). Also the taking of an existing point by click or by
// walking a list, which Measure Distance shares.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

// sub 0 section, 1 item or area, 2 cricket.
int mp_giselect(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_selectrefpnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The section named (a user name, "PROJECT" for the root) made current
// and shown: selector bar, reference point and a redraw.
void show_pickedsection(const char *name);

// The existing point under the mouse point of a mouse message: a record
// point of any list of the current section or of another section, a DXF
// point or a help-line point. 1 with the point.
int pick_existingpoint(LPARAM lp, pnt *out);
// F2 of a command that takes an existing point: the list chooser; 0 after
// Cancel. Otherwise *kind is the chosen list and either the walk runs
// (WM_SELECTDONE follows) or, for items or crickets without a current
// one, the select-current sub-mode first (WM_SELECTCURDONE follows; its
// answer 1 asks for selectmode_start(*kind, 0, 0)).
int walk_existingpoint(HWND hwnd, int *kind);
