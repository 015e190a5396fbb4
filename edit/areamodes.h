// One-shot commands on the current area of the item list: Extend (mode 28),
// Open/Close (mode 60) and Set Orientation (mode 62) of low/high areas.
#pragma once
#include "import/planwindow.h"
#include "model/geometry.h"
#include "platform/types.h"
#include "modes/modes.h"

enum { EXTEND_MAXRECS = 200 };

struct EXTENDAREAREC {
    int list;        // the item list, 2
    int n;           // points of the area
    int horizontal;  // 1 horizontal, 0 vertical
    pnt pts[100];
};

int mp_extendarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The start checks of the three (after the project's): a current section
// and a non-empty item list, else mode_end and 0.
int areacmd_checks(HWND hwnd, void *state);
// The start of a command on the current area of the item list: the common
// start (ms), then go at once with a current area, else the select-current
// sub-mode first. The result of WM_STARTMODE.
int areacmd_start(HWND hwnd, const MODESTART *ms, void (*go)(HWND hwnd));
// The mouse procedure of a command that acts once on the current area (or
// cricket): WM_STARTMODE to start, the select-current answer acts
// (mode_curchosen), mouse moves move the plan viewer, WM_ENDMODE to ended.
template <class S, void (*act)(HWND, S *)>
int areacmd_proc(S *state, int (*start)(HWND, WPARAM), void (*ended)(HWND, S *, WPARAM, LPARAM), HWND hwnd, UINT msg,
                 WPARAM wp, LPARAM lp)
{
    const MODEMSG<S> table[] = {
        {WM_SELECTCURDONE, mode_curchosen<S, act>}, {WM_MOUSEMOVE, planwindow_follow<S>}, {WM_ENDMODE, ended}};
    return mode_msgtable(state, start, table, hwnd, msg, wp, lp);
}
int mp_openclosearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_orientarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// 1 when the area is a dot, a horizontal or vertical line or a rectangle
// and the direction is known; 0 after the refusal or a cancelled choice.
int extendarea_start(HWND hwnd, EXTENDAREAREC *st);
// 1 when the area was extended and recorded; 0 when no extend points were
// found or a point was refused (nothing written).
int extendarea_end(HWND hwnd, EXTENDAREAREC *st);
// The ends of the line through p in the direction where it meets the
// current section's outline: out1 the smaller coordinate along it. 0 when
// the outline gives no answer.
int extendarea_pnts(pnt p, int horizontal, pnt *out1, pnt *out2);
// Keeps, of the crossings offered, the nearest on each side of p.
void extendarea_nearest(int horizontal, double x, double y, pnt p, double *best_high, double *best_low,
                        int *found_high, int *found_low);
// Replaces the points of object n of list by count points, before its
// separator, as new records with the default edge properties.
int replace_polypnts(int list, const pnt *points, int n, int count);

void openclosearea_doit(HWND hwnd, int list);
// The current one-point area's orientation (0 for none) in *angle; 0 after
// the refusal.
int orientarea_start(int list, double *angle);
// Asks All or Current and stores the angle with its undo step.
void orientarea_end(HWND hwnd, double angle, int list);
