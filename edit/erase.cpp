// Erase Item, Erase Cricket and Erase Drain (mode 19).
#include "edit/erase.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "edit/itemundo.h"
#include "edit/sectguards.h"
#include "edit/undodraw.h"
#include "estimate/setuptables.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/cursor.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "view/drawclass.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/transform.h"

namespace {

// Erases one item, cricket or drain at a time, as a mode driven by window messages. start stores
// the sub-kind and hands mode_prologue the set-up and check callbacks; delarea_state then holds
// the mode's block until WM_ENDMODE frees it. Items and crickets are erased through cur_area or
// cur_cricket after a question, drains straight from a click or an F2 walk. An erase blanks the
// object on screen, copies the shape file, unlinks the points and passes an undo record to
// record_shapestep, in that order. after_erase or pick_drain then decides whether the mode goes
// on.
struct DELAREAREC {
    int kind;  // ERASE_*
    int list;
};

DELAREAREC *delarea_state;
// Carries the sub-kind from start to init_state, which is given nothing but the mode's block; it
// must be set before mode_prologue is called.
int starting_kind;

int button_of(int kind) { return kind == ERASE_DRAIN ? 4 : kind == ERASE_CRICKET ? 5 : 2; }

const char DRAIN_PROMPT[] = "SELECT DRAIN (F2 to walk thru list)";

void init_state(void *p)
{
    DELAREAREC *st = (DELAREAREC *)p;
    st->kind = starting_kind;
    st->list = st->kind == ERASE_ITEM ? ret_itemlist() : st->kind == ERASE_CRICKET ? SHP_CRICKETS : SHP_DRAINS;
    delarea_state = st;
}

int start_checks(HWND, void *p)
{
    DELAREAREC *st = (DELAREAREC *)p;
    if (!need_current_section() || f_ret_head(st->list) == -1) {
        mode_end();
        return 0;
    }
    return 1;
}

// The wait cursor for the length of one erase.
struct WaitCursor {
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    ~WaitCursor() { pl_set_cursor(old); }
};

int confirm(const char *text, const char *caption)
{
    int r = pl_message_box(nullptr, text, caption, MB_OKCANCEL | MB_TASKMODAL);
    if (hwnd_main) pl_update_window(hwnd_main);
    return r == IDOK;
}

// Items and crickets: the next one is chosen, or the command ends.
void choose_next(DELAREAREC *st)
{
    set_drawcursor(3);
    selectcur_start(st->list, 0);
}

// Goes on to another object only when this one was erased, repeating is on for this kind and the
// list still has a record. A cancelled question (erased 0) therefore ends the mode even while
// repeating.
void after_erase(DELAREAREC *st, int erased)
{
    // The question or the store's message may have ended the mode.
    if (!mode_alive(st)) return;
    if (!erased || !is_repeatcmd(MODE_DELAREA, st->kind) || f_ret_head(st->list) == -1) {
        mode_end();
        return;
    }
    if (st->kind == ERASE_DRAIN) {
        set_drawcursor(3);
        prompt_set(DRAIN_PROMPT);
    } else {
        choose_next(st);
    }
}

int erase_current(HWND hwnd, DELAREAREC *st)
{
    return st->kind == ERASE_CRICKET ? erase_cricket(hwnd) : erase_item(hwnd, st->list);
}

int start(HWND hwnd, WPARAM wp)
{
    starting_kind = (int)HIWORD(wp);
    // A sub-kind outside 0 to 2 falls back to items: 7 in the high word starts as ERASE_ITEM.
    if (starting_kind < ERASE_ITEM || starting_kind > ERASE_DRAIN) starting_kind = ERASE_ITEM;
    MODESTART ms = {"mp_delarea", sizeof(DELAREAREC), 0, button_of(starting_kind), init_state, start_checks, 0,
                    nullptr};
    if (mode_prologue(hwnd, &ms, nullptr) != MODE_RUNNING) return 1;
    DELAREAREC *st = delarea_state;
    // A drain has no current object, so -1 sends it on to picking below; erase_current is thus
    // reached for items and crickets alone.
    int current = st->kind == ERASE_ITEM ? cur_area : st->kind == ERASE_CRICKET ? cur_cricket : -1;
    if (current != -1) {
        after_erase(st, erase_current(hwnd, st));
        return 1;
    }
    set_drawcursor(3);
    if (st->kind == ERASE_DRAIN) prompt_set(DRAIN_PROMPT);
    else selectcur_start(st->list, 0);
    return 1;
}

void pick_drain(HWND hwnd, DELAREAREC *st, LPARAM lp)
{
    POINT p = split_lparam(lp);
    static const int KINDS[] = {SHP_DRAINS};
    SHPREC r1{}, r2{};
    int index = -1;
    // A click that finds no drain changes nothing and the mode keeps waiting.
    if (!find_pickobject(p.x, p.y, KINDS, 1, &r1, &r2, 0, &index, 0, 0, 0, 0, nullptr, nullptr)) return;
    erase_drain(hwnd, r1);
    // The mode may have ended during the erase and its block with it, so this is tested before
    // st->list is read.
    if (!mode_alive(st)) return;
    if (!is_repeatcmd(MODE_DELAREA, ERASE_DRAIN) || f_ret_head(st->list) == -1) {
        set_drawcursor(1);
        mode_end();
    }
}

}  // namespace

int del_object(int list, int n)
{
    int index = shp_polystart(list, n);
    int removed = 0;
    // Bounded by the file's records and stopped at any link outside it, so
    // that a damaged list cannot loop.
    for (int steps = 0; index != -1 && steps < shp_count; steps++) {
        if (index < 0 || index >= shp_count) break;
        SHPREC r;
        // A separator ends the object and stays in place: three points followed by one give a
        // result of 3. A failed read stops the walk as well.
        if (f_get_rec(list, index, &r) == -1 || r.x == SEP_X) break;
        shp_delete(list, index);
        removed++;
        // The link comes from the copy read before shp_delete, so the walk does not depend on what
        // the delete leaves in the record.
        index = r.next;
    }
    return removed;
}

int erase_item(HWND hwnd, int list)
{
    if (cur_area == -1) return 0;
    int n = cur_area;
    int16_t type = list == SHP_AREAS ? shp_polyitemtype(n) : 0;
    ITEMDEF def;
    find_itemdef(type, &def);
    char text[200];
    snprintf(text, sizeof text, "About to Erase Item: %d %s", n, def.name);
    if (!confirm(text, "Erase Item")) return 0;
    WaitCursor wait;
    std::unique_ptr<UNDO_OBJ> u(new UNDO_OBJ());
    int count = shp_getpoly(list, u->pts, n);
    if (count < 0) count = 0;
    int state = shp_isnotpolyline(list, n) ? -2 : -3;
    if (count > 0) {
        begin_drawing(hwnd);
        draw_refpnt();
        undo_item(u->pts, count, type, state, 0);
        draw_refpnt();
        end_drawing(hwnd);
    }
    // The copy has to precede shp_toggleclosed and del_object, or undo would bring back a list
    // already changed. It is skipped while undo is off; recording is then 0, as it is after a
    // failed copy.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    shp_toggleclosed(list, n, -2);
    del_object(list, n);
    cur_area = -1;
    giline_fillitems();
    giline_selitem();
    mark_sect_changed(1);
    calc_helplinepnts(0);
    u->type = type;
    u->object = 1;
    u->state = state;
    u->n = count;
    record_shapestep(1, u.get(), UNDO_OBJ_SIZE, recording, undo_obj_encode);
    request_redraw(0, 0);
    return 1;
}

int erase_cricket(HWND hwnd)
{
    if (cur_cricket == -1) return 0;
    int n = cur_cricket;
    char text[80];
    snprintf(text, sizeof text, "About to Erase Cricket: %d", n);
    if (!confirm(text, "Erase Cricket")) return 0;
    WaitCursor wait;
    std::unique_ptr<UNDO_OBJ> u(new UNDO_OBJ());
    pnt pts[CRIK_MAXPOINTS + 1];
    int count = shp_getpoly(SHP_CRICKETS, pts, n);
    if (count < 0) count = 0;
    for (int i = 0; i < count; i++) u->pts[i] = pts[i];
    if (count > 0) {
        begin_drawing(hwnd);
        draw_refpnt();
        undo_pen(DRAW_BACKGROUND, 0);
        undo_chain(pts, count, 1);
        draw_refpnt();
        end_drawing(hwnd);
    }
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    del_object(SHP_CRICKETS, n);
    crik_cache_valid = 0;
    cur_cricket = -1;
    giline_fillcrickets();
    giline_selcricket();
    mark_sect_changed(1);
    u->type = 0;
    // object tells the kinds of step apart: 1 for an item, 2 for a cricket, 0 for a drain.
    u->object = 2;
    u->state = -2;
    u->n = count;
    record_shapestep(1, u.get(), UNDO_OBJ_SIZE, recording, undo_obj_encode);
    request_redraw(0, 0);
    return 1;
}

// Acts at once without a question, on the caller's copy of the record. Position, attr and index
// are taken from it, so the index must still be right for SHP_DRAINS.
void erase_drain(HWND hwnd, SHPREC drain)
{
    pnt p = {drain.x, drain.y};
    begin_drawing(hwnd);
    draw_refpnt();
    undo_drain(p, drain.attr, 0);
    draw_refpnt();
    end_drawing(hwnd);
    std::unique_ptr<UNDO_OBJ> u(new UNDO_OBJ());
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    shp_delete(SHP_DRAINS, drain.index);
    u->type = drain.attr;
    u->object = 0;
    u->state = -2;
    u->n = 1;
    u->pts[0] = p;
    record_shapestep(1, u.get(), UNDO_OBJ_SIZE, recording, undo_obj_encode);
    set_fullredraw(1);
    request_redraw(0, 0);
}

int mp_delarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd, wp);
    DELAREAREC *st = delarea_state;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE: {
        // Read before mode_free, because st is gone afterwards and mode_finish still needs the
        // button number.
        int button = button_of(st->kind);
        mode_free(st);
        delarea_state = nullptr;
        mode_finish(0, button);
        break;
    }
    case WM_MOUSEMOVE:
        track_planmouse(lp);
        break;
    case WM_LBUTTONDOWN:
        if (st->kind == ERASE_DRAIN) pick_drain(hwnd, st, lp);
        break;
    case WM_RBUTTONDOWN: mode_end(); break;
    case WM_KEYDOWN:
        if (st->kind == ERASE_DRAIN && wp == VK_F2) selectmode_start(WALK_DRAINS, 0, 0);
        else do_cmdkey(hwnd, (int)wp, 0, 0);
        break;
    case WM_SELECTDONE:
        if (st->kind != ERASE_DRAIN || wp != 1) {
            mode_end();
            break;
        }
        {
            SHPREC r;
            selectmode_getfirst(&r);
            erase_drain(hwnd, r);
            after_erase(st, 1);
        }
        break;
    case WM_SELECTCURDONE:
        // Any result but 1 ends the mode, as does a message for the wrong kind: drains finish
        // through WM_SELECTDONE, items and crickets through here.
        if (st->kind == ERASE_DRAIN || wp != 1) {
            mode_end();
            break;
        }
        set_drawcursor(1);
        // erase_item and erase_cricket read the current number themselves, so the selection must
        // have set it; if it is still -1 they return 0 and the mode ends.
        after_erase(st, erase_current(hwnd, st));
        break;
    }
    return 1;
}
