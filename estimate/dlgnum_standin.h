// Stand-in: reading a typed length from a dialog's edit box until the
// dialog helpers exist.
#pragma once
#include "platform/types.h"

// At most maxchars characters of the control as a length text, in feet; 0
// when the text is no number.
double get_dlgnum(HWND dlg, int id, int maxchars);
