/*
 * Resizes the current low or high area with the keyboard, treating a dot, a line and a rectangle
 * alike as four corners. Starting the mode picks the area, or asks for one first; chszlin_start
 * then brings its corners into a fixed order and shows the rubber band. Each key moves corners in
 * memory only, and the list is written once, when the user accepts. The saved corners serve for
 * quitting, for redrawing and for the undo record.
 */
#include "edit/manualarea.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "edit/areaside.h"
#include "edit/panelgrid.h"
#include "model/pointcheck.h"
#include "model/reclist.h"
#include "model/undo.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "view/drawclass.h"
#include "view/screen.h"
#include "view/xor.h"

namespace {

MANUALAREAREC *ma_state;
// Carries the sub-kind from start to init_state, which receives nothing but the new record.
char starting_mode;

int button_of(const MANUALAREAREC *st) { return st->mode == 'S' ? 8 : 7; }

void init_state(void *p)
{
    ma_state = (MANUALAREAREC *)p;
    ma_state->mode = starting_mode;
}

// The list must be set here, before the mode runs, since both the selection and chszlin_start read
// the area from it. An empty list ends the mode at once.
int start_checks(HWND hwnd, void *p)
{
    if (!adjust_startchecks(hwnd, p)) return 0;
    MANUALAREAREC *st = (MANUALAREAREC *)p;
    st->list = ret_itemlist();
    if (shp_listempty(st->list)) {
        mode_end();
        return 0;
    }
    return 1;
}

// Corners 0 and 2 are opposite, so if they share an x or a y the shape is flat and is drawn as one
// line. Drawing is by exclusive or: a second call with the same corners removes the band.
void band(HWND hwnd, const pnt *c)
{
    draw_band(hwnd, [c] {
        if (c[0].x != c[2].x && c[0].y != c[2].y) xor_box(c[0], c[2]);
        else xor_line(c[0].x, c[0].y, c[2].x, c[2].y, 1);
    });
}

// The four sides c0-c1-c2-c3-c0 in the pen of that class (wide).
void outline(HWND hwnd, const pnt *c, int cls)
{
    draw_band(hwnd, [c, cls] {
        draw_refpnt();
        set_drawclass(cls, 1);
        for (int i = 0; i < 4; i++) scr_wline(c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y);
        draw_refpnt();
    });
}

void show_size(const pnt *c)
{
    set_upcoord(1, fabs(c[0].x - c[1].x) / dpsqr, fabs(c[2].y - c[0].y) / dpsqr);
}

void begin(HWND hwnd, MANUALAREAREC *st)
{
    if (!chszlin_start(hwnd, st)) {
        mode_end();
        return;
    }
    show_size(st->pts);
    prompt_setfmt(st->mode == 'S' ? "SHRINK %s AREA    Arrow Keys    <Enter> Accept    <Esc> Quit"
                                  : "EXPAND %s AREA    Arrow Keys    <Enter> Accept    <Esc> Quit",
                  st->list);
}

int key_dirs(int key)
{
    switch (key) {
    case VK_LEFT: return DIR_LEFT;
    case VK_RIGHT: return DIR_RIGHT;
    case VK_UP: return DIR_UP;
    case VK_DOWN: return DIR_DOWN;
    case VK_HOME: return DIR_LEFT | DIR_UP;
    case VK_END: return DIR_LEFT | DIR_DOWN;
    case VK_PRIOR: return DIR_RIGHT | DIR_UP;
    case VK_NEXT: return DIR_RIGHT | DIR_DOWN;
    }
    return 0;
}

// When the corners are refused, manualarea_end returns 0 and the mode goes on, so the user can
// correct the size.
void accept(HWND hwnd, MANUALAREAREC *st)
{
    if (manualarea_end(hwnd, st) && mode_alive(st)) mode_end();
}

// Nothing has been written to the list yet, so quitting only takes the band away and repaints the
// saved outline.
void quit(HWND hwnd, MANUALAREAREC *st)
{
    band(hwnd, st->pts);
    outline(hwnd, st->saved, DRAW_LOWAREA);
    mode_end();
}

void keydown(HWND hwnd, MANUALAREAREC *st, int key)
{
    if (key == VK_RETURN) {
        accept(hwnd, st);
        return;
    }
    if (key == VK_ESCAPE) {
        quit(hwnd, st);
        return;
    }
    int dirs = key_dirs(key);
    if (!dirs) return;
    // The step is snapval twelfths of dpsqr, so a snapval of 6 moves by half of dpsqr; with
    // snapping at 0 it is one whole dpsqr.
    double s = snapval != 0 ? snapval * dpsqr / 12.0 : dpsqr;
    // The band has to be removed with the old corners before they change, or it would stay on the
    // screen.
    band(hwnd, st->pts);
    manualarea_step(st->pts, st->mode, dirs, s);
    band(hwnd, st->pts);
    show_size(st->pts);
}

int start(HWND hwnd, WPARAM wp)
{
    starting_mode = HIWORD(wp) != 0 ? 'S' : 'E';
    MODESTART ms = {"mp_manualarea", sizeof(MANUALAREAREC), 0, starting_mode == 'S' ? 8 : 7,
                    init_state, start_checks, 0, nullptr};
    if (mode_prologue(hwnd, &ms, nullptr) != MODE_RUNNING) return 1;
    // Without a current area the user selects one first, and begin then runs from
    // WM_SELECTCURDONE.
    if (cur_area == -1) selectcur_start(ma_state->list, 1);
    else begin(hwnd, ma_state);
    return 1;
}

}  // namespace

int mp_manualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd, wp);
    MANUALAREAREC *st = ma_state;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE: {
        // The button depends on the record's mode, so it is read before the record is freed.
        int button = button_of(st);
        mode_free(st);
        ma_state = nullptr;
        mode_finish(0, button);
        set_upcoord(0, 0.0, 0.0);
        break;
    }
    case WM_MOUSEMOVE: adjust_commonmsg(msg, lp); break;
    case WM_SELECTCURDONE:
        if (wp != 1) {
            mode_end();
            break;
        }
        set_drawcursor(1);
        begin(hwnd, st);
        break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_LBUTTONDOWN: accept(hwnd, st); break;
    case WM_RBUTTONDOWN: quit(hwnd, st); break;
    case WM_REDRAWMODE:
        // The saved outline is painted over in the background colour, so that only the band shows
        // the area while it is being resized.
        outline(hwnd, st->saved, DRAW_BACKGROUND);
        band(hwnd, st->pts);
        break;
    }
    return 1;
}

void near_align(double a, double *b)
{
    if (ma_near01(a, *b)) *b = a;
}

// Leaves the corners in the order the other functions rely on: 0 and 3 have the larger x, 1 and 2
// the smaller, 0 and 1 the smaller y, 2 and 3 the larger. The key directions agree with this: left
// is towards larger x and up towards smaller y. A line has its ends doubled, and a dot fills all
// four corners.
int chszlin_start(HWND hwnd, MANUALAREAREC *st)
{
    pnt *p = st->pts;
    int n = shp_getpoly(st->list, p, cur_area);
    const char *refusal = nullptr;
    if (n == -1)
        refusal = st->list == SHP_AREAS ? "ERROR(chszlin_start): Low area not found."
                                        : "ERROR(chszlin_start): High area not found.";
    else if ((n != 1 && n != 2 && n != 4) || !shp_isnotpolyline(st->list, cur_area))
        refusal = "ERROR(chszlin_start): Area is not a dot, line or rectangle.";
    if (n == 1) p[1] = p[2] = p[3] = p[0];
    if (!refusal && n == 2) {
        near_align(p[0].x, &p[1].x);
        near_align(p[0].y, &p[1].y);
        pnt a = p[0], b = p[1];
        if (a.x != b.x && a.y != b.y) {
            refusal = "ERROR(chszlin_start): Line is not horizontal or vertical.";
        } else if (a.y != b.y) {
            pnt lo = a.y <= b.y ? a : b, hi = a.y <= b.y ? b : a;
            p[0] = p[1] = lo;
            p[2] = p[3] = hi;
        } else {
            pnt big = a.x < b.x ? b : a, small = a.x < b.x ? a : b;
            p[0] = p[3] = big;
            p[1] = p[2] = small;
        }
    }
    if (!refusal && n == 4) {
        static const int SIDES[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
        // Neighbouring corners that are nearly level are made exactly equal, because the test
        // below compares without tolerance. An x of 10.0 and one of 10.05 both become 10.0.
        for (auto &s : SIDES) near_align(p[s[0]].x, &p[s[1]].x);
        for (auto &s : SIDES) near_align(p[s[0]].y, &p[s[1]].y);
        for (auto &s : SIDES)
            if (p[s[0]].x != p[s[1]].x && p[s[0]].y != p[s[1]].y)
                refusal = "ERROR(chszlin_start): Rectangle is not vertical & horizontal.";
        if (!refusal) sort_rectcorners(&p[0], &p[1], &p[2], &p[3]);
    }
    if (refusal) {
        error_box(refusal);
        return 0;
    }
    // These are the corners after aligning and ordering, which can differ slightly from the stored
    // points.
    for (int i = 0; i < 4; i++) st->saved[i] = p[i];
    outline(hwnd, p, DRAW_BACKGROUND);
    band(hwnd, p);
    return 1;
}

// Expanding moves the side on the key's own side outwards, without a limit here. For shrinking
// left with x from 40 to 100 and a step of 24, the smaller x goes to 64, then 88, and then stops
// at 100, where the area has no width. Diagonal keys set two bits and so move two sides in one
// call.
void manualarea_step(pnt *c, char mode, int dirs, double s)
{
    if (mode != 'S') {
        if (dirs & DIR_LEFT) c[0].x += s, c[3].x += s;
        if (dirs & DIR_RIGHT) c[1].x -= s, c[2].x -= s;
        if (dirs & DIR_UP) c[0].y -= s, c[1].y -= s;
        if (dirs & DIR_DOWN) c[2].y += s, c[3].y += s;
        return;
    }
    // Shrinking moves the opposite side towards the key, never past the
    // side it approaches.
    if (dirs & DIR_LEFT) {
        double v = c[1].x + s;
        if (v >= c[0].x) c[1].x = c[2].x = c[0].x;
        else c[1].x = v, c[2].x += s;
    }
    if (dirs & DIR_RIGHT) {
        double v = c[0].x - s;
        if (v > c[1].x) c[0].x = v, c[3].x -= s;
        else c[0].x = c[3].x = c[1].x;
    }
    if (dirs & DIR_UP) {
        double v = c[2].y - s;
        if (v > c[0].y) c[2].y = v, c[3].y -= s;
        else c[2].y = c[3].y = c[0].y;
    }
    if (dirs & DIR_DOWN) {
        double v = c[0].y + s;
        if (v >= c[2].y) c[0].y = c[1].y = c[2].y;
        else c[0].y = v, c[1].y += s;
    }
}

int manualarea_end(HWND hwnd, MANUALAREAREC *st)
{
    pnt c[4] = {st->pts[0], st->pts[1], st->pts[2], st->pts[3]};
    // Tested while the band is still on the screen and before the list changes, so after a refusal
    // the mode continues with the same picture.
    if (!store_pointsok(c, 4)) return 0;
    band(hwnd, c);
    outline(hwnd, c, DRAW_LOWAREA);
    std::unique_ptr<UNDO_MANUALAREA> rec(new UNDO_MANUALAREA());
    rec->dir = st->mode;
    for (int i = 0; i < 4; i++) rec->before[i] = st->saved[i], rec->after[i] = c[i];
    areaedit_store(
        &rec->shp, [&] { replace_polypnts_unique(st->list, c, cur_area); }, 4, UNDO_MANUALAREA_SIZE,
        [&](unsigned char *bytes) { undo_manualarea_encode(rec.get(), bytes); });
    return 1;
}
