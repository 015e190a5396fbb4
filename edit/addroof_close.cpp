// Closing the outline: the choices that apply, the corner of a right-angle
// closing, and the last edge before the section is stored.
#include "edit/addroof.h"
#include "model/arcs.h"
#include "model/inside.h"
#include "model/workangle.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/screen.h"

// Finds the corner where the perpendicular to the first edge at the first point meets the
// perpendicular to the last edge at the last point. For (100,100), (200,100), (200,180) these are
// x = 100 and y = 180, so the corner is (100,180). Returns 0 when there is no usable corner, and
// *out is then left unset.
int calc_rightcorner(const pnt *t, int n, pnt *out, int mode)
{
    if (n < 3) return 0;
    // An arc as first edge takes four entries (start, marker, centre, end), so a second edge
    // exists only from five entries on.
    if (is_arcmarker(t[1].x) && n < 5) return 0;
    // The corner becomes an entry of its own: 199 entries leave room for it, 200 do not.
    if (mode == 0 && n >= 200) return 0;
    if (mode == 1 && n >= 100) return 0;
    int firstend = is_arcmarker(t[1].x) ? 3 : 1;
    pnt a1, a2, b1, b2, corner;
    // For an arc the direction is that of its chord, not of its tangent.
    double d1 = ma_angle(&t[0], &t[firstend]);
    // Rays go out to both sides, since the corner may lie on either side of the edge.
    ma_rayend(&t[0], ma_mod360(d1 + 90.0), &a1);
    ma_rayend(&t[0], ma_mod360(d1 + 270.0), &a2);
    // If the outline ends in an arc, its marker sits at n - 3 and its start at n - 4. With n = 7
    // the arc runs from entry 3 to entry 6.
    int laststart = (n >= 4 && is_arcmarker(t[n - 3].x)) ? n - 4 : n - 2;
    double d2 = ma_angle(&t[laststart], &t[n - 1]);
    ma_rayend(&t[n - 1], ma_mod360(d2 + 90.0), &b1);
    ma_rayend(&t[n - 1], ma_mod360(d2 + 270.0), &b2);
    if (!ma_dcross(&corner, &a1, &a2, &b1, &b2)) return 0;
    if (corner.x < 0.0 || corner.y < 0.0) return 0;
    // A corner on one of the end points would make a closing edge of no length.
    if (ma_ptequal(&corner, &t[0]) || ma_ptequal(&corner, &t[n - 1])) return 0;
    // Walks the stored edges and refuses the corner if one of the two new edges would cross them.
    for (int p = 0; p < n - 1;) {
        bool arc = is_arcmarker(t[p + 1].x) && p + 3 < n;
        int next = arc ? p + 3 : p + 1;
        pnt x;
        // The first edge meets the new edge at t[0] by construction, so that touch must not count
        // as a crossing. The last edge is left out below for the same reason at t[n - 1].
        if (p != 0) {
            int hit = arc ? ma_arccross(&x, &corner, &t[0], &t[p], &t[p + 2], &t[p + 3], &t[p + 1])
                          : ma_dcross(&x, &corner, &t[0], &t[p], &t[p + 1]);
            if (hit) return 0;
        }
        if (p != laststart) {
            int hit = arc ? ma_arccross(&x, &corner, &t[n - 1], &t[p], &t[p + 2], &t[p + 3], &t[p + 1])
                          : ma_dcross(&x, &corner, &t[n - 1], &t[p], &t[p + 1]);
            if (hit) return 0;
        }
        p = next;
    }
    *out = corner;
    return 1;
}

namespace {

// The centre of the first edge, an arc, over the chord from a new first
// point, so that the arc keeps its height and its side. 0 when the chord
// vanishes or the arc's middle or centre would fall below zero.
int firstarc_centre(const pnt *t, pnt first, pnt *out)
{
    // Expects an arc in entries 0 to 3: start, marker, centre, end.
    pnt start = t[0], end = t[3];
    int left = t[1].y == ARC_LEFT;
    pnt mid, oldchord{(start.x + end.x) / 2.0, (start.y + end.y) / 2.0};
    arc_midpnt(&mid, start, t[2], end, left);
    double h = ma_dist(&oldchord, &mid);
    // A height of 0 would divide by zero in the radius below.
    if (h == 0.0 || ma_ptequal(&first, &end)) return 0;
    pnt chordmid{(first.x + end.x) / 2.0, (first.y + end.y) / 2.0};
    double half = ma_dist(&first, &end) / 2.0;
    double bulge = ma_mod360(ma_angle(&first, &end) + (left ? 90.0 : 270.0));
    pnt newmid, centre;
    // The centre is found from the middle by going back one radius. With half a chord of 4 and a
    // height of 2 the radius is (16 + 4) / 4 = 5, so the centre lies 3 beyond the chord.
    ma_polarpnt(&newmid, &chordmid, h, bulge);
    // The radius of the circle through both ends and the middle.
    ma_polarpnt(&centre, &newmid, (half * half + h * h) / (2.0 * h), ma_mod360(bulge + 180.0));
    if (!addroof_pointok(newmid) || !addroof_pointok(centre)) return 0;
    *out = centre;
    return 1;
}

}  // namespace

// Offers the closings that fit the number of entries, carries out the chosen one and commits. An
// arc closing is finished later by store_arc, and a refused horizontal or vertical closing goes
// back to point entry.
void addroof_close(HWND hwnd, ADDROOFSTATE *st)
{
    set_drawcursor(1);
    // Erases the rubber band; the path that returns to point entry has to draw it again.
    draw_band(hwnd, [st] { addroof_band(st); });
    prompt_set("");
    int n = st->count;
    pnt corner{0.0, 0.0};
    const char *caps[5];
    int kinds[5], nc = 0;
    // With two entries a straight closing would run back over the single edge, so an arc is all
    // that is offered. One entry offers nothing, and the command ends below.
    if (n == 2) {
        caps[nc] = "&Arc";
        kinds[nc++] = CLOSE_ARC;
    } else if (n >= 3) {
        caps[nc] = "&Sloped";
        kinds[nc++] = CLOSE_SLOPED;
        caps[nc] = "&Horizontal";
        kinds[nc++] = CLOSE_HORIZONTAL;
        caps[nc] = "&Vertical";
        kinds[nc++] = CLOSE_VERTICAL;
        // A closing arc stores its marker and centre but no end of its own, so 198 + 2 = 200
        // entries still fit.
        if (n <= 198) {
            caps[nc] = "&Arc";
            kinds[nc++] = CLOSE_ARC;
        }
        if (calc_rightcorner(st->pts, n, &corner, 0)) {
            caps[nc] = "&Right Angle";
            kinds[nc++] = CLOSE_RIGHTANGLE;
        }
    }
    int choice = -1;
    // A choice preset by the digitizer is taken when it is offered.
    for (int i = 0; i < nc && st->preset != CLOSE_ASK; i++)
        if (kinds[i] == st->preset) choice = kinds[i];
    // The preset counts for one closing; if the user gets back to entering points, the next
    // closing asks.
    st->preset = CLOSE_ASK;
    if (choice == -1 && nc > 0) {
        int i = cmdline_choice(hwnd, "CLOSE:", caps, nc);
        if (!mode_alive(st)) return;
        if (i >= 0 && i < nc) choice = kinds[i];
    }
    if (choice == -1) {
        addroof_eraseoutline(hwnd, st);
        mode_end();
        return;
    }
    pnt *t = st->pts;
    pnt &last = t[n - 1];
    switch (choice) {
    case CLOSE_SLOPED:
        begin_drawing(hwnd);
        draw_refpnt();
        set_colorpen(st->edgecolor, 1);
        scr_wline(last.x, last.y, t[0].x, t[0].y);
        draw_refpnt();
        end_drawing(hwnd);
        break;
    case CLOSE_HORIZONTAL:
    case CLOSE_VERTICAL: {
        pnt np;
        // These closings add no entry: the first point moves to np, and the first edge changes
        // with it.
        wa_projectpnt(t[0], last, choice == CLOSE_HORIZONTAL ? 90.0 : 0.0, &np);
        // A first edge that is an arc moves with its start.
        bool firstarc = is_arcmarker(t[1].x) && n >= 4;
        pnt centre{0.0, 0.0};
        if (!addroof_pointok(np) || (firstarc && !firstarc_centre(t, np, &centre))) {
            // Back to entering points with the outline as it was.
            set_drawcursor(4);
            draw_band(hwnd, [st] { addroof_band(st); });
            addroof_nextprompt();
            return;
        }
        begin_drawing(hwnd);
        draw_refpnt();
        // The old first edge is erased before t[0] changes, as its old place could not be found
        // afterwards.
        set_drawclass(DRAW_BACKGROUND, 1);
        addroof_drawedge(t, 0);
        t[0] = np;
        if (firstarc) t[2] = centre;
        set_colorpen(st->edgecolor, 1);
        addroof_drawedge(t, 0);
        scr_wline(last.x, last.y, t[0].x, t[0].y);
        draw_refpnt();
        end_drawing(hwnd);
        break;
    }
    case CLOSE_ARC:
        // With this flag addroof_startarc ends the arc at the first point, and store_arc commits
        // instead of asking for the next point.
        st->closing = 1;
        addroof_startarc(hwnd, st);
        addroof_arcmode(hwnd, st);
        return;
    case CLOSE_RIGHTANGLE: {
        pnt prev = last;
        // calc_rightcorner in mode 0 accepts at most 199 entries, so there is room for this one.
        t[st->count++] = corner;
        begin_drawing(hwnd);
        draw_refpnt();
        set_colorpen(st->edgecolor, 1);
        scr_wline(prev.x, prev.y, corner.x, corner.y);
        scr_wline(corner.x, corner.y, t[0].x, t[0].y);
        draw_refpnt();
        end_drawing(hwnd);
        break;
    }
    }
    addroof_commit(hwnd, st);
    // The command ends whether or not the section could be stored.
    if (mode_alive(st)) mode_end();
}
