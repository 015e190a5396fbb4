// Fields the set-up dialogs of single-slope and multi-slope schemes share.
#pragma once
#include "platform/types.h"

// A one-character field.
void ltr_set_letter(HWND dlg, int id, char c);
// The first character typed, or the terminator when the field is empty.
char ltr_get_letter(HWND dlg, int id);
// Panel width and length into ltr_info; exactly 0 becomes 4 with a warning.
void ltr_read_panelsize(HWND dlg, int id_width, int id_length);
// Sets the dialog's caption to the format with ltr_name.
void ltr_caption(HWND dlg, const char *format);
