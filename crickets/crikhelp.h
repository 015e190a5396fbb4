// The Cricket Diagram: a small tool window with a schematic of the cricket
// kind being entered, the point the prompt asks for circled. It exists from
// the main window's first size to its destruction, hidden unless a cricket
// is entered, and never keeps the keyboard focus.
#pragma once
#include "platform/gdi.h"
#include "platform/types.h"

extern HWND hwnd_crikhelp;
extern int crikhelp_shown;       // 1 while shown by show_crikhelp_window
extern char crikhelp_kind;
extern int crikhelp_step;
extern double crikhelp_rotation;  // degrees added to every direction
extern int crikhelp_angle;        // mouse direction while dragging
extern int crikhelp_flip;         // 1 mirrored left to right

void register_crikhelp_class();
// Made hidden at the stored rectangle moved into the work area; the main
// window stays active.
void create_crikhelp_window();
// Its last rectangle goes into the crikhelpwindow_* settings.
void destroy_crikhelp_window();
// 1 shows it without activating it, anything else hides it.
void show_crikhelp_window(int show);
// New kind: rotation given, flip off, title the kind's name. No repaint.
void crikhelp_setkind(char kind, double rotation);
// Repaints at once while shown.
void crikhelp_setstep(int step);
void enable_crikhelp_window(int enable);

// A picture point r (percent of size) in direction a (degrees, 0 right,
// 90 up) from cx, cy, after flip and rotation; truncated to pixels.
void crikhelp_topixel(int cx, int cy, int size, double r, double a, int *x, int *y);
void paint_crikhelp(HWND hwnd, HDC hdc);
// Direction of a client point seen from the client centre, whole degrees
// 0-359, y measured upwards.
int crikhelp_direction(HWND hwnd, int x, int y);

LRESULT CrikhelpWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
