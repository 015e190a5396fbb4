/*
 * Lets the user choose two points and shows the distance between them in a modal dialog. Mode
 * messages come in through mp_measuredist, which passes input on to existingpoint_input; the
 * points it delivers arrive in take_point, where step tells the first from the second. The second
 * point runs measure_show, which hands both to the dialog procedure through globals. The state
 * block lives between the start and end messages of the mode, so code that has run the dialog must
 * ask mode_alive before touching it again.
 */
#include "view/measure.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/workangle.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/markpnt.h"
#include "view/pickmodes.h"

// MeasureDistDlgProc reads its input here, not from a dialog parameter, so measure_show must fill
// both before it opens the dialog.
pnt measure_first, measure_second;

namespace {

enum { MD_SLOPED = 100, MD_HORIZONTAL = 101, MD_VERTICAL = 102, MD_OK = 103, MD_ANGLE = 104 };

const char FIRST_PROMPT[] = "SELECT FIRST POINT (F2 to walk thru list)";
const char SECOND_PROMPT[] = "SELECT SECOND POINT (F2 to walk thru list)";

struct MEASURESTATE {
    int step;      // 0 waiting for the first point, 1 for the second
    int listkind;  // the list chosen for the walk
    pnt first, second;
};
MEASURESTATE *ms_state;

void set_value(HWND dlg, int id, double units)
{
    char text[64];
    // measure_lengthtext takes feet, so the world-unit value goes through scl_num first.
    measure_lengthtext(scl_num(units), dimen_unittype, text, sizeof text);
    pl_set_dlg_item_text(dlg, id, text);
}

void mark_both(HWND hwnd, pnt a, pnt b)
{
    draw_band(hwnd, [a, b] {
        mark_pnt(a.x, a.y);
        mark_pnt(b.x, b.y);
    });
}

void to_first(MEASURESTATE *st)
{
    set_drawcursor(3);
    st->step = 0;
    prompt_set(FIRST_PROMPT);
}

// A picked or walked point: the first, or the second and the result.
void take_point(HWND hwnd, MEASURESTATE *st, pnt p)
{
    if (st->step == 0) {
        st->first = p;
        st->step = 1;
        prompt_set(SECOND_PROMPT);
        return;
    }
    st->second = p;
    int again = measure_show(hwnd, st->first, st->second);
    // The dialog in measure_show runs while st is held here, and the mode may end under it; st
    // must not be used then, nor another mode ended by mistake.
    if (!mode_alive(st)) return;
    if (again)
        to_first(st);
    else
        mode_end();
}

int start(HWND hwnd)
{
    static const MODESTART ms = {"mp_measuredist", sizeof(MEASURESTATE), 0, 3, nullptr, nullptr, 3, FIRST_PROMPT};
    return mode_prologue(hwnd, &ms, (void **)&ms_state) != MODE_NOSTATE;
}

}  // namespace

void measure_lengthtext(double feet, int unittype, char *buf, int size)
{
    switch (unittype) {
    case 0: {
        // The total is rounded before it is split, so the inches can't come out as 12: 5.99 ft is
        // 71.88 in, rounds to 72 and reads 6' 0" (rounded).
        double inches = feet * 12.0;
        // std::round takes halves away from zero.
        double whole = std::round(inches);
        long n = (long)whole;
        snprintf(buf, size, std::fabs(whole - inches) > 0.0001 ? "%ld' %ld\" (rounded)" : "%ld' %ld\"", n / 12,
                 n % 12);
        return;
    }
    case 1: snprintf(buf, size, "%.4f ft", feet); return;
    // 3.28084 is the number of feet in a metre, so 10 ft reads 3.048 M.
    case 2: snprintf(buf, size, "%.3f M", feet / 3.28084); return;
    case 3: snprintf(buf, size, "%.1f cm", feet * 100.0 / 3.28084); return;
    case 4: snprintf(buf, size, "%.0f mm", feet * 1000.0 / 3.28084); return;
    }
    // An unknown unit type gives an empty text.
    buf[0] = '\0';
}

void measure_angletext(double angle, char *buf, int size)
{
    // Rounding comes before formatting, so that the "%.2f" below can't turn 359.996 into 360.00.
    round_angle360(&angle, 2);
    snprintf(buf, size, "%.2f\xB0", angle);
}

intptr_t MeasureDistDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const int values[] = {MD_SLOPED, MD_HORIZONTAL, MD_VERTICAL, MD_ANGLE};
        for (int id : values)
            if (ui_font) pl_send_message(pl_get_dlg_item(dlg, id), WM_SETFONT, (WPARAM)ui_font, 0);
        const pnt &a = measure_first, &b = measure_second;
        double along = 0.0, across = 0.0;
        wa_components(b.x, b.y, a.x, a.y, &along, &across);
        set_value(dlg, MD_SLOPED, ma_dist(&a, &b));
        // The sign of a component depends on which point was picked first; the dialog shows plain
        // lengths.
        set_value(dlg, MD_HORIZONTAL, std::fabs(along));
        set_value(dlg, MD_VERTICAL, std::fabs(across));
        double angle = ma_angle(&a, &b);
        wa_fromworldangle(&angle);
        char text[32];
        measure_angletext(angle, text, sizeof text);
        pl_set_dlg_item_text(dlg, MD_ANGLE, text);
        center_dialog(dlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == MD_OK || LOWORD(wp) == IDCANCEL) {
            // OK and Cancel end alike, since there is nothing to accept and measure_show ignores
            // the result.
            pl_end_dialog(dlg, 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int measure_show(HWND hwnd, pnt first, pnt second)
{
    mark_both(hwnd, first, second);
    measure_first = first;
    measure_second = second;
    modal_dialog("MeasureDistDlg", hwnd, MeasureDistDlgProc, 0);
    // Painting still pending from the closed dialog is done first; then mark_both runs a second
    // time with the same points, which takes the marks off.
    pl_update_window(hwnd);
    mark_both(hwnd, first, second);
    return is_repeatcmd(MODE_MEASUREDIST, 0);
}

int mp_measuredist(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd);
    if (msg == WM_ENDMODE) {
        mode_free(ms_state);
        // With the pointer null, the input branch below ignores messages that arrive after the
        // end.
        ms_state = nullptr;
        mode_finish(0, 3);
        return 1;
    }
    if (ms_state)
        existingpoint_input(hwnd, msg, wp, lp, ms_state, &ms_state->listkind, [](HWND h, pnt p) { take_point(h, ms_state, p); });
    return 1;
}
