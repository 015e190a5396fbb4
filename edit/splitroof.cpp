// Split Section (mode 33): the first point, the second (or H, V), the
// optional bisect point, the choice of the piece to cut along.
#include "edit/splitroof.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "edit/sectguards.h"
#include "edit/typedstep.h"
#include "import/planwindow.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/split.h"
#include "model/workangle.h"
#include "platform/message.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/markpnt.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/sectdraw.h"
#include "view/transform.h"
#include "view/xor.h"

namespace {

// While state is 3, clicks and mouse moves leave the line alone. The angle is fixed by the second
// point and reused for the bisecting parallel.
struct SPLITSTATE {
    int state;       // 0 first point, 1 second point, 2 bisect point, 3 asking
    int shown;       // the preview line is drawn
    pnt p1, cursor;
    pnt ends[2];     // far ends of the line (or the bisect line) shown
    double angle;
};

SPLITSTATE *split_state;

const char FIRST_PROMPT[] = "INPUT FIRST POINT     A (Adjust)     R (Reference)";

void init_state(void *p) { split_state = (SPLITSTATE *)p; }

int start_checks(HWND, void *)
{
    // A split adds a section, so the command does not start when the maximum is reached.
    if (!need_current_section() || sect_maxreached()) {
        mode_end();
        return 0;
    }
    return 1;
}

// The far ends of the line through p at angle.
void line_ends(pnt p, double angle, pnt ends[2])
{
    ma_rayend(&p, angle, &ends[0]);
    ma_rayend(&p, ma_oppangle(angle), &ends[1]);
}

// The line is drawn in XOR, so the same call draws it and takes it off. That works only while ends
// is unchanged between the two, so hide the line before giving it new ends.
void toggle_line(HWND hwnd, SPLITSTATE *st)
{
    SPLITSTATE *s = st;
    draw_band(hwnd, [s] {
        set_drawclass(DRAW_CONTRAST, 1);
        xor_clippedline(s->ends[0].x, s->ends[0].y, s->ends[1].x, s->ends[1].y);
    });
    st->shown ^= 1;
}

void hide(HWND hwnd, SPLITSTATE *st)
{
    if (st->shown) toggle_line(hwnd, st);
}

// The line through p1 towards q, at the working angle when q is on p1.
double angle_towards(const pnt &p1, const pnt &q)
{
    // Two equal points give no direction, so working angle 0, turned into a world angle, stands
    // in.
    if (ma_ptequal(&p1, &q)) {
        double a = 0.0;
        wa_toworldangle(&a);
        return a;
    }
    return ma_angle(&p1, &q);
}

void show_line(HWND hwnd, SPLITSTATE *st, pnt through, double angle)
{
    hide(hwnd, st);
    line_ends(through, angle, st->ends);
    toggle_line(hwnd, st);
}

// The bisecting line runs through this point at the first line's angle. Example: p1 (0, 0) and a
// bisect point (10, 4) give (5, 2).
pnt midpoint(pnt a, pnt b) { return pnt{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// Gives 0 for Yes, 1 for No and a negative value when the question was abandoned.
int ask(HWND hwnd, const char *question)
{
    static const char *const YESNO[] = {"&Yes", "&No"};
    prompt_set("");
    return cmdline_choice(hwnd, question, YESNO, 2);
}

// The pieces of the line offered one by one; 1 with the accepted one.
int askuseline(HWND hwnd, SPLITREC *rec, int *piece)
{
    set_drawcursor(1);
    draw_outlinecache(hwnd);
    if (!find_splitlines(rec)) {
        error_box("ERROR(split_askuseline): Could not find split line.");
        return 0;
    }
    for (int k = 0; k < rec->count; k++) {
        pnt a = rec->start[k], b = rec->end[k];
        auto figure = [a, b] {
            mark_pnt(a.x, a.y);
            mark_pnt(b.x, b.y);
            set_drawclass(DRAW_CONTRAST, 1);
            xor_clippedline(a.x, a.y, b.x, b.y);
        };
        draw_band(hwnd, figure);
        int answer = ask(hwnd, "SPLIT USING THIS LINE?");
        // Drawing the same figure a second time takes it off before the next piece is offered.
        draw_band(hwnd, figure);
        if (answer == 0) {
            *piece = k;
            return 1;
        }
        // Abandoning the question ends the offer at once, while No goes on to the next piece; No
        // to the last one also gives 0.
        if (answer < 0) return 0;
    }
    return 0;
}

void drop_snapshots(UNDO_SPLITROOF *u)
{
    unsigned char bytes[UNDO_SPLITROOF_SIZE];
    undo_splitroof_encode(u, bytes);
    delete_undofiles(35, bytes, UNDO_SPLITROOF_SIZE);
}

void split_roof(HWND hwnd, const SPLITREC &rec, int piece)
{
    pnt s = rec.start[piece], e = rec.end[piece];
    // Checked before the snapshot and the changed mark, so a refusal leaves nothing to clean up.
    if (split_crossesarc(&rec.line[0], &rec.line[1], &s, &e)) {
        error_box("Sorry, can't split on an arc.");
        return;
    }
    std::unique_ptr<UNDO_SPLITROOF> u(new UNDO_SPLITROOF());
    // The section list is copied before the split writes to it; split_section fills in the rest of
    // the undo record.
    int recording = undo_enabled && snap_secfile(u->sec_before);
    mark_sect_changed(1);
    int made = split_section(hwnd, s, e, u.get());
    SECREC cur;
    if (find_sect(cur_section, &cur, 0)) giline_setsection(cur.name);
    giline_refill();
    begin_drawing(hwnd);
    // Drawn once to remove the mark at its old place and once more after the reset to show it at
    // the new one.
    draw_refpnt();
    reset_refpnt();
    draw_refpnt();
    end_drawing(hwnd);
    calc_helplinepnts(0);
    if (!recording) {
        if (made) request_redraw(0, 0);
        return;
    }
    if (!made || !snap_secfile(u->sec_after)) {
        drop_snapshots(u.get());
        return;
    }
    unsigned char bytes[UNDO_SPLITROOF_SIZE];
    undo_splitroof_encode(u.get(), bytes);
    addto_undo(35, bytes, UNDO_SPLITROOF_SIZE);
    request_redraw(0, 0);
}

// The line through the first point (bisect 0) or its parallel (1), then
// the piece and the split; the command ends in any case.
void finish(HWND hwnd, SPLITSTATE *st)
{
    // The preview goes first, so that it does not cross the XOR figures of the offered pieces;
    // ends keeps its values for the search.
    hide(hwnd, st);
    SPLITREC rec{};
    rec.line[0] = st->ends[0];
    rec.line[1] = st->ends[1];
    int piece = 0;
    int chosen = askuseline(hwnd, &rec, &piece);
    // Ended under the questions: nothing is split.
    if (!mode_alive(st)) return;
    if (chosen) split_roof(hwnd, rec, piece);
    // The split puts up a naming dialog, during which the mode may have ended already.
    if (mode_alive(st)) mode_end();
}

void second_point(HWND hwnd, SPLITSTATE *st, pnt p2)
{
    hide(hwnd, st);
    // The line stays as given while the questions are up.
    st->state = 3;
    st->angle = angle_towards(st->p1, p2);
    line_ends(st->p1, st->angle, st->ends);
    set_drawcursor(1);
    toggle_line(hwnd, st);
    int answer = ask(hwnd, "WANT TO BISECT WITH ANOTHER POINT?");
    // Ending the mode releases the state, so st must not be touched after a question until this
    // check has passed.
    if (!mode_alive(st)) return;
    if (answer < 0) {
        hide(hwnd, st);
        mode_end();
        return;
    }
    // No means the split runs along this very line; Yes goes on to the bisect point, with the line
    // still shown.
    if (answer == 1) {
        finish(hwnd, st);
        return;
    }
    st->state = 2;
    set_drawcursor(4);
    prompt_set("INPUT POINT TO BISECT WITH     A (Adjust)     R (Reference)");
    place_cursor(hwnd, p2.x, p2.y);
}

void take_point(HWND hwnd, SPLITSTATE *st, pnt p)
{
    switch (st->state) {
    case 0: {
        st->p1 = p;
        double a = 0.0;
        wa_toworldangle(&a);
        // With one point there is no direction yet, so the preview starts at the working angle.
        show_line(hwnd, st, p, a);
        st->state = 1;
        prompt_set("INPUT SECOND POINT     A (Adjust)     R (Reference)     H (Horizontal)     V (Vertical)");
        return;
    }
    case 1: second_point(hwnd, st, p); return;
    case 2:
        // Set before finish puts up its questions, so that a click or mouse move meanwhile does
        // not change the line.
        st->state = 3;
        show_line(hwnd, st, midpoint(st->p1, p), st->angle);
        finish(hwnd, st);
        return;
    default: return;
    }
}

pnt snapped(LPARAM lp)
{
    pnt w = mouse_world(lp);
    // Snapping is measured from the reference point in every state, even once p1 is set.
    wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
    return w;
}

void mousemove(HWND hwnd, SPLITSTATE *st, WPARAM, LPARAM lp)
{
    pnt w = snapped(lp);
    // Kept because adjust starts typed offsets from the last cursor position.
    st->cursor = w;
    track_planwindow(w.x, w.y);
    show_wacomponents(w, refpnt, 0);
    if (st->state == 0) {
        show_wacomponents(w, refpnt, 1);
        return;
    }
    if (st->state == 3) return;
    show_wacomponents(w, st->p1, 1);
    // Before the second point the line turns about p1; after it, the line keeps its angle and
    // shifts halfway towards the cursor.
    if (st->state == 1) show_line(hwnd, st, st->p1, angle_towards(st->p1, w));
    else show_line(hwnd, st, midpoint(st->p1, w), st->angle);
}

void leftbutton(HWND hwnd, SPLITSTATE *st, WPARAM, LPARAM lp)
{
    pnt p = snapped(lp);
    // With point snap on, a click that finds no existing point is ignored.
    if (pointsnap_on && !pick_existingpoint(lp, &p)) return;
    take_point(hwnd, st, p);
}

void adjust(HWND hwnd, SPLITSTATE *st)
{
    pnt p;
    // 1 brings a point that is handled like a click, 0 ends the command, and other answers leave
    // everything as it is.
    int answer = typed_offset(hwnd, st, st->cursor, &p);
    if (answer == 1) {
        take_point(hwnd, st, p);
    } else if (answer == 0) {
        hide(hwnd, st);
        mode_end();
    }
}

void keydown(HWND hwnd, SPLITSTATE *st, WPARAM wp, LPARAM)
{
    int key = (int)wp;
    switch (key) {
    case 'A': adjust(hwnd, st); return;
    case 'R': refpnt_key(); return;
    case 'H':
    case 'V':
        if (st->state == 1) {
            pnt p2;
            // Only the direction counts, since the line is extended both ways: the distance of 100
            // does not limit it, and 180 gives the same line as 0.
            wa_polarpnt(&p2, &st->p1, 100.0, key == 'H' ? 180.0 : 270.0);
            second_point(hwnd, st, p2);
            return;
        }
        break;
    default: break;
    }
    do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
}

int start(HWND hwnd, WPARAM)
{
    MODESTART ms = {"mp_splitroof", sizeof(SPLITSTATE), 0, 6, init_state, start_checks, 4, FIRST_PROMPT};
    // The state is touched only when the mode really runs. Starting the cursor at the reference
    // point gives A a base before the mouse has moved.
    if (mode_prologue(hwnd, &ms, nullptr) == MODE_RUNNING) split_state->cursor = refpnt;
    return 1;
}

void ended(HWND hwnd, SPLITSTATE *st, WPARAM, LPARAM)
{
    // The line must come off while the state still exists, as its ends are stored there.
    hide(hwnd, st);
    mode_release(split_state, 0, 6);
}

void rightbutton(HWND hwnd, SPLITSTATE *st, WPARAM, LPARAM)
{
    // This clears shown, so the hide in ended does not draw the line again.
    hide(hwnd, st);
    mode_end();
}

void resumed(HWND, SPLITSTATE *, WPARAM, LPARAM) { set_drawcursor(4); }

void redrawn(HWND hwnd, SPLITSTATE *st, WPARAM, LPARAM)
{
    // The redraw has wiped the line, so shown is cleared first; otherwise the next hide would draw
    // it instead of removing it. Under a question (state 3) it is not put back.
    st->shown = 0;
    if (st->state == 1 || st->state == 2) toggle_line(hwnd, st);
}

const MODEMSG<SPLITSTATE> HANDLERS[] = {
    {WM_ENDMODE, ended},   {WM_MOUSEMOVE, mousemove}, {WM_LBUTTONDOWN, leftbutton}, {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown}, {WM_RESUMEMODE, resumed},  {WM_REDRAWMODE, redrawn},
};

}  // namespace

int mp_splitroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(split_state, start, HANDLERS, hwnd, msg, wp, lp);
}
