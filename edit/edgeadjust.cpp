/*
 * Sets an edge or point of an area at a typed distance from a reference edge or point. Stage 0
 * takes the area edge and stage 1 the reference, each by a click or by the F2 walk; then adjust()
 * calls edgeadjustarea(), which asks for the distance, checks the result, moves the edge and
 * records one undo step. The handlers share the state through ea_state. The area being changed is
 * not kept there: it is cur_area, which must still name it when the edit runs.
 */
#include "edit/edgeadjust.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "edit/areaside.h"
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
#include "view/pickmodes.h"

namespace {

EDGEADJREC *ea_state;

void init_state(void *p) { ea_state = (EDGEADJREC *)p; }

void first_prompt(EDGEADJREC *st)
{
    st->stage = 0;
    set_drawcursor(3);
    st->list = ret_itemlist();
    prompt_setfmt("SELECT %s AREA EDGE TO ADJUST (F2 to walk thru list)", st->list);
}

void reference_prompt(EDGEADJREC *st)
{
    st->stage = 1;
    prompt_set("SELECT REFERENCE EDGE (F2 to walk thru list)");
}

void adjust(HWND hwnd, EDGEADJREC *st)
{
    set_drawcursor(1);
    int done = edgeadjustarea(hwnd, st) == 1;
    if (!mode_alive(st)) return;
    // cur_area stays set for the next round, so F2 then goes straight to the edges of the same
    // area.
    if (done && is_repeatcmd(MODE_EAAREA, 0) == 1) first_prompt(st);
    else mode_end();
}

void leftbutton(HWND hwnd, EDGEADJREC *st, WPARAM, LPARAM lp)
{
    POINT p = split_lparam(lp);
    SHPREC r1{}, r2{};
    int index = -1;
    if (st->stage == 0) {
        const int kinds[1] = {st->list};
        if (!find_pickobject(p.x, p.y, kinds, 1, &r1, &r2, 1, &index, 0, 0, 0, 0, nullptr, nullptr)) return;
        st->a1 = r1, st->a2 = r2;
        // edgeadjustarea() edits cur_area, so the clicked area has to become the current one here.
        cur_area = index;
        giline_selitem();
        reference_prompt(st);
        return;
    }
    // The reference may come from any of four lists, while the edge to adjust is sought in the
    // item list alone.
    static const int REFKINDS[4] = {SHP_OUTLINE, SHP_AREAS, SHP_HIGHAREAS, SHP_CRICKETS};
    if (!find_pickobject(p.x, p.y, REFKINDS, 4, &r1, &r2, 1, &index, 1, 0, 1, 0, nullptr, nullptr)) return;
    st->r1 = r1, st->r2 = r2;
    adjust(hwnd, st);
}

void keydown(HWND hwnd, EDGEADJREC *st, WPARAM wp, LPARAM)
{
    int key = (int)wp;
    if (key != VK_F2) {
        do_cmdkey(hwnd, key, 0.0, 0.0);
        return;
    }
    // A reference has no preset list: the kind is chosen first and kept in reflist, from which
    // curchosen() starts the walk. A 0 from walk_chosenlist ends the mode.
    if (st->stage == 1) {
        if (!walk_chosenlist(hwnd, st, &st->reflist, 1)) mode_end();
        return;
    }
    if (cur_area == -1) selectcur_start(st->list, 1);
    else selectmode_start(st->list, 1, 0);
}

void selectdone(HWND hwnd, EDGEADJREC *st, WPARAM wp, LPARAM)
{
    SHPREC a, b;
    if (!selectedge_chosen(wp, &a, &b)) return;
    if (st->stage == 0) {
        st->a1 = a;
        st->a2 = b;
        reference_prompt(st);
        return;
    }
    st->r1 = a;
    st->r2 = b;
    adjust(hwnd, st);
}

int start(HWND hwnd, WPARAM)
{
    MODESTART ms = {"mp_eaarea", sizeof(EDGEADJREC), 0, 6, init_state, adjust_startchecks, 0, nullptr};
    if (mode_prologue(hwnd, &ms, nullptr) == MODE_RUNNING) first_prompt(ea_state);
    return 1;
}

void ended(HWND, EDGEADJREC *, WPARAM, LPARAM) { mode_release(ea_state, 0, 6); }

void curchosen(HWND, EDGEADJREC *st, WPARAM wp, LPARAM)
{
    if (wp == 1) selectmode_start(st->stage == 0 ? st->list : st->reflist, 1, 0);
    else mode_end();
}

const MODEMSG<EDGEADJREC> HANDLERS[] = {
    {WM_ENDMODE, ended},           {WM_LBUTTONDOWN, leftbutton}, {WM_KEYDOWN, keydown},
    {WM_SELECTCURDONE, curchosen}, {WM_SELECTDONE, selectdone},
};

}  // namespace

int edgeadjustarea(HWND hwnd, EDGEADJREC *st)
{
    int list = st->list;
    side_inorder(list, &st->a1, &st->a2);
    SIDE a = side_of(st->a1, st->a2);
    SIDE r{{st->r1.x, st->r1.y}, {st->r2.x, st->r2.y}, 0};
    // The reference counts as a point when its ends agree within pick_tol in both x and y.
    r.point = ma_near(r.p1.x, r.p2.x, pick_tol) && ma_near(r.p1.y, r.p2.y, pick_tol);
    pnt f;
    double v, u, feet;
    if (!side_askdistance(hwnd, st, a, r, 1, "ERROR(edgeadjustarea): Sorry, the two edges must be parallel.",
                          "DISTANCE BETWEEN EDGES:", &f, &v, &u, &feet))
        return 0;
    double d = unscl_num(feet);
    // The typed value is also compared in its scaled form, because converting it back can leave d
    // a rounding error away from u and make an unchanged distance look like an edit.
    if (d == u || feet == scl_num(u)) return 0;
    // The point grows from the foot; an edge is shifted from the foot to
    // the typed distance.
    pnt to;
    // Both cases give a shift, not a position. Say the distance is 10 and 6 is typed. For a point,
    // f lies on the reference, and the spot 6 from f along v is 4 nearer than a.p1. For an edge, f
    // lies on the area's side opposite r.p1, and the spot 6 from r.p1 is 4 nearer than f. Either
    // way the side moves 4 towards the reference.
    double dx, dy;
    if (a.point) {
        ma_polarpnt(&to, &f, d, v);
        dx = to.x - a.p1.x, dy = to.y - a.p1.y;
    } else {
        ma_polarpnt(&to, &r.p1, d, v);
        dx = to.x - f.x, dy = to.y - f.y;
    }
    pnt moved[2];
    // side_newpoints fills moved and gives the count while the arguments are evaluated, so the
    // points are there when store_pointsok reads them. Nothing has been changed yet if it refuses.
    if (!store_pointsok(moved, side_newpoints(st->a1, st->a2, dx, dy, moved))) return 0;

    std::unique_ptr<UNDO_EDGEADJ> rec(new UNDO_EDGEADJ());
    std::unique_ptr<OBJSTATE> was(new OBJSTATE()), now(new OBJSTATE());
    side_drawobj(hwnd, list, cur_area, 0);
    // The old state has to be taken before side_move; the new one is taken inside the edit, and
    // the encoder below needs both.
    obj_state(list, cur_area, was.get());
    areaedit_store(
        &rec->shp,
        [&] {
            side_move(list, cur_area, st->a1, st->a2, dx, dy);
            side_drawobj(hwnd, list, cur_area, 1);
            obj_state(list, cur_area, now.get());
        },
        21, UNDO_EDGEADJ_SIZE,
        [&](unsigned char *bytes) {
            rec->state_before = was->code, rec->state_after = now->code;
            rec->n_before = was->n, rec->n_after = now->n;
            for (int i = 0; i < UNDO_OBJPNTS; i++) rec->before[i] = was->pts[i], rec->after[i] = now->pts[i];
            undo_edgeadj_encode(rec.get(), bytes);
        });
    return 1;
}

int mp_eaarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return adjust_msgtable(ea_state, start, HANDLERS, hwnd, msg, wp, lp);
}
