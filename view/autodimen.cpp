// Auto Dimension: every edge of the chosen sections' outlines gets a
// dimension outside the section (an arc its rise and its chord), all in one
// undo step.
#include <cstdio>
#include <cstdlib>

#include "estimate/dlgnum.h"
#include "estimate/takeoff.h"
#include "model/inside.h"
#include "model/project.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "view/dimen.h"
#include "view/markpnt.h"
#include "view/redraw.h"

// Negative means no limit. Otherwise it counts the outline buffers that may still be allocated:
// with 2, two outlines get theirs and the third takes the out-of-memory path.
int autodimen_allocs_left = -1;

namespace {

// The four radio buttons have consecutive ids in the order of autodimen_type, so AD_CURRENT + type
// is the button and the difference is the type.
enum {
    AD_CURRENT = 100, AD_TREE = 101, AD_REGULAR = 102, AD_ALL = 103, AD_OFFSET = 104, AD_PROMPT = 106,
    AD_OK = 107, AD_CANCEL = 108, AD_SKIPARCS = 109,
};
enum { AD_MAXPNTS = 200 };

// Records written by the running command; a write that failed stops it.
int written;
int write_failed;

int is_root()
{
    SECREC cur;
    // A current section that cannot be found counts as not being the root.
    return find_sect(cur_section, &cur, 0) && !sect_notproject(&cur);
}

pnt polar(pnt from, double dist, double angle)
{
    pnt out;
    ma_polarpnt(&out, &from, dist, angle);
    return out;
}

// The proposal drawn (or erased) in XOR with its two ends marked.
void draw_proposal(HWND hwnd, const LOGFONT *font, pnt a1, pnt a2)
{
    // The same call shows and removes the proposal, so both calls need identical end points.
    draw_band(hwnd, [&] {
        draw_dimension(font, &a1, &a2, "", DRAWMODE_XOR);
        mark_pnt(a1.x, a1.y);
        mark_pnt(a2.x, a2.y);
    });
}

// One proposed dimension: asked about when confirming, then drawn and
// written. 0 when the run is to stop (a cancel or a failed write).
int propose(HWND hwnd, const LOGFONT *font, pnt a1, pnt a2, pnt p, pnt q, double dir, double off)
{
    // p and q are the measured points, a1 and a2 the same points moved out to where the dimension
    // goes. dir and off serve only to rebuild a1 and a2 on the opposite side.
    if (autodimen_prompt == 1) {
        static const char *const caps[] = {"&OK", "&Skip", "O&ther Side"};
        draw_proposal(hwnd, font, a1, a2);
        int r = cmdline_choice(hwnd, "AUTO DIMENSION:", caps, 3);
        // Taken off before the answer is looked at, so no outcome leaves the proposal on the view.
        draw_proposal(hwnd, font, a1, a2);
        if (r == -1) return 0;
        // A skip returns 1 and the run goes on with the next edge; only a cancel or a failed write
        // returns 0.
        if (r == 1) return 1;
        if (r == 2) {
            a1 = polar(p, off, dir + 180.0);
            a2 = polar(q, off, dir + 180.0);
        }
    }
    char text[DIM_TEXTLEN];
    dimension_text(scl_num(ma_dist(&a1, &a2)), text, DIM_TEXTMAX);
    // Stored in the order draw_dimension uses, larger x first and then larger y: (0,5) and (10,5)
    // are swapped.
    if (!(a1.x > a2.x || (a1.x == a2.x && a1.y >= a2.y))) swap_pnt(&a1, &a2);
    begin_drawing(hwnd);
    draw_refpnt();
    draw_dimension(font, &a1, &a2, text, DRAWMODE_DRAW);
    draw_refpnt();
    end_drawing(hwnd);
    DIMREC rec{};
    rec.kind = ANNOT_DIMENSION;
    rec.state = DIM_LIVE;
    rec.x1 = a1.x;
    rec.y1 = a1.y;
    rec.x2 = a2.x;
    rec.y2 = a2.y;
    copy_dimentext(rec.text, text, ANNOT_DIMENSION);
    if (!annot_put(&rec, -1)) {
        write_failed = 1;
        return 0;
    }
    // Counts only successful writes; auto_dimension keeps an undo step only when this is above
    // zero.
    written++;
    return 1;
}

// The outline's dimensions; 0 when the run is to stop.
int dimension_outline(HWND hwnd, const LOGFONT *font, const pnt *pts, int n)
{
    double off = autodimen_offset * dpsqr;
    for (int i = 0; i < n;) {
        // The modulo closes the outline by pairing the last point with the first.
        pnt p = pts[i], q = pts[(i + 1) % n];
        // An x of -2 or -3 marks an arc, which takes four entries: start, marker, centre, end.
        // With the start at 4 the end is at 7, and stepping by 3 makes that end the start of the
        // next edge.
        if (q.x == -2.0 || q.x == -3.0) {
            int up = q.y == 3.0;
            pnt k = pts[(i + 2) % n], e = pts[(i + 3) % n];
            i += 3;
            if (autodimen_skiparcs == 1) continue;
            pnt mid = {(p.x + e.x) / 2, (p.y + e.y) / 2};
            double theta = ma_angle(&p, &e);
            // The apex: from the centre k, one radius square to the chord, on the side the
            // marker's y selects. Its distance from the chord's middle is the rise h. With a chord
            // of 8 and the centre 3 behind it, the radius is 5 and the rise 2.
            pnt t = polar(k, ma_dist(&p, &k), theta + (up ? 90.0 : 270.0));
            double h = ma_dist(&mid, &t);
            // The rise: from the start towards the apex, beside the chord.
            if (!ma_ptequal(&mid, &t)) {
                double alpha = ma_angle(&e, &p);
                // f lies beside the start at the height of the apex. alpha is the chord's
                // direction reversed, so its 270 points the same way as theta + 90. Both ends then
                // move off along alpha, clear of the chord.
                pnt f = polar(p, h, alpha + (up ? 270.0 : 90.0));
                if (!propose(hwnd, font, polar(p, off, alpha), polar(f, off, alpha), p, f, alpha, off)) return 0;
            }
            // The chord, beyond the apex.
            if (!ma_ptequal(&p, &e)) {
                double gamma = theta + (up ? 90.0 : 270.0);
                // Adding h clears the arc on the apex side. The plain off is passed for the other
                // side, where the arc does not rise.
                if (!propose(hwnd, font, polar(p, off + h, gamma), polar(e, off + h, gamma), p, e, gamma, off))
                    return 0;
            }
            continue;
        }
        i += 1;
        if (ma_ptequal(&p, &q)) continue;
        pnt mid = {(p.x + q.x) / 2, (p.y + q.y) / 2};
        // The outline may run either way round, so one side is tried: a point dpsqr from the
        // edge's middle that falls inside the outline turns the direction by 180.
        double gamma = ma_angle(&p, &q) + 90.0;
        pnt test = polar(mid, dpsqr, gamma);
        if (c_in_outline(&test, pts, n, 1)) gamma += 180.0;
        if (!propose(hwnd, font, polar(p, off, gamma), polar(q, off, gamma), p, q, gamma, off)) return 0;
    }
    return 1;
}

}  // namespace

int auto_dimension_currentsection(HWND hwnd)
{
    LOGFONT *font = create_dimenfont(0);
    pnt *pts = nullptr;
    if (autodimen_allocs_left != 0) pts = (pnt *)malloc(sizeof(pnt) * AD_MAXPNTS);
    if (autodimen_allocs_left > 0) autodimen_allocs_left--;
    if (!pts) {
        free_dimenfont(font);
        error_box("ERROR(auto_dimension_currentsection): Could not allocate memory!");
        return 0;
    }
    int n = 0;
    SHPREC r;
    int head = f_ret_head(SHP_OUTLINE);
    // A section without an outline leaves n at 0, which yields no dimensions and still returns 1,
    // so a tree walk continues.
    if (head != -1 && f_get_rec(SHP_OUTLINE, head, &r) != -1) {
        pts[n++] = pnt{r.x, r.y};
        while (n < AD_MAXPNTS && f_next_rec(SHP_OUTLINE, &r) != -1) pts[n++] = pnt{r.x, r.y};
    }
    int ok = dimension_outline(hwnd, font, pts, n);
    free(pts);
    free_dimenfont(font);
    return ok;
}

// Dimensions the current section, then its children. Depth 0 stands for the project itself, which
// gets no dimensions. Types 1 and 3 go all the way down, while type 2 stops after the sections at
// depth 1.
int auto_dimension_tree(HWND hwnd, int depth)
{
    SECREC rec;
    // Returning 1 gives up this branch only; 0 would end the whole run.
    if (!find_sect(cur_section, &rec, 0)) return 1;
    if (depth != 0 && !auto_dimension_currentsection(hwnd)) return 0;
    if (depth != 0 && autodimen_type != 1 && autodimen_type != 3) return 1;
    // rec doubles as the sibling cursor, and each recursion level has its own.
    for (int r = s_first_child(&rec); r != -1; r = s_next_sibling(&rec)) {
        if (!enter_sect(0, rec.file)) continue;
        int ok = auto_dimension_tree(hwnd, depth + 1);
        // Leaves before looking at ok, so a stopped run also unwinds every section it entered.
        leave_sect(0);
        if (!ok) return 0;
    }
    return 1;
}

intptr_t AutoDimenDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        int type = autodimen_type < 0 || autodimen_type > 3 ? 2 : autodimen_type;
        if (is_root()) {
            pl_enable_window(pl_get_dlg_item(dlg, AD_CURRENT), FALSE);
            pl_enable_window(pl_get_dlg_item(dlg, AD_TREE), FALSE);
            // With the first two choices disabled at the root, types 0 and 1 fall back to 2.
            if (type < 2) type = 2;
        }
        pl_check_radio_button(dlg, AD_CURRENT, AD_ALL, AD_CURRENT + type);
        pl_set_focus(pl_get_dlg_item(dlg, AD_CURRENT + type));
        set_dlgnum(dlg, AD_OFFSET, autodimen_offset, 6, 4, 0);
        pl_check_dlg_button(dlg, AD_SKIPARCS, autodimen_skiparcs ? BST_CHECKED : BST_UNCHECKED);
        pl_check_dlg_button(dlg, AD_PROMPT, autodimen_prompt ? BST_CHECKED : BST_UNCHECKED);
        // FALSE tells the dialog manager to keep the focus set above.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case AD_OK:
            autodimen_type = first_checked(dlg, AD_CURRENT, AD_ALL) - AD_CURRENT;
            autodimen_offset = get_dlgnum(dlg, AD_OFFSET, 6);
            autodimen_skiparcs = pl_is_dlg_button_checked(dlg, AD_SKIPARCS) == BST_CHECKED;
            autodimen_prompt = pl_is_dlg_button_checked(dlg, AD_PROMPT) == BST_CHECKED;
            pl_end_dialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
        case AD_CANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int auto_dimension(HWND hwnd)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    intptr_t r = modal_dialog("AutoDimenDlg", hwnd, AutoDimenDlgProc, 0);
    pl_update_window(hwnd);
    if (r != IDOK) return 0;
    // Tested again here because types 0 and 1 work on the current section and do nothing at the
    // root.
    int root = is_root();
    disable_menus();
    giline_disable();
    toolbar_setbusy(1, 1, 1, 1);
    HCURSOR old = nullptr;
    // The wait cursor is only for unattended runs; with prompting the user has to answer.
    if (autodimen_prompt == 0) old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    written = 0;
    write_failed = 0;
    UNDO_AUTODIMEN u{};
    // The before state has to be taken ahead of the first write, since undo returns to it.
    snap_dimenfile(u.before);
    if (autodimen_type == 0 && !root) {
        auto_dimension_currentsection(hwnd);
    } else if (autodimen_type == 1 && !root) {
        // Starting at depth 1 includes the current section itself, whereas the project-wide types
        // start at 0 and skip the project's own record.
        auto_dimension_tree(hwnd, 1);
    } else if (autodimen_type == 2 || autodimen_type == 3) {
        SECREC first;
        if (s_first_rec(&first) != -1 && enter_sect(0, first.file)) {
            auto_dimension_tree(hwnd, 0);
            leave_sect(0);
        }
    }
    unsigned char buf[UNDO_AUTODIMEN_SIZE];
    // One step for everything written, also after a cancel; a run that
    // wrote nothing leaves no step to undo.
    if (written > 0) {
        snap_dimenfile(u.after);
        undo_autodimen_encode(&u, buf);
        addto_undo(39, buf, UNDO_AUTODIMEN_SIZE);
    } else {
        undo_autodimen_encode(&u, buf);
        delete_undofiles(39, buf, UNDO_AUTODIMEN_SIZE);
    }
    set_fullredraw(1);
    set_showannot(-1, 1, -1);
    enable_menus();
    giline_enable();
    toolbar_clearbusy();
    if (old) pl_set_cursor(old);
    request_redraw(0, 0);
    return 1;
}
