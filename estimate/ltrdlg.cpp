/*
 * Moves values between dialog controls and the scheme being edited, writing the panel size to
 * ltr_info and taking the caption's name from ltr_name.
 */
#include "estimate/ltrdlg.h"

#include <cstdio>

#include "estimate/dlgnum.h"
#include "estimate/letterscheme.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "services/msgbox.h"

void ltr_set_letter(HWND dlg, int id, char c)
{
    // The terminator as c gives an empty field, which ltr_get_letter reads back as the terminator.
    char text[2] = {c, '\0'};
    pl_set_dlg_item_text(dlg, id, text);
    pl_send_dlg_item_message(dlg, id, EM_LIMITTEXT, 1, 0);
}

char ltr_get_letter(HWND dlg, int id)
{
    char text[8] = "";
    pl_get_dlg_item_text(dlg, id, text, sizeof text);
    return text[0];
}

void ltr_read_panelsize(HWND dlg, int id_width, int id_length)
{
    ltr_info.width = (float)get_dlgnum(dlg, id_width, 6);
    // Text that is no number also reads as 0, so it too becomes 4 with the warning.
    if (ltr_info.width == 0) {
        error_box("WARNING: Panel width was 0; has been reset to 4.");
        ltr_info.width = 4;
    }
    ltr_info.length = (float)get_dlgnum(dlg, id_length, 6);
    if (ltr_info.length == 0) {
        error_box("WARNING: Panel length was 0; has been reset to 4.");
        ltr_info.length = 4;
    }
}

void ltr_caption(HWND dlg, const char *format)
{
    char caption[LTR_NAMELEN + 64];
    // The format must take exactly one string; a longer result is cut to the buffer.
    snprintf(caption, sizeof caption, format, ltr_name);
    pl_set_window_text(dlg, caption);
}
