/*
 * Runs the mode in which an item's symbol follows the mouse until it is placed in the section.
 * mp_adddrain sends messages to start or to the handler table; start creates the state through
 * mode_prologue and draws the first symbol. A click, typed values and the centre key all set pos
 * and meet in placed, which calls adddrain_store and then goes on or ends the mode. Storing and
 * prompting can end the mode from within, so mode_alive is asked before the state is used again.
 */
#include "edit/adddrain.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "edit/itemundo.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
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
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/symbols.h"
#include "view/transform.h"

namespace {

ADDDRAINREC *adddrain_state;
int16_t starting_type;  // the sub-kind of the mode being started

// The command that started the mode, for the status text that titles its
// question: drains 2300, standard items 2800 on, user-defined ones 2900.
int command_of(int16_t type)
{
    if (type == 0) return 2300;
    if (type >= STDITEM_FIRST && type <= 15) return 2800 + type - STDITEM_FIRST;
    return 2900;
}

// The button the command pressed: the fixed drain button, else the item's
// group button.
void button_of(int16_t type, int *page, int *button)
{
    *page = type == 0 ? -2 : 0;
    if (type == 0) *button = 666;
    else if (type >= STDITEM_FIRST && type <= 15) *button = type - STDITEM_FIRST;
    else *button = 11;
}

// Drawn in XOR: a second call at the same pos rubs the symbol out, so pos must not change while
// shown is 1. Handlers hide, move pos, then show.
void symbol(HWND hwnd, ADDDRAINREC *st)
{
    draw_band(hwnd, [st] {
        set_drawclass(DRAW_CONTRAST, 1);
        int was = scr_xormode(1);
        draw_itemsymbol(&st->pos, 1, st->drawtype, PENMODE_CONTRAST, nullptr, nullptr);
        scr_xormode(was);
    });
    st->shown ^= 1;
}

void hide(HWND hwnd, ADDDRAINREC *st)
{
    if (st->shown) symbol(hwnd, st);
}

void show(HWND hwnd, ADDDRAINREC *st)
{
    if (!st->shown) symbol(hwnd, st);
}

pnt snapped(const ADDDRAINREC *st, pnt w) { return wa_placepnt(w, refpnt, st->polar); }

void panes(const ADDDRAINREC *st, pnt p)
{
    if (st->polar) {
        show_walenangle(p, refpnt, 0);
        show_walenangle(p, st->itemref, 1);
    } else {
        show_wacomponents(p, refpnt, 0);
        show_wacomponents(p, st->itemref, 1);
    }
}

void prompt(const ADDDRAINREC *st)
{
    char text[160];
    snprintf(text, sizeof text, "POSITION %s     A (Adjust)     C (Center)     M (Toggle Mode)     R (Reference)",
             st->def.name);
    prompt_set(text);
}

// The new state arrives as a bare pointer, so the type travels in starting_type, which start sets
// before it calls mode_prologue.
void init_state(void *p)
{
    ADDDRAINREC *st = (ADDDRAINREC *)p;
    st->type = st->drawtype = starting_type;
    adddrain_state = st;
}

int start_checks(HWND, void *p)
{
    ADDDRAINREC *st = (ADDDRAINREC *)p;
    if (!start_needsection(0)) return 0;
    SHPREC first;
    if (f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &first) == -1) {
        mode_end();
        return 0;
    }
    // Gives the second pane a point to measure from until the first item is placed.
    st->itemref = pnt{first.x, first.y};
    if (st->type == 0) return 1;  // drains go to list 1, which has no limit
    if (!items_startok(command_of(st->type))) {
        mode_end();
        return 0;
    }
    return 1;
}

int start(HWND hwnd, WPARAM wp)
{
    int16_t type = (int16_t)HIWORD(wp);
    MODESTART ms = {"mp_adddrain", sizeof(ADDDRAINREC), 0, 0, init_state, start_checks, 4, nullptr};
    button_of(type, &ms.page, &ms.button);
    starting_type = type;
    int r = mode_prologue(hwnd, &ms, nullptr);
    if (r != MODE_RUNNING) return 1;
    ADDDRAINREC *st = adddrain_state;
    // Drains are drawn and prompted as the New Drain.
    if (st->type == 0) st->drawtype = STDITEM_FIRST;
    find_itemdef(st->drawtype, &st->def);
    // toupper is undefined for a negative char, hence the cast.
    for (char *c = st->def.name; *c; c++) *c = (char)toupper((unsigned char)*c);
    POINT pt;
    // Stands as the position when the cursor cannot be read.
    pnt w = refpnt;
    if (pl_get_cursor_pos(&pt) && pl_screen_to_client(hwnd, &pt)) screentoworld(pt.x, pt.y, &w.x, &w.y);
    st->pos = snapped(st, w);
    panes(st, st->pos);
    symbol(hwnd, st);
    prompt(st);
    return 1;
}

// After a placement: the next one, the limit or the end.
void placed(HWND hwnd, ADDDRAINREC *st)
{
    // Expects the symbol hidden and pos final. The store can put up messages that end the mode, so
    // st is tested before it is read again.
    int stored = adddrain_store(hwnd, st);
    if (!mode_alive(st)) return;
    if (!stored) {
        show(hwnd, st);
        return;
    }
    st->itemref = st->pos;
    if (!is_repeatcmd(MODE_ADDDRAIN, -1)) {
        mode_end();
        return;
    }
    // Tested after storing, so the mode ends as soon as the list is full and not at the next
    // click. Drains are exempt.
    if (st->type != 0 && shp_polycount(SHP_AREAS) >= ITEMS_MAXOBJECTS) {
        items_limitmessage();
        mode_end();
        return;
    }
    show(hwnd, st);
    place_cursor(hwnd, st->pos.x, st->pos.y);
    prompt(st);
}

void leftbutton(HWND hwnd, ADDDRAINREC *st, WPARAM, LPARAM lp)
{
    pnt w = snapped(st, mouse_world(lp));
    hide(hwnd, st);
    st->pos = w;
    if (pointsnap_on) {
        pnt q;
        if (!pick_existingpoint(lp, &q)) {
            // No existing point was hit: the symbol comes back at the snapped mouse position and
            // nothing is placed.
            show(hwnd, st);
            return;
        }
        st->pos = q;
    }
    placed(hwnd, st);
    // The last object or the repeat switch may have ended the mode.
    if (mode_alive(st)) panes(st, w);
}

// Offers the present position in feet as the default and places the item at the answer; a
// cancelled prompt ends the mode. p is filled only for an accepted answer, and the two tests after
// the branches return before it could be read unset.
void adjust(HWND hwnd, ADDDRAINREC *st)
{
    int ok;
    pnt p;
    if (st->polar) {
        double len, angle;
        wa_lenangle(refpnt, st->pos, &len, &angle);
        len /= dpsqr;
        hide(hwnd, st);
        ok = cmdline_get2nums(hwnd, "LENGTH:", "ANGLE:", &len, &angle, "ft", "degrees") == 1;
        if (ok) {
            ma_normangle(&angle);
            wa_polarpnt(&p, &refpnt, len * dpsqr, angle);
        }
    } else {
        double along, across;
        wa_components(st->pos.x, st->pos.y, refpnt.x, refpnt.y, &along, &across);
        // Signs are dropped for the prompt, so the old position goes to wa_offsetpnt along with
        // the two sizes.
        double h = fabs(along) / dpsqr, v = fabs(across) / dpsqr;
        hide(hwnd, st);
        ok = cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "ft", "ft") == 1;
        if (ok && mode_alive(st)) wa_offsetpnt(st->pos.x, st->pos.y, refpnt.x, refpnt.y, h, v, &p.x, &p.y);
    }
    if (!mode_alive(st)) return;
    if (!ok) {
        mode_end();
        return;
    }
    st->pos = p;
    placed(hwnd, st);
}

void centre(HWND hwnd, ADDDRAINREC *st)
{
    SECREC rec;
    if (!find_sect(cur_section, &rec, 1)) return;
    hide(hwnd, st);
    // The middle of the extents, not of the area: 10 to 30 gives 20. In an L-shaped section it can
    // fall outside the outline.
    st->pos = pnt{(rec.xmin + rec.xmax) / 2.0, (rec.ymin + rec.ymax) / 2.0};
    placed(hwnd, st);
}

void keydown(HWND hwnd, ADDDRAINREC *st, WPARAM wp, LPARAM)
{
    int key = (int)wp;
    switch (key) {
    case 'A': adjust(hwnd, st); return;
    case 'C': centre(hwnd, st); return;
    case 'M': {
        // The toggle itself changes no pane and no symbol; moved applies the new input mode at the
        // next mouse move.
        st->polar = !st->polar;
        POINT pt;
        if (pl_get_cursor_pos(&pt)) pl_set_cursor_pos(pt.x, pt.y);
        return;
    }
    case 'R': refpnt_key(); return;
    default: do_cmdkey(hwnd, key, refpnt.x, refpnt.y); return;
    }
}

void ended(HWND hwnd, ADDDRAINREC *st, WPARAM, LPARAM)
{
    int page, button;
    // Worked out from type, not drawtype, so that the button released is the one start pressed.
    button_of(st->type, &page, &button);
    // Esc and the end of placing leave no symbol behind.
    hide(hwnd, st);
    mode_release(adddrain_state, page, button);
}

void moved(HWND hwnd, ADDDRAINREC *st, WPARAM, LPARAM lp)
{
    pnt w = snapped(st, mouse_world(lp));
    panes(st, w);
    track_planwindow(w.x, w.y);
    hide(hwnd, st);
    st->pos = w;
    show(hwnd, st);
}

void rightbutton(HWND hwnd, ADDDRAINREC *st, WPARAM, LPARAM)
{
    hide(hwnd, st);
    mode_end();
}

// Calling hide here would be wrong: with the old symbol already gone, XOR would draw it instead of
// erasing it.
void redrawn(HWND hwnd, ADDDRAINREC *st, WPARAM, LPARAM)
{
    // The repaint took the symbol away.
    st->shown = 0;
    show(hwnd, st);
}

void resumed(HWND, ADDDRAINREC *, WPARAM, LPARAM) { set_drawcursor(4); }

const MODEMSG<ADDDRAINREC> HANDLERS[] = {
    {WM_ENDMODE, ended},           {WM_MOUSEMOVE, moved},   {WM_LBUTTONDOWN, leftbutton}, {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown},         {WM_REDRAWMODE, redrawn}, {WM_RESUMEMODE, resumed},
};

}  // namespace

int adddrain_store(HWND, ADDDRAINREC *st)
{
    const pnt p = st->pos;
    if (!store_pointsok(&p, 1)) return 0;
    std::unique_ptr<UNDO_OBJ> u(new UNDO_OBJ());
    // Taken before the lists change. With undo off or a failed snapshot the item is still placed,
    // and recording is 0.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    EDGEPROPS edge;
    edgeprops_default(&edge);
    if (st->type == 0) {
        addto_shplist_full(SHP_DRAINS, p.x, p.y, st->drawtype, edge, shp_lastrec(SHP_DRAINS), -1);
    } else {
        shp_clearlist(SHP_HIGHAREAS);
        cur_area = -1;
        addto_shplist_full(SHP_AREAS, p.x, p.y, st->type, edge, shp_lastrec(SHP_AREAS), -1);
        // The item's second record. shp_lastrec is asked again because the last record is now the
        // point just added.
        addto_shplist_full(SHP_AREAS, -2.0, -2.0, st->type, edge, shp_lastrec(SHP_AREAS), -1);
        giline_fillitems();
    }
    set_fullredraw(1);
    mark_sect_changed(1);
    calc_helplinepnts(0);
    u->type = st->drawtype;
    u->object = st->type == 0 ? 0 : 1;
    u->state = -2;
    u->n = 1;
    u->pts[0] = p;
    record_additem(u.get(), recording);
    request_redraw(0, 0);
    return 1;
}

int mp_adddrain(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(adddrain_state, start, HANDLERS, hwnd, msg, wp, lp);
}
