// Interactive modes: the private messages of the program, the mode
// dispatcher, the start/end protocol shared by every mouse procedure, the
// reference-point interruption and the drawing cursor.
#pragma once
#include "shell/messages.h"


// Every mouse procedure has this shape.
typedef int (*MOUSEPROC)(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

enum { MODE_COUNT = 74, MODE_REFPNT = 15 };

extern int saved_mode;    // mode interrupted by the reference-point mode
extern int selectcur_on;  // select-current sub-mode runs

// The procedure of a mode, null for the numbers without one.
MOUSEPROC mode_proc(int mode);
// Test hook: runs proc in place of a mode's own procedure; null puts the
// own one back.
void mode_override(int mode, MOUSEPROC proc);

// Sends WM_STARTMODE(mode | sub << 16) to the main window; its result.
LRESULT mode_start(int mode, int sub);
// Sends WM_ENDMODE to the main window.
void mode_end();
// Clean-up of a mouse procedure at WM_ENDMODE, after its state is freed.
// page 0: release group button; -2: fixed button; -3: selector-bar label.
void mode_finish(int page, int button);
// Every mouse, key and private message the main window passes on:
// WM_STARTMODE makes the mode current (or interrupts for the reference
// point) and starts its procedure; WM_ENDMODE ends it and returns to idle
// or to the interrupted mode; double clicks arrive as single presses
// while a mode runs; everything else goes to mode_route.
LRESULT mode_dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// To the select sub-modes while they run, else to the running mode.
int mode_route(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Repaint hook: lets the interrupted command draw its band again while
// the reference-point mode runs.
void mode_redrawband(HWND hwnd);

void refmode_enter();
void refmode_leave();

// Ends whatever runs (program exit).
void abort_mode(HWND hwnd);

// Cursor of the drawing area: 1 arrow, 2 cross, 3 select box, 4 cross or
// select box by point snap, 5 hand, 6 smart.
void set_drawcursor(int type);
// Resource name of a cursor type ("" for the system arrow).
void drawcursor_name(int type, char *buf, int size);

int mp_idle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_anyclick(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
