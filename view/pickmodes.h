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

// The world point of a mouse message handed to the plan viewer.
void track_planmouse(LPARAM lp);

// The existing point under the mouse point of a mouse message: a record
// point of any list of the current section or of another section, a DXF
// point or a help-line point. 1 with the point.
int pick_existingpoint(LPARAM lp, pnt *out);
// F2 in a mode that takes an existing point (edges 0) or edge (1): the
// list chooser, then the walk, or first the select-current sub-mode for
// items and crickets without a current one; 0 after Cancel. The list
// chosen is kept in *kind, a field of the mode's state record state, and
// only while that mode still runs.
int walk_chosenlist(HWND hwnd, const void *state, int *kind, int edges);
// The input of a mode that takes an existing point: a click on one, or
// F2 and an accepted walk of the chosen list (*listkind), hands it to
// take; a right click, Esc, a cancelled chooser or a walk without a point
// end the mode; the other keys step the cursor. Items or crickets without
// a current one are chosen first by the select-current sub-mode. state is
// the mode's state record holding *listkind.
void existingpoint_input(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, const void *state, int *listkind,
                         void (*take)(HWND hwnd, pnt p));

// A: the offsets of *p from the reference point typed in feet along and
// across the working angle, prefilled with its present ones; 1 with *p
// moved, 0 after Cancel.
int ask_refoffset(HWND hwnd, pnt *p);
