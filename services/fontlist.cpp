/*
 * Builds a linked list of a printer's font faces and lets the user pick one in a dialog.
 * read_fontlist fills font_list, which the name lookup and the combo box then walk, so it has to
 * run before find_fontname, fill_fontcombo or select_font. select_font hands the face to
 * SelectFontDlgProc through dlg_font and reads the answer back from the same buffer. While the
 * dialog is open, example_font owns the font its sample control shows.
 */
#include "services/fontlist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/printers.h"

FONTNODE *font_list = nullptr;

namespace {

char dlg_font[FONTNAME_SIZE];  // the face passed into and out of the dialog
HFONT example_font = nullptr;

const FONTNODE *find_node(const char *name)
{
    for (const FONTNODE *n = font_list; n; n = n->next)
        if (strcasecmp(n->name, name) == 0) return n;
    return nullptr;
}

// The combo's chosen face, at most 31 characters.
void combo_face(HWND dlg, char *out)
{
    HWND combo = pl_get_dlg_item(dlg, SELFONT_COMBO);
    char text[256] = "";
    int sel = (int)pl_send_message(combo, CB_GETCURSEL, 0, 0);
    // With nothing selected text stays empty, and so does the face handed back.
    if (sel >= 0) pl_send_message(combo, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)text);
    snprintf(out, FONTNAME_SIZE, "%s", text);
}

// The example gets the dialog's own font back before its face is deleted.
void drop_example(HWND dlg)
{
    LRESULT own = pl_send_message(dlg, WM_GETFONT, 0, 0);
    pl_send_dlg_item_message(dlg, SELFONT_EXAMPLE, WM_SETFONT, (WPARAM)own, 0);
    if (example_font) pl_delete_object(example_font);
    example_font = nullptr;
}

// The example text in the chosen face, 9 points high on the dialog's display.
void show_example(HWND dlg)
{
    LOGFONT lf;
    init_logfont(&lf, 0);
    HDC dc = pl_get_dc(dlg);
    int dpi = dc ? pl_get_device_caps(dc, LOGPIXELSY) : 96;
    if (dc) pl_release_dc(dlg, dc);
    // A negative height asks for character height without internal leading; adding 36, half of 72,
    // rounds to the nearest pixel. At 96 dpi (864 + 36) / 72 gives 12, so lfHeight is -12.
    lf.lfHeight = -(int)((9 * dpi + 36) / 72);
    combo_face(dlg, lf.lfFaceName);
    HFONT font = pl_create_font_indirect(&lf);
    // The control gets the new font before the old one is deleted, so it never holds a dead
    // handle.
    pl_send_dlg_item_message(dlg, SELFONT_EXAMPLE, WM_SETFONT, (WPARAM)font, 1);
    if (example_font) pl_delete_object(example_font);
    example_font = font;
}

}  // namespace

int read_fontlist(int modern_only, int printer)
{
    // Only the pointer is reset; the nodes of an earlier list are the caller's to free beforehand.
    font_list = nullptr;
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    HDC dc = GetMyPrinterDC(0, printer);
    if (!dc) {
        pl_set_cursor(cursor);
        return 0;
    }
    std::vector<PL_FONTFACE> faces;
    pl_printer_dc_fonts(dc, &faces);
    for (const PL_FONTFACE &f : faces) {
        // The high four bits hold the font family, the low ones the pitch flags, hence the mask.
        if (modern_only == 1 && (f.pitch_and_family & 0xF0) != PL_FF_MODERN) continue;
        // A face of 31 characters still fits with its terminator; a longer one is left out rather
        // than cut, since a cut name would match no font. Repeated names are dropped here too.
        if (f.face.size() >= FONTNAME_SIZE || find_node(f.face.c_str())) continue;
        FONTNODE *n = (FONTNODE *)malloc(sizeof(FONTNODE));
        if (!n) continue;
        snprintf(n->name, sizeof n->name, "%s", f.face.c_str());
        n->next = font_list;
        font_list = n;
    }
    pl_delete_printer_dc(dc);
    pl_set_cursor(cursor);
    return 1;
}

void free_fontlist()
{
    while (font_list) {
        FONTNODE *next = font_list->next;
        free(font_list);
        font_list = next;
    }
}

int find_fontname(char *name)
{
    const FONTNODE *n = find_node(name);
    if (!n) return 0;
    // Names equal but for case have the same length, so the copy fits where the old name stood.
    memcpy(name, n->name, strlen(n->name) + 1);
    return 1;
}

void fill_fontcombo(HWND combo, const char *name)
{
    pl_send_message(combo, CB_RESETCONTENT, 0, 0);
    for (const FONTNODE *n = font_list; n; n = n->next) pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM)n->name);
    const char *want = name && name[0] ? name : "Courier New";
    // Searching from -1 covers the whole list from its first entry.
    int at = (int)pl_send_message(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)want);
    pl_send_message(combo, CB_SETCURSEL, (WPARAM)(at >= 0 ? at : 0), 0);
}

intptr_t SelectFontDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    static const char *const captions[] = {"Select Font", "Font Name", "Column Change"};
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        if (lp == 1 || lp == 2) pl_set_window_text(dlg, captions[lp]);
        HWND combo = pl_get_dlg_item(dlg, SELFONT_COMBO);
        fill_fontcombo(combo, dlg_font);
        pl_set_focus(combo);
        show_example(dlg);
        // FALSE keeps the focus just set on the combo; TRUE would let the dialog manager move it.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case SELFONT_COMBO:
            if (HIWORD(wp) == CBN_SELCHANGE) show_example(dlg);
            return TRUE;
        case SELFONT_OK:
            // The face is read while the combo still exists; select_font copies it out after the
            // dialog has ended.
            combo_face(dlg, dlg_font);
            drop_example(dlg);
            pl_end_dialog(dlg, 1);
            return TRUE;
        case SELFONT_CANCEL:
        case IDCANCEL:
            drop_example(dlg);
            pl_end_dialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // Covers a dialog destroyed without OK or Cancel; after either of them example_font is
        // already null.
        if (example_font) drop_example(dlg);
        return FALSE;
    }
    return FALSE;
}

int select_font(HWND hwnd, char *name, int mode)
{
    snprintf(dlg_font, sizeof dlg_font, "%s", name);
    if (modal_dialog("SelectFontDlg", hwnd, SelectFontDlgProc, (LPARAM)mode) != 1) return 0;
    memcpy(name, dlg_font, strlen(dlg_font) + 1);
    return 1;
}
