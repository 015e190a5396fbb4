// The two status panes beside the prompt line ("PLNR:UPCOORD" and
// "PLNR:LOWCOORD") and the control filters many dialogs attach.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

extern HWND hwnd_upcoord, hwnd_lowcoord;

void set_upcoord(int mode, double a, double b);
void set_lowcoord(int mode, double a, double b);

// The working angle's read-outs: along and across components of p from
// origin, in feet, on the upper pane, or on the lower one when lower is not
// 0; length in feet and direction from b to a; direction only.
void show_wacomponents(pnt p, pnt origin, int lower);
void show_walenangle(pnt a, pnt b, int lower);
void show_waangle(pnt a, pnt b, int lower);

// Decimals of the panes: 0 in border mode, else cb_accuracy 0-3, else 4.
int pane_decimals();
// The texts the panes show for given values (Windows-1252, degree 0xB0).
void upcoord_text(int mode, double a, double b, char *buf, int size);
void lowcoord_text(int mode, double a, double b, char *buf, int size);
// Width in ui_font of the widest text either pane can show.
int pane_widest_text(HWND hwnd);
// Current texts of the panes.
void upcoord_current(char *buf, int size);
void lowcoord_current(char *buf, int size);

LRESULT UpcoordWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT LowcoordWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int register_pane_classes();

// Name filter on the edit field of a combo box: upper case, characters
// allowed in file names, "." only with allowdot.
void subclass_namefield(HWND combo, int allowdot);
// Shift+click range selection in a multiple-selection list box.
void subclass_shiftlist(HWND list);
// The filter's decision for one typed character: the character to pass
// on (upper-cased), or 0 to swallow it.
int namefield_filter(int ch, int allowdot);
