// "ColorsDlg": eight of the drawing colours, each chosen from the palette
// in an owner-drawn list that shows a swatch beside the colour's name.
#include <cstring>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/settings.h"
#include "shell/settingsdlg.h"
#include "shell/setupdlgs.h"

namespace {

enum { COLORS_OK = 130, COLORS_CANCEL = 131, COLORS_DEFAULT = 132 };

// One combo box of the dialog: its control id, the setting it edits and the palette index that the
// Default button selects.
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
    // Changes only the selections; the settings follow when OK is pressed, so Cancel still drops
    // the defaults.
    for (const COLORLIST &c : color_lists) pl_send_dlg_item_message(dlg, c.id, CB_SETCURSEL, (WPARAM)c.def, 0);
}

}  // namespace

intptr_t ColorsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        for (const COLORLIST &c : color_lists) settings_fillcombo(dlg, c.id, palette_name, PALETTE_COLORS, *c.key);
        pl_set_focus(pl_get_dlg_item(dlg, color_lists[0].id));
        // FALSE because the focus was set here; TRUE would let the dialog manager set it to its
        // own choice.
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
                // A list without a valid selection leaves its setting as it was.
                if (v >= 0 && v < PALETTE_COLORS) *c.key = v;
            }
            // The 1 passes through colorsdlg_run to the caller, which redraws the drawing only
            // then.
            pl_end_dialog(dlg, 1);
            return TRUE;
        case COLORS_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// A dialog that could not be opened counts as cancelled.
int colorsdlg_run(HWND hwnd) { return pl_dialog_box("ColorsDlg", hwnd, ColorsDlgProc, 0) == 1 ? 1 : 0; }
