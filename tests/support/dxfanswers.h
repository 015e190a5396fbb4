// Answers to Import DXF Image's two dialogs for a drawing named PLAN: the
// open dialog at scale 1, then the options with sections from outlines on
// and the preview off.
#pragma once
#include "platform/dialog.h"
#include "platform/dialog_driver.h"

inline int dxfanswer_open(HWND dlg, int, void *)
{
    pl_set_dlg_item_text(dlg, 101, "PLAN");
    pl_set_dlg_item_text(dlg, 201, "1");
    td_dlg_press(dlg, 105);
    return 0;
}

inline int dxfanswer_options(HWND dlg, int, void *)
{
    if (pl_is_dlg_button_checked(dlg, 100) != BST_CHECKED) td_dlg_press(dlg, 100);
    if (pl_is_dlg_button_checked(dlg, 101) == BST_CHECKED) td_dlg_press(dlg, 101);
    pl_set_dlg_item_text(dlg, 102, "SHAPE");
    td_dlg_press(dlg, 103);
    return 0;
}

inline void queue_dxfimport_answers()
{
    td_dialog_queue_answer("OpenDlg", dxfanswer_open);
    td_dialog_queue_answer("ImportDXFDlg", dxfanswer_options);
}
