// Numbers in dialog edit fields: the text a field shows for a value, and
// the value a typed text denotes (feet and inches, metres, fractions).
#pragma once
#include "platform/types.h"

// format_num(value, maxchars, decimals): trailing zeros and point dropped,
// cut (not rounded) to maxchars characters. dst holds maxchars + 1 bytes.
void dlgnum_text(double value, int maxchars, int decimals, char *dst);
// The first maxchars characters of text evaluated as a length text; 0 for
// text that is no number.
double dlgnum_value(const char *text, int maxchars);

// Shows value in edit control id of dialog hwnd as dlgnum_text does, limits
// the control to maxchars characters and, when selectall is 1, selects the
// whole text.
void set_dlgnum(HWND hwnd, int id, double value, int maxchars, int decimals, int selectall);
// The number typed in edit control id: at most maxchars characters read.
double get_dlgnum(HWND hwnd, int id, int maxchars);
// The same for fields that must hold a number: 1 and *value set when the
// text is a length text, 0 and *value untouched when it is not (or empty).
int read_dlgnum(HWND hwnd, int id, int maxchars, double *value);
// The callback of every property sheet: no sheet shows the caption's help
// button. Returns 0.
int propsheet_cb(HWND hwnd, UINT message, LPARAM lParam);
