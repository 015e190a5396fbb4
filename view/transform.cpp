#include "view/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "services/scale.h"

int draw_left = 0, draw_top = 0, draw_right = 0, draw_bottom = 0;

namespace {

// The transform's private copy; starts as zeros so that every conversion
// fails loudly until the first set_worldwindow.
VIEWWIN world = {0.0, 0.0, 0.0, 0.0};

int to_pixel(double v)
{
    if (std::isnan(v)) return -PIXEL_LIMIT;
    if (v > PIXEL_LIMIT) return PIXEL_LIMIT;
    if (v < -PIXEL_LIMIT) return -PIXEL_LIMIT;
    return (int)v;
}

}  // namespace

int (*planextents_hook)(double *xmax, double *ymax, double *xmin, double *ymin) = nullptr;

void view_floor(double *x, double *y)
{
    *x = *y = 100.0;
    // A plan image moved below the drawing's lower bounds is framed with
    // its margin, down to the scroll bars' origin.
    double x1, y1, x0, y0;
    if (!planextents_hook || !planextents_hook(&x1, &y1, &x0, &y0)) return;
    double m = 3.2 * dpsqr;
    *x = std::max(0.0, std::min(*x, x0 - m));
    *y = std::max(0.0, std::min(*y, y0 - m));
}

void set_worldwindow(const double *xmax, const double *ymax, const double *xmin, const double *ymin)
{
    world.xmax = *xmax;
    world.ymax = *ymax;
    world.xmin = *xmin;
    world.ymin = *ymin;
}

void get_worldwindow(VIEWWIN *out) { *out = world; }

// Halves away from zero, as std::round does (and without the split into
// whole and fraction, which cost more than the rest of a transform).
void round_double(double *value) { *value = std::round(*value); }

namespace {

// The transform as one multiply and add per axis, for the world window and
// device rectangle it was made from.
struct AFFINE {
    VIEWWIN w;
    int l, t, r, b;
    double kx, ky;  // pixels per world unit, x and y
    bool made;
    // Whole pixels added after rounding: a window moved by shift_worldwindow
    // keeps the transform it was moved from, so every point lands exactly
    // that many pixels on and a moved picture equals one drawn anew.
    int ox, oy;
    VIEWWIN shown;  // the window the offsets stand for
} affine = {{0.0, 0.0, 0.0, 0.0}, 0, 0, 0, 0, 0.0, 0.0, false, 0, 0, {0.0, 0.0, 0.0, 0.0}};

// The last window moved by whole pixels, kept while other outputs (the
// world map, a plot) use the transform in between.
AFFINE moved = affine;


// The pixel of one axis as the quotient form rounds it: the product form
// differs from it by a few units in the last place at most, which changes
// the rounding only next to a half, where the quotient form decides.
inline double axis_pixel(double fast, double slow_base, double d, double span, double pixels, bool from_right)
{
    // (False for NaN and the infinities.)
    if (std::fabs(fast) < 1e15) {
        double r = (double)(long long)(fast + (fast < 0.0 ? -0.5 : 0.5));
        if (0.5 - std::fabs(fast - r) > 1e-9 * (1.0 + std::fabs(fast) + std::fabs(slow_base))) return r;
    }
    double q = d / span * pixels;
    return std::round(from_right ? slow_base - q : slow_base + q);
}

bool affine_current(const AFFINE &a)
{
    return a.made && same_window(a.shown, world) && a.l == draw_left && a.t == draw_top && a.r == draw_right &&
           a.b == draw_bottom;
}

// The transform of the current window and drawing rectangle made ready;
// false after the message when a span is zero.
bool make_affine()
{
    if (affine_current(affine)) return true;
    if (affine_current(moved)) {
        affine = moved;
        return true;
    }
    double sx = world.xmax - world.xmin, sy = world.ymax - world.ymin;
    if (sx == 0.0 || sy == 0.0) {
        error_box("ERROR(worldtoscreen): Divide By Zero.");
        return false;
    }
    affine = {world, draw_left, draw_top, draw_right, draw_bottom, ((double)draw_right - draw_left) / sx,
              ((double)draw_bottom - draw_top) / sy, true, 0, 0, world};
    return true;
}

}  // namespace

void worldtoscreen(double x, double y, int *px, int *py)
{
    if (!make_affine()) return;
    double L = affine.l, T = affine.t, R = affine.r, B = affine.b;
    double dx = x - affine.w.xmin, dy = y - affine.w.ymin;
    double fx = axis_pixel(R - dx * affine.kx, R, dx, affine.w.xmax - affine.w.xmin, R - L, true);
    double fy = axis_pixel(T + dy * affine.ky, T, dy, affine.w.ymax - affine.w.ymin, B - T, false);
    *px = to_pixel(fx + affine.ox);
    *py = to_pixel(fy + affine.oy);
}

int shift_worldwindow(int dx, int dy, VIEWWIN *out, int apply)
{
    if (!make_affine()) return 0;
    AFFINE a = affine;
    a.ox += dx;
    a.oy += dy;
    // Screen x runs against world x, screen y with world y.
    double mx = a.ox / a.kx, my = a.oy / a.ky;
    a.shown = {a.w.xmax + mx, a.w.ymax - my, a.w.xmin + mx, a.w.ymin - my};
    if (!std::isfinite(a.shown.xmax) || !std::isfinite(a.shown.ymax) || !std::isfinite(a.shown.xmin) ||
        !std::isfinite(a.shown.ymin) || a.shown.xmax == a.shown.xmin || a.shown.ymax == a.shown.ymin)
        return 0;
    *out = a.shown;
    if (apply) {
        affine = moved = a;
        world = a.shown;
    }
    return 1;
}

void screentoworld(int px, int py, double *x, double *y)
{
    if (draw_right - draw_left == 0 || draw_bottom - draw_top == 0) {
        error_box("ERROR(screentoworld): Divide By Zero.");
        return;
    }
    double L = draw_left, T = draw_top, R = draw_right, B = draw_bottom;
    *x = world.xmax - ((double)px - L) / (R - L) * (world.xmax - world.xmin);
    *y = world.ymin + ((double)py - T) / (B - T) * (world.ymax - world.ymin);
}

void convert_toworld(int pixels, double *out)
{
    if (draw_right - draw_left == 0) {
        error_box("ERROR(convert_toworld): Divide By Zero.");
        return;
    }
    *out = (double)pixels * ((world.xmax - world.xmin) / ((double)draw_right - (double)draw_left));
}

void convert_topixels(double length, int *out)
{
    double s = 0.0;
    if (draw_right - draw_left != 0)
        s = (world.xmax - world.xmin) / ((double)draw_right - (double)draw_left);
    if (s == 0.0) {
        error_box("ERROR(convert_topixels): Divide By Zero.");
        return;
    }
    *out = to_pixel(std::trunc(length / s));
}

int fixaspect(double *xmax, double *ymax, double *xmin, double *ymin)
{
    double m = 10.0 * dpsqr;
    if (*xmax - *xmin < m) {
        double d = (m - (*xmax - *xmin)) / 2.0;
        *xmax += d;
        *xmin -= d;
        if (*xmin < 0.0) {
            *xmax = *xmax - *xmin;
            *xmin = 0.0;
        }
    }
    if (*ymax - *ymin < m) {
        double d = (m - (*ymax - *ymin)) / 2.0;
        *ymax += d;
        *ymin -= d;
        if (*ymin < 0.0) {
            *ymax = *ymax - *ymin;
            *ymin = 0.0;
        }
    }
    if (draw_right - draw_left == 0) {
        error_box("ERROR(fixaspect): Divide By Zero.");
        return 0;
    }
    double a = ((double)draw_bottom - (double)draw_top) / ((double)draw_right - (double)draw_left);
    if ((*xmax - *xmin) * a > (*ymax - *ymin)) {
        double e = (*xmax - *xmin) * a - (*ymax - *ymin);
        *ymax += e / 2.0;
        *ymin -= e / 2.0;
    } else {
        if (a == 0.0) {
            error_box("ERROR(fixaspect): Divide By Zero.");
            return 0;
        }
        double e = (1.0 / a) * (*ymax - *ymin) - (*xmax - *xmin);
        *xmax += e / 2.0;
        *xmin -= e / 2.0;
    }
    double fx, fy;
    view_floor(&fx, &fy);
    if (*xmin <= fx) {
        double d = fx - *xmin;
        *xmin = fx;
        *xmax += d;
    }
    if (*ymin <= fy) {
        double d = fy - *ymin;
        *ymin = fy;
        *ymax += d;
    }
    return 1;
}

void centertext(double *x, double *y, const char *text)
{
    if (draw_right == draw_left || draw_bottom == draw_top) {
        error_box("ERROR(centertext): Divide By Zero.");
        return;
    }
    // Measured on the window context; the back buffer carries the same font.
    HDC dc = draw_hdc ? draw_hdc : back_hdc;
    SIZE sz = {0, 0};
    TEXTMETRIC tm = {};
    if (dc) {
        pl_get_text_extent(dc, text, -1, &sz);
        pl_get_text_metrics(dc, &tm);
    }
    double L = draw_left, T = draw_top, R = draw_right, B = draw_bottom;
    *x = *x + (sz.cx / 2.0) * (world.xmax - world.xmin) / (R - L);
    *y = *y - (tm.tmHeight / 2.0) * (world.ymax - world.ymin) / (B - T);
}

pnt mouse_world(LPARAM lp)
{
    POINT p = split_lparam(lp);
    pnt w{0.0, 0.0};
    screentoworld(p.x, p.y, &w.x, &w.y);
    return w;
}
