// "HdrvalDlg": the values of the project header's labels in a grid.
#include <cstdio>
#include <cstring>

#include "estimate/dlgnum.h"
#include "import/planbracket.h"
#include "model/project.h"
#include "model/section.h"
#include "output/hdredit.h"
#include "output/hdrdefault.h"
#include "output/hdrkeywords.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/msgbox.h"
#include "services/spreadsheet.h"
#include "view/worldmap.h"

namespace {

enum { VAL_OK = 100, VAL_CANCEL = 101, VAL_NAMELEN = 19, VAL_VALUELEN = 29 };

SSDATA *data;
HWND ctl;

// The window goes before the data it draws from, and the nulls make a second call harmless.
void close_grid()
{
    if (ctl) pl_destroy_window(ctl);
    if (data) free_ssdata(data);
    ctl = nullptr;
    data = nullptr;
}

void end(HWND dlg, int ok)
{
    int result = 0;
    // The commit brings text still being edited into the cells, and saving must come before
    // close_grid frees them.
    if (ok && data) {
        pl_send_message(ctl, WM_SSCOMMIT, 0, 0);
        result = save_hdrvalsheet(data) ? IDOK : 0;
    }
    close_grid();
    pl_end_dialog(dlg, result);
}

// The records the sheet walks: record 0, then the live ones after it.
template <class F> void walk(F fn)
{
    HDRREC rec;
    if (h_get_rec(0, &rec) != HDRREC_SIZE) return;
    rec.index = 0;
    // fn gets the buffer the walk itself goes on with, and ends the walk by returning 0.
    do {
        if (!fn(&rec)) return;
    } while (h_next_rec(&rec) == 0);
}

}  // namespace

int hdrval_listed(const HDRREC *rec)
{
    // Records 0 to 2 count as labels whatever their names, 3 to 12 are never listed, and from 13
    // on the name decides.
    if (rec->index >= 0 && rec->index <= 2) return 1;
    if (rec->index < 13) return 0;
    int16_t type;
    char bitmap[sizeof rec->name];
    return !is_autokeyword(rec->name) && !parse_itemkeyword(rec->name, &type) && !parse_bmpkeyword(rec->name, bitmap);
}

void init_hdrvalsheet(SSDATA *ss)
{
    ss->ncols = 2;
    ss->nlines = 0;
    define_sscolumn(&ss->cols[0], "Name", VAL_NAMELEN, VAL_NAMELEN, 1, 0, 0, "");
    define_sscolumn(&ss->cols[1], "Value", VAL_VALUELEN, VAL_VALUELEN, 0, 0, 0, "");
    ss->fitwidth = 1;
    walk([&](HDRREC *rec) {
        // No index is kept with a line: save_hdrvalsheet finds the records again by the same test
        // in the same order.
        if (!hdrval_listed(rec)) return 1;
        int line = ss_addline(ss);
        if (line < 0) return 0;
        snprintf(ss->cells[line][0], VAL_NAMELEN + 1, "%s", rec->name);
        snprintf(ss->cells[line][1], VAL_VALUELEN + 1, "%.29s", rec->value);
        return 1;
    });
}

int save_hdrvalsheet(SSDATA *ss)
{
    hdr_lastindex = 12;
    int k = 0, ok = 1;
    walk([&](HDRREC *rec) {
        // hdr_lastindex ends on the last record visited, listed or not.
        hdr_lastindex = rec->index;
        if (!hdrval_listed(rec)) return 1;
        if (k < ss->nlines) {
            // A value longer than the column shows cut; unless the user
            // changed what it shows, the whole value stays.
            const char *cell = ss->cells[k][1];
            // A 40-character value shows as its first 29: left as it is, the record keeps all 40;
            // a changed or shortened cell replaces the value.
            if (strlen(rec->value) <= VAL_VALUELEN || strncmp(cell, rec->value, VAL_VALUELEN) != 0 ||
                strlen(cell) != VAL_VALUELEN) {
                snprintf(rec->value, sizeof rec->value, "%s", cell);
                // A failed write is remembered, and the later lines are still tried.
                if (h_put_rec(rec->index, rec) != HDRREC_SIZE) ok = 0;
            }
        }
        // Counts listed records, not visited ones, to stay level with the grid lines.
        k++;
        return 1;
    });
    if (!ok) error_box("ERROR(save_hdrvalsheet): Could not write the header file.");
    return ok;
}

intptr_t HdrvalDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        data = ss_newdata("HdrvalDlgProc");
        if (!data) {
            pl_end_dialog(dlg, 0);
            return TRUE;
        }
        init_hdrvalsheet(data);
        ctl = ss_create_grid(dlg, data, 11, WS_CLIPCHILDREN);
        const int buttons[] = {VAL_OK, VAL_CANCEL};
        ss_fit_dialog(dlg, ctl, buttons, 2);
        pl_set_focus(pl_get_dlg_item(dlg, VAL_OK));
        // FALSE because the focus has been set here; TRUE would let the dialog choose it.
        return FALSE;
    }
    // Enter and Escape inside the grid reach the dialog as these messages and act like its two
    // buttons.
    case WM_SSENTER: end(dlg, 1); return TRUE;
    case WM_SSESCAPE: end(dlg, 0); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case VAL_OK: end(dlg, 1); return TRUE;
        case VAL_CANCEL:
        case IDCANCEL: end(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// Returns 1 once the dialog has run, however it ended.
int hdrval_fn(HWND parent, int frommenu)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    // The file stays open while the dialog runs, because both filling and saving the grid walk its
    // records.
    if (open_storefile("MULT", 4, 1) < 0) return 0;
    if (hdr_lastindex == -1) copy_defheader();
    // The two windows are disabled only with frommenu set; otherwise their state is left to the
    // caller.
    if (frommenu) {
        enable_worldmap(0);
        enable_planwindow(0);
    }
    modal_dialog("HdrvalDlg", parent, HdrvalDlgProc, 0);
    if (frommenu) {
        enable_worldmap(1);
        enable_planwindow(1);
    }
    if (parent) pl_update_window(parent);
    close_storefile(4);
    return 1;
}
