// Add Help Line (mode 52) and Delete Help Line (mode 54).
#include <cmath>
#include <cstdlib>

#include "model/records.h"
#include "model/workangle.h"
#include "platform/message.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "modes/strips.h"
#include "view/helplines.h"
#include "view/linepick.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/transform.h"
#include "view/xor.h"

namespace {

// The values index PROMPTS, and WM_RESUMEMODE relies on AH_POINT and AH_ANGLE being the two
// lowest, so a new state has to respect both.
enum {
    AH_POINT = 0, AH_ANGLE = 1, AH_PAREDGE = 2, AH_PEREDGE = 3, AH_PARLINE = 4, AH_PERLINE = 5, AH_FIRSTEDGE = 6,
    AH_SECONDEDGE = 7,
};

const char *const PROMPTS[] = {
    "ENTER FIRST POINT OF HELP LINE   A (Adjust)  R (Reference)  P (Par)  D (Per)  G (Ang)  B (Bi)",
    "ENTER ANGLE OF HELP LINE    A (Angle)",
    "SELECT PARALLEL EDGE (F2 to walk thru list)",
    "SELECT PERPENDICULAR EDGE (F2 to walk thru list)",
    "ENTER PARALLEL HELP LINE    A (Adjust)    R (Reference)",
    "ENTER PERPENDICULAR HELP LINE    A (Adjust)    R (Reference)",
    "SELECT FIRST EDGE (F2 to walk thru list)",
    "SELECT SECOND EDGE (F2 to walk thru list)",
};
const char ANGLED_PROMPT[] = "ENTER ANGLED HELP LINE    A (Adjust)    R (Reference)";

// Three ways lead to a line: a point and an angle (states 0 and 1), a direction taken from an edge
// or typed and then placed (2 to 5), or two edges and their bisector (6 and 7). Each way uses only
// its own part of the fields.
struct AHSTATE {
    int state;
    int listkind;  // the list chosen for the edge walk
    double angle;  // of the line placed in states 4 and 5
    pnt p1, p2;
    pnt a1, a2, pa;  // the first bisector edge and its picked point
    pnt b1, b2, pb;  // the second
    int angled;      // state 4 entered by G
    int band;        // 1 while the rubber line is on the screen
};
// Null while the mode is not running, which is how mp_addhelpline recognises messages it has to
// ignore.
AHSTATE *ah;

// The rubber line of states 1, 4 and 5, drawn or taken away (XOR).
void toggle_band(HWND hwnd, AHSTATE *st)
{
    draw_band(hwnd, [st] {
        // Drawing twice removes the line, so state, p1, p2 and angle have to be the same at both
        // calls. Callers take the line away before they change any of them.
        if (st->state == AH_ANGLE) {
            xor_line(st->p1.x, st->p1.y, st->p2.x, st->p2.y, 1);
        } else {
            pnt e1, e2;
            // Two rays in opposite directions from p1 give the ends of a line across the whole
            // drawing.
            ma_rayend(&st->p1, st->angle, &e1);
            ma_rayend(&st->p1, ma_mod360(st->angle + 180.0), &e2);
            xor_clippedline(e1.x, e1.y, e2.x, e2.y);
        }
    });
    st->band = !st->band;
}

void band_off(HWND hwnd, AHSTATE *st)
{
    if (st->band) toggle_band(hwnd, st);
}

void set_state(AHSTATE *st, int state)
{
    st->state = state;
    // The four edge-picking states get a different cursor from the states that take a point or an
    // angle.
    int select = state == AH_PAREDGE || state == AH_PEREDGE || state == AH_FIRSTEDGE || state == AH_SECONDEDGE;
    set_drawcursor(select ? 3 : 4);
    // A typed angle shares state 4 with the parallel line, so the prompt is the one thing that
    // tells them apart.
    prompt_set(state == AH_PARLINE && st->angled ? ANGLED_PROMPT : PROMPTS[state]);
}

// After a line was added: again from the first point, or the end.
void added(AHSTATE *st)
{
    // The store's message may have ended the mode.
    if (!mode_alive(st)) return;
    if (is_repeatcmd(MODE_ADDHELPLINE, 0)) {
        // Left set, the flag would give the next parallel line the prompt for an angled one.
        st->angled = 0;
        set_state(st, AH_POINT);
    } else {
        mode_end();
    }
}

// The line through p at the state's angle, across the whole drawing.
void add_across(HWND hwnd, AHSTATE *st, pnt p)
{
    band_off(hwnd, st);
    pnt start;
    // The start is moved to the far end opposite the angle, so that from there the angle points
    // back through p.
    ma_rayend(&p, ma_mod360(st->angle + 180.0), &start);
    add_helpline(start, st->angle);
    added(st);
}

// Places the line of states 4 and 5 through p (R becomes p when the edge
// was just picked).
void start_placing(HWND hwnd, AHSTATE *st, int state, double angle, pnt p)
{
    // Angle and point have to be in place before set_state and the toggle, as the line is drawn
    // from them at once.
    st->angle = ma_mod360(angle);
    st->p1 = p;
    set_state(st, state);
    toggle_band(hwnd, st);
}

// The offset of p across the line through R at the state's angle: its
// length, and the direction from R toward p.
double across_of(AHSTATE *st, pnt p, double *toward)
{
    // With the line at 0 degrees, the offset is measured along 90. An offset of -12 gives the
    // length 12 and the direction 270, so the length is never negative.
    double dir = ma_mod360(st->angle + 90.0);
    double off = ma_projlen(&refpnt, &p, dir);
    *toward = off < 0.0 ? ma_mod360(dir + 180.0) : dir;
    return std::fabs(off);
}

void take_edge(HWND hwnd, AHSTATE *st, pnt e1, pnt e2, pnt picked)
{
    switch (st->state) {
    case AH_PAREDGE:
    case AH_PEREDGE: {
        // A perpendicular line adds a quarter turn: an edge at 30 degrees gives 120.
        double theta = ma_angle(&e1, &e2) + (st->state == AH_PEREDGE ? 90.0 : 0.0);
        begin_drawing(hwnd);
        // R moves to the edge's start, so that the distance shown and the one typed later are
        // measured from the picked edge.
        set_refpnt(e1.x, e1.y);
        end_drawing(hwnd);
        start_placing(hwnd, st, st->state == AH_PAREDGE ? AH_PARLINE : AH_PERLINE, theta, e1);
        return;
    }
    case AH_FIRSTEDGE:
        // The first edge is kept along with the place where it was picked, since helpline_bisector
        // takes both edges and both picked points.
        st->a1 = e1, st->a2 = e2, st->pa = picked;
        set_state(st, AH_SECONDEDGE);
        return;
    case AH_SECONDEDGE: {
        st->b1 = e1, st->b2 = e2, st->pb = picked;
        pnt q1, q2;
        // Without a bisector the command ends, even when it is set to repeat.
        if (!helpline_bisector(st->a1, st->a2, st->pa, st->b1, st->b2, st->pb, &q1, &q2)) {
            error_box("Sorry, could not calculate bisecting help line.");
            mode_end();
            return;
        }
        add_helpline(q1, ma_angle(&q1, &q2));
        added(st);
        return;
    }
    }
}

void click_edge(HWND hwnd, AHSTATE *st, LPARAM lp)
{
    static const int LISTS[] = {SHP_OUTLINE, SHP_AREAS, SHP_HIGHAREAS, SHP_CRICKETS};
    POINT p = split_lparam(lp);
    SHPREC r1{}, r2{};
    int index = -1;
    // A click that finds no edge changes nothing, and the state goes on waiting for one.
    if (!find_pickobject(p.x, p.y, LISTS, 4, &r1, &r2, 1, &index, 1, 1, 1, 0, nullptr, nullptr)) return;
    take_edge(hwnd, st, pnt{r1.x, r1.y}, pnt{r2.x, r2.y}, mouse_world(lp));
}

void click(HWND hwnd, AHSTATE *st, LPARAM lp)
{
    // Edge states branch off before the point-snap test below, which would otherwise swallow
    // clicks that are not on an existing point.
    if (st->state != AH_POINT && st->state != AH_ANGLE && st->state != AH_PARLINE && st->state != AH_PERLINE) {
        click_edge(hwnd, st, lp);
        return;
    }
    pnt q = mouse_world(lp), picked;
    int snapped = pointsnap_on && pick_existingpoint(lp, &picked);
    // With point snap on a point is taken only where one exists; the angle
    // falls back to the click's direction.
    if (pointsnap_on && !snapped && st->state != AH_ANGLE) return;
    switch (st->state) {
    case AH_POINT:
        if (snapped) q = picked;
        else wa_snappnt(&q.x, &q.y, refpnt.x, refpnt.y);
        // The rubber line is drawn right after this, so p2 needs a value: it has no length until
        // the mouse moves.
        st->p1 = st->p2 = q;
        place_cursor(hwnd, q.x, q.y);
        set_state(st, AH_ANGLE);
        toggle_band(hwnd, st);
        return;
    case AH_ANGLE: {
        double angle;
        if (snapped) {
            // An existing point gives the exact direction to it, without rounding.
            angle = ma_angle(&st->p1, &picked);
        } else {
            angle = ma_angle(&st->p1, &q);
            // The rounding is done on the angle relative to the working angle, so the line comes
            // out even in the user's own directions; the result is then turned back into a world
            // angle.
            wa_fromworldangle(&angle);
            round_double(&angle);
            wa_toworldangle(&angle);
        }
        // The line goes while p1 and p2 still describe it, before the stored help line can bring
        // up a message.
        band_off(hwnd, st);
        add_helpline(st->p1, ma_mod360(angle));
        added(st);
        return;
    }
    case AH_PARLINE:
    case AH_PERLINE: {
        if (snapped) {
            q = picked;
        } else {
            double along, across;
            // Moves q by the same snapping about R as in mousemove, so the line lands where the
            // rubber line was shown. The two distances are not needed here.
            snapto_angle(&q.x, &q.y, refpnt, st->angle, &along, &across);
        }
        add_across(hwnd, st, q);
        return;
    }
    }
}

void mousemove(HWND hwnd, AHSTATE *st, LPARAM lp)
{
    pnt w = mouse_world(lp);
    switch (st->state) {
    case AH_POINT:
        wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
        // Kept up to date because the A key offers offsets starting from this point.
        st->p1 = w;
        show_wacomponents(w, refpnt, 0);
        show_wacomponents(w, refpnt, 1);
        break;
    case AH_ANGLE:
        w = polar_from(st->p1, w);
        band_off(hwnd, st);
        st->p2 = w;
        toggle_band(hwnd, st);
        break;
    case AH_PARLINE:
    case AH_PERLINE: {
        double along, across, toward;
        snapto_angle(&w.x, &w.y, refpnt, st->angle, &along, &across);
        band_off(hwnd, st);
        st->p1 = w;
        toggle_band(hwnd, st);
        show_wacomponents(w, refpnt, 0);
        // Only the size of the offset is shown, divided by dpsqr to give feet; the side is not.
        set_lowcoord(1, across_of(st, w, &toward) / dpsqr, 0.0);
        break;
    }
    }
    follow_planwindow(w.x, w.y);
}

// Typed offsets of the first point from R.
void key_adjust(HWND hwnd, AHSTATE *st)
{
    pnt p = st->p1;
    int ok = ask_refoffset(hwnd, &p);
    if (!mode_alive(st)) return;
    // Cancel in the strip ends the whole command and does not go back to the first point.
    if (!ok) {
        mode_end();
        return;
    }
    st->p1 = st->p2 = p;
    place_cursor(hwnd, p.x, p.y);
    set_state(st, AH_ANGLE);
    toggle_band(hwnd, st);
}

// An angle typed relative to the working angle, as a world angle; 0 after
// Cancel (the command then ends) or when the mode ended under the strip.
int ask_angle(HWND hwnd, const AHSTATE *st, double *angle)
{
    int answer = cmdline_getnum(hwnd, "ANGLE:", angle, "degrees");
    if (!mode_alive(st)) return 0;
    if (answer != 1) {
        mode_end();
        return 0;
    }
    // Reduced while still relative to the working angle, then turned into the world angle the
    // callers draw with.
    ma_normangle(angle);
    wa_toworldangle(angle);
    return 1;
}

void key_point(HWND hwnd, AHSTATE *st, int key)
{
    switch (key) {
    case 'A': key_adjust(hwnd, st); return;
    case 'P': set_state(st, AH_PAREDGE); return;
    case 'D': set_state(st, AH_PEREDGE); return;
    case 'B': set_state(st, AH_FIRSTEDGE); return;
    case 'G': {
        // The typed angle skips the edge pick and goes straight to placing, with the line first
        // shown through R.
        double angle = 0.0;
        if (!ask_angle(hwnd, st, &angle)) return;
        // Set before start_placing, because set_state chooses the prompt by it.
        st->angled = 1;
        start_placing(hwnd, st, AH_PARLINE, angle, refpnt);
        return;
    }
    case 'R': refpnt_key(); return;
    default: do_cmdkey(hwnd, key, refpnt.x, refpnt.y); return;
    }
}

void key_angle(HWND hwnd, AHSTATE *st, int key)
{
    if (key != 'A') {
        do_cmdkey(hwnd, key, st->p1.x, st->p1.y);
        return;
    }
    // The strip opens with the rubber line's present direction, expressed relative to the working
    // angle.
    double angle = ma_angle(&st->p1, &st->p2);
    wa_fromworldangle(&angle);
    // Taken away before asking, since Cancel ends the mode inside ask_angle and leaves no later
    // chance.
    band_off(hwnd, st);
    if (!ask_angle(hwnd, st, &angle)) return;
    add_helpline(st->p1, angle);
    added(st);
}

void key_placing(HWND hwnd, AHSTATE *st, int key)
{
    if (key == 'R') {
        refpnt_key();
        return;
    }
    if (key != 'A') {
        do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
        return;
    }
    double toward;
    // The strip opens with the line's present distance from R in feet, and toward remembers on
    // which side it lies.
    double d = across_of(st, st->p1, &toward) / dpsqr;
    int answer = cmdline_getnum(hwnd, "DISTANCE:", &d, "ft");
    if (!mode_alive(st)) return;
    if (answer != 1) {
        band_off(hwnd, st);
        mode_end();
        return;
    }
    // A negative distance means the other side. If the line lies toward 90 degrees and -5 is
    // typed, it is placed 5 ft from R toward 270.
    if (d < 0.0) toward = ma_mod360(toward + 180.0);
    pnt q;
    ma_polarpnt(&q, &refpnt, std::fabs(d) * dpsqr, toward);
    add_across(hwnd, st, q);
}

void key_edge(HWND hwnd, AHSTATE *st, int key)
{
    if (key == VK_F2) {
        // The walk records the chosen list in listkind, which WM_SELECTCURDONE reads later; a zero
        // result ends the command.
        if (!walk_chosenlist(hwnd, st, &st->listkind, 1)) mode_end();
        return;
    }
    do_cmdkey(hwnd, key, 0.0, 0.0);
}

void keydown(HWND hwnd, AHSTATE *st, int key)
{
    switch (st->state) {
    case AH_POINT: key_point(hwnd, st, key); return;
    case AH_ANGLE: key_angle(hwnd, st, key); return;
    case AH_PARLINE:
    case AH_PERLINE: key_placing(hwnd, st, key); return;
    default: key_edge(hwnd, st, key); return;
    }
}

void selectdone(HWND hwnd, AHSTATE *st, WPARAM wp)
{
    SHPREC r1, r2;
    if (!selectedge_chosen(wp, &r1, &r2)) return;
    pnt e1{r1.x, r1.y}, e2{r2.x, r2.y};
    // An edge chosen from the list has no clicked point, so its middle serves: for (0, 0) to (10,
    // 4) that is (5, 2).
    take_edge(hwnd, st, e1, e2, pnt{(e1.x + e2.x) / 2.0, (e1.y + e2.y) / 2.0});
}

int ah_start(HWND hwnd)
{
    static const MODESTART ms = {"mp_addhelpline", sizeof(AHSTATE), 0, 4, nullptr, nullptr, 4, nullptr};
    if (mode_prologue(hwnd, &ms, (void **)&ah) != MODE_RUNNING) return 0;
    set_state(ah, AH_POINT);
    return 1;
}

// --- Delete Help Line ---

int dh_checks(HWND, void *)
{
    // With no help line to delete, the command reports it and ends before any click is awaited.
    if (helpline_list) return 1;
    error_box("No Help Lines exist.");
    mode_end();
    return 0;
}

}  // namespace

int mp_addhelpline(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return ah_start(hwnd);
    if (msg == WM_ENDMODE) {
        mode_free(ah);
        ah = nullptr;
        mode_finish(0, 4);
        return 1;
    }
    AHSTATE *st = ah;
    // Messages can come after the end of the mode; they count as handled.
    if (!st) return 1;
    switch (msg) {
    case WM_MOUSEMOVE: mousemove(hwnd, st, lp); break;
    case WM_LBUTTONDOWN: click(hwnd, st, lp); break;
    case WM_RBUTTONDOWN:
        // The rubber line goes first, as the end of the mode frees the state that describes it.
        band_off(hwnd, st);
        mode_end();
        break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_SELECTCURDONE:
        // Once a list is chosen the selection through it begins; any other answer ends the
        // command.
        if (wp == 1)
            selectmode_start(st->listkind, 1, 0);
        else
            mode_end();
        break;
    case WM_SELECTDONE: selectdone(hwnd, st, wp); break;
    case WM_REDRAWMODE:
        // The redraw took the rubber line away.
        if (st->state == AH_ANGLE || st->state == AH_PARLINE || st->state == AH_PERLINE) {
            // Cleared first, so that the toggle draws the line and records it as shown.
            st->band = 0;
            toggle_band(hwnd, st);
        }
        break;
    case WM_RESUMEMODE:
        // The first comparison covers the point and angle states. In the edge states the cursor is
        // left alone.
        if (st->state <= AH_ANGLE || st->state == AH_PARLINE || st->state == AH_PERLINE) set_drawcursor(4);
        break;
    }
    return 1;
}

namespace {
// The number behind it is not read here; a pointer that is not null tells that the mode is
// running.
int *dh_state;
}

int mp_delhelpline(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_delhelpline", sizeof(int), 0, 5, nullptr, dh_checks, 3, "SELECT HELP LINE"};
        return mode_prologue(hwnd, &ms, (void **)&dh_state) == MODE_RUNNING;
    }
    if (msg == WM_ENDMODE) {
        mode_free(dh_state);
        dh_state = nullptr;
        mode_finish(0, 5);
        return 1;
    }
    if (!dh_state) return 1;
    switch (msg) {
    case WM_MOUSEMOVE:
        track_planmouse(lp);
        break;
    case WM_LBUTTONDOWN: {
        POINT p = split_lparam(lp);
        pnt min, max, p1, p2;
        int id;
        calc_pickbox(p.x, p.y, &min, &max);
        // A click that misses every help line leaves the mode waiting for another.
        if (!pick_helpline(&min, &max, &id, &p1, &p2)) break;
        delete_helpline(hwnd, id);
        // Without repeat the command ends after one deletion.
        if (!is_repeatcmd(MODE_DELHELPLINE, 0)) mode_end();
        break;
    }
    case WM_RBUTTONDOWN: mode_end(); break;
    case WM_KEYDOWN: do_cmdkey(hwnd, (int)wp, 0.0, 0.0); break;
    }
    return 1;
}
