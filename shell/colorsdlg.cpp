// "ColorsDlg": eight of the drawing colours, each chosen from the palette
// in an owner-drawn list that shows a swatch beside the colour's name.
#include <cstring>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/gdiobjs.h"
#include "shell/handles.h"
#include "shell/settings.h"
#include "shell/settingsdlg.h"
#include "shell/setupdlgs.h"

namespace {

enum { COLORS_OK = 130, COLORS_CANCEL = 131, COLORS_DEFAULT = 132 };
enum { SWATCH_LEFT = 5, SWATCH_RIGHT = 41, NAME_LEFT = 43, SWATCH_INSET = 2 };

struct COLORLIST {
    int id;
    int *key;
    int def;
};
const COLORLIST color_lists[] = {
    {114, &noneedgetype, 7}, {107, &letter1, 0}, {108, &screen, 1},   {109, &importdxf, 2},
    {110, &note, 0},         {111, &border, 0},  {112, &helpline, 2}, {113, &outlines, 2},
};

void select_defaults(HWND dlg)
{
    for (const COLORLIST &c : color_lists) pl_send_dlg_item_message(dlg, c.id, CB_SETCURSEL, (WPARAM)c.def, 0);
}

void focus_frame(HDC dc, const RECT &r)
{
    HPEN dots = pl_create_pen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ oldpen = pl_select_object(dc, dots);
    HGDIOBJ oldbrush = pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
    int oldrop = pl_set_rop2(dc, R2_NOT);
    pl_rectangle(dc, r.left, r.top, r.right, r.bottom);
    pl_set_rop2(dc, oldrop);
    pl_select_object(dc, oldbrush);
    pl_select_object(dc, oldpen);
    pl_delete_object(dots);
}

}  // namespace

void draw_colorentry(const DRAWITEMSTRUCT *di)
{
    int i = (int)di->itemID;
    if (i < 0 || i >= PALETTE_COLORS) return;
    HDC dc = di->hDC;
    const RECT &r = di->rcItem;
    bool selected = di->itemState & ODS_SELECTED;
    HBRUSH back = pl_create_solid_brush(selected ? highlight_color : window_color);
    pl_fill_rect(dc, &r, back);
    pl_delete_object(back);

    HFONT font = (HFONT)pl_send_message(di->hwndItem, WM_GETFONT, 0, 0);
    HGDIOBJ oldfont = font ? pl_select_object(dc, font) : nullptr;
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    int oldmode = pl_set_bk_mode(dc, TRANSPARENT);
    COLORREF oldink = pl_set_text_color(dc, selected ? highlighttext_color : windowtext_color);
    const char *name = palette_name[i];
    pl_text_out(dc, r.left + NAME_LEFT, r.top + (r.bottom - r.top - tm.tmHeight) / 2, name, (int)strlen(name));
    pl_set_text_color(dc, oldink);
    pl_set_bk_mode(dc, oldmode);
    if (oldfont) pl_select_object(dc, oldfont);

    HGDIOBJ oldpen = pl_select_object(dc, palette_pen[0][0]);
    HGDIOBJ oldbrush = pl_select_object(dc, palette_brush[i]);
    pl_rectangle(dc, r.left + SWATCH_LEFT, r.top + SWATCH_INSET, r.left + SWATCH_RIGHT, r.bottom - SWATCH_INSET);
    pl_select_object(dc, oldbrush);
    pl_select_object(dc, oldpen);
    if (di->itemState & ODS_FOCUS) focus_frame(dc, r);
}

intptr_t ColorsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        for (const COLORLIST &c : color_lists) settings_fillcombo(dlg, c.id, palette_name, PALETTE_COLORS, *c.key);
        pl_set_focus(pl_get_dlg_item(dlg, color_lists[0].id));
        return FALSE;
    case WM_MEASUREITEM:
        ((MEASUREITEMSTRUCT *)lp)->itemHeight = COLORENTRY_HEIGHT;
        return TRUE;
    case WM_DRAWITEM:
        draw_colorentry((const DRAWITEMSTRUCT *)lp);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case COLORS_DEFAULT: select_defaults(dlg); return TRUE;
        case COLORS_OK:
            for (const COLORLIST &c : color_lists) {
                int v = settings_combosel(dlg, c.id);
                if (v >= 0 && v < PALETTE_COLORS) *c.key = v;
            }
            pl_end_dialog(dlg, 1);
            return TRUE;
        case COLORS_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int colorsdlg_run(HWND hwnd) { return pl_dialog_box("ColorsDlg", hwnd, ColorsDlgProc, 0) == 1 ? 1 : 0; }
