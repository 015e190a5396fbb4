// Message boxes.
#pragma once
#include "platform/types.h"

enum {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100, MB_TASKMODAL = 0x2000,
};
enum { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a modal box and returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO).
// Owner may be null; MB_TASKMODAL disables every top-level window while it is up.
int pl_message_box(HWND owner, const char *text, const char *caption, UINT flags);
