/*
 * Shifts or turns all stored points of a section and of the sections nested in it, and draws
 * outlines in a shifted or turned position. A Turn built by make_turn is the single mapping used
 * for drawing, for testing and for rewriting records. sectmove_apply first tests the whole tree
 * for negative coordinates, then transforms the current section and its children, with record_slot
 * taking a snapshot before and after each one. The step under way is shared through pending, and
 * sect_eachchild changes the current section while it walks.
 */
#include "edit/sectmove.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/arcs.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "view/drawclass.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/symbols.h"

namespace {

using Turn = std::function<pnt(pnt)>;

// A negative x means that the entry is a marker, separator or end entry rather than a position.
bool is_point(const pnt &p) { return p.x >= 0.0; }
bool is_marker(const pnt &p) { return p.x == ARC_MARKER || p.x == ARC_MARKER_ALL; }
bool is_end(const pnt &p) { return p.x == -1.0; }

// Walks from entry 0 and draws a line or arc to each following point, then closes the ring at the
// end entry. For A, B, end it draws A-B and then B-A.
void draw_table(const pnt *t, int pen, const Turn &f)
{
    int xor_on = pen == 1;
    set_drawclass(pen == 1 ? DRAW_CONTRAST : (pen == 0 ? DRAW_SHAPE : DRAW_BACKGROUND), 1);
    int was = scr_xormode(xor_on);
    // Markers and end entries pass through unchanged, because moving them would alter the values
    // that identify them.
    auto moved = [&](pnt q) { return is_point(q) ? f(q) : q; };
    pnt p = moved(t[0]);
    int i = 0;
    for (int step = 0; step < SECTMOVE_MAXPNTS && !is_end(t[0]); step++) {
        scr_wdot(p.x, p.y);
        i++;
        bool stop = is_end(t[i]);
        pnt q = moved(stop ? t[0] : t[i]);
        // An arc takes three entries: marker, centre and end point, so i advances by two more. If
        // the end entry follows the centre, the arc finishes at entry 0.
        if (!stop && is_marker(q)) {
            pnt c = moved(t[i + 1]);
            stop = is_end(t[i + 2]);
            pnt e = moved(stop ? t[0] : t[i + 2]);
            draw_arc3pnt(&q, &p, &c, &e);
            p = e;
            i += 2;
        } else {
            scr_wline(p.x, p.y, q.x, q.y);
            p = q;
        }
        if (stop) break;
    }
    scr_xormode(was);
}

Turn make_turn(int mode, double x, double y, double angle)
{
    if (mode == 0) return [x, y](pnt p) { return pnt{p.x + x, p.y + y}; };
    pnt c{x, y};
    // The centre and angle are captured by value, since the returned function outlives this call.
    return [c, angle](pnt p) {
        rot_pnt(&p, &c, angle);
        return p;
    };
}

// The area list: list 2 when it has records, otherwise list 3.
int area_list() { return f_ret_head(SHP_AREAS) != -1 ? SHP_AREAS : SHP_HIGHAREAS; }

// Visits every record of a list; the visitor may rewrite it.
template <class V> void each_rec(int list, V visit)
{
    SHPREC r;
    int head = f_ret_head(list);
    if (head == -1 || f_get_rec(list, head, &r) == -1) return;
    // The cap stops the walk if the record chain loops back on itself.
    int guard = 0;
    do {
        visit(r);
    } while (++guard < 32767 && f_next_rec(list, &r) != -1);
}

// The outline of the open section, markers included, end entry added.
std::vector<pnt> outline_entries(size_t limit)
{
    std::vector<pnt> v;
    each_rec(SHP_OUTLINE, [&](SHPREC &r) {
        if (v.size() < limit) v.push_back({r.x, r.y});
    });
    return v;
}

// Arc middles of an outline (without end entry).
template <class V> void each_arcmid(const std::vector<pnt> &t, V visit)
{
    int n = (int)t.size();
    for (int i = 0; i + 1 < n; i++) {
        if (!is_marker(t[i])) continue;
        // The outline is a ring, so neighbours wrap around. For A, marker, C the arc both starts
        // and ends at A.
        pnt start = t[i == 0 ? n - 1 : i - 1];
        pnt end = t[i + 2 < n ? i + 2 : 0];
        pnt mid;
        arc_midpnt(&mid, start, t[i + 1], end, t[i].y == 3.0);
        visit(mid);
        // Steps past the centre, which must not be read as a marker or an arc start.
        i++;
    }
}

// 1 when every record the step writes in the open section stays at or
// above 0, arc centres and middles included.
int section_fits(const Turn &f)
{
    bool ok = true;
    auto test = [&](pnt p) {
        pnt q = f(p);
        if (q.x < 0.0 || q.y < 0.0) ok = false;
    };
    std::vector<pnt> t = outline_entries(32767);
    for (const pnt &p : t)
        if (is_point(p)) test(p);
    // The middles are computed on the old outline and then mapped; a shift or turn keeps the
    // shape, so this gives the middles of the new arcs.
    each_arcmid(t, test);
    for (int list : {(int)SHP_DRAINS, area_list(), (int)SHP_CRICKETS})
        each_rec(list, [&](SHPREC &r) {
            if (r.x >= 0.0) test({r.x, r.y});
        });
    return ok;
}

template <class V> int each_child(V visit) { return sect_eachchild(visit); }

// Points into an object owned by sectmove_apply and must be null again before that object is
// destroyed.
UNDO_MOVESECT *pending;  // the step being recorded, null when none

// 0 when the snapshot failed: the step is refused whole (its message
// said why), and nothing more may be moved.
int record_slot(int before)
{
    if (!pending || pending->n >= UNDO_MAXSECTS) return 1;
    int i = pending->n;
    UNDO_SECTSHP &s = pending->s;
    // Calls come in pairs for the same section, before and then after. The first fills slot n
    // without counting it; the second completes the slot and raises n.
    if (before) {
        snprintf(s.files[i], sizeof s.files[i], "%s", cur_section);
        undo_getextents(&s.box_before[0][i], &s.box_before[1][i], &s.box_before[2][i], &s.box_before[3][i]);
        if (snap_shpfile(s.shp_before[i])) return 1;
        s.files[i][0] = 0;
        return 0;
    }
    undo_getextents(&s.box_after[0][i], &s.box_after[1][i], &s.box_after[2][i], &s.box_after[3][i]);
    // The slot counts from here, so that its before-snapshot goes with the
    // rest when the step is dropped.
    pending->n++;
    return snap_shpfile(s.shp_after[i]);
}

}  // namespace

// Calls visit on a child before descending into it. Since enter_sect makes the child current, the
// recursive call finds that child's own children through cur_section.
int sect_eachchild(const std::function<int()> &visit)
{
    SECREC rec;
    if (!find_sect(cur_section, &rec, 0)) return 1;
    SECREC child = rec;
    for (int found = s_first_child(&child); found > 0; found = s_next_sibling(&child)) {
        char name[SEC_NAMELEN + 1];
        snprintf(name, sizeof name, "%s", child.file);
        if (!enter_sect(0, name)) continue;
        int go = visit() && sect_eachchild(visit);
        // Leaves the child before the result is tested, so that a stopped walk also returns to the
        // section it started from.
        leave_sect(0);
        if (!go) return 0;
    }
    return 1;
}

void shp_drawoffset(const pnt *table, double dx, double dy, int pen)
{
    draw_table(table, pen, make_turn(0, dx, dy, 0));
}

void shp_drawrotated(const pnt *table, pnt centre, double angle, int pen)
{
    draw_table(table, pen, make_turn(1, centre.x, centre.y, angle));
}

void shp_transform(double x, double y, double angle, int mode)
{
    Turn f = make_turn(mode, x, y, angle);
    auto put = [](int list, SHPREC &r) { f_put_rec(list, r.index, &r); };
    each_rec(SHP_OUTLINE, [&](SHPREC &r) {
        if (!is_point({r.x, r.y})) return;
        pnt q = f({r.x, r.y});
        r.x = q.x, r.y = q.y;
        put(SHP_OUTLINE, r);
    });
    each_rec(SHP_DRAINS, [&](SHPREC &r) {
        if (r.x < 0.0) return;
        pnt q = f({r.x, r.y});
        r.x = q.x, r.y = q.y;
        put(SHP_DRAINS, r);
    });
    // count holds the points seen since the last separator, and last the position of the latest
    // one before it was moved.
    int list = area_list(), count = 0;
    pnt last{0, 0};
    each_rec(list, [&](SHPREC &r) {
        if (r.x >= 0.0) {
            last = {r.x, r.y};
            pnt q = f(last);
            r.x = q.x, r.y = q.y;
            put(list, r);
            count++;
            return;
        }
        // A lone point's separator carries its orientation, which turns
        // with it.
        if (mode == 1 && count == 1 && r.y != SEP_CLOSED && r.y != SEP_OPEN) {
            // The orientation is turned by way of a second point: with r.y 30, far lies 100 units
            // from the point in direction 30. Both are turned and the angle between them is
            // measured again, so it follows rot_pnt's own sense of rotation.
            pnt far;
            ma_polarpnt(&far, &last, 100.0, r.y);
            pnt a = f(last), b = f(far);
            r.y = ma_angle(&a, &b);
            put(list, r);
        }
        count = 0;
    });
    each_rec(SHP_CRICKETS, [&](SHPREC &r) {
        if (r.x < 0.0) return;
        pnt q = f({r.x, r.y});
        r.x = q.x, r.y = q.y;
        put(SHP_CRICKETS, r);
    });
    // Both the cricket cache and the extents depend on the coordinates just rewritten.
    crik_cache_valid = 0;
    update_sect_extents();
}

int shp_transform_children(double x, double y, double angle, int mode)
{
    return each_child([&] {
        if (!record_slot(1)) return 0;
        shp_transform(x, y, angle, mode);
        if (!record_slot(0)) return 0;
        if (mode == 1) mark_sect_changed(1);
        return 1;
    });
}

// The table needs room for SECTMOVE_MAXPNTS + 1 entries: a full outline of 200 puts the end entry
// at index 200.
int sectmove_outline(pnt *table)
{
    std::vector<pnt> v = outline_entries(SECTMOVE_MAXPNTS);
    int n = (int)v.size();
    for (int i = 0; i < n; i++) table[i] = v[(size_t)i];
    table[n] = pnt{-1.0, -1.0};
    return n;
}

int sectmove_apply(const pnt *table, int count, int mode, double dx, double dy, pnt centre, double angle, int copy)
{
    static const char COPY_WARNING[] = "WARNING: Copy of roof section now exists in same place as original.";
    if (count <= 0 || f_ret_head(SHP_OUTLINE) == -1) return 0;
    // x and y hold the shift in mode 0 and the centre of rotation otherwise, as make_turn expects.
    double x = mode == 0 ? dx : centre.x, y = mode == 0 ? dy : centre.y;
    if (mode == 1) angle = ma_mod360(angle);
    Turn f = make_turn(mode, x, y, angle);
    // Every section of the step is tested before the first is written, so
    // a refusal leaves all files as they were.
    int fits = section_fits(f) && each_child([&] { return section_fits(f); });
    if (!fits) {
        error_box("Sorry, negative point not accepted.");
        if (copy) error_box(COPY_WARNING);
        return 0;
    }
    // A copy being placed leaves its source's outline where it was.
    if (!copy) {
        begin_drawing(hwnd_main);
        draw_refpnt();
        // The table still holds the old coordinates, so a zero shift with pen -1 paints the old
        // outline in the background class.
        shp_drawoffset(table, 0, 0, -1);
        draw_refpnt();
        end_drawing(hwnd_main);
    }
    std::unique_ptr<UNDO_MOVESECT> u(new UNDO_MOVESECT());
    // Read once, so that the snapshots and the final undo entry agree on whether this step is
    // recorded.
    int recording = undo_enabled;
    pending = recording ? u.get() : nullptr;
    int moved = record_slot(1);
    if (moved) {
        shp_transform(x, y, angle, mode);
        moved = record_slot(0);
    }
    if (moved) {
        if (mode == 1) mark_sect_changed(1);
        mark_parent_changed();
        moved = shp_transform_children(x, y, angle, mode);
    }
    pending = nullptr;
    if (!moved) {
        // Refused whole: the step puts back what was written.
        std::vector<unsigned char> bytes(UNDO_MOVESECT_SIZE);
        undo_movesect_encode(u.get(), bytes.data());
        delete_undofiles(31, bytes.data(), UNDO_MOVESECT_SIZE);
        request_redraw(0, 0);
        return 0;
    }
    calc_helplinepnts(0);
    if (recording) {
        int k = 0;
        // The limit leaves room for an arc centre and for the closing entry. At the highest k
        // allowed, UNDO_MAXPNTS - 3, a marker and its centre fill two places and the closing entry
        // takes the last.
        for (int i = 0; i < count && k + 2 < UNDO_MAXPNTS; i++, k++) {
            u->before[k] = table[i];
            if (is_marker(table[i]) && i + 1 < count) {
                // The marker is copied as it stands and only the centre after it is mapped.
                u->after[k] = table[i];
                k++, i++;
                u->before[k] = table[i];
                u->after[k] = f(table[i]);
            } else {
                u->after[k] = is_point(table[i]) ? f(table[i]) : table[i];
            }
        }
        if (k > 0) {
            // Repeats the first entry to close the ring: A, marker, C, B is stored as A, marker,
            // C, B, A.
            u->before[k] = u->before[0];
            u->after[k] = u->after[0];
            k++;
        }
        u->npnts = k;
        u->what = mode;
        std::vector<unsigned char> bytes(UNDO_MOVESECT_SIZE);
        undo_movesect_encode(u.get(), bytes.data());
        addto_undo(31, bytes.data(), UNDO_MOVESECT_SIZE);
    }
    if (copy && mode == 0 && dx == 0.0 && dy == 0.0) error_box(COPY_WARNING);
    request_redraw(0, 0);
    return 1;
}
