/*
 * Turns an arc into a run of straight segments and hands the points to addarea_storerun.
 * addarea_lowarc drives the work: the dialog leaves its answer in two shared settings,
 * c_in_section tells on which side of the arc the section lies, and lowarc_points does the
 * arithmetic or returns a refusal text. The dialog has to come first, as the settings are read
 * straight after it.
 */
#include <cmath>
#include <cstdlib>
#include <memory>

#include "edit/addarea.h"
#include "estimate/dlgnum.h"
#include "model/arcs.h"
#include "model/geometry.h"
#include "model/insection.h"
#include "model/records.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "services/scale.h"
#include "services/settings.h"

namespace {

// A hair below pi, so angles turned into degrees come out slightly large and an even division is
// not rounded up by ceil to one segment too many.
const double PI_TRUNC = 3.141592653;

void show_choice(HWND dlg, int number)
{
    pl_set_window_text(pl_get_dlg_item(dlg, 101), number ? "Number of Se&gments:" : "Maximum Length of Se&gment:");
    pl_set_window_text(pl_get_dlg_item(dlg, 103), number ? "" : "ft");
}

// Relies on the order in which the two strings are added: index 0 is the number. No selection
// gives CB_ERR (-1), which counts as a length.
int chosen_number(HWND dlg) { return pl_send_message(pl_get_dlg_item(dlg, 100), CB_GETCURSEL, 0, 0) == 0 ? 1 : 0; }

int take_choice(HWND dlg)
{
    lowarc_knownumsegments = chosen_number(dlg);
    lowarc_numberorlength = get_dlgnum(dlg, 102, 6);
    return 1;
}

intptr_t LowArcDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        pl_set_window_text(dlg, (int)lp == 3 ? "Add High Area on Arc" : "Add Low Area on Arc");
        HWND combo = pl_get_dlg_item(dlg, 100);
        pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM) "Number of Segments");
        pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM) "Maximum Length of Segment");
        pl_send_message(combo, CB_SETCURSEL, lowarc_knownumsegments == 1 ? 0 : 1, 0);
        show_choice(dlg, lowarc_knownumsegments == 1);
        set_dlgnum(dlg, 102, lowarc_numberorlength, 6, 4, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) != 100) return dialog_answer(dlg, wp, 104, 105, take_choice);
        if (HIWORD(wp) == CBN_SELCHANGE) show_choice(dlg, chosen_number(dlg));
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

int lowarc_dialog(HWND owner, int list)
{
    int ok = modal_dialog("LowArcDlg", owner, LowArcDlgProc, (LPARAM)list) == 1 ? 1 : 0;
    if (owner) pl_update_window(owner);
    return ok;
}

const char *lowarc_points(pnt start, pnt centre, pnt end, int dir, int outside, int asknum, double value, pnt *pts,
                          int *n)
{
    // n segments need n + 1 points, so this cap keeps the closing point inside the caller's
    // LOWARC_MAXPOINTS array.
    const int MAXSEG = LOWARC_MAXPOINTS - 1;
    *n = 0;
    if (!std::isfinite(value)) return asknum ? "ERROR(addarea_lowarc): Bad number of segments."
                                             : "ERROR(addarea_lowarc): Improper segment length.";
    int segs = 0;
    double len = 0.0;
    if (asknum) {
        segs = value >= MAXSEG ? MAXSEG : value <= 0.0 ? 0 : (int)value;
    } else {
        len = value * dpsqr;
        // A negative length can make no segment either.
        if (len <= 0.0) return "ERROR(addarea_lowarc): Improper segment length.";
    }
    double r = ma_dist(&centre, &start);
    if (r == 0.0) return "ERROR(addarea_lowarc): Bad radius.";
    double a0 = ma_angle(&centre, &start), a1 = ma_angle(&centre, &end);
    // Sweep from start to end, with falling angles when dir is 1: from 90 to 0 degrees is 90 with
    // dir 1 and 270 with dir 0.
    double total = dir ? fmod(a0 - a1 + 360.0, 360.0) : fmod(a1 - a0 + 360.0, 360.0);
    if (total == 0.0) return "ERROR(addarea_lowarc): Bad total angle.";
    if (!asknum) {
        double s;
        if (outside) {
            // Tangent segments are 2 * r * tan(s / 2) long; chords follow the cosine rule. With r
            // 10, length 10 and a 90 degree arc, s is about 53 outside and 60 inside, so two
            // segments either way.
            s = 2.0 * atan(len / 2.0 / r) * 180.0 / PI_TRUNC;
        } else {
            // A length of the diameter or more spans the arc in one step.
            double c = 1.0 - len * len / (2.0 * r * r);
            s = acos(c < -1.0 ? -1.0 : c > 1.0 ? 1.0 : c) * 180.0 / PI_TRUNC;
        }
        if (s <= 0.0) segs = MAXSEG;
        else {
            double k = ceil(total / s);
            segs = k > MAXSEG ? MAXSEG : (int)k;
        }
    }
    if (segs <= 0) return "ERROR(addarea_lowarc): Bad number of segments.";
    double s = total / segs;
    if (s == 0.0) return "ERROR(addarea_lowarc): Bad angle.";
    double R = r;
    if (outside) {
        double c = cos(s / 2.0 * PI_TRUNC / 180.0);
        if (c == 0.0) return "ERROR(addarea_lowarc): Bad half angle.";
        // Corners at r / cos(s / 2) let each segment touch the arc at its middle instead of
        // cutting across it.
        R = r / c;
    }
    int k = 0;
    ma_polarpnt(&pts[k++], &centre, R, a0);
    // Stops half a step short, so rounding in t cannot add a point beside the end: 90 degrees in 3
    // segments gives 30 and 60 here, and the end comes from a1 itself.
    for (double t = s; t + s / 2.0 < total && k <= MAXSEG - 1; t += s)
        ma_polarpnt(&pts[k++], &centre, R, dir ? fmod(a0 - t + 360.0, 360.0) : fmod(a0 + t, 360.0));
    ma_polarpnt(&pts[k++], &centre, R, a1);
    *n = k;
    return nullptr;
}

int addarea_lowarc(HWND hwnd, ADDAREAREC *st, pnt start, pnt centre, pnt end, pnt marker)
{
    std::unique_ptr<pnt[]> pts(new (std::nothrow) pnt[LOWARC_MAXPOINTS]);
    if (!pts) {
        error_box("ERROR(addarea_lowarc): Could not allocate memory!");
        return 0;
    }
    if (!lowarc_dialog(hwnd, st->list)) return 0;
    int dir = marker.y == 3.0 ? 1 : 0;
    pnt mid;
    arc_midpnt(&mid, start, centre, end, dir);
    // The section lies on the centre side of the arc when a point just
    // inside the arc's middle is in it: the arc bulges out of the section.
    double w = fmod(ma_angle(&start, &end) + (dir ? 90.0 : 270.0), 360.0);
    pnt test;
    ma_polarpnt(&test, &mid, dpsqr, ma_oppangle(w));
    int outside = c_in_section(&test, 1) == 1 ? 1 : 0;
    int n = 0;
    const char *refusal =
        lowarc_points(start, centre, end, dir, outside, lowarc_knownumsegments == 1, lowarc_numberorlength,
                      pts.get(), &n);
    if (refusal) {
        error_box(refusal);
        return 0;
    }
    return addarea_storerun(hwnd, st, pts.get(), n);
}
