// The handles of the main window and its children, and the helpers every
// modal dialog shares. Code outside the shell that needs only these
// includes this header rather than the main window's.
#pragma once
#include "platform/dialog.h"
#include "platform/types.h"

extern HWND hwnd_main;
extern HWND hwnd_cmdline, hwnd_toolbar, hwnd_upcoord, hwnd_lowcoord, hwnd_giline, hwnd_smartmouse,
    hwnd_hscrollback, hwnd_vscrollback;

void center_dialog(HWND hwnd);
// Moves a window's top-left corner so that width x height lies in the
// desktop's work area.
void clamp_toworkarea(int *x, int *y, int width, int height);
// The plan window and the world map (with crikhelp also the cricket diagram)
// greyed around a modal dialog, so that they take no clicks behind it.
void enable_toolwindows(int on, int crikhelp = 0);
// A modal dialog from its template between the two.
intptr_t modal_dialog(const char *name, HWND owner, DLGPROC proc, LPARAM lp, int crikhelp = 0);
