// Short questions asked over the prompt line: a row of answer buttons, one
// or two typed lengths (the full-sequence walk of crickets has its own
// width strip, crickets/fullseq_strip.cpp).
// Each is a modal strip made from "CMDLINEDLG" and pinned over the prompt.
#pragma once
#include "platform/types.h"

enum {
    STRIP_LABEL = 90, STRIP_LABEL2 = 91, STRIP_EDIT = 100, STRIP_EDIT2 = 101,
    STRIP_UNIT = 95, STRIP_UNIT2 = 96, STRIP_BUTTON = 100,
};

// Index 0..n-1 of the button pressed (n from 1 to 5), -1 after Esc.
int cmdline_choice(HWND owner, const char *label, const char *const *captions, int n);
// 1 after Enter (*value gets the typed length), 0 after Esc (unchanged).
int cmdline_getnum(HWND owner, const char *label, double *value, const char *unit);
int cmdline_get2nums(HWND owner, const char *label1, const char *label2, double *value1, double *value2,
                     const char *unit1, const char *unit2);
// The next number strip asks for a step that must have a length: with
// STRIP_NONZERO its first value may not be 0, with STRIP_NONZERO_PAIR its
// two values may not both be 0 ("Sorry, zero length not accepted.").
enum { STRIP_ANYVALUE = 0, STRIP_NONZERO = 1, STRIP_NONZERO_PAIR = 2 };
void cmdline_nonzero(int how);

// Shared by the strips: keeps the strip over the prompt line.
void strip_pin(HWND dlg);
int strip_pinmove(HWND dlg, LPARAM lp);
// Posted to a strip when it opens: the focused box's text is selected
// again once the strip is shown and has the focus.
enum : UINT { WM_STRIPSELECT = 0x0400 + 0x300 };
void strip_selectfocus(HWND dlg);
// The number typed into box id: 1 with *value set; 0 after the refusal
// "Sorry, <label> is not a number." with the box's text selected again.
int strip_readnum(HWND dlg, int id, const char *label, double *value);
// Shows text and gives box id the focus with its text selected.
void strip_refuse(HWND dlg, int id, const char *text);
// A static at (x, y) sized to its text; returns its width.
HWND strip_static(HWND dlg, int id, const char *text, int x, int y, int *width, int *height);
