/*
 * Copies an edit control's text into a zeroed buffer, evaluates it there as a length text and
 * parses the result; a limit below 1 gives 0 without reading the control.
 */
#include "estimate/dlgnum_standin.h"

#include <cstdlib>
#include <vector>

#include "model/lengthtext.h"
#include "platform/dialog.h"

double get_dlgnum(HWND dlg, int id, int maxchars)
{
    if (maxchars < 1) return 0.0;
    std::vector<char> buf(maxchars + 1, 0);
    pl_get_dlg_item_text(dlg, id, buf.data(), maxchars + 1);
    eval_lengthtext(buf.data(), maxchars);
    return parse_length(buf.data());
}
