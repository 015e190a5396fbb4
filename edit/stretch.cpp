/*
 * Runs the interactive stretch from window messages: two clicks span a box, the points inside are
 * gathered with their edges, and a preview follows the cursor until a click or typed offset writes
 * the move. mp_stretch routes messages to handlers that act on the state number in the block
 * behind sst. box_closed fills caught_pts, which the preview, the locator pick and stretch_apply
 * then read. Figures are toggled in XOR mode, so hide has to run before the values a figure is
 * drawn from change, and show after.
 */
#include "edit/stretch.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <strings.h>

#include "model/pointcheck.h"
#include "edit/pointedit.h"
#include "edit/sectguards.h"
#include "edit/typedstep.h"
#include "estimate/setuptables.h"
#include "import/planwindow.h"
#include "model/arcs.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/symbols.h"
#include "view/transform.h"

namespace {

const char FIRST_PROMPT[] = "SELECT FIRST STRETCH CORNER";
const char SECOND_PROMPT[] = "SELECT SECOND STRETCH CORNER";
const char STRETCH_PROMPT[] = "STRETCH    A (Adjust)    R (Reference)    L (Locator Point)";
const char LOCATOR_PROMPT[] = "SELECT LOCATOR POINT";

// Keep this plain data: mode_prologue gets just its size and init_state casts the raw block, so no
// constructor runs here. The offset of the move is cur minus locator.
struct STRETCHSTATE {
    int state;  // 0 first corner, 1 second corner, 2 stretching, 3 choosing the locator
    pnt corner1, corner2, cur, locator;
    int shown;  // the box (state 1) or the preview (2) is on the screen
};

STRETCHSTATE *sst;
// The caught points, from the second corner to the commit or cancel; it
// grows as far as the box reaches.
std::vector<STRETCHPNT> caught_pts;

pnt shifted(pnt p, double dx, double dy) { return pnt{p.x + dx, p.y + dy}; }

// Centre of an arc from start to end re-fitted to its old bulge.
pnt refit(pnt start, pnt end, double bulge, pnt marker, pnt old_centre)
{
    pnt c = old_centre;
    arc_keptcentre(start, end, bulge, marker_dir3(marker.y), &c);
    return c;
}

// The centre of an arc edge from start to end after a move by (dx, dy):
// moved whole when both ends move, else re-fitted to its bulge.
pnt moved_centre(const STRETCHEDGE &e, pnt start, pnt end, double dx, double dy)
{
    // The caught point and its neighbour shift by the same offset, so the centre does too and the
    // arc keeps its exact shape; start and end are not read in this case.
    if (e.inside) return shifted(e.centre, dx, dy);
    return refit(start, end, e.bulge, e.marker, e.centre);
}

// Where an edge's neighbour lies after the move.
pnt moved_end(const STRETCHEDGE &e, double dx, double dy) { return e.inside ? shifted(e.end, dx, dy) : e.end; }

// Types 0 and 1 of the area list are ruled out before the lookup, and a type that find_itemdef
// does not know is drawn with edges like an outline.
bool is_pointitem(const STRETCHPNT &r)
{
    if (r.list == SHP_DRAINS) return true;
    if (r.list != SHP_AREAS || r.type == 0 || r.type == 1) return false;
    ITEMDEF def;
    return find_itemdef(r.type, &def) && def.geom == ITEMGEOM_POINT;
}

// Drawing the same sides again in XOR mode restores the pixels, so one routine both shows and
// erases the box.
void draw_box(STRETCHSTATE *st)
{
    set_drawclass(DRAW_CONTRAST, 1);
    int was = scr_xormode(1);
    const pnt &a = st->corner1, &b = st->corner2;
    scr_wline(a.x, a.y, b.x, a.y);
    scr_wline(b.x, a.y, b.x, b.y);
    scr_wline(b.x, b.y, a.x, b.y);
    scr_wline(a.x, b.y, a.x, a.y);
    scr_xormode(was);
}

void draw_preview(STRETCHSTATE *st)
{
    set_drawclass(DRAW_CONTRAST, 1);
    int was = scr_xormode(1);
    // With the locator at (10, 5) and the cursor at (13, 4) the offset is (3, -1), and each caught
    // point is drawn moved by that amount.
    double dx = st->cur.x - st->locator.x, dy = st->cur.y - st->locator.y;
    for (const STRETCHPNT &r : caught_pts) stretch_drawpnt(r, dx, dy, PENMODE_CONTRAST);
    scr_xormode(was);
}

// The state picks the drawing, so a box has to be hidden while state is still 1, or the preview
// would be toggled in its place.
void figure(HWND hwnd, STRETCHSTATE *st)
{
    if (st->state == 1) band_toggle(hwnd, &st->shown, [st] { draw_box(st); });
    else band_toggle(hwnd, &st->shown, [st] { draw_preview(st); });
}
void hide(HWND hwnd, STRETCHSTATE *st)
{
    if (st->shown) figure(hwnd, st);
}
void show(HWND hwnd, STRETCHSTATE *st)
{
    if (!st->shown) figure(hwnd, st);
}

pnt snapped(pnt w, int ortho)
{
    if (ortho) wa_ortho(&w.x, &w.y, refpnt.x, refpnt.y);
    wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
    return w;
}

// Resets shown without erasing anything, so callers hide the figure first.
void first_corner(STRETCHSTATE *st)
{
    st->state = 0;
    st->shown = 0;
    caught_pts.clear();
    set_drawcursor(2);
    prompt_set(FIRST_PROMPT);
}

void to_stretching(HWND hwnd, STRETCHSTATE *st)
{
    st->state = 2;
    set_drawcursor(4);
    prompt_set(STRETCH_PROMPT);
    show(hwnd, st);
}

void box_closed(HWND hwnd, STRETCHSTATE *st, pnt w)
{
    hide(hwnd, st);
    st->corner2 = snapped(w, 0);
    prompt_set("FINDING POINTS...");
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    // The corners may be clicked in any order: (8, 2) and (3, 6) give xmin 3, ymin 2, xmax 8, ymax
    // 6.
    STRETCHBOX box{fmin(st->corner1.x, st->corner2.x), fmin(st->corner1.y, st->corner2.y),
                   fmax(st->corner1.x, st->corner2.x), fmax(st->corner1.y, st->corner2.y)};
    caught_pts.clear();
    stretch_collect_tree(caught_pts, box);
    pl_set_cursor(old);
    if (caught_pts.empty()) {
        error_box("No Points could be found in Stretch Box!");
        // The mode may have ended while the message was up, so st is tested first.
        if (mode_alive(st)) mode_end();
        return;
    }
    // Locator and cursor start on the same point, so the first preview has a zero offset. The
    // reference point moves there too, and snapped then works from it.
    st->locator = st->cur = caught_pts[0].point;
    draw_band(hwnd, [st] { set_refpnt(st->locator.x, st->locator.y); });
    place_cursor(hwnd, st->locator.x, st->locator.y);
    to_stretching(hwnd, st);
}

// Callers have already put the target in cur. A refused move ends the mode even when the command
// is set to repeat.
void commit(HWND hwnd, STRETCHSTATE *st)
{
    hide(hwnd, st);
    int done = stretch_apply(caught_pts, st->cur.x - st->locator.x, st->cur.y - st->locator.y);
    caught_pts.clear();
    if (!mode_alive(st)) return;
    if (done && is_repeatcmd(MODE_STRETCH, 0)) first_corner(st);
    else mode_end();
}

void panes(pnt w, pnt lower)
{
    show_wacomponents(w, refpnt, 0);
    show_wacomponents(w, lower, 1);
}

// State 3 does no more than track the plan window, so cur keeps its value while a locator is being
// chosen.
void mousemove(HWND hwnd, STRETCHSTATE *st, LPARAM lp)
{
    pnt w = mouse_world(lp);
    track_planwindow(w.x, w.y);
    switch (st->state) {
    case 0:
        st->corner1 = snapped(w, 0);
        panes(st->corner1, refpnt);
        break;
    case 1:
        hide(hwnd, st);
        st->corner2 = snapped(w, 0);
        show(hwnd, st);
        panes(st->corner2, st->corner1);
        break;
    case 2:
        hide(hwnd, st);
        st->cur = snapped(w, 1);
        show(hwnd, st);
        panes(st->cur, st->locator);
        break;
    }
}

void leftbutton(HWND hwnd, STRETCHSTATE *st, LPARAM lp)
{
    pnt w = mouse_world(lp);
    switch (st->state) {
    case 0:
        st->corner1 = st->corner2 = snapped(w, 0);
        st->state = 1;
        st->shown = 0;
        prompt_set(SECOND_PROMPT);
        break;
    case 1: box_closed(hwnd, st, w); break;
    case 2: {
        pnt q = snapped(w, 1);
        // With point snap on, a click that finds no existing point is ignored, and the preview
        // stays up because hide comes after this test.
        if (pointsnap_on && !pick_existingpoint(lp, &q)) return;
        hide(hwnd, st);
        st->cur = q;
        commit(hwnd, st);
        break;
    }
    case 3: {
        POINT p = split_lparam(lp);
        pnt loc;
        // A miss keeps the locator prompt. The pick uses the points' stored positions, and setting
        // cur together with the locator brings the offset back to zero.
        if (!stretch_picklocator(p.x, p.y, caught_pts, &loc)) return;
        st->locator = st->cur = loc;
        to_stretching(hwnd, st);
        place_cursor(hwnd, loc.x, loc.y);
        break;
    }
    }
}

// typed_offset overwrites cur, so the preview is hidden beforehand. A negative answer means the
// mode is no longer alive and st must not be touched; 0 ends the mode without writing.
void typed(HWND hwnd, STRETCHSTATE *st)
{
    set_drawcursor(1);
    hide(hwnd, st);
    int answer = typed_offset(hwnd, st, st->cur, &st->cur);
    if (answer < 0) return;
    if (answer == 0) {
        caught_pts.clear();
        mode_end();
        return;
    }
    commit(hwnd, st);
}

void keydown(HWND hwnd, STRETCHSTATE *st, int key)
{
    if (st->state == 2) {
        switch (key) {
        case 'A': typed(hwnd, st); return;
        case 'L':
            hide(hwnd, st);
            st->state = 3;
            set_drawcursor(3);
            prompt_set(LOCATOR_PROMPT);
            return;
        case 'R': refpnt_key(); return;
        }
    }
    do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
}

// Steps back a stage from the second corner to the first, or from the locator prompt to stretching
// with locator and cur unchanged. In states 0 and 2 it ends the mode with nothing moved.
void rightbutton(HWND hwnd, STRETCHSTATE *st)
{
    switch (st->state) {
    case 1:
        hide(hwnd, st);
        first_corner(st);
        break;
    case 3: {
        to_stretching(hwnd, st);
        POINT pt;
        if (pl_get_cursor_pos(&pt)) pl_set_cursor_pos(pt.x, pt.y);
        break;
    }
    default:
        hide(hwnd, st);
        caught_pts.clear();
        mode_end();
        break;
    }
}

void init_state(void *p) { sst = (STRETCHSTATE *)p; }

int start_checks(HWND, void *)
{
    if (need_current_section()) return 1;
    mode_end();
    return 0;
}

}  // namespace

void stretch_drawpnt(const STRETCHPNT &r, double dx, double dy, int penmode)
{
    pnt p = shifted(r.point, dx, dy);
    if (is_pointitem(r)) {
        draw_itemsymbol(&p, 1, r.list == SHP_DRAINS ? (int16_t)STDITEM_FIRST : r.type, penmode, nullptr, nullptr);
        return;
    }
    auto edge = [dx, dy](const STRETCHEDGE &e, pnt start, pnt end) {
        if (!e.arc) {
            scr_wline(start.x, start.y, end.x, end.y);
            return;
        }
        // The centre is calculated as in stretch_apply, so the previewed arc is the one that gets
        // stored.
        pnt c = moved_centre(e, start, end, dx, dy);
        draw_arc3pnt(&e.marker, &start, &c, &end);
    };
    // The draw flags come from the collectors, which avoid listing one edge twice: a second pass
    // in XOR mode would erase it.
    if (r.draw_prev) edge(r.prev, moved_end(r.prev, dx, dy), p);
    if (r.draw_next) edge(r.next, p, moved_end(r.next, dx, dy));
    else scr_wdot(p.x, p.y);
}

int stretch_picklocator(int px, int py, const std::vector<STRETCHPNT> &table, pnt *locator)
{
    pnt min, max;
    calc_pickbox(px, py, &min, &max);
    for (const STRETCHPNT &r : table)
        if (pnt_inbox(r.point.x, r.point.y, min.x, min.y, max.x, max.y)) {
            *locator = r.point;
            return 1;
        }
    return 0;
}

// Works in passes: check the new positions, list the sections, snapshot them, write the records,
// snapshot again. Positions are computed from the table rather than from the records being
// rewritten, so the order of writes does not affect them.
int stretch_apply(const std::vector<STRETCHPNT> &table, double dx, double dy)
{
    prompt_set("UPDATING POINTS...");
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    // Every point written, re-centred arcs with their middles, is checked
    // before the first write.
    std::vector<pnt> check;
    for (const STRETCHPNT &r : table) {
        pnt p = shifted(r.point, dx, dy);
        check.push_back(p);
        // Takes start, centre and end in drawing order. The middle is checked as well because an
        // arc can bulge past both its ends.
        auto arc = [&](pnt marker, pnt s, pnt c, pnt e) {
            pnt m;
            arc_midpnt(&m, s, c, e, marker_dir3(marker.y));
            check.push_back(c);
            check.push_back(m);
        };
        pnt next = moved_end(r.next, dx, dy);
        // An arc between two caught points P and Q is the next edge of P and the previous edge of
        // Q. It is handled once, from P, since Q has prev.inside set; with just Q caught, this
        // line does it.
        if (r.prev.arc && !r.prev.inside) arc(r.prev.marker, r.prev.end, moved_centre(r.prev, r.prev.end, p, dx, dy), p);
        if (r.next.arc) arc(r.next.marker, p, moved_centre(r.next, p, next, dx, dy), next);
    }
    if (!store_pointsok(check.data(), (int)check.size())) {
        pl_set_cursor(old);
        return 0;
    }

    // The sections in order of first appearance.
    std::vector<std::string> sects;
    for (const STRETCHPNT &r : table) {
        bool seen = false;
        // Names are compared without regard to case, as in the loops below, so two spellings of a
        // section share one entry.
        for (const std::string &s : sects) seen = seen || strcasecmp(s.c_str(), r.section) == 0;
        if (!seen) sects.push_back(r.section);
    }
    // Runs f in section name, entered with a push unless it is current.
    auto in_section = [&](const std::string &name, const std::function<void()> &f) {
        if (strcasecmp(name.c_str(), cur_section) == 0) {
            f();
            return;
        }
        // leave_sect pairs with a successful entry; when entry fails, neither f nor the leave
        // runs.
        if (!enter_sect(0, name.c_str())) return;
        f();
        leave_sect(0);
    };
    std::unique_ptr<UNDO_STRETCH> u(new UNDO_STRETCH());
    int n = (int)(sects.size() < (size_t)UNDO_MAXSECTS ? sects.size() : (size_t)UNDO_MAXSECTS);
    int recording = undo_enabled;
    // Slot i belongs to sects[i] in both passes. A failed snapshot clears recording, which drops
    // the undo step at the end but does not stop the move.
    auto slot = [&](int i, int before) {
        UNDO_SECTSHP &s = u->s;
        if (before) {
            snprintf(s.files[i], sizeof s.files[i], "%s", cur_section);
            undo_getextents(&s.box_before[0][i], &s.box_before[1][i], &s.box_before[2][i], &s.box_before[3][i]);
            if (!snap_shpfile(s.shp_before[i])) recording = 0;
        } else {
            undo_getextents(&s.box_after[0][i], &s.box_after[1][i], &s.box_after[2][i], &s.box_after[3][i]);
            if (!snap_shpfile(s.shp_after[i])) recording = 0;
        }
    };
    // Has to come before the writing loop, as it captures the files in their old state.
    if (recording)
        for (int i = 0; i < n; i++) in_section(sects[(size_t)i], [&] { slot(i, 1); });

    for (const std::string &name : sects) {
        in_section(name, [&] {
            int crickets = 0;
            for (const STRETCHPNT &r : table) {
                if (strcasecmp(r.section, name.c_str()) != 0) continue;
                auto move = [&](int index, pnt to) {
                    // The record is read first so that its fields other than x and y survive. An
                    // index of -1, meaning no centre, is skipped.
                    SHPREC rec;
                    if (index < 0 || f_get_rec(r.list, index, &rec) == -1) return;
                    rec.x = to.x;
                    rec.y = to.y;
                    f_put_rec(r.list, index, &rec);
                };
                pnt p = shifted(r.point, dx, dy);
                move(r.index, p);
                if (r.prev.arc && !r.prev.inside) move(r.prev.centre_index, moved_centre(r.prev, r.prev.end, p, dx, dy));
                // The unshifted next.end is enough: for a caught neighbour moved_centre ignores
                // the ends, and an uncaught one has not moved.
                if (r.next.arc) move(r.next.centre_index, moved_centre(r.next, p, r.next.end, dx, dy));
                crickets |= r.list == SHP_CRICKETS;
            }
            update_sect_extents();
            mark_sect_changed(1);
            if (crickets) crik_cache_valid = 0;
        });
    }
    mark_parent_changed();
    calc_helplinepnts(0);
    if (undo_enabled) {
        if (recording)
            for (int i = 0; i < n; i++) in_section(sects[(size_t)i], [&] { slot(i, 0); });
        u->n = n;
        // Encoded even after a failed snapshot, because delete_undofiles takes the same bytes as
        // addto_undo.
        std::vector<unsigned char> bytes(UNDO_STRETCH_SIZE);
        undo_stretch_encode(u.get(), bytes.data());
        // A snapshot that failed (and said so) drops the step.
        if (recording) addto_undo(37, bytes.data(), UNDO_STRETCH_SIZE);
        else delete_undofiles(37, bytes.data(), UNDO_STRETCH_SIZE);
    }
    pl_set_cursor(old);
    set_fullredraw(1);
    request_redraw(0, 0);
    return 1;
}

int mp_stretch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_stretch", sizeof(STRETCHSTATE), 0, 13, init_state, start_checks, 2,
                                     FIRST_PROMPT};
        int r = mode_prologue(hwnd, &ms, nullptr);
        if (r == MODE_NOSTATE) return 0;
        if (r == MODE_RUNNING) first_corner(sst);
        return 1;
    }
    STRETCHSTATE *st = sst;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE:
        // The preview is drawn from st and caught_pts, so it is erased before either is released.
        // Clearing sst makes later messages stop at the null test above.
        hide(hwnd, st);
        mode_free(st);
        sst = nullptr;
        caught_pts.clear();
        caught_pts.shrink_to_fit();
        mode_finish(0, 13);
        break;
    case WM_MOUSEMOVE: mousemove(hwnd, st, lp); break;
    case WM_LBUTTONDOWN: leftbutton(hwnd, st, lp); break;
    case WM_RBUTTONDOWN: rightbutton(hwnd, st); break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_RESUMEMODE:
        if (st->state == 2) set_drawcursor(4);
        break;
    case WM_REDRAWMODE:
        // The figure is taken as gone from the repainted screen; with the flag left set, show
        // would skip it and the next hide would draw it.
        st->shown = 0;
        if (st->state == 1 || st->state == 2) show(hwnd, st);
        break;
    }
    return 1;
}
