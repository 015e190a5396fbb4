// "MultiDlg" with its zone list and "ZoneDlg" for one zone.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/dlgnum.h"
#include "estimate/letterscheme.h"
#include "estimate/ltrdlg.h"
#include "estimate/ltrmulti.h"
#include "model/lengthtext.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/msgbox.h"

namespace {

// Control ids of "MultiDlg"; they must agree with the dialog template.
enum {
    MD_DESC = 100, MD_WIDTH = 101, MD_LENGTH = 102, MD_VALLEY = 103, MD_HIP = 104, MD_LIST = 105, MD_ADD = 106,
    MD_DELETE = 107, MD_EDIT = 108, MD_GENERATE = 109, MD_CANCEL = 110,
};
enum {
    ZD_NUMBER = 100, ZD_MIN = 101, ZD_MAX = 102, ZD_SCHEME = 103, ZD_NFLAT = 104, ZD_OK = 105, ZD_CANCEL = 106,
    ZD_INFO1 = 130, ZD_INFO2 = 131, ZD_INFO3 = 132,
};

LRESULT list_msg(HWND dlg, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, MD_LIST, msg, wp, lp);
}

// Writes zone k's line in place (or appends it when k is the line count).
void put_line(HWND dlg, int k)
{
    char line[80];
    zone_line(line, k, &ltr_zones.zone[k]);
    // Replacing is a delete and an insert at the same index, which loses the selection of that
    // line; callers set it again afterwards.
    if (k < (int)list_msg(dlg, LB_GETCOUNT)) list_msg(dlg, LB_DELETESTRING, (WPARAM)k);
    list_msg(dlg, LB_INSERTSTRING, (WPARAM)k, (LPARAM)line);
}

int run_zonedlg(HWND dlg, int k)
{
    // ZoneDlgProc finds its zone through this index, so it must be set before the dialog opens.
    ltr_zones.current = k;
    // Inside MultiDlg: the tool windows stay as that dialog left them.
    return pl_dialog_box("ZoneDlg", dlg, ZoneDlgProc, 0) == 1;
}

// Prepares the new zone in the slot just past the last one and raises count only after OK, so a
// cancelled dialog leaves the list as it was.
void add_zone(HWND dlg)
{
    int n = ltr_zones.count;
    if (n >= LTR_MAXZONES) return;
    LTRZONE *z = &ltr_zones.zone[n];
    memset(z, 0, sizeof *z);
    if (n > 0) {
        const LTRZONE *prev = &ltr_zones.zone[n - 1];
        // The zone starts where the previous one ends and has no height yet: after a zone 1.5 to 3
        // it opens as 3 to 3, a flat zone until a larger maximum is typed.
        z->tmin = z->tmax = prev->tmax;
        memcpy(z->scheme, prev->scheme, sizeof z->scheme);
    }
    if (!run_zonedlg(dlg, n)) return;
    ltr_zones.count = n + 1;
    put_line(dlg, n);
    list_msg(dlg, LB_SETCURSEL, (WPARAM)n);
}

// Takes off the last zone whichever line is selected, so no gap can open between zones. When the
// last remaining zone goes, the index -1 clears the selection.
void delete_zone(HWND dlg)
{
    if (ltr_zones.count <= 0) return;
    ltr_zones.count--;
    list_msg(dlg, LB_DELETESTRING, (WPARAM)ltr_zones.count);
    list_msg(dlg, LB_SETCURSEL, (WPARAM)(ltr_zones.count - 1));
}

// Each zone after the edited one starts where the one before it ends.
void chain_zones(HWND dlg, int from)
{
    for (int k = from + 1; k < ltr_zones.count; k++) {
        LTRZONE *z = &ltr_zones.zone[k];
        float end = ltr_zones.zone[k - 1].tmax;
        // Flatness is noted before tmin moves. With zones 1-3, 3-3 and 3-5, lowering the first end
        // to 2 gives 2-2 and 2-5; without the note the flat zone would turn into a sloped 2-3.
        bool flat = z->tmin >= z->tmax, changed = false;
        if (z->tmin != end) {
            z->tmin = end;
            changed = true;
        }
        // A zone overtaken by the new start collapses to no height: raising the first end to 6
        // turns a later 3-5 into 6-6, and the zones after it start from 6.
        if (z->tmax <= z->tmin || flat) {
            if (z->tmax != z->tmin) changed = true;
            z->tmax = z->tmin;
        }
        if (changed) put_line(dlg, k);
    }
}

// List lines and zones share their indexes, so the selected line is the zone to edit. Later zones
// are adjusted only after OK, because the new upper end may have moved.
void edit_zone(HWND dlg)
{
    int sel = (int)list_msg(dlg, LB_GETCURSEL);
    if (ltr_zones.count <= 0 || sel < 0 || sel >= ltr_zones.count) return;
    if (!run_zonedlg(dlg, sel)) return;
    put_line(dlg, sel);
    chain_zones(dlg, sel);
    list_msg(dlg, LB_SETCURSEL, (WPARAM)sel);
}

void init_multi(HWND dlg)
{
    ltr_caption(dlg, "Setup Multi Slope Letter Scheme: %s");
    center_dialog(dlg);
    pl_set_dlg_item_text(dlg, MD_DESC, ltr_info.desc);
    pl_send_dlg_item_message(dlg, MD_DESC, EM_LIMITTEXT, 25, 0);
    set_dlgnum(dlg, MD_WIDTH, ltr_info.width, 6, 4, 0);
    set_dlgnum(dlg, MD_LENGTH, ltr_info.length, 6, 4, 0);
    ltr_set_letter(dlg, MD_VALLEY, ltr_info.valley);
    ltr_set_letter(dlg, MD_HIP, ltr_info.hip);
    // Editing happens on this copy, so Cancel leaves the zones in ltr_info untouched.
    memcpy(ltr_zones.zone, ltr_info.zones, sizeof ltr_zones.zone);
    ltr_zones.count = ltr_zonecount(ltr_info.nzones);
    ltr_zones.current = 0;
    // The columns of zone_line are padded with blanks and line up only in a fixed-width font.
    if (fixed_font) list_msg(dlg, WM_SETFONT, (WPARAM)fixed_font, 0);
    for (int k = 0; k < ltr_zones.count; k++) put_line(dlg, k);
    pl_set_focus(pl_get_dlg_item(dlg, MD_DESC));
    pl_send_dlg_item_message(dlg, MD_DESC, EM_SETSEL, 0, -1);
}

// Moves the dialog's values and the working zones into ltr_info. A zone's width and length are not
// copied here, because generate_multislope sets them from the borrowed scheme or from the panel
// size.
void generate(HWND dlg)
{
    pl_get_dlg_item_text(dlg, MD_DESC, ltr_info.desc, sizeof ltr_info.desc);
    ltr_read_panelsize(dlg, MD_WIDTH, MD_LENGTH);
    ltr_info.valley = ltr_get_letter(dlg, MD_VALLEY);
    ltr_info.hip = ltr_get_letter(dlg, MD_HIP);
    ltr_info.nzones = (int16_t)ltr_zones.count;
    for (int k = 0; k < ltr_zones.count; k++) {
        LTRZONE *to = &ltr_info.zones[k];
        const LTRZONE *from = &ltr_zones.zone[k];
        to->tmin = from->tmin;
        to->tmax = from->tmax;
        memcpy(to->scheme, from->scheme, sizeof to->scheme);
        to->nflat = from->nflat;
    }
    // Must come last: the generation reads its zones, their count and the flat panel size from
    // ltr_info.
    generate_multislope();
}

// The scheme chosen in the list ("" when none).
void chosen_scheme(HWND dlg, char *name)
{
    name[0] = '\0';
    int sel = (int)pl_send_dlg_item_message(dlg, ZD_SCHEME, CB_GETCURSEL, 0, 0);
    // CB_GETLBTEXT takes no buffer size, so the length is checked first. The length excludes the
    // terminator: LTR_NAMELEN - 1 characters still fit, while a longer entry leaves the name
    // empty.
    if (sel < 0 || (int)pl_send_dlg_item_message(dlg, ZD_SCHEME, CB_GETLBTEXTLEN, (WPARAM)sel, 0) >= LTR_NAMELEN)
        return;
    pl_send_dlg_item_message(dlg, ZD_SCHEME, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)name);
}

// A sloped zone takes a scheme; a flat one a number of panels.
void zone_kind(HWND dlg, bool sloped)
{
    // Exactly one of the two controls is enabled, matching the value that generation uses for this
    // kind of zone.
    pl_enable_window(pl_get_dlg_item(dlg, ZD_SCHEME), sloped);
    pl_enable_window(pl_get_dlg_item(dlg, ZD_NFLAT), !sloped);
    // A flat zone passes an empty name on to the information lines, whatever the list still has
    // selected.
    char name[LTR_NAMELEN] = "";
    if (sloped) chosen_scheme(dlg, name);
    show_letterschemeinfo(dlg, ZD_INFO1, ZD_INFO2, ZD_INFO3, 1, name, 0.0);
}

// Fills the dialog from the current zone. The lower end is shown as text only, since it follows
// from the zone before.
void init_zone(HWND dlg)
{
    const LTRZONE *z = &ltr_zones.zone[ltr_zones.current];
    center_dialog(dlg);
    char text[64];
    snprintf(text, sizeof text, "%d", ltr_zones.current);
    pl_set_dlg_item_text(dlg, ZD_NUMBER, text);
    char num[8];
    format_num(z->tmin, num, 7, 4);
    snprintf(text, sizeof text, "%s in", num);
    pl_set_dlg_item_text(dlg, ZD_MIN, text);
    HWND combo = pl_get_dlg_item(dlg, ZD_SCHEME);
    fill_letterschemelist(combo, 1, ltr_name);
    init_letterscheme(combo, z->scheme, 0);
    snprintf(text, sizeof text, "%d", z->nflat);
    pl_set_dlg_item_text(dlg, ZD_NFLAT, text);
    pl_send_dlg_item_message(dlg, ZD_NFLAT, EM_LIMITTEXT, 6, 0);
    set_dlgnum(dlg, ZD_MAX, z->tmax, 6, 4, 1);
    // Runs after the scheme list is filled and selected, because it reads the selection back.
    zone_kind(dlg, z->tmin < z->tmax);
    pl_set_focus(pl_get_dlg_item(dlg, ZD_MAX));
}

// Writes straight into the current zone and settles its kind: a maximum above tmin makes it
// sloped, anything else flat.
void store_zone(HWND dlg)
{
    LTRZONE *z = &ltr_zones.zone[ltr_zones.current];
    z->tmax = (float)get_dlgnum(dlg, ZD_MAX, 6);
    // The choice is stored for a flat zone too; add_zone hands it on to the next zone.
    chosen_scheme(dlg, z->scheme);
    if (z->tmin < z->tmax) {
        z->nflat = 0;
        return;
    }
    // A maximum below the start is pulled up to it: with tmin 3, an entry of 2.5 is stored as 3.
    z->tmax = z->tmin;
    char text[16] = "";
    pl_get_dlg_item_text(dlg, ZD_NFLAT, text, sizeof text);
    // The field is 16-bit: a larger number is held at its largest.
    long n = strtol(text, nullptr, 10);
    z->nflat = (int16_t)(n > 32767 ? 32767 : n < -32768 ? -32768 : n);
    // An empty or non-numeric field also gives 0 from strtol and ends up as one panel.
    if (z->nflat == 0) {
        error_box("WARNING: Number of flat panels was 0; has been reset to 1.");
        z->nflat = 1;
    }
}

}  // namespace

intptr_t MultiDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    // FALSE tells the dialog manager to keep the focus that init_multi has set.
    case WM_INITDIALOG: init_multi(dlg); return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case MD_LIST:
            if (HIWORD(wp) == LBN_DBLCLK) edit_zone(dlg);
            return TRUE;
        case MD_ADD: add_zone(dlg); return TRUE;
        case MD_DELETE: delete_zone(dlg); return TRUE;
        case MD_EDIT: edit_zone(dlg); return TRUE;
        case MD_GENERATE:
            generate(dlg);
            pl_end_dialog(dlg, 1);
            return TRUE;
        case MD_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

intptr_t ZoneDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: init_zone(dlg); return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ZD_MAX:
            if (HIWORD(wp) == EN_CHANGE)
                zone_kind(dlg, ltr_zones.zone[ltr_zones.current].tmin < get_dlgnum(dlg, ZD_MAX, 6));
            return TRUE;
        case ZD_SCHEME:
            // The scheme list is enabled only for a sloped zone, so a changed selection implies
            // one.
            if (HIWORD(wp) == CBN_SELCHANGE) zone_kind(dlg, true);
            return TRUE;
        case ZD_OK:
            store_zone(dlg);
            pl_end_dialog(dlg, 1);
            return TRUE;
        case ZD_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
