// Cricket widths: the default width and tip, the tip for a typed width,
// the Four Sided width across the valley and the side flip.
#include <cmath>

#include "crickets/crikgeom.h"
#include "crickets/crikmath.h"
#include "crickets/crikshape.h"
#include "crickets/crikstate.h"
#include "services/drawing.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "view/markpnt.h"
#include "view/transform.h"

namespace {

// Turns a cricket width into tip and corner points, and proposes a width when none is typed.
// calc_defwidth works from the base points and also returns the two ends of the measured width,
// while calc_crikwidth applies the width in the state, refuses unusable ones with 0 and may ask
// for the side. Both read crik_widthtype, where 1 means the width is measured square to the
// valley, and both use calc_4sided_crikwidth for kind 4. Base points must be set before either is
// called.
const double HALF_PI = 1.5707963265;

double dir(const pnt &a, const pnt &b) { return ma_angle(&a, &b); }

// Perpendicular to p1-p2 from its slope plus add, turned round when it
// lies 60 to 300 degrees away from the direction ref.
double slope_normal(const pnt &p1, const pnt &p2, double add, double ref)
{
    double a = ma_mod360(ma_atandeg(ma_slope(&p1, &p2)) + add);
    // d is the turn from ref to a. With a 90 and ref 270 it is 180, so 270 is returned; with ref
    // 100 it is 350 and a stays 90.
    double d = crik_turn(a, -ref);
    return d > 60.0 && d < 300.0 ? ma_oppangle(a) : a;
}

// Offset of the tip from the reference point for a width w across the
// valley, h the reference length: w reaching h is halved first.
double perp_offset(double *w, double h)
{
    // The caller's width is changed too, so that it matches the tip. At w equal to h the angle
    // would be 90 degrees and its tangent without bound.
    if (h <= *w) *w = h / 2.0;
    if (h == 0.0) {
        error_box("ERROR(calc_defwidth): Divide By Zero.");
        return 0.0;
    }
    // w is the distance from the reference point to the valley line, h the hypotenuse. With h 10
    // and w 6 the tangent is 0.75 and the tip rises 7.5.
    double t = std::tan(std::asin(*w / h)) * h;
    return std::isfinite(t) ? t : 0.0;
}

// The same for a typed width, which is refused when it reaches h.
int typed_offset(double w, double h, double *t)
{
    // Written as a negation so that a NaN is refused as well. With h zero no positive width
    // passes, which keeps the division below from being reached.
    if (!(w < h)) {
        error_box("Sorry, width is too large!");
        return 0;
    }
    *t = std::tan(std::asin(w / h)) * h;
    return std::isfinite(*t) ? 1 : 0;
}

}  // namespace

double crik_roundwidth(double w, double panelsize)
{
    double r = w;
    if (crik_widthround == 0) {
        r = scl_num(w);
        round_double(&r);
        r = unscl_num(r);
    } else if (crik_widthround == 1) {
        // The rounding unit is panelsize times dpsqr. With a unit of 4, a width of 11 goes to
        // round_double as 2.75 and the result is multiplied by 4 again.
        double u = panelsize * dpsqr;
        if (u == 0.0) {
            r = 0.0;
        } else {
            r = w / u;
            round_double(&r);
            r *= u;
        }
    }
    // A width that rounds to zero, or a zero unit, falls back to the unrounded width, and a zero
    // width to dpsqr.
    if (r == 0.0) r = w;
    if (r == 0.0) r = dpsqr;
    return r;
}

namespace {

// Draws or removes the outline and tip mark shown with the side question.
void side_marks(HWND hwnd, const ADDCRIKREC *st)
{
    // The same call draws and removes the marks, so the points must not change between the two
    // calls; the flip waits until after the second.
    CRIKSHAPE shape = {st->kind, st->p1, st->p2, st->p3, st->p4, st->p5, st->p6};
    draw_band(hwnd, [&] {
        draw_crikshape(shape);
        mark_pnt(st->p3.x, st->p3.y);
    });
}

int ask_side(HWND hwnd, ADDCRIKREC *st)
{
    int r = crik_sidequestion(hwnd, st);
    if (r < 0) return 0;
    if (r == 0) crik_flipside(st);
    return 1;
}

}  // namespace

int crik_sidequestion(HWND hwnd, const ADDCRIKREC *st)
{
    static const char *const captions[] = {"&Yes", "&No"};
    side_marks(hwnd, st);
    prompt_set("");
    int r = cmdline_choice(hwnd, "IS THIS THE CORRECT SIDE?", captions, 2);
    side_marks(hwnd, st);
    // The choice counts from 0 for Yes, so it is turned round here: 1 for Yes, 0 for No, -1 when
    // no choice was made.
    return r < 0 ? -1 : (r == 0 ? 1 : 0);
}

void calc_defwidth(char kind, pnt *p1, pnt *p2, pnt *p3, pnt *p4, pnt *p5, pnt *p6, pnt *m1, pnt *m2,
                   double *width, double panelsize)
{
    bool perp = crik_widthtype == 1;
    double base = ma_dist(p1, p2), w;
    if (kind == 'F' || kind == 'L' || kind == 'W' || kind == 'Q') {
        w = (kind == 'F' || kind == 'L' ? base / 2.0 : base) * crik_widthpercentage;
        w = crik_roundwidth(w, panelsize);
        // For F and W the width spans both mirrored halves. An F base of 20 at 0.5 gives 5 a side,
        // hence 10, and the tip is then set at w / 2, again 5 from the middle.
        if (crik_widthtype == 0 && (kind == 'F' || kind == 'W')) w *= 2.0;
    } else {
        w = crik_feet(base / 2.0);
    }
    double alpha = crik_turn(dir(*p1, *p2), 90.0);
    switch (kind) {
    case 'F':
    case 'L':
    case 'Q':
    case 'W': {
        // the tip rises square from the base's middle (F, L) or from p2
        bool middle = kind == 'F' || kind == 'L', mirrored = kind == 'F' || kind == 'W';
        if (middle) *p4 = crik_mid(*p1, *p2);
        pnt *from = middle ? p4 : p2;
        if (!perp)
            *p3 = crik_polar(*from, mirrored ? w / 2.0 : w, alpha);
        else
            *p3 = crik_polar(*from, perp_offset(&w, ma_dist(p1, from)), alpha);
        // The mirrored corner is derived from p3, so the tip has to be placed first.
        if (mirrored) calc_crikfromtip(kind, p1, p2, p3, p4, p5, p6);
        // m1 and m2 are the ends of the measured width. In the square measure m2 is the foot of
        // the perpendicular from the reference point on the line p1-p3, w away.
        if (!perp) {
            *m1 = *p3;
            *m2 = kind == 'F' ? *p5 : kind == 'W' ? *p4 : *from;
        } else {
            *m1 = *from;
            *m2 = crik_polar(*from, w, crik_turn(dir(*p1, *p3), 90.0));
        }
        break;
    }
    case '4':
    case 'Z':
        if (kind == 'Z' || !perp) {
            // The direction p2-p4 picks the side, so the tip lands on the side where p4 lies. A
            // p2-p4 of 12 and a base of 20 give 12 + 5 = 17 to crik_feet.
            alpha = slope_normal(*p1, *p2, 90.0, dir(*p2, *p4));
            w = crik_feet(ma_dist(p2, p4) + base / 4.0);
            *p3 = crik_polar(*p1, w, alpha);
            *m1 = *p3;
            *m2 = *p1;
        } else {
            // beta is a trial valley direction at 45 degrees, leaning by the side of p4. M is the
            // foot of the perpendicular from p1 on the line through p4 along beta, and its
            // distance is the default width.
            double beta = crik_turn(alpha, ma_samedir(dir(*p2, *p4), alpha) ? 45.0 : 135.0);
            pnt M = *p1;
            crik_cross(&M, *p1, crik_turn(beta, 90.0), *p4, beta);
            w = crik_feet(ma_dist(p1, &M));
            // p3 is set even when the width is refused: it then stays square above p1, level with
            // p4, and the measure below starts from there.
            calc_4sided_crikwidth(w, p1, p2, p3, p4);
            double top = dir(*p4, *p3);
            crik_cross(m1, *p1, crik_turn(top, 90.0), *p4, top);
            *m2 = *p1;
        }
        break;
    case 'T':
        alpha = slope_normal(*p1, *p2, 270.0, dir(*p5, *p1));
        *p6 = crik_mid(*p5, *p4);
        w = crik_feet(ma_dist(p1, p5) + base / 4.0);
        *p3 = crik_polar(*p6, w, alpha);
        *m1 = *p3;
        *m2 = *p6;
        break;
    case 'V':
        *p3 = crik_polar(*p1, w, alpha);
        *p5 = crik_polar(*p2, w, alpha);
        *p6 = crik_mid(*p1, *p2);
        if (!ma_ptonseg(p1, p4, p2)) {
            // p3 and p5 must lie on the same side of the base as p4, so both are rebuilt in the
            // opposite direction when they do not.
            if (ma_sideofline(p3, p1, p2) != ma_sideofline(p4, p1, p2)) {
                alpha = ma_oppangle(alpha);
                *p3 = crik_polar(*p1, w, alpha);
                *p5 = crik_polar(*p2, w, alpha);
            }
            crik_cross(p6, *p1, dir(*p1, *p2), *p4, ma_midangle(dir(*p4, *p3), dir(*p4, *p5)));
        }
        *m1 = *p3;
        *m2 = *p1;
        break;
    case 'S':
        *p3 = crik_polar(crik_mid(*p1, *p5), ma_dist(p1, p5) / 4.0, dir(*p2, *p1));
        calc_crikfromtip('S', p1, p2, p3, p4, p5, p6);
        *m1 = *p3;
        *m2 = *p6;
        // The width here is read back from the finished points and is not rounded.
        w = ma_dist(p3, p6);
        break;
    case 'X':
        *m2 = crik_mid(*p2, *p5);
        *p3 = crik_polar(*m2, ma_dist(p2, p1) + ma_dist(p1, p4) / 4.0, dir(*p2, *p1));
        *m1 = *p3;
        w = ma_dist(p3, m2);
        break;
    case 'Y': {
        // The larger of the base and half of p1-p5 is used: 30 and a base of 10 give 15, with a
        // base of 20 it is 20.
        double r = ma_dist(p1, p5) / 2.0 <= base ? base : ma_dist(p1, p5) / 2.0;
        *p3 = crik_polar(*p5, r, dir(*p2, *p1));
        calc_crikfromtip('Y', p1, p2, p3, p4, p5, p6);
        *m1 = *p3;
        *m2 = *p4;
        w = ma_dist(p3, p4);
        break;
    }
    default: break;
    }
    *width = w;
}

int calc_crikwidth(HWND hwnd, ADDCRIKREC *st)
{
    double w = st->width;
    // A width of nothing or less would build a flat or inverted cricket.
    if (!(w > 0.0)) {
        error_box("Sorry, width is too small!");
        return 0;
    }
    bool perp = crik_widthtype == 1;
    // These are references into the state, so points may already have moved when 0 is returned.
    pnt &p1 = st->p1, &p2 = st->p2, &p3 = st->p3, &p4 = st->p4, &p5 = st->p5, &p6 = st->p6;
    double alpha = crik_turn(dir(p1, p2), 90.0), t = 0.0;
    switch (st->kind) {
    case '4':
        if (perp) return calc_4sided_crikwidth(w, &p1, &p2, &p3, &p4);
        p3 = crik_polar(p1, w, slope_normal(p1, p2, 90.0, dir(p2, p4)));
        return 1;
    case 'F':
    case 'L':
    case 'Q':
    case 'W': {
        char k = st->kind;
        if (k == 'F' || k == 'L') p4 = crik_mid(p1, p2);
        pnt &from = k == 'F' || k == 'L' ? p4 : p2;
        if (!perp) {
            p3 = crik_polar(from, k == 'F' || k == 'W' ? w / 2.0 : w, alpha);
        } else {
            if (!typed_offset(w, ma_dist(&p1, &from), &t)) return 0;
            p3 = crik_polar(from, t, alpha);
        }
        // For L and Q the width alone does not tell the side, so the user decides; an unanswered
        // question returns 0.
        return k == 'L' || k == 'Q' ? ask_side(hwnd, st) : 1;
    }
    case 'T':
        p6 = crik_mid(p5, p4);
        p3 = crik_polar(p6, w, slope_normal(p1, p2, 270.0, dir(p5, p1)));
        return 1;
    case 'V':
        p3 = crik_polar(p1, w, alpha);
        p5 = crik_polar(p2, w, alpha);
        // With p4 on the base itself neither side is implied, so the user is asked; otherwise p4
        // settles it.
        if (ma_ptonseg(&p1, &p4, &p2)) return ask_side(hwnd, st);
        if (ma_sideofline(&p3, &p1, &p2) != ma_sideofline(&p4, &p1, &p2)) {
            alpha = ma_oppangle(alpha);
            p3 = crik_polar(p1, w, alpha);
            p5 = crik_polar(p2, w, alpha);
        }
        crik_cross(&p6, p1, dir(p1, p2), p4, ma_midangle(dir(p4, p3), dir(p4, p5)));
        return 1;
    default: return 0;
    }
}

int calc_4sided_crikwidth(double w, pnt *p1, pnt *p2, pnt *p3, pnt *p4)
{
    double alpha = crik_turn(dir(*p1, *p2), 90.0);
    if (!ma_samedir(dir(*p2, *p4), alpha)) alpha = ma_oppangle(alpha);
    pnt F = *p1;
    crik_cross(&F, *p1, dir(*p1, *p2), *p4, alpha);
    // q runs along the base from p1 to the foot of p4, e from there up to p4, and diag is p1-p4,
    // the greatest distance a line through p4 can keep from p1.
    double q = ma_dist(p1, &F), e = ma_dist(&F, p4), diag = std::sqrt(q * q + e * e);
    *p3 = crik_polar(*p1, e, alpha);
    if (w > diag) {
        error_box("Sorry, width is too large!");
        return 0;
    }
    if (w < (q < e ? q : e)) {
        error_box("Sorry, width is too small!");
        return 0;
    }
    if (diag != 0.0 && q != 0.0) {
        // The perpendicular from p1 to the valley lies at g + A or g - A from the base, and p3 is
        // w over the sine of that angle away. With q 4, e 3 and w 4.8 the two give 6 and about
        // 13.6.
        double A = std::acos(w / diag), g = std::atan(e / q), r = 0.0;
        bool have = false;
        if (g + A <= HALF_PI) {
            double c = std::cos(HALF_PI - (g + A));
            if (c != 0.0) r = w / c, have = true;
        }
        if (g > A) {
            double c = std::cos(HALF_PI - (g - A));
            // When both solutions hold, the nearer p3 wins, 6 in that example.
            if (c != 0.0 && (!have || w / c < r)) r = w / c, have = true;
        }
        if (have && std::isfinite(r)) {
            *p3 = crik_polar(*p1, r, alpha);
            return 1;
        }
    }
    error_box("ERROR(calc_4sided_crikwidth): Divide By Zero.");
    return 0;
}

void crik_flipside(ADDCRIKREC *st)
{
    // The new side is fixed from the base direction, not from where the tip is, so a second call
    // does not flip back. V takes its distance from st->width, which must be set.
    double back = ma_oppangle(crik_turn(dir(st->p1, st->p2), 90.0));
    switch (st->kind) {
    case 'L': st->p3 = crik_polar(st->p4, ma_dist(&st->p3, &st->p4), back); break;
    case 'Q': st->p3 = crik_polar(st->p2, ma_dist(&st->p3, &st->p2), back); break;
    case 'V':
        st->p3 = crik_polar(st->p1, st->width, back);
        st->p5 = crik_polar(st->p2, st->width, back);
        break;
    default: break;
    }
}
