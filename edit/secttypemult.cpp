// Change Multiple Types: the marked sections all get one type in one step.
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "edit/secttype.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/panes.h"

namespace {

int kept_count;  // marked lines when the encloser box was last filled

// A section whose name is marked in the list.
bool is_marked(const SECREC &rec, void *ctx)
{
    HWND list = (HWND)ctx;
    char name[SEC_NAMELEN + 1];
    sect_trimupper(rec.name, name);
    // The list holds names made by the same sect_trimupper, so the exact search can match;
    // starting at -1 searches from the first line.
    int line = (int)pl_send_message(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
    return line >= 0 && pl_send_message(list, LB_GETSEL, (WPARAM)line, 0) > 0;
}

void fill_multencloserlist(HWND dlg)
{
    // A marked section is about to move, so neither it nor anything below it may serve as the
    // encloser.
    fill_enclosers(pl_get_dlg_item(dlg, 102), is_marked, pl_get_dlg_item(dlg, 100));
}

void selection_changed(HWND dlg)
{
    int n = (int)pl_send_dlg_item_message(dlg, 100, LB_GETSELCOUNT, 0, 0);
    if (n == kept_count) return;
    kept_count = n;
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    HWND encl = pl_get_dlg_item(dlg, 102);
    char was[SEC_NAMELEN + 1];
    // Refilling empties the box, so the chosen encloser is remembered by name; its line number may
    // shift as marked sections drop out.
    combo_seltext(encl, was);
    fill_multencloserlist(dlg);
    // If the former choice is itself marked now, it is no longer found and the first line is
    // selected.
    int line = was[0] ? (int)pl_send_message(encl, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)was) : -1;
    pl_send_message(encl, CB_SETCURSEL, (WPARAM)(line >= 0 ? line : 0), 0);
    pl_set_cursor(old);
}

void init_multrooftypedlg(HWND dlg)
{
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    HWND list = pl_get_dlg_item(dlg, 100);
    subclass_shiftlist(list);
    // The list is filled before the encloser box, because is_marked looks each section up in it.
    list_sections(list);
    fill_typebox(pl_get_dlg_item(dlg, 101), SECTTYPE_REGULAR);
    kept_count = 0;
    fill_multencloserlist(dlg);
    pl_send_dlg_item_message(dlg, 102, CB_SETCURSEL, 0, 0);
    // The type starts as Regular, which needs no encloser; typedlg_command enables the box when
    // another type is picked.
    pl_enable_window(pl_get_dlg_item(dlg, 102), FALSE);
    pl_set_focus(list);
    pl_set_cursor(old);
}

int apply_multrooftype(HWND dlg)
{
    HWND list = pl_get_dlg_item(dlg, 100);
    int n = (int)pl_send_message(list, LB_GETSELCOUNT, 0, 0);
    if (n <= 0) return 0;
    std::vector<int> lines((size_t)n);
    // The count is taken again from the reply, the number of lines really stored.
    n = (int)pl_send_message(list, LB_GETSELITEMS, (WPARAM)n, (LPARAM)lines.data());
    if (n <= 0) return 0;
    char kind;
    int parent;
    if (!chosen_place(dlg, &kind, &parent)) return 0;
    // Every section is looked up before the first write: a name that has
    // gone stops the batch before anything changed.
    std::vector<SECREC> secs;
    for (int i = 0; i < n; i++) {
        char buf[80] = "";
        if (pl_send_message(list, LB_GETTEXTLEN, (WPARAM)lines[(size_t)i], 0) >= (LRESULT)sizeof buf) continue;
        pl_send_message(list, LB_GETTEXT, (WPARAM)lines[(size_t)i], (LPARAM)buf);
        SECREC rec;
        if (!ret_sect(buf, &rec)) return 0;
        secs.push_back(rec);
    }
    return sect_change(1, [&] {
        // Each section becomes the first child, so the batch ends up in reverse: A, B, C moved
        // under a parent with child X give C, B, A, X. If B was below A, both end up side by side
        // under the parent. Only index and file are used from the collected copies, since earlier
        // moves may have changed the links; sect_relink reads those afresh.
        for (const SECREC &rec : secs) {
            mark_named_parent_changed(rec.file);
            if (!sect_relink(rec.index, parent, kind)) return 0;
            if (kind != SECT_REGULAR) mark_named_parent_changed(rec.file);
        }
        return 1;
    });
}

void mark_all(HWND dlg, int on)
{
    HWND list = pl_get_dlg_item(dlg, 100);
    // Index -1 addresses every line. Marks set by message raise no LBN_SELCHANGE, so
    // selection_changed is called by hand below.
    pl_send_message(list, LB_SETSEL, (WPARAM)on, (LPARAM)-1);
    pl_send_message(list, LB_SETCARETINDEX, 0, 0);
    selection_changed(dlg);
}

intptr_t multrooftype_command(HWND dlg, WPARAM wp)
{
    switch (LOWORD(wp)) {
    case 100:
        if (HIWORD(wp) == LBN_SELCHANGE) selection_changed(dlg);
        return TRUE;
    case 105: mark_all(dlg, 1); return TRUE;
    case 106: mark_all(dlg, 0); return TRUE;
    default: return typedlg_command(dlg, wp, apply_multrooftype) ? TRUE : FALSE;
    }
}

}  // namespace

intptr_t MultRoofTypeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dialog_frame(dlg, msg, wp, init_multrooftypedlg, FALSE, multrooftype_command);
}

int multrooftype_fn(HWND hwnd) { return typedlg_run(hwnd, "MultRoofTypeDlg", MultRoofTypeDlgProc, 0); }
