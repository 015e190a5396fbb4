/*
 * Moves two facing edges of two different low/high areas so that their distance becomes the typed
 * one, each edge taking half of the change. A click or the F2 walk delivers an edge to take(),
 * which keeps the first and on the second runs dualadjustareas(). That function asks for the
 * distance, checks the new points and only then edits the list and records the undo step. The
 * handlers share the mode's state through dual_state, and cur_area names the area that F2 walks.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "edit/areaside.h"
#include "edit/edgeadjust.h"
#include "model/pointcheck.h"
#include "model/reclist.h"
#include "model/undo.h"
#include "modes/giline.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "modes/strips.h"
#include "view/linepick.h"
#include "view/pick.h"

namespace {

DUALADJREC *dual_state;

void init_state(void *p) { dual_state = (DUALADJREC *)p; }

// Also begins the next round of a repeated command. The item list is read afresh here, so a round
// keeps one list from its first edge to its second.
void first_prompt(DUALADJREC *st)
{
    st->stage = 0;
    st->list = ret_itemlist();
    set_drawcursor(3);
    prompt_setfmt("SELECT FIRST %s AREA EDGE (F2 to walk thru list)", st->list);
}

void take(HWND hwnd, DUALADJREC *st, const SHPREC &r1, const SHPREC &r2, int area)
{
    if (st->stage == 0) {
        st->a1 = r1, st->a2 = r2, st->area1 = area;
        st->stage = 1;
        prompt_setfmt("SELECT SECOND %s AREA EDGE (F2 to walk thru list)", st->list);
        return;
    }
    st->b1 = r1, st->b2 = r2, st->area2 = area;
    set_drawcursor(1);
    int done = dualadjustareas(hwnd, st) == 1;
    // st must not be touched once mode_alive denies it, so this test comes before the repeat and
    // the end.
    if (!mode_alive(st)) return;
    if (done && is_repeatcmd(MODE_DUALAREA, -1) == 1) {
        // Without a current area, F2 in the next round first has an area chosen instead of walking
        // the one just moved.
        cur_area = -1;
        giline_selitem();
        first_prompt(st);
        return;
    }
    mode_end();
}

void leftbutton(HWND hwnd, DUALADJREC *st, WPARAM, LPARAM lp)
{
    POINT p = split_lparam(lp);
    SHPREC r1{}, r2{};
    int index = -1;
    const int kinds[1] = {st->list};
    // A click that finds no edge leaves the stage and the edge already taken as they are.
    if (!find_pickobject(p.x, p.y, kinds, 1, &r1, &r2, 1, &index, 0, 0, 0, 0, nullptr, nullptr)) return;
    take(hwnd, st, r1, r2, index);
}

void selectdone(HWND hwnd, DUALADJREC *st, WPARAM wp, LPARAM)
{
    SHPREC r1, r2;
    // The walk hands over only the edge's two records, so its area number is taken from cur_area.
    if (selectedge_chosen(wp, &r1, &r2)) take(hwnd, st, r1, r2, cur_area);
}

int start(HWND hwnd, WPARAM)
{
    MODESTART ms = {"mp_dualarea", sizeof(DUALADJREC), 0, 11, init_state, adjust_startchecks, 0, nullptr};
    if (mode_prologue(hwnd, &ms, nullptr) == MODE_RUNNING) first_prompt(dual_state);
    return 1;
}

void ended(HWND, DUALADJREC *, WPARAM, LPARAM)
{
    mode_release(dual_state, 0, 11);
    giline_selitem();
}

void curchosen(HWND, DUALADJREC *st, WPARAM wp, LPARAM)
{
    if (wp == 1) selectmode_start(st->list, 1, 0);
    else mode_end();
}

void keydown(HWND hwnd, DUALADJREC *st, WPARAM wp, LPARAM)
{
    if (wp != VK_F2) do_cmdkey(hwnd, (int)wp, 0.0, 0.0);
    else if (cur_area == -1) selectcur_start(st->list, 1);
    else selectmode_start(st->list, 1, 0);
}

const MODEMSG<DUALADJREC> HANDLERS[] = {
    {WM_ENDMODE, ended},           {WM_LBUTTONDOWN, leftbutton}, {WM_KEYDOWN, keydown},
    {WM_SELECTCURDONE, curchosen}, {WM_SELECTDONE, selectdone},
};

}  // namespace

int dualadjustareas(HWND hwnd, DUALADJREC *st)
{
    if (st->area1 == -1 || st->area2 == -1) return 0;
    if (st->area1 == st->area2) {
        error_box("ERROR(dualadjustareas): Sorry, the low/high areas must be different.");
        return 0;
    }
    int list = st->list;
    side_inorder(list, &st->a1, &st->a2);
    side_inorder(list, &st->b1, &st->b2);
    SIDE a = side_of(st->a1, st->a2), b = side_of(st->b1, st->b2);
    pnt f;
    double v, u, feet;
    if (!side_askdistance(hwnd, st, a, b, 0, "ERROR(dualadjustareas): Sorry, the two edges must be parallel.",
                          "DISTANCE BETWEEN LOW/HIGH AREAS:", &f, &v, &u, &feet))
        return 0;
    // Half the change for each side, negative when the areas move apart. With a present distance u
    // of 10 and 6 typed, half is 2 and both sides close in by 2; with 14 typed it is -2 and both
    // back away by 2. An unchanged distance returns before anything is recorded.
    double half = (u - unscl_num(feet)) / 2.0;
    if (half == 0.0) return 0;
    // The first side towards the second when the distance shrinks, the
    // second towards the first.
    pnt origin{0.0, 0.0}, step;
    ma_polarpnt(&step, &origin, half, v);
    double dx = step.x - origin.x, dy = step.y - origin.y;
    pnt moved[4];
    int n = side_newpoints(st->a1, st->a2, -dx, -dy, moved);
    n += side_newpoints(st->b1, st->b2, dx, dy, moved + n);
    // The new points of both sides are checked together before the first change, so a refusal
    // leaves both areas untouched.
    if (!store_pointsok(moved, n)) return 0;

    std::unique_ptr<UNDO_DUALADJ> rec(new UNDO_DUALADJ());
    // Entries 0 and 1 hold the first and second area before the move, 2 and 3 the same areas after
    // it.
    std::unique_ptr<OBJSTATE[]> states(new OBJSTATE[4]);
    side_drawobj(hwnd, list, st->area1, 0);
    side_drawobj(hwnd, list, st->area2, 0);
    obj_state(list, st->area1, &states[0]);
    obj_state(list, st->area2, &states[1]);
    // The first function makes the edit and fills states 2 and 3; the second encodes all four, so
    // it depends on the edit having run. The second area is left current.
    areaedit_store(
        &rec->shp,
        [&] {
            cur_area = st->area1;
            side_move(list, st->area1, st->a1, st->a2, -dx, -dy);
            cur_area = st->area2;
            side_move(list, st->area2, st->b1, st->b2, dx, dy);
            side_drawobj(hwnd, list, st->area1, 1);
            side_drawobj(hwnd, list, st->area2, 1);
            obj_state(list, st->area1, &states[2]);
            obj_state(list, st->area2, &states[3]);
        },
        23, UNDO_DUALADJ_SIZE,
        [&](unsigned char *bytes) {
            for (int k = 0; k < 4; k++) {
                rec->state[k] = states[k].code;
                rec->n[k] = states[k].n;
                for (int i = 0; i < UNDO_OBJPNTS; i++) rec->pts[k][i] = states[k].pts[i];
            }
            undo_dualadj_encode(rec.get(), bytes);
        });
    return 1;
}

int mp_dualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return adjust_msgtable(dual_state, start, HANDLERS, hwnd, msg, wp, lp);
}
