// Erase All: the items of the current section and the dimensions, notes,
// arrows and help lines of the project, as ticked, in one undo step.
#include <cstdio>
#include <memory>

#include "edit/erase.h"
#include "edit/sectguards.h"
#include "edit/undodraw.h"
#include "estimate/takeoff.h"
#include "model/hlplist.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "view/annot.h"
#include "view/annotundo.h"
#include "view/helplines.h"
#include "view/redraw.h"

namespace {

// Erases everything ticked in a dialog as one undo step. eraseall_fn opens the dialog, whose OK
// handler fills choices, and passes these flags to eraseall_doit once the dialog has closed. There
// the shape, dimension and help line data are copied first, the ticked parts erased next, and a
// second set of copies completes the step. The first copies must be taken before any part is
// touched, and while undo is on a failed one stops the whole erase.
int noitems_flag;  // the dialog's parameter: the root is current

enum { ID_ITEMS = 101, ID_DIMS = 103, ID_NOTES = 104, ID_OK = 105, ID_CANCEL = 106, ID_HELPLINES = 107,
       ID_ARROWS = 108 };

// Filled on OK and read after the dialog closes. After Cancel the values of an earlier run may
// remain, so they count only together with an IDOK result.
int choices[ERASED_PARTS];

void erase_items(HWND hwnd)
{
    static pnt pts[SHP_MAXOBJPOINTS];
    begin_drawing(hwnd);
    draw_refpnt();
    for (int n = 0; n < SHP_MAXOBJECTS * 2; n++) {
        // The points are needed for blanking, so this runs before shp_clearlist. A count of -1
        // ends the loop, while 0, an object without points, is passed over and the numbering goes
        // on.
        int count = shp_getpoly(SHP_AREAS, pts, n);
        if (count == -1) break;
        if (count > 0)
            undo_item(pts, count, shp_polyitemtype(n), shp_isnotpolyline(SHP_AREAS, n) ? -2 : -3, 0);
    }
    draw_refpnt();
    end_drawing(hwnd);
    shp_clearlist(SHP_AREAS);
    cur_area = -1;
    giline_fillitems();
    mark_sect_changed(1);
}

// Every live annotation of the kind blanked and marked deleted; each write
// is checked and a failed one reported (the undo step still records the
// file as it was, so that Undo can put it back).
void erase_annots(int kind)
{
    draw_allannots(kind, DRAWMODE_ERASE);
    if (d_open() < 0) return;
    DIMREC rec;
    for (int ok = d_first_rec(&rec, kind); ok == 0; ok = d_next_rec(&rec, kind)) {
        // The record is written back at its own index with only the state changed; the first
        // failed write ends the loop and leaves the later records live.
        rec.state = DIM_DELETED;
        if (d_put_rec(rec.index, &rec) != 0) break;
    }
    d_cls();
    set_fullredraw(1);
}

void init_dialog(HWND dlg, int noitems)
{
    noitems_flag = noitems;
    center_dialog(dlg);
    if (!helpline_list) pl_enable_window(pl_get_dlg_item(dlg, ID_HELPLINES), FALSE);
    if (noitems) pl_enable_window(pl_get_dlg_item(dlg, ID_ITEMS), FALSE);
    // The focus needs an enabled control, so it moves to the dimensions box when items are off.
    // WM_INITDIALOG returns FALSE to keep the focus set here.
    pl_set_focus(pl_get_dlg_item(dlg, noitems ? ID_DIMS : ID_ITEMS));
}

int ticked(HWND dlg, int id) { return pl_is_dlg_button_checked(dlg, id) == BST_CHECKED ? 1 : 0; }

}  // namespace

intptr_t EraseDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        init_dialog(dlg, lp == 1);
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDCANCEL:
        case ID_CANCEL: pl_end_dialog(dlg, 0); break;
        case ID_OK:
            // Cleared first so that a disabled box, which is not read below, does not keep the
            // tick of an earlier run.
            for (int &c : choices) c = 0;
            if (!noitems_flag) choices[ERASED_ITEMS] = ticked(dlg, ID_ITEMS);
            choices[ERASED_DIMS] = ticked(dlg, ID_DIMS);
            choices[ERASED_NOTES] = ticked(dlg, ID_NOTES);
            choices[ERASED_ARROWS] = ticked(dlg, ID_ARROWS);
            if (helpline_list) choices[ERASED_HELPLINES] = ticked(dlg, ID_HELPLINES);
            pl_end_dialog(dlg, IDOK);
            break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}

int eraseall_fn(HWND hwnd)
{
    if (!need_project()) return 0;
    SECREC rec;
    // Items are off when the current section is not found or is the project itself. find_sect
    // comes first because sect_notproject needs the record it fills.
    int noitems = !find_sect(cur_section, &rec, 1) || !sect_notproject(&rec);
    intptr_t r = modal_dialog("EraseDlg", hwnd, EraseDlgProc, noitems ? 1 : 0);
    pl_update_window(hwnd);
    if (r != IDOK) return 1;
    eraseall_doit(hwnd, 0, choices[ERASED_ITEMS], 0, choices[ERASED_DIMS], choices[ERASED_NOTES],
                  choices[ERASED_ARROWS], choices[ERASED_HELPLINES]);
    reopen_cursect(0);
    return 1;
}

void eraseall_doit(HWND hwnd, int drains, int items, int crickets, int dims, int notes, int arrows, int helplines)
{
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    std::unique_ptr<UNDO_ERASEALL> u(new UNDO_ERASEALL());
    // With undo off nothing is copied and the erase still runs; with undo on all three copies must
    // succeed.
    int recording = undo_enabled && snap_shpfile(u->shp_before) && snap_dimenfile(u->dim_before) &&
                    snap_helplines(u->hlp_before);
    if (undo_enabled && !recording) {
        // Refused (said): the help lines in memory are not the step's to
        // put back, so nothing is erased.
        unsigned char bytes[UNDO_ERASEALL_SIZE];
        undo_eraseall_encode(u.get(), bytes);
        delete_undofiles(33, bytes, UNDO_ERASEALL_SIZE);
        pl_set_cursor(old);
        return;
    }
    if (items) erase_items(hwnd);
    if (dims) erase_annots(ANNOT_DIMENSION);
    if (notes) erase_annots(ANNOT_NOTE);
    if (arrows) erase_annots(ANNOT_ARROW);
    if (helplines) erase_helplines(hwnd);
    if (items && !helplines) calc_helplinepnts(0);
    if (recording) {
        const int parts[ERASED_PARTS] = {drains, items, crickets, dims, notes, arrows, helplines};
        for (int i = 0; i < ERASED_PARTS; i++) u->erased[i] = parts[i];
        snprintf(u->file, sizeof u->file, "%s", cur_section);
        unsigned char bytes[UNDO_ERASEALL_SIZE];
        // The second copies are taken after the last erase. If one fails, the step's files are
        // deleted and no step is added, but the erased parts stay erased.
        int after = snap_shpfile(u->shp_after) && snap_dimenfile(u->dim_after) && snap_helplines(u->hlp_after);
        undo_eraseall_encode(u.get(), bytes);
        if (after) addto_undo(33, bytes, UNDO_ERASEALL_SIZE);
        else delete_undofiles(33, bytes, UNDO_ERASEALL_SIZE);
    }
    pl_set_cursor(old);
    request_redraw(0, 0);
}
