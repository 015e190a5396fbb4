/*
 * Joins two crickets that meet at a common point along one valley or hip: the user picks an edge
 * of each, and the neighbouring point of each cricket slides onto the line that halves the angle
 * between the edges. Clicks and the F2 walk both end in take_edge, which keeps the first edge in
 * ridge_state and calls ridge_adjust on the second. ridge_adjust makes its checks and finds both
 * new points before it draws or writes, so a refusal leaves the crickets as they were. The mode
 * then starts over if the command repeats, else it ends.
 */
#include "crickets/ridge.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "edit/itemundo.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/message.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "view/drawclass.h"
#include "view/pick.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

pnt at(const SHPREC &r) { return {r.x, r.y}; }
bool same(const SHPREC &a, const SHPREC &b)
{
    pnt p = at(a), q = at(b);
    return ma_ptequal(&p, &q) == 1;
}

// Puts the edge's records in polygon order: the second follows the first.
void order_edge(SHPREC *a, SHPREC *b)
{
    // The two records are neighbours on the outline, so if b does not follow a, a follows b and
    // the two are swapped.
    SHPREC next = *a;
    shp_nextpnt(SHP_CRICKETS, &next);
    if (next.index != b->index) std::swap(*a, *b);
}

// The two points beyond the common point's edge: before the first record
// (back) or after the second.
void valley_of(const SHPREC &first, const SHPREC &second, bool back, SHPREC *v, SHPREC *w)
{
    *v = back ? first : second;
    // v is the neighbour that will move and w the point beyond it, so v-w is the edge line on
    // which v slides.
    if (back) {
        shp_prevpnt(SHP_CRICKETS, v);
        *w = *v;
        shp_prevpnt(SHP_CRICKETS, w);
    } else {
        shp_nextpnt(SHP_CRICKETS, v);
        *w = *v;
        shp_nextpnt(SHP_CRICKETS, w);
    }
}

// Crossing of the line v-w with the line through k in direction b, both
// drawn to the drawing limits; 0 when they do not meet there.
int limits_cross(const pnt &v, const pnt &w, const pnt &k, double b, pnt *out)
{
    double a = ma_angle(&v, &w);
    pnt v1, v2, k1, k2;
    // Two opposite rays make up each line, so the crossing may lie on either side of v or k, also
    // beyond the edge v-w.
    ma_rayend(&v, a, &v1);
    ma_rayend(&v, ma_oppangle(a), &v2);
    ma_rayend(&k, b, &k1);
    ma_rayend(&k, ma_oppangle(b), &k2);
    pnt c = k;
    // A crossing with a coordinate that is not finite counts as none; out is then left untouched.
    if (ma_dcross(&c, &v1, &v2, &k1, &k2) != 1 || !std::isfinite(c.x) || !std::isfinite(c.y)) return 0;
    *out = c;
    return 1;
}

void line(const pnt &a, const pnt &b) { scr_wline(a.x, a.y, b.x, b.y); }

RIDGEREC *ridge_state;

const char *const FIRST = "SELECT FIRST CRICKET EDGE (F2 to walk thru list)";
const char *const SECOND = "SELECT SECOND CRICKET EDGE (F2 to walk thru list)";

void init_state(void *p) { ridge_state = (RIDGEREC *)p; }

int start_checks(HWND, void *)
{
    if (!need_current_section()) {
        mode_end();
        return 0;
    }
    return 1;
}

void first_prompt(RIDGEREC *st)
{
    set_drawcursor(3);
    st->step = 0;
    prompt_set(FIRST);
}

// 1 when the cricket may be adjusted; else the message and the end.
int not_tandem(int crik)
{
    if (is_tandemcrik(crik) != 1) return 1;
    error_box("Can't Valley/Hip Adjust a Tandem Pre-Cut Cricket.");
    mode_end();
    return 0;
}

void take_edge(HWND hwnd, RIDGEREC *st, const SHPREC &a, const SHPREC &b, int crik)
{
    if (st->step == 0) {
        st->edge1[0] = a, st->edge1[1] = b, st->crik1 = crik;
        st->step = 1;
        prompt_set(SECOND);
        return;
    }
    st->edge2[0] = a, st->edge2[1] = b, st->crik2 = crik;
    ridge_adjust(hwnd, st->edge1[0], st->edge1[1], st->edge2[0], st->edge2[1], st->crik1, st->crik2);
    // A message shown by ridge_adjust may have ended the mode, and then st must not be used. Its
    // result is not looked at: after a refusal the command repeats or ends just as after a
    // success.
    if (!mode_alive(st)) return;
    if (is_repeatcmd(MODE_RIDGE, -1) == 1) first_prompt(st);
    else mode_end();
}

void walk(RIDGEREC *)
{
    if (not_tandem(cur_cricket)) selectmode_start(WALK_CRICKET, 1, 0);
}

}  // namespace

int ridge_adjust(HWND hwnd, SHPREC e1a, SHPREC e1b, SHPREC e2a, SHPREC e2b, int crik1, int crik2)
{
    set_drawcursor(1);
    prompt_set("");
    if (crik1 == -1) return 0;
    // valley_of looks before the first record or after the second, which needs the edge in polygon
    // order.
    order_edge(&e1a, &e1b);
    if (crik2 == -1) return 0;
    if (crik1 == crik2) {
        error_box("ERROR(ridge_adjust): Sorry, the crickets must be different.");
        return 0;
    }
    order_edge(&e2a, &e2b);
    const SHPREC *k1 = nullptr, *k2 = nullptr;
    // k1 and k2 point into the edge records, so they also tell which end is the common one, and
    // with it the far end and the side on which the valley point lies.
    if (same(e1a, e2a)) k1 = &e1a, k2 = &e2a;
    else if (same(e1a, e2b)) k1 = &e1a, k2 = &e2b;
    else if (same(e1b, e2a)) k1 = &e1b, k2 = &e2a;
    else if (same(e1b, e2b)) k1 = &e1b, k2 = &e2b;
    if (!k1) {
        error_box("ERROR(ridge_adjust): No common point between edges.");
        return 0;
    }
    const pnt K = at(*k1), far1 = at(k1 == &e1a ? e1b : e1a), far2 = at(k2 == &e2a ? e2b : e2a);
    // Directions 30 and 90 give 60. For 350 and 10 the mean is 180, the opposite of 0, but
    // limits_cross runs the line through K both ways, so it is the same line.
    const double b = ma_mod360((ma_angle(&K, &far1) + ma_angle(&K, &far2)) * 0.5);
    SHPREC v1, w1, v2, w2;
    valley_of(e1a, e1b, k1 == &e1a, &v1, &w1);
    valley_of(e2a, e2b, k2 == &e2a, &v2, &w2);
    pnt N1, N2;
    if (!limits_cross(at(v1), at(w1), K, b, &N1)) {
        error_box("ERROR(ridge_adjust): Couldn't find new cricket 1 valley/hip.");
        return 0;
    }
    if (!limits_cross(at(v2), at(w2), K, b, &N2)) {
        error_box("ERROR(ridge_adjust): Couldn't find new cricket 2 valley/hip.");
        return 0;
    }
    const pnt moved[2] = {N1, N2};
    if (!store_pointsok(moved, 2)) return 0;

    begin_drawing(hwnd);
    draw_refpnt();
    set_drawclass(DRAW_BACKGROUND, 1);
    // The old edges are painted over in the background class before the new ones are drawn, so
    // where they overlap the new ones stay visible.
    line(K, at(v1));
    line(K, at(v2));
    set_drawclass(DRAW_CRICKET, 1);
    line(K, N1);
    line(K, N2);
    draw_refpnt();
    end_drawing(hwnd);

    std::unique_ptr<UNDO_RIDGE> u(new UNDO_RIDGE());
    const pnt p[6] = {K, at(v1), at(v2), K, N1, N2};
    for (int i = 0; i < 6; i++) u->p[i] = p[i];
    // Taken before the two f_put_rec calls, so that undo has the old list.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    // Only x and y change; edge properties and links stay.
    v1.x = N1.x, v1.y = N1.y;
    v2.x = N2.x, v2.y = N2.y;
    f_put_rec(SHP_CRICKETS, v1.index, &v1);
    f_put_rec(SHP_CRICKETS, v2.index, &v2);
    crik_cache_valid = 0;
    cur_cricket = -1;
    giline_selcricket();
    mark_sect_changed(1);
    record_shapestep(16, u.get(), UNDO_RIDGE_SIZE, recording, undo_ridge_encode);
    request_redraw(0, 0);
    return 1;
}

namespace {

int start(HWND hwnd, WPARAM)
{
    static const MODESTART ms = {"mp_ridge", sizeof(RIDGEREC), 0, 1, init_state, start_checks, 3, FIRST};
    int r = mode_prologue(hwnd, &ms, nullptr);
    if (r == MODE_RUNNING) ridge_state->step = 0;
    return r == MODE_NOSTATE ? 0 : 1;
}

void leftbutton(HWND hwnd, RIDGEREC *st, WPARAM, LPARAM lp)
{
    POINT p = split_lparam(lp);
    static const int CRICKETS[] = {SHP_CRICKETS};
    SHPREC r1, r2;
    int index = -1;
    if (!find_pickobject(p.x, p.y, CRICKETS, 1, &r1, &r2, 1, &index, 0, 0, 0, 0, nullptr, nullptr)) return;
    // A tandem cricket is refused before its edge is taken; the refusal also ends the mode.
    if (not_tandem(index)) take_edge(hwnd, st, r1, r2, index);
}

void keydown(HWND hwnd, RIDGEREC *st, WPARAM wp, LPARAM)
{
    // The walk goes through the current cricket's edges, so without one a cricket is chosen first
    // and curchosen carries on.
    if ((int)wp != VK_F2) do_cmdkey(hwnd, (int)wp, 0.0, 0.0);
    else if (cur_cricket == -1) selectcur_start(WALK_CRICKET, 1);
    else walk(st);
}

void curchosen(HWND, RIDGEREC *st, WPARAM wp, LPARAM)
{
    if (LOWORD(wp) == 1) walk(st);
    else mode_end();
}

void chosen(HWND hwnd, RIDGEREC *st, WPARAM wp, LPARAM)
{
    if (LOWORD(wp) != 1) {
        mode_end();
        return;
    }
    SHPREC r1, r2;
    selectmode_getfirst(&r1);
    selectmode_getsecond(&r2);
    take_edge(hwnd, st, r1, r2, cur_cricket);
}

void rightbutton(HWND, RIDGEREC *, WPARAM, LPARAM) { mode_end(); }

void moved(HWND, RIDGEREC *, WPARAM, LPARAM lp) { track_planwindow_mouse(lp); }

void ended(HWND, RIDGEREC *, WPARAM, LPARAM) { mode_release(ridge_state, 0, 1); }

const MODEMSG<RIDGEREC> HANDLERS[] = {
    {WM_LBUTTONDOWN, leftbutton}, {WM_KEYDOWN, keydown},         {WM_SELECTCURDONE, curchosen}, {WM_SELECTDONE, chosen},
    {WM_RBUTTONDOWN, rightbutton}, {WM_MOUSEMOVE, moved},        {WM_ENDMODE, ended},
};

}  // namespace

int mp_ridge(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(ridge_state, start, HANDLERS, hwnd, msg, wp, lp);
}
