/*
 * Runs the commands that add, delete and reword dimensions, and holds the shared steps by which
 * annotation records are picked, written and made undoable. Adding goes from two picked points
 * through the text dialog to a rubber band that follows the mouse until a click stores it.
 * Deleting and rewording share one message handler, which finds a record by click or F2 walk and
 * hands it to the command's action. All of these changes end in annot_store. A mode can end while
 * a dialog or message is up, so its state is tested with mode_alive before it is used again.
 */
#include "modes/panes.h"
#include "view/dimen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/undo.h"
#include "model/workangle.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "services/settings.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/transform.h"

double dimen_length;
char dimen_textbuf[DIM_TEXTMAX];

namespace {

enum { DD_LENGTH = 100, DD_TEXT = 101, DD_OK = 102, DD_CANCEL = 103 };

const char FIRST_PROMPT[] = "SELECT FIRST POINT (F2 to walk thru list)";
const char SECOND_PROMPT[] = "SELECT SECOND POINT (F2 to walk thru list)";
const char SELECT_PROMPT[] = "SELECT DIMENSION (F2 to walk thru list)";

// Unit types 2 to 4 show lengths in metres, the others in feet.
int metric() { return dimen_unittype >= 2 && dimen_unittype <= 4; }

// One dimension in a drawing mode, with a font made for the call.
void draw_one(HWND hwnd, pnt a, pnt b, const char *text, int mode)
{
    draw_band(hwnd, [&] {
        LOGFONT *font = create_dimenfont(0);
        draw_dimension(font, &a, &b, text, mode);
        free_dimenfont(font);
    });
}

// --- mode 37 ---

enum { HORIZONTAL = 0, VERTICAL = 1, SLOPED = 2 };

struct ADDDIMEN_STATE {
    int step;         // 0 first point, 1 second point, 2 positioning
    int orientation;  // HORIZONTAL, VERTICAL, SLOPED
    int listkind;     // the list chosen for the F2 walk
    double angle;     // direction from the first point to the second
    pnt first, second;
    pnt enda, endb;   // the line's ends; enda holds the cursor while positioning
    pnt rays[4];      // ends of the perpendiculars through first and second
    char text[DIM_TEXTLEN];
};
// Null whenever the adding mode has no state; mp_adddimen then ignores everything but start and
// end.
ADDDIMEN_STATE *ad;
// The orientation asked for at the start is kept outside the state, because ad_init copies it into
// the new state and the end of the mode needs it when there is no state.
int ad_sub;

void ad_init(void *p) { ((ADDDIMEN_STATE *)p)->orientation = ad_sub; }

// The ends from the cursor point held in enda.
void adddimen_ends(ADDDIMEN_STATE *st)
{
    // The cursor point is copied first, since the projections and crossings below overwrite enda.
    pnt c = st->enda;
    if (st->orientation == HORIZONTAL || st->orientation == VERTICAL) {
        // The first end slides on the perpendicular through the first point to the cursor's
        // height, and the second point is projected onto the line through that end. On unrotated
        // axes, first (0,0), second (100,40) and cursor (30,60) give a horizontal dimension from
        // (0,60) to (100,60).
        double across = st->orientation == HORIZONTAL ? 90.0 : 0.0;
        wa_projectpnt(st->first, c, across, &st->enda);
        wa_projectpnt(st->enda, st->second, 90.0 - across, &st->endb);
        return;
    }
    // A sloped dimension runs through the cursor parallel to first-second. Its ends are where that
    // line crosses the perpendiculars kept in rays, 0 and 1 through the first point, 2 and 3
    // through the second, so rays must be set before this is called.
    pnt c1, c2;
    ma_rayend(&c, ma_mod360(st->angle), &c1);
    ma_rayend(&c, ma_mod360(st->angle + 180.0), &c2);
    ma_dcross(&st->enda, &c1, &c2, &st->rays[0], &st->rays[1]);
    ma_dcross(&st->endb, &c1, &c2, &st->rays[2], &st->rays[3]);
}

// XOR drawing makes a second call with unchanged ends erase the first. Each change of enda, endb
// or text must therefore come between an erasing and a drawing call.
void ad_draw(HWND hwnd) { draw_one(hwnd, ad->enda, ad->endb, ad->text, DRAWMODE_XOR); }

// The cursor at world (x, y) snapped from the first point; ends and panes.
void ad_follow(double x, double y)
{
    wa_snappnt(&x, &y, ad->first.x, ad->first.y);
    ad->enda = pnt{x, y};
    adddimen_ends(ad);
    show_wacomponents(ad->enda, ad->first, 0);
    show_wacomponents(ad->enda, ad->first, 1);
}

void ad_tofirst()
{
    set_drawcursor(3);
    ad->step = 0;
    prompt_set(FIRST_PROMPT);
}

// The length, the dialog and the start of positioning: 0 when the dialog
// was not answered with OK (1 when the mode ended under it).
int adddimen_asktext(HWND hwnd)
{
    // ad is cleared if the mode ends under the dialog, so the pointer is kept here for mode_alive
    // to test.
    ADDDIMEN_STATE *st = ad;
    st->step = 2;
    double units;
    if (st->orientation == SLOPED) {
        units = ma_dist(&st->first, &st->second);
    } else {
        pnt foot;
        // Horizontal and vertical dimensions measure only the part of the distance along their own
        // axis: on unrotated axes, (0,0) to (100,40) gives 100 units horizontally and 40
        // vertically.
        wa_projectpnt(st->first, st->second, st->orientation == HORIZONTAL ? 0.0 : 90.0, &foot);
        units = ma_dist(&st->first, &foot);
    }
    double feet = scl_num(units);
    dimension_text(feet, dimen_textbuf, DIM_TEXTMAX);
    // The text is made from feet, while the length shown is divided by the feet in a metre:
    // 32.8084 feet shows as 10 metres.
    dimen_length = metric() ? feet / 3.28084 : feet;
    int ok = dimen_askdlg(hwnd);
    // Ended under the dialog: nothing more, and no second end.
    if (!mode_alive(st)) return 1;
    if (!ok) return 0;
    copy_dimentext(st->text, dimen_textbuf, ANNOT_DIMENSION);
    st->angle = ma_angle(&st->first, &st->second);
    // The ray ends want directions in [0, 360).
    ma_rayend(&st->first, ma_mod360(st->angle + 90.0), &st->rays[0]);
    ma_rayend(&st->first, ma_mod360(st->angle + 270.0), &st->rays[1]);
    ma_rayend(&st->second, ma_mod360(st->angle + 90.0), &st->rays[2]);
    ma_rayend(&st->second, ma_mod360(st->angle + 270.0), &st->rays[3]);
    // The band starts with the cursor point on the first point and is drawn once here, so that the
    // first mouse move has something to erase.
    ad_follow(st->first.x, st->first.y);
    ad_draw(hwnd);
    set_drawcursor(2);
    prompt_set("POSITION DIMENSION");
    place_cursor(hwnd, st->first.x, st->first.y);
    return 1;
}

void ad_take(HWND hwnd, pnt p)
{
    if (ad->step == 0) {
        ad->first = p;
        ad->step = 1;
        prompt_set(SECOND_PROMPT);
        return;
    }
    ad->second = p;
    if (!adddimen_asktext(hwnd)) mode_end();
}

void adddimen_store(HWND hwnd, LPARAM lp)
{
    // The band is erased while its old ends are still known; the ends are then worked out afresh
    // from the click, not taken from the last mouse move.
    ad_draw(hwnd);
    POINT p = split_lparam(lp);
    double x = 0.0, y = 0.0;
    screentoworld(p.x, p.y, &x, &y);
    ad_follow(x, y);
    ADDDIMEN_STATE *st = ad;
    // The orientation, 0 to 2, doubles as the code of the undo step; deleting uses 3 and rewording
    // 4.
    int stored = annot_add(ANNOT_DIMENSION, st->enda, st->endb, st->text, st->orientation);
    if (!mode_alive(st)) return;
    if (stored && is_repeatcmd(MODE_ADDDIMEN, st->orientation))
        ad_tofirst();
    else
        mode_end();
}

int ad_start(HWND hwnd, WPARAM wp)
{
    // The high word of wp carries the orientation, and a value above SLOPED falls back to
    // horizontal. It must be set before mode_prologue, which is given ad_init to fill the state
    // from it.
    ad_sub = HIWORD(wp) <= SLOPED ? (int)HIWORD(wp) : (int)HORIZONTAL;
    MODESTART ms = {"mp_adddimen", sizeof(ADDDIMEN_STATE), 0, ad_sub, ad_init, nullptr, 3, FIRST_PROMPT};
    return mode_prologue(hwnd, &ms, (void **)&ad) != MODE_NOSTATE;
}

// --- modes 38 and 39: one dimension chosen, then acted on ---

int deldimen_store(HWND, DIMREC *rec) { return annot_delete(rec, 3, MODE_DELDIMEN); }

int chngdimen_ask(HWND hwnd, DIMREC *rec)
{
    // The record is copied before the dialog's text goes into it, so that the undo step holds both
    // the old and the new wording.
    DIMREC old = *rec;
    copy_dimentext(dimen_textbuf, rec->text, ANNOT_DIMENSION);
    pnt a = {rec->x1, rec->y1}, b = {rec->x2, rec->y2};
    double feet = scl_num(ma_dist(&a, &b));
    dimen_length = metric() ? feet / 3.28084 : feet;
    if (!dimen_askdlg(hwnd)) return 0;
    copy_dimentext(rec->text, dimen_textbuf, ANNOT_DIMENSION);
    return annot_store(rec, rec->index, 4, &old) && is_repeatcmd(MODE_CHNGDIMEN, -1);
}

ANNOTPICK_STATE *pd;

// The record of the kind under the pixel, with the file open; notes are
// measured on the window's context.
int pick_kind(HWND hwnd, int kind, POINT p, DIMREC *rec)
{
    if (kind == ANNOT_DIMENSION) return pick_dimension(p.x, p.y, rec);
    if (kind == ANNOT_ARROW) return pick_arrow(p.x, p.y, rec);
    begin_drawing(hwnd);
    int hit = pick_note(p.x, p.y, rec);
    end_drawing(hwnd);
    return hit;
}

}  // namespace

void annot_textfield_show(HWND dlg, int id, const char *text)
{
    pl_send_dlg_item_message(dlg, id, EM_LIMITTEXT, DIM_TEXTMAX - 1, 0);
    pl_set_dlg_item_text(dlg, id, text);
    pl_send_dlg_item_message(dlg, id, EM_SETSEL, 0, -1);
    pl_set_focus(pl_get_dlg_item(dlg, id));
}

void annot_textfield_read(HWND dlg, int id, char *text)
{
    // The buffer is larger than the field's limit, and copy_dimentext does the cutting to the
    // stored length.
    char typed[64] = "";
    pl_get_dlg_item_text(dlg, id, typed, sizeof typed);
    copy_dimentext(text, typed, ANNOT_NOTE);
}

intptr_t DimenDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        if (ui_font) pl_send_message(pl_get_dlg_item(dlg, DD_LENGTH), WM_SETFONT, (WPARAM)ui_font, 0);
        char text[64];
        snprintf(text, sizeof text, metric() ? "%.3f M" : "%.4f ft", dimen_length);
        pl_set_dlg_item_text(dlg, DD_LENGTH, text);
        annot_textfield_show(dlg, DD_TEXT, dimen_textbuf);
        // FALSE tells Windows to leave the focus alone, as annot_textfield_show has just put it in
        // the text field.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        // Enter arrives as IDOK and the button as DD_OK; both end with IDOK, the one result
        // annot_dialog counts as a yes.
        case IDOK:
        case DD_OK:
            annot_textfield_read(dlg, DD_TEXT, dimen_textbuf);
            pl_end_dialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
        case DD_CANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int dimen_askdlg(HWND hwnd) { return annot_dialog(hwnd, "DimenDlg", DimenDlgProc); }

int annot_pickproc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, const ANNOTPICK *ap, void **state)
{
    if (msg == WM_STARTMODE) {
        MODESTART ms = {ap->proc, ap->size, 0, ap->button, nullptr, nullptr, 3, ap->prompt};
        return mode_prologue(hwnd, &ms, state) != MODE_NOSTATE;
    }
    ANNOTPICK_STATE *st = (ANNOTPICK_STATE *)*state;
    if (msg == WM_ENDMODE) {
        // A mode that ends in the middle of an F2 walk still has the annotation file open, and it
        // is closed here.
        if (st && st->walking) d_cls();
        mode_free(st);
        *state = nullptr;
        mode_finish(0, ap->button);
        return 1;
    }
    if (!st) return 1;
    DIMREC rec{};
    int picked = 0;
    switch (msg) {
    case WM_MOUSEMOVE: {
        pnt w = mouse_world(lp);
        follow_planwindow(w.x, w.y);
        return 1;
    }
    case WM_LBUTTONDOWN: {
        if (d_open() < 0) return 1;
        picked = pick_kind(hwnd, ap->kind, split_lparam(lp), &rec);
        // The file is closed again before the action runs, because storing a change opens it for
        // itself in annot_put.
        d_cls();
        break;
    }
    case WM_RBUTTONDOWN: mode_end(); return 1;
    case WM_KEYDOWN:
        if (wp != VK_F2) {
            do_cmdkey(hwnd, (int)wp, 0.0, 0.0);
            return 1;
        }
        if (d_open() < 0) return 1;
        // Unlike a click, the walk keeps the file open across messages. The flag remembers this,
        // and either WM_SELECTDONE or WM_ENDMODE closes the file.
        st->walking = 1;
        selectmode_start(WALK_DIMS + ap->kind, 0, 0);
        return 1;
    case WM_SELECTDONE:
        if (st->walking) d_cls();
        st->walking = 0;
        // Only wp 1 brings a chosen record; any other result ends the command.
        if (wp != 1) {
            mode_end();
            return 1;
        }
        selectmode_getannot(&rec);
        picked = 1;
        break;
    default: return 1;
    }
    if (!picked) return 1;
    int next = ap->act(hwnd, &rec);
    // The act's dialog or message may have ended the mode.
    if (!mode_alive(st)) return 1;
    // After 1 the cursor and prompt are set again, as the action may have changed them; after 2
    // both are left to the action.
    if (next == 1) {
        set_drawcursor(3);
        prompt_set(ap->prompt);
    } else if (next == 0) {
        mode_end();
    }
    return 1;
}

int annot_add(int kind, pnt a, pnt b, const char *text, int what)
{
    // The record starts zeroed, so a null text stays all zero bytes.
    DIMREC rec{};
    rec.kind = (int16_t)kind;
    rec.state = DIM_LIVE;
    rec.x1 = a.x;
    rec.y1 = a.y;
    rec.x2 = b.x;
    rec.y2 = b.y;
    if (text) copy_dimentext(rec.text, text, kind);
    return annot_store(&rec, -1, what, nullptr);
}

int annot_delete(DIMREC *rec, int what, int mode)
{
    // Deleting keeps the record in its slot and only marks it, so the write is an ordinary
    // overwrite at rec->index.
    rec->state = DIM_DELETED;
    return annot_store(rec, rec->index, what, nullptr) && is_repeatcmd(mode, -1);
}

int annot_dialog(HWND hwnd, const char *name, DLGPROC proc)
{
    intptr_t r = modal_dialog(name, hwnd, proc, 0);
    pl_update_window(hwnd);
    return r == IDOK;
}

int annot_put(DIMREC *rec, int slot)
{
    if (d_open() < 0) return 0;
    // A free slot can be looked for only once the file is open; a negative slot asks for one.
    if (slot < 0) slot = d_free_slot();
    int ok = d_put_rec(slot, rec) == 0;
    d_cls();
    return ok;
}

int annot_store(DIMREC *rec, int slot, int what, const DIMREC *old)
{
    UNDO_ANNOT u{};
    unsigned char buf[UNDO_ANNOT_SIZE];
    // The snapshots must enclose the write: one taken later would already hold the change. If the
    // write fails, the first snapshot has no step to belong to, so its files are deleted.
    snap_dimenfile(u.before);
    if (!annot_put(rec, slot)) {
        undo_annot_encode(&u, buf);
        delete_undofiles(7, buf, UNDO_ANNOT_SIZE);
        return 0;
    }
    snap_dimenfile(u.after);
    u.what = what;
    dimrec_encode(old ? old : rec, u.oldrec);
    dimrec_encode(rec, u.newrec);
    undo_annot_encode(&u, buf);
    set_fullredraw(1);
    // A failed snapshot has said so; the change stays without its step.
    addto_undo(7, buf, UNDO_ANNOT_SIZE);
    int layer = rec->kind == ANNOT_DIMENSION ? 1 : -1;
    // Only the argument for the kind just written gets 1; the other two get -1.
    set_showannot(rec->kind == ANNOT_NOTE ? 1 : -1, layer, rec->kind == ANNOT_ARROW ? 1 : -1);
    request_redraw(0, 0);
    return 1;
}

int mp_adddimen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return ad_start(hwnd, wp);
    if (msg == WM_ENDMODE) {
        // Without a state, as after a start that failed, the button comes from the orientation
        // last asked for.
        int button = ad ? ad->orientation : ad_sub;
        mode_free(ad);
        ad = nullptr;
        mode_finish(0, button);
        return 1;
    }
    if (!ad) return 1;
    if (ad->step < 2) {
        // Until both points are known, input goes to the point picker, which hands each point to
        // ad_take.
        existingpoint_input(hwnd, msg, wp, lp, ad, &ad->listkind, ad_take);
        return 1;
    }
    switch (msg) {
    case WM_MOUSEMOVE: {
        // Erase, move, draw: ad_follow overwrites the ends, so the old band has to go first.
        ad_draw(hwnd);
        POINT p = split_lparam(lp);
        double x = 0.0, y = 0.0;
        screentoworld(p.x, p.y, &x, &y);
        ad_follow(x, y);
        follow_planwindow(ad->enda.x, ad->enda.y);
        ad_draw(hwnd);
        break;
    }
    case WM_REDRAWMODE: ad_draw(hwnd); break;
    case WM_LBUTTONDOWN: adddimen_store(hwnd, lp); break;
    case WM_RBUTTONDOWN:
        // The band is taken off the screen before the mode and its ends are gone.
        ad_draw(hwnd);
        mode_end();
        break;
    case WM_KEYDOWN: do_cmdkey(hwnd, (int)wp, ad->first.x, ad->first.y); break;
    }
    return 1;
}

int mp_deldimen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    static const ANNOTPICK ap = {"mp_deldimen", sizeof(ANNOTPICK_STATE), 4, ANNOT_DIMENSION, SELECT_PROMPT,
                                 deldimen_store};
    return annot_pickproc(hwnd, msg, wp, lp, &ap, (void **)&pd);
}

int mp_chngdimen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    static const ANNOTPICK ap = {"mp_chngdimen", sizeof(ANNOTPICK_STATE), 5, ANNOT_DIMENSION, SELECT_PROMPT,
                                 chngdimen_ask};
    return annot_pickproc(hwnd, msg, wp, lp, &ap, (void **)&pd);
}
