// Number fields of dialogs and the callback of every property sheet.
#include <vector>

#include "estimate/dlgnum.h"
#include "model/lengthtext.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/propsheet.h"

// A negative limit counts as 0, so the buffer has at least the terminator's byte; a limit of 6
// gives the 7 bytes dlgnum_text needs.
void set_dlgnum(HWND hwnd, int id, double value, int maxchars, int decimals, int selectall)
{
    if (maxchars < 0) maxchars = 0;
    std::vector<char> text((size_t)maxchars + 1);
    dlgnum_text(value, maxchars, decimals, text.data());
    pl_set_dlg_item_text(hwnd, id, text.data());
    pl_send_dlg_item_message(hwnd, id, EM_LIMITTEXT, (WPARAM)maxchars, 0);
    // Start 0 with end -1 makes EM_SETSEL select the whole text.
    if (selectall == 1) pl_send_dlg_item_message(hwnd, id, EM_SETSEL, 0, -1);
}

namespace {
// The callers raise a negative maxchars to 0 first; with -1 the vector would be empty and text[0]
// outside it.
std::vector<char> field_text(HWND hwnd, int id, int maxchars)
{
    std::vector<char> text((size_t)maxchars + 1);
    // Leaves a terminated empty string if the read stores nothing.
    text[0] = '\0';
    pl_get_dlg_item_text(hwnd, id, text.data(), maxchars + 1);
    return text;
}
}  // namespace

double get_dlgnum(HWND hwnd, int id, int maxchars)
{
    if (maxchars < 0) maxchars = 0;
    return dlgnum_value(field_text(hwnd, id, maxchars).data(), maxchars);
}

// The text is tested before it is evaluated because dlgnum_value gives 0 for a typed 0 and for a
// non-number alike.
int read_dlgnum(HWND hwnd, int id, int maxchars, double *value)
{
    if (maxchars < 0) maxchars = 0;
    std::vector<char> text = field_text(hwnd, id, maxchars);
    if (!is_lengthtext(text.data())) return 0;
    if (value) *value = dlgnum_value(text.data(), maxchars);
    return 1;
}

// The style bit is cleared in the template at PSCB_PRECREATE, before the sheet's window is built
// from it.
int propsheet_cb(HWND, UINT message, LPARAM lParam)
{
    // No sheet offers the caption's help button.
    if (message == PSCB_PRECREATE && lParam) ((DLGTEMPLATE *)lParam)->style &= ~(DWORD)DS_CONTEXTHELP;
    return 0;
}
