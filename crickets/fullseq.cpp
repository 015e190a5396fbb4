/*
 * Builds a run of Full crickets from the drain list: do_fullseq takes the first two drains, runs
 * the width strip and returns once it closes. Meanwhile the strip calls back into
 * fullseq_calcpnts, fullseq_drawcrik, fullseq_accept and fullseq_next, which share the pair and
 * its outline through fullseq_state. Accepted crickets are appended to the cricket list at once,
 * so the undo step is made from a snapshot taken before the strip opens and one taken after it
 * ends.
 */
#include "crickets/fullseq.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "crickets/crikgeom.h"
#include "crickets/crikkind.h"
#include "crickets/crikmath.h"
#include "crickets/crikpanel.h"
#include "crickets/crikstore.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "import/planbracket.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "output/device.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "view/drawclass.h"
#include "view/markpnt.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/worldmap.h"

FULLSEQ *fullseq_state;
int fullseq_count;

namespace {

// Set only while the strip runs. It points into the record owned by do_fullseq, so it is cleared
// before that record goes away.
UNDO_FULLSEQ *fullseq_undo;  // the walk's undo record, filled as it goes

void sides(const FULLSEQ *st)
{
    scr_wline(st->d1.x, st->d1.y, st->side1.x, st->side1.y);
    scr_wline(st->side1.x, st->side1.y, st->d2.x, st->d2.y);
    scr_wline(st->d2.x, st->d2.y, st->side2.x, st->side2.y);
    scr_wline(st->side2.x, st->side2.y, st->d1.x, st->d1.y);
}

// The section's panel width; 0 after the message when its scheme cannot
// be opened.
int read_panelsize(FULLSEQ *st)
{
    CRIKSCHEME names;
    if (crik_panelsize(&st->panelsize, &names)) return 1;
    char text[400];
    snprintf(text, sizeof text, "ERROR(do_fullseq): Can't open section %s letter scheme %s.", names.section,
             names.scheme);
    error_box(text);
    return 0;
}

// The first two drains of list 1; 0 with fewer.
int first_pair(FULLSEQ *st)
{
    if (f_get_rec(SHP_DRAINS, f_ret_head(SHP_DRAINS), &st->rec) < 0) return 0;
    st->d1 = pnt{st->rec.x, st->rec.y};
    // Afterwards rec holds the second drain, and its next link is where fullseq_next goes on.
    if (f_get_rec(SHP_DRAINS, st->rec.next, &st->rec) < 0) return 0;
    st->d2 = pnt{st->rec.x, st->rec.y};
    return 1;
}

}  // namespace

int do_fullseq(HWND hwnd)
{
    FULLSEQ *st = (FULLSEQ *)calloc(1, sizeof(FULLSEQ));
    if (!st) {
        error_box("ERROR(do_fullseq): Could not allocate memory!");
        return 0;
    }
    fullseq_state = st;
    cur_cricket = -1;
    giline_selcricket();
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        fullseq_end(st);
        return 0;
    }
    // Evaluated left to right and stopped at the first failure. The panel size has to be read
    // before the strip opens, because the first proposal rounds its width with it.
    if (!need_current_section() || crik_maxreached('F', 0) || !read_panelsize(st) || !first_pair(st)) {
        fullseq_end(st);
        return 0;
    }
    std::unique_ptr<UNDO_FULLSEQ> u(new UNDO_FULLSEQ());
    disable_menus();
    giline_disable();
    toolbar_setbusy(0, 0, 0, 0);
    st->width = 0.0;
    fullseq_count = 0;
    // Taken before the strip opens, since each accept changes the cricket list. If the snapshot
    // fails the walk still runs, only without an undo step.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    fullseq_undo = u.get();
    enable_worldmap(0);
    enable_planwindow(0);
    pl_dialog_box("CMDLINEDLG", hwnd, CrikWidthDlgProc, 0);
    enable_worldmap(1);
    enable_planwindow(1);
    if (hwnd_cmdline) pl_invalidate_rect(hwnd_cmdline, nullptr, TRUE);
    fullseq_undo = nullptr;
    // Frees st, so nothing below may use it; the count is a separate global and can still be read.
    fullseq_end(st);
    if (recording) {
        // From here 1 means both snapshots exist and -1 that the second failed. The record is
        // encoded either way, because the clean-up of the undo files takes the same bytes.
        recording = snap_shpfile(u->shp.after) ? 1 : -1;
        snprintf(u->shp.file, sizeof u->shp.file, "%s", cur_section);
        u->n = fullseq_count;
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[UNDO_FULLSEQ_SIZE]);
        undo_fullseq_encode(u.get(), bytes.get());
        if (recording == 1) addto_undo(10, bytes.get(), UNDO_FULLSEQ_SIZE);
        else delete_undofiles(10, bytes.get(), UNDO_FULLSEQ_SIZE);
    }
    request_redraw(0, 0);
    return 1;
}

int fullseq_calcpnts(FULLSEQ *st, double *width, int usedefault)
{
    double w;
    // The last accepted width is proposed again only when there is one and crik_fullseqwidthtype
    // is 0; otherwise the width is worked out from this pair. Drains 20 apart with a percentage of
    // 0.5 give 5 before rounding, and crik_widthtype 0 doubles the rounded figure, as it measures
    // from side to side.
    if (usedefault && (st->width == 0.0 || crik_fullseqwidthtype != 0)) {
        w = crik_roundwidth(ma_dist(&st->d1, &st->d2) / 2.0 * crik_widthpercentage, st->panelsize);
        if (crik_widthtype == 0) w *= 2.0;
    } else {
        w = usedefault ? st->width : *width;
    }
    int fits = 1;
    double a = crik_turn(ma_angle(&st->d1, &st->d2), 90.0);
    st->mid = crik_mid(st->d1, st->d2);
    if (crik_widthtype == 0) {
        st->side1 = crik_polar(st->mid, w / 2.0, a);
        st->side2 = crik_polar(st->mid, w / 2.0, ma_oppangle(a));
        st->mark1 = st->side1;
        st->mark2 = st->side2;
    } else {
        double h = ma_dist(&st->d1, &st->mid);
        // The perpendicular from the middle to an edge is shorter than half the base, so h or more
        // cannot be built, and the arc sine below needs w / h under 1.
        if (h <= w) {
            fits = 0;
            w = h / 2.0;
        }
        // Turns the perpendicular width into the distance from the middle to the side point. With
        // h 10 and w 6 the sine is 0.6, the tangent 0.75 and t 7.5; the edge is then 12.5 long and
        // lies 10 * 7.5 / 12.5 = 6 from the middle. Drains at the same spot give h 0, which must
        // not be divided by.
        double t = h == 0.0 ? 0.0 : std::tan(std::asin(w / h)) * h;
        st->side1 = crik_polar(st->mid, t, a);
        calc_crikfromtip('F', &st->d1, &st->d2, &st->side1, &st->mid, &st->side2, &st->p6);
        st->mark1 = st->mid;
        // The foot of the perpendicular on the edge d1-side1, so the two marks span the width
        // being asked for.
        st->mark2 = crik_polar(st->mid, w, crik_turn(ma_angle(&st->d1, &st->side1), 90.0));
    }
    *width = w;
    return fits;
}

void fullseq_drawcrik(int show)
{
    const FULLSEQ *st = fullseq_state;
    if (!st) return;
    draw_band(hwnd_main, [st, show] {
        if (show) {
            set_drawclass(DRAW_CONTRAST, 1);
            scr_xormode(1);
            sides(st);
            mark_pnt(st->mark1.x, st->mark1.y);
            mark_pnt(st->mark2.x, st->mark2.y);
        } else {
            draw_refpnt();
            set_drawclass(DRAW_CRICKET, 1);
            sides(st);
            draw_refpnt();
        }
    });
}

void fullseq_accept(double width_ft, int tandem)
{
    FULLSEQ *st = fullseq_state;
    if (!st) return;
    double w = unscl_num(width_ft);
    // A width of nothing or less would store a flat or inverted cricket;
    // nor is it proposed for the next pair.
    if (!(w > 0.0)) {
        // The test is written as "not above 0" so that a NaN is turned away as well.
        error_box("Sorry, width is too small!");
        return;
    }
    st->width = w;
    if (!fullseq_calcpnts(st, &w, 0)) {
        error_box("Sorry, width is too large!");
        return;
    }
    // Corners in order round the outline, drains and side points alternating; the list and the
    // undo record keep this order.
    const pnt pts[4] = {st->d1, st->side1, st->d2, st->side2};
    if (!store_pointsok(pts, 4)) return;
    fullseq_drawcrik(0);
    // The last record is looked up anew for each point, because the call before has just added
    // one.
    for (const pnt &p : pts) addto_shplist(SHP_CRICKETS, p.x, p.y, shp_lastrec(SHP_CRICKETS), -1);
    // Closes the cricket after its four points, with the kind code negated in y.
    addto_shplist(SHP_CRICKETS, -2.0, -(double)crik_code('F', tandem), shp_lastrec(SHP_CRICKETS), -1);
    crik_checkinside(4, pts[0], pts[1], pts[2], pts[3]);
    mark_sect_changed(1);
    if (fullseq_undo && fullseq_count < UNDO_MAXOBJS)
        for (int i = 0; i < 4; i++) fullseq_undo->crik[fullseq_count][i] = pts[i];
    fullseq_count++;
}

int fullseq_next(double *width_ft)
{
    FULLSEQ *st = fullseq_state;
    if (!st || crik_maxreached('F', 0)) return 0;
    // Read into a local first, so that running out of drains leaves the current pair as it was.
    SHPREC next;
    if (f_get_rec(SHP_DRAINS, st->rec.next, &next) < 0) return 0;
    st->rec = next;
    // Neighbouring pairs share a drain: A, B, C give A-B and then B-C, whether or not A-B was
    // accepted.
    st->d1 = st->d2;
    st->d2 = pnt{next.x, next.y};
    double w = 0.0;
    fullseq_calcpnts(st, &w, 1);
    fullseq_drawcrik(1);
    *width_ft = scl_num(w);
    return 1;
}

void fullseq_end(FULLSEQ *st)
{
    // Also the way out for a walk that fails its opening checks, so it must work before the strip
    // has ever been shown.
    prompt_set("");
    free(st);
    if (fullseq_state == st) fullseq_state = nullptr;
    enable_menus();
    giline_enable();
    toolbar_clearbusy();
    reopen_cursect(0);
    crik_cache_valid = 0;
    giline_fillcrickets();
}
