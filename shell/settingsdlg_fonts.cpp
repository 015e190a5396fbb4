// The sub-dialogs of the Settings hub that name fonts: dimensions, notes,
// plotting and reports. Each reads its printer's font list when it opens
// and frees it when it closes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/dlgnum.h"
#include "output/plotcmd.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/fontlist.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "shell/settingsdlg.h"
#include "view/redraw.h"

namespace {
// The typed face as the list spells it, else "Courier New" with a warning.
void store_font(HWND dlg, int id, char *font)
{
    // find_fontname needs the font list, so this must run before free_fontlist. The copy out takes
    // FONTNAME_SIZE bytes, which font must have room for.
    char name[FONTNAME_SIZE] = "";
    pl_get_dlg_item_text(dlg, id, name, sizeof name);
    if (!find_fontname(name)) {
        snprintf(name, sizeof name, "Courier New");
        error_box("WARNING: Bad Font Name was reset.");
    }
    snprintf(font, FONTNAME_SIZE, "%s", name);
}

void show_font(HWND dlg, int id, const char *font)
{
    // One less than the buffer size, so that the longest text allowed still fits with its NUL.
    pl_send_message(pl_get_dlg_item(dlg, id), EM_LIMITTEXT, FONTNAME_SIZE - 1, 0);
    pl_set_dlg_item_text(dlg, id, font);
}

// "Select Font..." beside edit id: the chosen face replaces the text.
void choose_font(HWND dlg, int id)
{
    // The present text goes in as the starting name and the same buffer brings the choice back.
    // When select_font returns 0 the edit is left alone.
    char name[FONTNAME_SIZE] = "";
    pl_get_dlg_item_text(dlg, id, name, sizeof name);
    if (select_font(dlg, name, 0)) pl_set_dlg_item_text(dlg, id, name);
}

void show_size(HWND dlg, int id, int size)
{
    // Three characters at most, so 999 is the largest size that can be typed, and read_size's
    // eight bytes hold it easily.
    pl_send_message(pl_get_dlg_item(dlg, id), EM_LIMITTEXT, 3, 0);
    pl_set_dlg_item_int(dlg, id, (UINT)size, TRUE);
}

// A font size typed: text that is no number reads 0, and below 1 is 1.
int read_size(HWND dlg, int id)
{
    char text[8] = "";
    pl_get_dlg_item_text(dlg, id, text, sizeof text);
    // "12" gives 12, while "0", "-5" and an empty edit give 1.
    int v = atoi(text);
    return v < 1 ? 1 : v;
}

// Returns 1 when the command was a cancel and has been dealt with. The dialog's own button and
// IDCANCEL, which Esc sends, are treated alike, and both release the font list.
int end_cancel(HWND dlg, int id, int cancel)
{
    if (id != cancel && id != IDCANCEL) return 0;
    free_fontlist();
    pl_end_dialog(dlg, 0);
    return 1;
}

// A "Select Font..." button and the edit showing its face.
struct FONTBUTTON {
    int button, edit;
};

// The answer of a dialog that names fonts: Cancel, a font button, OK
// (take stores the settings before the dialog ends). FALSE for any other
// control.
template <size_t N>
intptr_t fonts_answer(HWND dlg, WPARAM wp, int ok_id, int cancel_id, const FONTBUTTON (&fonts)[N],
                      void (*take)(HWND dlg))
{
    // The order of the steps counts: take calls store_font, which looks names up in the font list,
    // so the list is freed only afterwards. Cancel is tested first and never reaches take.
    int id = LOWORD(wp);
    if (end_cancel(dlg, id, cancel_id)) return TRUE;
    for (const FONTBUTTON &f : fonts)
        if (id == f.button) {
            choose_font(dlg, f.edit);
            return TRUE;
        }
    if (id != ok_id) return FALSE;
    take(dlg);
    free_fontlist();
    pl_end_dialog(dlg, 1);
    return TRUE;
}

// Black on every button face but a black one, where the drawing would vanish; there it is white.
COLORREF preview_ink() { return btnface_color == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0); }

// The arrow type drawn under the label "&Arrow Type:": a 100-pixel line,
// with end bars and closed heads (Standard) or ticks (Tick).
void paint_arrowtype(HWND dlg, HDC hdc, int type)
{
    RECT lr;
    HWND label = pl_get_dlg_item(dlg, 50);
    // The drawing is placed from the label's rectangle in dialog coordinates. With the label's
    // left at 10 and bottom at 50, the line runs from x 20 to 120 at y 70, and the patch covers 10
    // to 130 by 55 to 86.
    pl_window_rect_in(label, dlg, &lr);
    POINT at{lr.left, lr.bottom};
    int x0 = at.x + 10, x1 = x0 + 100, y = at.y + 20;
    RECT patch{at.x, y - 15, x1 + 10, y + 16};
    HBRUSH face = pl_create_solid_brush(btnface_color);
    // Wipes the arrow drawn before. The combo box invalidates the dialog without erasing, so
    // without this fill a tick would appear on top of the old heads.
    pl_fill_rect(hdc, &patch, face);
    pl_delete_object(face);
    HPEN pen = pl_create_pen(PS_SOLID, 1, preview_ink());
    HBRUSH brush = pl_create_solid_brush(preview_ink());
    HGDIOBJ oldpen = pl_select_object(hdc, pen), oldbrush = pl_select_object(hdc, brush);
    pl_move_to(hdc, x0, y, nullptr);
    pl_line_to(hdc, x1, y);
    for (int end = 0; end < 2; end++) {
        // dir points inward from either end: a head with its tip at 20 has its base at 30, and one
        // with its tip at 120 has it at 110.
        int x = end ? x1 : x0, dir = end ? -1 : 1;
        if (type == 0) {
            pl_move_to(hdc, x, y - 10, nullptr);
            // A GDI line leaves out its end pixel, so ending at y + 11 gives a bar that reaches 10
            // pixels both up and down. The tick below ends at + 6 for the same reason.
            pl_line_to(hdc, x, y + 11);
            POINT head[3] = {{x, y}, {x + dir * 10, y - 5}, {x + dir * 10, y + 5}};
            pl_polygon(hdc, head, 3);
        } else {
            pl_move_to(hdc, x - 5, y + 5, nullptr);
            pl_line_to(hdc, x + 6, y - 6);
        }
    }
    // The old pen and brush go back first, because a GDI object must not be deleted while it is
    // selected.
    pl_select_object(hdc, oldpen);
    pl_select_object(hdc, oldbrush);
    pl_delete_object(pen);
    pl_delete_object(brush);
}
}  // namespace

intptr_t DimenSettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    // The position in this list is the value kept in dimen_unittype, and likewise for arrows, so
    // reordering the entries would change the meaning of stored settings.
    static const char *const units[] = {"Feet and Inches", "Feet (decimal)", "Meters", "Centimeters", "Millimeters"};
    static const char *const arrows[] = {"Standard", "Tick"};
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        // Must come before any font is chosen or stored; both ways out of the dialog free the list
        // again.
        read_fontlist(0, 1);
        settings_fillcombo(dlg, 100, units, 5, dimen_unittype);
        settings_fillcombo(dlg, 101, arrows, 2, dimen_arrowtype);
        set_dlgnum(dlg, 102, dimen_textsize, 6, 4, 0);
        show_font(dlg, 105, dimen_font);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = pl_begin_paint(dlg, &ps);
        // Drawn from the combo box rather than dimen_arrowtype, so the preview follows a choice
        // that is not yet stored.
        paint_arrowtype(dlg, hdc, settings_combosel(dlg, 101));
        pl_end_paint(dlg, &ps);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wp);
        // Cancel is answered here already; fonts_answer then sees only the other commands.
        if (end_cancel(dlg, id, 104)) return TRUE;
        if (id == 101 && HIWORD(wp) == CBN_SELCHANGE) {
            pl_invalidate_rect(dlg, nullptr, FALSE);
            return TRUE;
        }
        static const FONTBUTTON fonts[] = {{106, 105}};
        // A lambda without captures, as take is a plain function pointer; that is why the dialog
        // comes in as an argument. The redraw is requested last, once all the new settings are in
        // place.
        return fonts_answer(dlg, wp, 103, 104, fonts, [](HWND d) {
            dimen_unittype = settings_combosel(d, 100);
            dimen_arrowtype = settings_combosel(d, 101);
            dimen_textsize = get_dlgnum(d, 102, 6);
            store_font(d, 105, dimen_font);
            request_redraw(0, 1);
        });
    }
    default: return FALSE;
    }
}

intptr_t NoteSettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    // init sets the focus itself, and FALSE is passed to dialog_frame where the dialogs here that
    // leave the focus alone pass TRUE.
    auto init = [](HWND d) {
        read_fontlist(0, 1);
        set_dlgnum(d, 100, note_textsize, 6, 4, 1);
        show_font(d, 103, note_font);
        pl_set_focus(pl_get_dlg_item(d, 100));
    };
    return dialog_frame(dlg, msg, wp, init, FALSE, [](HWND d, WPARAM w) {
        static const FONTBUTTON fonts[] = {{104, 103}};
        return fonts_answer(d, w, 101, 102, fonts, [](HWND d2) {
            note_textsize = get_dlgnum(d2, 100, 6);
            store_font(d2, 103, note_font);
            request_redraw(0, 1);
        });
    });
}

// List position of a weight: 700 gives 6, "Bold". Anything but a whole hundred from 100 to 900,
// such as 0 or 450, gives 3, "Normal".
int fontweight_entry(int weight)
{
    if (weight % 100 == 0 && weight >= 100 && weight <= 900) return weight / 100 - 1;
    return 3;
}

intptr_t PlotSettings2DlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        static const char *const weights[] = {"Thin",     "Extra Light", "Light",      "Normal", "Medium",
                                              "Semi Bold", "Bold",       "Extra Bold", "Heavy"};
        read_fontlist(0, 1);
        show_font(d, 100, item_font);
        show_size(d, 102, item_fontsize);
        show_font(d, 103, edge_font);
        show_size(d, 105, edge_fontsize);
        HWND w = pl_get_dlg_item(d, 114), p = pl_get_dlg_item(d, 115);
        // The order must match fontweight_entry, since OK turns the position back into a weight.
        for (const char *t : weights) pl_send_message(w, LB_ADDSTRING, 0, (LPARAM)t);
        pl_send_message(w, LB_SETCURSEL, (WPARAM)fontweight_entry(printerplot_fontweight), 0);
        // Entry i stands at position i, so the selected position is the precision itself. Four
        // bytes are enough for "20" and its NUL.
        for (int i = 0; i <= 20; i++) {
            char t[4];
            snprintf(t, sizeof t, "%d", i);
            pl_send_message(p, LB_ADDSTRING, 0, (LPARAM)t);
        }
        int prec = export_precision >= 0 && export_precision <= 20 ? export_precision : 6;
        pl_send_message(p, LB_SETCURSEL, (WPARAM)prec, 0);
        pl_check_dlg_button(d, 120, dxf_advanced == 1 ? BST_CHECKED : BST_UNCHECKED);
    };
    return dialog_frame(dlg, msg, wp, init, TRUE, [](HWND d, WPARAM wp2) {
        static const FONTBUTTON fonts[] = {{101, 100}, {104, 103}};
        return fonts_answer(d, wp2, 110, 111, fonts, [](HWND d2) {
            item_fontsize = read_size(d2, 102);
            edge_fontsize = read_size(d2, 105);
            int w = (int)pl_send_message(pl_get_dlg_item(d2, 114), LB_GETCURSEL, 0, 0);
            // No selection reads as a negative number and becomes entry 3, thus 400; entry 6 gives
            // 700.
            printerplot_fontweight = ((w < 0 ? 3 : w) + 1) * 100;
            int p = (int)pl_send_message(pl_get_dlg_item(d2, 115), LB_GETCURSEL, 0, 0);
            export_precision = p < 0 ? 6 : p;
            dxf_advanced = pl_is_dlg_button_checked(d2, 120) ? 1 : 0;
            store_font(d2, 100, item_font);
            store_font(d2, 103, edge_font);
        });
    });
}

// The initialiser is run for its assignments, which fill the three procedure pointers at program
// start; the bool only gives them a place to happen. The pointers need constant initialisers of
// their own, because the order of dynamic ones across source files is not fixed.
const bool plotsettings_hooked = (notesettings_dlgproc = NoteSettingsDlgProc, dimensettings_dlgproc = DimenSettingsDlgProc,
                                   plotsettings2_dlgproc = PlotSettings2DlgProc, true);

intptr_t ReportSettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        // The arguments are the reverse of those in the other font dialogs, so names here are
        // checked against the list read for reports.
        read_fontlist(1, 0);
        pl_check_dlg_button(d, 100, tabbed_do == 1 ? BST_CHECKED : BST_UNCHECKED);
        pl_check_dlg_button(d, 115, allsummary_displaynames == 1 ? BST_CHECKED : BST_UNCHECKED);
        show_font(d, 111, report_font);
        show_size(d, 112, report_fontsize);
    };
    return dialog_frame(dlg, msg, wp, init, TRUE, [](HWND d, WPARAM w) {
        static const FONTBUTTON fonts[] = {{113, 111}};
        return fonts_answer(d, w, 101, 102, fonts, [](HWND d2) {
            tabbed_do = pl_is_dlg_button_checked(d2, 100) ? 1 : 0;
            allsummary_displaynames = pl_is_dlg_button_checked(d2, 115) ? 1 : 0;
            report_fontsize = read_size(d2, 112);
            store_font(d2, 111, report_font);
        });
    });
}
