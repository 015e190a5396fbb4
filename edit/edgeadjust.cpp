#include "edit/edgeadjust.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "edit/areaside.h"
#include "edit/pointcheck.h"
#include "model/reclist.h"
#include "model/undo.h"
#include "shell/giline.h"
#include "shell/keystep.h"
#include "shell/modes.h"
#include "shell/msgbox.h"
#include "shell/prompt.h"
#include "shell/repeatcmds.h"
#include "shell/runstate.h"
#include "shell/scale.h"
#include "shell/selectmode.h"
#include "shell/strips.h"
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
    if (done && is_repeatcmd(MODE_EAAREA, 0) == 1) first_prompt(st);
    else mode_end();
}

void leftbutton(HWND hwnd, EDGEADJREC *st, LPARAM lp)
{
    POINT p = split_lparam(lp);
    SHPREC r1{}, r2{};
    int index = -1;
    if (st->stage == 0) {
        const int kinds[1] = {st->list};
        if (!find_pickobject(p.x, p.y, kinds, 1, &r1, &r2, 1, &index, 0, 0, 0, 0, nullptr, nullptr)) return;
        st->a1 = r1, st->a2 = r2;
        cur_area = index;
        giline_selitem();
        reference_prompt(st);
        return;
    }
    static const int REFKINDS[4] = {SHP_OUTLINE, SHP_AREAS, SHP_HIGHAREAS, SHP_CRICKETS};
    if (!find_pickobject(p.x, p.y, REFKINDS, 4, &r1, &r2, 1, &index, 1, 0, 1, 0, nullptr, nullptr)) return;
    st->r1 = r1, st->r2 = r2;
    adjust(hwnd, st);
}

void keydown(HWND hwnd, EDGEADJREC *st, int key)
{
    if (key != VK_F2) {
        do_cmdkey(hwnd, key, 0.0, 0.0);
        return;
    }
    if (st->stage == 1) {
        if (!walk_chosenlist(hwnd, st, &st->reflist, 1)) mode_end();
        return;
    }
    if (cur_area == -1) selectcur_start(st->list, 1);
    else selectmode_start(st->list, 1, 0);
}

void selectdone(HWND hwnd, EDGEADJREC *st, WPARAM wp)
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

int start(HWND hwnd)
{
    MODESTART ms = {"mp_eaarea", sizeof(EDGEADJREC), 0, 6, init_state, adjust_startchecks, 0, nullptr};
    if (mode_prologue(hwnd, &ms, nullptr) != MODE_RUNNING) return 1;
    first_prompt(ea_state);
    return 1;
}

}  // namespace

int mp_eaarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd);
    EDGEADJREC *st = ea_state;
    if (!st || adjust_commonmsg(msg, lp)) return 1;
    switch (msg) {
    case WM_ENDMODE:
        mode_free(st);
        ea_state = nullptr;
        mode_finish(0, 6);
        break;
    case WM_LBUTTONDOWN: leftbutton(hwnd, st, lp); break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_SELECTCURDONE:
        if (wp == 1) selectmode_start(st->stage == 0 ? st->list : st->reflist, 1, 0);
        else mode_end();
        break;
    case WM_SELECTDONE: selectdone(hwnd, st, wp); break;
    }
    return 1;
}

int edgeadjustarea(HWND hwnd, EDGEADJREC *st)
{
    int list = st->list;
    side_inorder(list, &st->a1, &st->a2);
    SIDE a{{st->a1.x, st->a1.y}, {st->a2.x, st->a2.y}, side_ispoint(st->a1, st->a2)};
    SIDE r{{st->r1.x, st->r1.y}, {st->r2.x, st->r2.y}, 0};
    r.point = ma_near(r.p1.x, r.p2.x, pick_tol) && ma_near(r.p1.y, r.p2.y, pick_tol);
    if (!a.point && !r.point && !dirs_parallel(ma_angle(&a.p1, &a.p2), ma_angle(&r.p1, &r.p2))) {
        refuse_notparallel(hwnd, "ERROR(edgeadjustarea): Sorry, the two edges must be parallel.", a.p1, a.p2, r.p1,
                           r.p2);
        return 0;
    }
    pnt f;
    double v, u;
    if (!side_measure(hwnd, a, r, 1, &f, &v, &u)) return 0;
    double feet = scl_num(u);
    mark_sides(hwnd, a, r);
    int ok = cmdline_getnum(hwnd, "DISTANCE BETWEEN EDGES:", &feet, "ft");
    mark_sides(hwnd, a, r);
    if (ok != 1 || !mode_alive(st)) return 0;
    double d = unscl_num(feet);
    if (d == u || feet == scl_num(u)) return 0;
    // The point grows from the foot; an edge is shifted from the foot to
    // the typed distance.
    pnt to;
    double dx, dy;
    if (a.point) {
        ma_polarpnt(&to, &f, d, v);
        dx = to.x - a.p1.x, dy = to.y - a.p1.y;
    } else {
        ma_polarpnt(&to, &r.p1, d, v);
        dx = to.x - f.x, dy = to.y - f.y;
    }
    pnt moved[2];
    if (!store_pointsok(moved, side_newpoints(st->a1, st->a2, dx, dy, moved))) return 0;

    std::unique_ptr<UNDO_EDGEADJ> rec(new UNDO_EDGEADJ());
    std::unique_ptr<OBJSTATE> was(new OBJSTATE()), now(new OBJSTATE());
    side_drawobj(hwnd, list, cur_area, 0);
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
