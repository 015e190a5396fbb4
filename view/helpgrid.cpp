// The help grid: its settings, its drawing across the view and its picking.
#include "view/helpgrid.h"

#include <algorithm>
#include <cmath>

#include "model/workangle.h"
#include "services/ini.h"
#include "services/scale.h"
#include "services/settings_parts.h"
#include "view/clip.h"
#include "view/drawclass.h"
#include "view/pick.h"
#include "view/screen.h"
#include "view/transform.h"

double helpgrid_width = 4.0, helpgrid_length = 4.0, helpgrid_angle = 0.0;
int helpgrid_visible = 0;
pnt helpgrid_origin = {0.0, 0.0};

void readin_helpgrid()
{
    helpgrid_origin = pnt{0.0, 0.0};
    ini_getreal("helpgrid_width", "4.0", &helpgrid_width);
    ini_getreal("helpgrid_length", "4.0", &helpgrid_length);
    ini_getreal("helpgrid_angle", "0.0", &helpgrid_angle);
    ini_getbool("helpgrid_visible", 0, &helpgrid_visible);
}

void writeout_helpgrid()
{
    ini_putreal("helpgrid_width", helpgrid_width);
    ini_putreal("helpgrid_length", helpgrid_length);
    ini_putreal("helpgrid_angle", helpgrid_angle);
    ini_putbool("helpgrid_visible", helpgrid_visible);
}

// The initialiser is run for its side effect: it puts the two functions above into the settings
// hook at program start, and the comma expression then yields true for the constant.
const bool helpgrid_settings_hooked =
    (helpgrid_settingspart = {readin_helpgrid, writeout_helpgrid}, true);

void set_helpgridvisible(int visible) { helpgrid_visible = visible; }

int ret_helpgridvisible() { return helpgrid_visible; }

void helpgrid_fixvalues(double *width, double *length, double *angle)
{
    // Written as a negated comparison so that a NaN also ends up as 4.0.
    if (!(*width > 0.0)) *width = 4.0;
    if (!(*length > 0.0)) *length = 4.0;
    // An infinite or NaN angle has no remainder modulo 360, so it is replaced before the
    // reduction.
    if (!std::isfinite(*angle)) *angle = 0.0;
    ma_normangle(angle);
}

namespace {

// The grid angle as a world angle, in [0, 360).
double grid_angle()
{
    double a = helpgrid_angle;
    wa_toworldangle(&a);
    ma_normangle(&a);
    return a;
}

// Both spacings come to at least 6 pixels on the screen.
int dense_enough(double along, double across)
{
    int pl = 0, pw = 0;
    convert_topixels(along, &pl);
    convert_topixels(across, &pw);
    return pl >= 6 && pw >= 6;
}

// The lines through O + k * spacing in direction dir, each running across
// dir, for the k whose lines can cross the view.
void draw_family(pnt o, double dir, double spacing)
{
    // The corners' offsets from o along dir bound the line numbers. With offsets from -25 to 47
    // and a spacing of 10, k runs from -2 to 4, seven lines. If all corners lie on one side,
    // truncation can add a line just outside the view, which clip_toview drops.
    const pnt corners[4] = {{view_xmax, view_ymin}, {view_xmin, view_ymin}, {view_xmin, view_ymax}, {view_xmax, view_ymax}};
    double lo = 0.0, hi = 0.0;
    for (int i = 0; i < 4; i++) {
        double d = ma_projlen(&o, &corners[i], dir);
        if (i == 0 || d < lo) lo = d;
        if (i == 0 || d > hi) hi = d;
    }
    // Division in place of counting by subtraction: a locator far away
    // costs nothing.
    double kmin = std::trunc(lo / spacing), kmax = std::trunc(hi / spacing);
    double across = ma_mod360(dir + 90.0), back = ma_mod360(dir + 270.0);
    for (double k = kmin; k <= kmax; k += 1.0) {
        pnt p, e1, e2, a, b;
        ma_polarpnt(&p, &o, k * spacing, dir);
        ma_rayend(&p, across, &e1);
        ma_rayend(&p, back, &e2);
        if (clip_toview(e1.x, e1.y, e2.x, e2.y, &a, &b)) scr_wline(a.x, a.y, b.x, b.y);
    }
}

// Nearest whole number; an exact half goes toward zero.
double round_halfdown(double v)
{
    double r = std::trunc(v), rest = v - r;
    // The small margin keeps a half that arithmetic left slightly too large from being rounded up:
    // 2.5 gives 2, 2.6 gives 3 and -2.6 gives -3.
    if (std::fabs(rest) > 0.5 + 1e-9) r += rest > 0.0 ? 1.0 : -1.0;
    return r;
}

}  // namespace

int draw_helpgrid()
{
    double ls = helpgrid_length * dpsqr, ws = helpgrid_width * dpsqr;
    // The spacings are tested first, as draw_family divides by them. Visibility is not tested
    // here, unlike in pick_helpgrid.
    if (!(ls > 0.0) || !(ws > 0.0) || !dense_enough(ls, ws)) return 0;
    double a = grid_angle();
    set_drawclass(DRAW_HELPGRID, 1);
    // The grid is drawn with XOR off, whatever the caller had set, and the former mode is put back
    // afterwards.
    int was_xor = scr_xormode(0);
    draw_family(helpgrid_origin, a, ls);
    draw_family(helpgrid_origin, ma_mod360(a + 90.0), ws);
    scr_xormode(was_xor);
    return 1;
}

int pick_helpgrid(const pnt *min, const pnt *max, pnt *out1, pnt *out2, int lines)
{
    double ls = helpgrid_length * dpsqr, ws = helpgrid_width * dpsqr;
    if (!helpgrid_visible || !(ls > 0.0) || !(ws > 0.0) || !dense_enough(ls, ws)) return 0;
    double a = grid_angle(), b = ma_mod360(a + 90.0);
    pnt m{(min->x + max->x) / 2.0, (min->y + max->y) / 2.0};
    // The box centre is measured along both grid directions and rounded to whole steps. At 23
    // along and 47 across with both spacings 10, k is 2 and j is 5, so the node lies at 20 and 50.
    double k = round_halfdown(ma_projlen(&helpgrid_origin, &m, a) / ls);
    double j = round_halfdown(ma_projlen(&helpgrid_origin, &m, b) / ws);
    pnt step, n;
    ma_polarpnt(&step, &helpgrid_origin, k * ls, a);
    ma_polarpnt(&n, &step, j * ws, b);
    if (!lines) {
        if (!pnt_inbox(n.x, n.y, min->x, min->y, max->x, max->y)) return 0;
        *out1 = n;
        return 1;
    }
    // The direction along the grid angle is tried first, so it wins when both lines through the
    // node touch the box.
    for (double dir : {a, b}) {
        pnt e1, e2;
        ma_rayend(&n, dir, &e1);
        ma_rayend(&n, ma_mod360(dir + 180.0), &e2);
        if (!seg_inbox(&e1, &e2, min, max, 1)) continue;
        *out1 = e1;
        *out2 = e2;
        return 1;
    }
    return 0;
}
