// "SelectBoxDlg": the pick-box size with a row of the five sizes drawn.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/settings.h"
#include "shell/settingsdlg.h"

// Cell i of the row, counted from 0, in client coordinates. Painting and mouse hits both use it,
// so they cannot drift apart. In a client area 400 wide the row starts at 50, and cell 4 spans 290
// to 350.
void selectbox_cell(HWND dlg, int i, RECT *r)
{
    RECT c;
    pl_get_client_rect(dlg, &c);
    r->left = (c.right - 5 * 60) / 2 + 60 * i;
    r->top = 15;
    r->right = r->left + 60;
    r->bottom = 75;
}

namespace {
void paint_row(HWND dlg, HDC hdc, int current)
{
    COLORREF ink = btnface_color == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    RECT all, last;
    selectbox_cell(dlg, 0, &all);
    selectbox_cell(dlg, 4, &last);
    // Stretches the first cell to the end of the last, so a single fill clears the whole row,
    // including the former dotted frame.
    all.right = last.right;
    HBRUSH face = pl_create_solid_brush(btnface_color);
    pl_fill_rect(hdc, &all, face);
    pl_delete_object(face);
    HPEN solid = pl_create_pen(PS_SOLID, 1, ink), dotted = pl_create_pen(PS_DOT, 1, ink);
    HGDIOBJ oldpen = pl_select_object(hdc, solid);
    // With the hollow brush a rectangle draws only its outline and leaves the inside alone.
    HGDIOBJ oldbrush = pl_select_object(hdc, pl_get_stock_object(NULL_BRUSH));
    for (int i = 0; i < 5; i++) {
        RECT r;
        selectbox_cell(dlg, i, &r);
        // h is half the side of the box: 4 for size 0 and 12 for size 4, so the boxes are 8 to 24
        // pixels wide.
        int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, h = (4 * i + 8) / 2;
        // Needed on each turn, as the current cell leaves the dotted pen selected.
        pl_select_object(hdc, solid);
        // the outline's last pixels are at centre + h - 1, as the pick box's
        pl_rectangle(hdc, cx - h, cy - h, cx + h, cy + h);
        if (i == current) {
            pl_select_object(hdc, dotted);
            pl_rectangle(hdc, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
        }
    }
    pl_select_object(hdc, oldpen);
    pl_select_object(hdc, oldbrush);
    pl_delete_object(solid);
    pl_delete_object(dotted);
}

int current_size(HWND dlg) { return settings_combosel(dlg, 100); }

// The mode the dialog interrupted goes on with the new size.
int take_size(HWND dlg)
{
    // Stored before the message goes out, because the resumed mode is to work with the new size.
    selectboxsize = current_size(dlg);
    pl_send_message(hwnd_main, WM_RESUMEMODE, 0, 0);
    return 1;
}
}  // namespace

intptr_t SelectBoxDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Positions 0 to 4 are the values of selectboxsize and also the cell numbers, so the three
    // must stay in step.
    static const char *const sizes[] = {"Tiny", "Small", "Medium", "Large", "Huge"};
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        settings_fillcombo(dlg, 100, sizes, 5, selectboxsize);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = pl_begin_paint(dlg, &ps);
        paint_row(dlg, hdc, current_size(dlg));
        pl_end_paint(dlg, &ps);
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        for (int i = 0; i < 5; i++) {
            RECT r;
            selectbox_cell(dlg, i, &r);
            // Left and top edges belong to the cell, right and bottom ones do not, so a point on a
            // shared edge hits just one cell.
            if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) continue;
            pl_send_message(pl_get_dlg_item(dlg, 100), CB_SETCURSEL, (WPARAM)i, 0);
            // CB_SETCURSEL sends no CBN_SELCHANGE, so the repaint has to be asked for here.
            pl_invalidate_rect(dlg, nullptr, FALSE);
        }
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 100:
            if (HIWORD(wp) == CBN_SELCHANGE) pl_invalidate_rect(dlg, nullptr, FALSE);
            return TRUE;
        default: return dialog_answer(dlg, wp, 101, 102, take_size);
        }
    default: return FALSE;
    }
}
