/*
 * Collects edges of the current outline and gives them all the properties set in one sheet, as one
 * undo step. Clicks and the F2 walk add or remove single edges through edgeprops_toggle(), while A
 * takes the whole outline and goes on to the sheet at once; the right button finishes a selection
 * made by hand. The selection lives in esel as two parallel arrays, the start records and their
 * mark positions. Marks are drawn so that a second drawing removes them, so a change of the
 * selection is framed by two calls of edgeprops_drawmarks().
 */
#include "edit/edgepropscmd.h"

#include <cstdlib>

#include "edit/pointedit.h"
#include "edit/sectguards.h"
#include "estimate/roofprops.h"
#include "import/planbracket.h"
#include "import/planwindow.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "modes/selectmode.h"
#include "services/settings.h"
#include "view/markpnt.h"
#include "view/pick.h"
#include "view/propviewer.h"
#include "view/redraw.h"
#include "view/transform.h"
#include "view/worldmap.h"

namespace {

const char PICK_PROMPT[] = "SELECT EDGES (F2 to walk thru list)     A (All Edges)     T (Toggle Property Viewer)";

EDGESELSTATE *esel;

void picking(EDGESELSTATE *st)
{
    (void)st;
    set_drawcursor(3);
    prompt_set(PICK_PROMPT);
}

// The viewer's edge let go before a selection changes hands (the setting
// stays).
void viewer_off(HWND hwnd, EDGESELSTATE *st)
{
    if (!edgeprops_showprops || st->view.edge.index == -1) return;
    edgeview_forget(hwnd, &st->view);
    destroy_propertyviewer();
}

// Unlike viewer_off(), this changes the setting itself. The setting lies outside the mode's state,
// and ending the mode closes the viewer without clearing it.
void toggle_viewer(HWND hwnd, EDGESELSTATE *st)
{
    if (edgeprops_showprops) {
        edgeview_forget(hwnd, &st->view);
        destroy_propertyviewer();
        edgeprops_showprops = 0;
        return;
    }
    edgeprops_showprops = 1;
    // An index of -1 means that the viewer holds no edge.
    st->view.edge.index = -1;
    // The cursor set to its own place, so that the viewer shows at once;
    // where the pointer cannot be warped the move is posted.
    POINT pt;
    if (!pl_get_cursor_pos(&pt)) return;
    pl_set_cursor_pos(pt.x, pt.y);
    if (pl_screen_to_client(hwnd, &pt)) pl_post_message(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
}

void finish(HWND hwnd, EDGESELSTATE *st)
{
    int applied = edgeprops_apply(hwnd, st);
    // The property sheet may have ended the mode.
    if (!mode_alive(st)) return;
    if (applied && is_repeatcmd(MODE_EDGEPROPS, 0)) {
        // edgeprops_apply() has already taken the marks off the screen, so the count can be
        // cleared without drawing.
        st->count = 0;
        picking(st);
    } else {
        mode_end();
    }
}

void pick(HWND hwnd, EDGESELSTATE *st, LPARAM lp)
{
    static const int OUTLINE[1] = {SHP_OUTLINE};
    POINT p = split_lparam(lp);
    SHPREC start{}, end{}, marker{}, centre{};
    // A zero marker stands for a straight edge, as it does in edgeprops_selectall().
    marker.x = 0;
    int index = 0;
    if (find_pickobject(p.x, p.y, OUTLINE, 1, &start, &end, 1, &index, 0, 0, 0, 1, &marker, &centre))
        edgeprops_toggle(hwnd, st, start, end, centre, marker);
}

void init_state(void *p)
{
    EDGESELSTATE *st = (EDGESELSTATE *)p;
    edgeview_init(&st->view, MARK_SQUARE);
    esel = st;
}

// The selection made: the changes asked for, or the end when nothing was
// chosen.
void done(HWND hwnd, EDGESELSTATE *st)
{
    // An empty selection must not get as far as edgeprops_apply(), which takes its starting values
    // from sel[0].
    if (st->count == 0) mode_end();
    else finish(hwnd, st);
}

void keydown(HWND hwnd, EDGESELSTATE *st, WPARAM wp, LPARAM)
{
    switch ((int)wp) {
    case VK_F2:
        viewer_off(hwnd, st);
        selectmode_start(SHP_OUTLINE, 1, 1);
        return;
    case 'A':
        viewer_off(hwnd, st);
        edgeprops_selectall(hwnd, st);
        done(hwnd, st);
        return;
    case 'T': toggle_viewer(hwnd, st); return;
    default: do_cmdkey(hwnd, (int)wp, 0, 0); return;
    }
}

int start(HWND hwnd, WPARAM)
{
    static const MODESTART ms = {"mp_edgeprops", sizeof(EDGESELSTATE), 0, 3, init_state, start_needoutline, 3,
                                 PICK_PROMPT};
    return mode_prologue(hwnd, &ms, nullptr) != MODE_NOSTATE;
}

void ended(HWND, EDGESELSTATE *, WPARAM, LPARAM)
{
    mode_free(esel);
    esel = nullptr;
    destroy_propertyviewer();
    mode_finish(0, 3);
}

void leftbutton(HWND hwnd, EDGESELSTATE *st, WPARAM, LPARAM lp) { pick(hwnd, st, lp); }

void rightbutton(HWND hwnd, EDGESELSTATE *st, WPARAM, LPARAM)
{
    viewer_off(hwnd, st);
    done(hwnd, st);
}

void chosen(HWND hwnd, EDGESELSTATE *st, WPARAM wp, LPARAM)
{
    if (LOWORD(wp) == 1) {
        SHPREC start{}, end{}, marker{}, centre{};
        // The walk's first record is the edge's end and its second the start. The order matters,
        // because the selection is keyed by the start record. When the walk is left without a
        // choice, picking just resumes.
        selectmode_getfirst(&end);
        selectmode_getsecond(&start);
        marker.x = 0;
        selectmode_getarc(&centre, &marker);
        edgeprops_toggle(hwnd, st, start, end, centre, marker);
    }
    picking(st);
}

void moved(HWND hwnd, EDGESELSTATE *st, WPARAM, LPARAM lp)
{
    pnt w = mouse_world(lp);
    track_planwindow(w.x, w.y);
    if (edgeprops_showprops) edgeview_track(hwnd, &st->view, lp);
}

void redrawn(HWND hwnd, EDGESELSTATE *st, WPARAM, LPARAM)
{
    // A repaint has wiped the marks, so a single drawing brings them back.
    edgeprops_drawmarks(hwnd, st);
    if (edgeprops_showprops) edgeview_redraw(hwnd, &st->view);
}

const MODEMSG<EDGESELSTATE> HANDLERS[] = {
    {WM_ENDMODE, ended},       {WM_LBUTTONDOWN, leftbutton}, {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown},     {WM_SELECTDONE, chosen},      {WM_MOUSEMOVE, moved},        {WM_REDRAWMODE, redrawn},
};

}  // namespace

void edgeprops_drawmarks(HWND hwnd, EDGESELSTATE *st)
{
    draw_band(hwnd, [st] {
        for (int i = 0; i < st->count; i++) {
            bool seen = false;
            // Two edges can share a mark position, and drawing it twice would make the mark
            // vanish. Only the first entry at a position is drawn.
            for (int k = 0; k < i && !seen; k++) seen = ma_ptequal(&st->marks[k], &st->marks[i]) != 0;
            if (!seen) mark_pnt(st->marks[i].x, st->marks[i].y);
        }
    });
}

void edgeprops_toggle(HWND hwnd, EDGESELSTATE *st, SHPREC start, SHPREC end, SHPREC centre, SHPREC marker)
{
    edgeprops_drawmarks(hwnd, st);
    int at = -1;
    // An edge is known by the index of its start record, so picking it again removes it. Both
    // arrays close up together: with three edges and a match at 1, entry 2 moves to 1 and the
    // count becomes 2. Once EDGESEL_MAX edges are held, a further one is ignored.
    for (int i = 0; i < st->count && at < 0; i++)
        if (st->sel[i].index == start.index) at = i;
    if (at >= 0) {
        for (int i = at; i + 1 < st->count; i++) {
            st->sel[i] = st->sel[i + 1];
            st->marks[i] = st->marks[i + 1];
        }
        st->count--;
    } else if (st->count < EDGESEL_MAX) {
        int turn;
        st->sel[st->count] = start;
        edge_markpnt(start, end, marker, centre, &st->marks[st->count], &turn);
        st->count++;
    }
    edgeprops_drawmarks(hwnd, st);
}

void edgeprops_selectall(HWND hwnd, EDGESELSTATE *st)
{
    // The old marks have to go while the old count still tells which they are.
    edgeprops_drawmarks(hwnd, st);
    st->count = 0;
    SHPREC head, r, nx;
    if (f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &head) == -1) return;
    r = head;
    const SHPREC straight{};
    while (st->count < EDGESEL_MAX) {
        // nx is loaded with r and then stepped on, so r remains the start of the edge. With no
        // record after it, the edge closes to the head: four points joined by straight edges give
        // four edges, the last from the fourth point to the first.
        f_get_rec(SHP_OUTLINE, r.index, &nx);
        if (f_next_rec(SHP_OUTLINE, &nx) == -1) {
            int turn;
            st->sel[st->count] = r;
            edge_markpnt(r, head, straight, straight, &st->marks[st->count++], &turn);
            break;
        }
        // An arc takes up four records: start, marker, centre and end. If nothing follows the
        // centre, the arc closes the outline and ends at the head; if even the centre is lacking,
        // the walk stops without adding the edge.
        if (is_arcmarker(nx.x)) {
            SHPREC marker = nx, centre, end;
            if (f_next_rec(SHP_OUTLINE, &centre) == -1) break;
            int closes = f_next_rec(SHP_OUTLINE, &end) == -1;
            if (closes) end = head;
            int turn;
            st->sel[st->count] = r;
            edge_markpnt(r, end, marker, centre, &st->marks[st->count++], &turn);
            if (closes) break;
            r = end;
            continue;
        }
        int turn;
        st->sel[st->count] = r;
        edge_markpnt(r, nx, straight, straight, &st->marks[st->count++], &turn);
        r = nx;
    }
    edgeprops_drawmarks(hwnd, st);
}

int edgeprops_apply(HWND hwnd, EDGESELSTATE *st)
{
    // The sheet opens with the properties the first selected edge had when it was picked.
    EDGEPROPS props = st->sel[0].edge;
    enable_planwindow(0);
    enable_worldmap(0);
    int ok = edgeprops_sheet(hwnd, &props, st->count);
    // Both windows are enabled again before the result is looked at, so a cancelled sheet does not
    // leave them disabled.
    enable_planwindow(1);
    enable_worldmap(1);
    pl_update_window(hwnd);
    edgeprops_drawmarks(hwnd, st);
    if (!ok) return 0;
    // Every edge gets the same bytes, reserved fields as appends write them.
    edgeprops_resetreserved(&props);
    POINTUNDO pu;
    // If the undo step cannot be begun, no edge has been changed yet.
    if (!pointundo_begin(&pu)) return 0;
    for (int i = 0; i < st->count; i++) {
        SHPREC r;
        // The record is read afresh from the list and only its edge part replaced, so its other
        // fields keep their stored values. An index that can no longer be read is skipped.
        if (f_get_rec(SHP_OUTLINE, st->sel[i].index, &r) == -1) continue;
        r.edge = props;
        f_put_rec(SHP_OUTLINE, r.index, &r);
    }
    mark_sect_changed(1);
    pointundo_end(&pu, 41, UNDO_EDGEPROPS_SIZE, [&](unsigned char *out) {
        UNDO_EDGEPROPS u{};
        u.shp = pu.shp;
        u.what = 0;
        undo_edgeprops_encode(&u, out);
    });
    request_redraw(0, 0);
    return 1;
}

int mp_edgeprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(esel, start, HANDLERS, hwnd, msg, wp, lp);
}
