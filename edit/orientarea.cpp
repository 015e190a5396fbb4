// Set Low/High Area Orientation (mode 62): a direction for one-point areas
// shown by two points or typed, stored on the current area or on all.
#include <cstdlib>
#include <memory>

#include "edit/areamodes.h"
#include "edit/itemundo.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "services/drawing.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "modes/strips.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/transform.h"
#include "view/xor.h"

namespace {

struct ORIENTAREAREC {
    // begin resets this to 0 and the first accepted click sets it to 1; the typed angle can be
    // asked for in either stage.
    int stage;     // 0 first point, 1 second point
    int list;
    double angle;  // the area's orientation at the start
    // While stage is 0, first simply follows the mouse; the click fixes it, and from then on only
    // second moves.
    pnt first, second;
    int shown;     // 1 while the rubber line is on the screen
};

ORIENTAREAREC *orient_state;

// Drawn in XOR, so a second call with the same end points wipes the line. The points must stay
// unchanged between the two calls: hide first, then move second.
void line(HWND hwnd, ORIENTAREAREC *st)
{
    draw_band(hwnd, [st] { xor_line(st->first.x, st->first.y, st->second.x, st->second.y, 1); });
    st->shown ^= 1;
}

void hide(HWND hwnd, ORIENTAREAREC *st)
{
    if (st->shown) line(hwnd, st);
}

void init_state(void *p)
{
    orient_state = (ORIENTAREAREC *)p;
    orient_state->list = SHP_AREAS;
}

// Runs at the start and again once a current area has been chosen. A refused area ends the mode,
// unless it is already gone after the error box.
void begin(ORIENTAREAREC *st)
{
    if (!orientarea_start(st->list, &st->angle)) {
        if (mode_alive(st)) mode_end();
        return;
    }
    st->stage = 0;
    set_drawcursor(4);
    prompt_set("ENTER FIRST POINT OF ORIENTATION LINE     A (Angle)");
}

// A: the angle typed relative to the working angle, prefilled with a.
void typed(HWND hwnd, ORIENTAREAREC *st, double a)
{
    set_drawcursor(1);
    wa_fromworldangle(&a);
    cmdline_nonzero(STRIP_ANYVALUE);
    int ok = cmdline_getnum(hwnd, "ANGLE:", &a, "degrees") == 1;
    // The mode can end while the prompt is open, so st is not used again until this test has
    // passed. Cancelling stores nothing but still ends the mode.
    if (!mode_alive(st)) return;
    if (ok) {
        wa_toworldangle(&a);
        orientarea_end(hwnd, a, st->list);
    }
    if (mode_alive(st)) mode_end();
}

pnt polar_from_first(ORIENTAREAREC *st, pnt p)
{
    wa_snappolar(&p.x, &p.y, st->first.x, st->first.y);
    return p;
}

void click(HWND hwnd, ORIENTAREAREC *st, WPARAM, LPARAM lp)
{
    pnt p = mouse_world(lp);
    // A picked existing point is taken exactly, without the working-angle snaps. A miss leaves the
    // stage as it was, so the user can click again.
    if (pointsnap_on) {
        if (!pick_existingpoint(lp, &p)) return;
    } else if (st->stage == 0) {
        wa_snappnt(&p.x, &p.y, refpnt.x, refpnt.y);
    } else {
        p = polar_from_first(st, p);
    }
    if (st->stage == 1) {
        // The angle runs from the first point to the second, so the order of the clicks matters:
        // swapping them turns the direction by 180 degrees.
        double a = ma_angle(&st->first, &p);
        hide(hwnd, st);
        orientarea_end(hwnd, a, st->list);
        if (mode_alive(st)) mode_end();
        return;
    }
    // Both ends start at the click, giving a line of no length that the next mouse move hides and
    // redraws.
    st->first = st->second = p;
    line(hwnd, st);
    place_cursor(hwnd, p.x, p.y);
    show_wacomponents(st->second, st->first, 0);
    set_lowcoord(2, 0.0, 0.0);
    st->stage = 1;
    set_drawcursor(4);
    prompt_set("ENTER SECOND POINT OF ORIENTATION LINE     A (Angle)");
}

void mousemove(HWND hwnd, ORIENTAREAREC *st, WPARAM, LPARAM lp)
{
    pnt p = mouse_world(lp);
    if (st->stage == 0) {
        wa_snappnt(&p.x, &p.y, refpnt.x, refpnt.y);
        st->first = p;
        track_planwindow(p.x, p.y);
        show_wacomponents(p, refpnt, 0);
        show_wacomponents(p, refpnt, 1);
        return;
    }
    hide(hwnd, st);
    st->second = polar_from_first(st, p);
    line(hwnd, st);
    track_planwindow(st->second.x, st->second.y);
    show_wacomponents(st->second, st->first, 0);
    show_waangle(st->first, st->second, 1);
}

void keydown(HWND hwnd, ORIENTAREAREC *st, WPARAM wp, LPARAM)
{
    int key = (int)wp;
    if (key != 'A') {
        pnt ref = st->stage == 0 ? refpnt : st->first;
        do_cmdkey(hwnd, key, ref.x, ref.y);
        return;
    }
    if (st->stage == 0) {
        typed(hwnd, st, st->angle);
        return;
    }
    hide(hwnd, st);
    // Here the prompt starts from the direction of the rubber line, not from the area's stored
    // angle.
    typed(hwnd, st, ma_angle(&st->first, &st->second));
}

int start(HWND hwnd, WPARAM)
{
    MODESTART ms = {"mp_orientarea", sizeof(ORIENTAREAREC), 0, 14, init_state, areacmd_checks, 0, nullptr};
    return areacmd_start(hwnd, &ms, [](HWND) { begin(orient_state); });
}

void curchosen(HWND, ORIENTAREAREC *st, WPARAM wp, LPARAM)
{
    if (wp != 1) {
        mode_end();
        return;
    }
    set_drawcursor(1);
    begin(st);
}

void rightbutton(HWND hwnd, ORIENTAREAREC *st, WPARAM, LPARAM)
{
    hide(hwnd, st);
    mode_end();
}

void resumed(HWND, ORIENTAREAREC *, WPARAM, LPARAM) { set_drawcursor(4); }

void redrawn(HWND hwnd, ORIENTAREAREC *st, WPARAM, LPARAM)
{
    if (st->stage != 1) return;
    // The flag is cleared because the repaint has removed the line. Left at 1, the toggle in line
    // would turn it to 0 with a line showing, and hide would then skip erasing it.
    st->shown = 0;
    line(hwnd, st);
}

void ended(HWND, ORIENTAREAREC *, WPARAM, LPARAM) { mode_release(orient_state, 0, 14); }

const MODEMSG<ORIENTAREAREC> HANDLERS[] = {
    {WM_SELECTCURDONE, curchosen}, {WM_MOUSEMOVE, mousemove}, {WM_LBUTTONDOWN, click}, {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown},         {WM_RESUMEMODE, resumed},  {WM_REDRAWMODE, redrawn}, {WM_ENDMODE, ended},
};

}  // namespace

// Reads the orientation from the y of the separator record that closes the area. That separator
// must come directly after the area's first record, which is how a one-point area is recognised. A
// negative y is reported as 0, and *angle is written only on success.
int orientarea_start(int list, double *angle)
{
    SHPREC r;
    int start = shp_polystart(list, cur_area);
    if (start == -1 || f_get_rec(list, start, &r) == -1) {
        error_box("ERROR(orientarea_start): Couldn't find low/high area.");
        return 0;
    }
    if (f_next_rec(list, &r) == -1 || r.x != SEP_X) {
        error_box("Can only set orientation on point low/high areas!");
        return 0;
    }
    *angle = r.y >= 0.0 ? r.y : 0.0;
    return 1;
}

void orientarea_end(HWND hwnd, double angle, int list)
{
    ma_normangle(&angle);
    static const char *const caps[2] = {"&All", "&Current"};
    int choice = cmdline_choice(hwnd, "SET ORIENTATION ON LOW/HIGH AREAS:", caps, 2);
    if (choice != 0 && choice != 1) return;
    // The copy of the shape file has to be taken before the first f_put_rec below, or undo would
    // hold records that already carry the new angle.
    std::unique_ptr<UNDOSHP> u(new UNDOSHP());
    int recording = undo_enabled && snap_shpfile(u->before);
    // Refused whole (said so): nothing is changed.
    if (undo_enabled && !recording) return;
    SHPREC r;
    if (choice == 0) {
        int points = 0;
        // Points are counted up to each separator. For point, separator, point, point, separator
        // the counts are 1 and 2, so only the first separator gets the angle.
        for (int ok = f_get_rec(list, f_ret_head(list), &r); ok != -1; ok = f_next_rec(list, &r)) {
            if (r.x != SEP_X) {
                points++;
                continue;
            }
            if (points == 1) {
                r.y = angle;
                f_put_rec(list, r.index, &r);
            }
            points = 0;
        }
    } else if (f_get_rec(list, shp_polystart(list, cur_area), &r) != -1 && f_next_rec(list, &r) != -1 &&
               r.x == SEP_X) {
        // Reached only if the record after the area's first point is its separator; the loop's
        // one-point rule thus holds for the current area too.
        r.y = angle;
        f_put_rec(list, r.index, &r);
    }
    mark_sect_changed(1);
    // The undo record of this kind is the shape-file prefix alone.
    struct SHPONLY {
        UNDOSHP shp;
    } rec{*u};
    record_shapestep(6, &rec, UNDOSHP_SIZE, recording,
                     +[](const SHPONLY *s, unsigned char *out) { undoshp_encode(&s->shp, out); });
    request_redraw(0, 0);
}

int mp_orientarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(orient_state, start, HANDLERS, hwnd, msg, wp, lp);
}
