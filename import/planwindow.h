// The "Plan Image" viewer: a small owned tool window showing the plan image
// one screen pixel per image pixel around the drawing cursor, with a
// crosshair. It never keeps the activation.
#pragma once
#include "platform/gdi.h"

// Image pixel shown at the window's centre.
extern int planwin_cx, planwin_cy;

void register_planwindow();
// Made once, hidden, at the saved place kept inside the work area.
void create_planwindow();
// Its frame rectangle goes into the planwindow_* settings.
void destroy_planwindow();
// show 1: shown without activation while wanted (planwindow_show) and an
// image is loaded; else hidden. 0 without a window.
int show_planwindow(int show);
// Centres the viewer on world point (x, y) and repaints it.
void track_planwindow(double x, double y);
// The same at the world point under the mouse (lp of a mouse message).
void track_planwindow_mouse(LPARAM lp);
// The same as the WM_MOUSEMOVE line of a mode's message table.
template <class S>
void planwindow_follow(HWND, S *, WPARAM, LPARAM lp)
{
    track_planwindow_mouse(lp);
}
LRESULT PlanWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void paint_planwindow(HWND hwnd, HDC hdc);
