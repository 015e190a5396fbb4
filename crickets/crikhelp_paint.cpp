// The Cricket Diagram's pictures and their painting.
#include <cmath>
#include <cstring>

#include "crickets/crikhelp.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "services/settings.h"
#include "view/screen.h"

namespace {

// Polar, so that turning or mirroring a picture changes only the angle. A corner at {45, 45} has
// the middle of its side at {31.8, 0}, as 45 times the cosine of 45 degrees is 31.8.
struct PP {
    double r, a;  // percent of the smaller side, degrees from the centre
};
// Line styles: d dotted, h highlighted, p plain.
struct PLINE {
    char style;
    PP from, to;
};
// Circled points of one step (at most two).
struct PSTEP {
    int step;
    int n;
    PP at[2];
};
struct PICTURE {
    // Only the first letter is compared by picture_of, so a kind needs a row of its own even where
    // it shares its lines with another.
    const char *kinds;
    const PP *dots;
    int ndots;
    const PLINE *lines;
    int nlines;
    const PSTEP *steps;
    int nsteps;
};

// Counts the elements of a real array; on a pointer, such as a PICTURE member, it would divide the
// wrong size and give a false count.
#define N(a) (int)(sizeof(a) / sizeof(a[0]))

const PLINE four_l[] = {{'h', {31.8, 180}, {45, 45}}, {'p', {45, 45}, {45, 315}}, {'p', {45, 315}, {45, 225}},
                        {'p', {45, 225}, {31.8, 180}}};
const PSTEP four_s[] = {{0, 1, {{45, 315}}}, {1, 1, {{45, 225}}}, {2, 1, {{31.8, 180}}}, {5, 1, {{45, 45}}}};

const PLINE quarter_l[] = {{'h', {45, 213.7}, {42.8, 29}}, {'p', {42.8, 29}, {45, 326.3}},
                           {'p', {45, 326.3}, {45, 213.7}}};
const PSTEP quarter_s[] = {{0, 1, {{45, 213.7}}}, {1, 1, {{45, 326.3}}}, {5, 1, {{42.8, 29}}}};
// Drawn with quarter_l. Steps 0 and 1 change places, so without flip the first point is circled at
// the right end of the base, 326.3 degrees, instead of the left, 213.7.
const PSTEP corner_s[] = {{0, 1, {{45, 326.3}}}, {1, 1, {{45, 213.7}}}, {5, 1, {{42.8, 29}}}};

const PLINE full_l[] = {{'d', {45, 180}, {45, 0}},  {'d', {30, 270}, {30, 90}}, {'h', {45, 180}, {30, 90}},
                        {'h', {30, 90}, {45, 0}},   {'h', {45, 0}, {30, 270}},  {'h', {30, 270}, {45, 180}}};
const PSTEP full_s[] = {{0, 1, {{45, 180}}}, {1, 1, {{45, 0}}}, {5, 1, {{30, 90}}}};

const PLINE long_l[] = {{'d', {14.2, 90}, {14.2, 270}}, {'h', {45, 198.4}, {14.2, 90}},
                        {'h', {14.2, 90}, {45, 341.6}}, {'p', {45, 341.6}, {45, 198.4}}};
const PSTEP long_s[] = {{0, 1, {{45, 198.4}}}, {1, 1, {{45, 341.6}}}, {5, 1, {{14.2, 90}}}};

const PLINE wide_l[] = {{'d', {26.9, 180}, {26.9, 0}}, {'h', {26.9, 180}, {45, 52.9}},
                        {'p', {45, 52.9}, {45, 307.1}}, {'h', {45, 307.1}, {26.9, 180}}};
const PSTEP wide_s[] = {{0, 1, {{26.9, 180}}}, {1, 1, {{26.9, 0}}}, {5, 1, {{45, 52.9}}}};

const PLINE wall_l[] = {{'p', {45, 225}, {31.8, 180}}, {'h', {31.8, 180}, {31.8, 90}}, {'h', {31.8, 90}, {31.8, 0}},
                        {'p', {31.8, 0}, {45, 315}},   {'p', {45, 315}, {45, 225}},    {'p', {31.8, 90}, {31.8, 270}}};
// Step 4 circles two points at once, the lower corners that steps 2 and 3 circle singly.
const PSTEP wall_s[] = {{0, 1, {{31.8, 180}}}, {1, 1, {{31.8, 0}}}, {2, 1, {{45, 315}}}, {3, 1, {{45, 225}}},
                        {4, 2, {{45, 315}, {45, 225}}}, {5, 1, {{31.8, 90}}}};

const PLINE vee_l[] = {{'p', {45, 225}, {45, 135}}, {'h', {45, 135}, {0, 0}}, {'p', {0, 0}, {31.8, 270}},
                       {'h', {0, 0}, {45, 45}},     {'p', {45, 45}, {45, 315}}, {'p', {45, 315}, {45, 225}}};
const PSTEP vee_s[] = {{0, 1, {{45, 225}}}, {1, 1, {{45, 315}}}, {2, 1, {{0, 0}}}, {5, 1, {{45, 135}}}};

const PP fsnub_d[] = {{40.2, 180}, {40.2, 0}};
const PLINE fsnub_l[] = {{'d', {45, 153.4}, {7.7, 180}},   {'d', {45, 26.6}, {7.7, 0}},    {'d', {45, 333.4}, {7.7, 0}},
                         {'d', {45, 206.6}, {7.7, 180}},   {'d', {40.2, 90}, {40.2, 270}}, {'d', {7.7, 180}, {7.7, 0}},
                         {'h', {45, 153.4}, {40.2, 90}},   {'h', {40.2, 90}, {45, 26.6}},  {'h', {45, 26.6}, {45, 333.4}},
                         {'h', {45, 333.4}, {40.2, 270}},  {'h', {40.2, 270}, {45, 206.6}}, {'h', {45, 206.6}, {45, 153.4}}};
const PSTEP fsnub_s[] = {{0, 1, {{40.2, 180}}}, {1, 1, {{40.2, 0}}},     {2, 1, {{40.2, 90}}}, {3, 1, {{45, 153.4}}},
                         {4, 1, {{45, 206.6}}}, {5, 1, {{45, 206.6}}},   {6, 1, {{45, 333.4}}}};

const PP lsnub_d[] = {{41.4, 194}, {41.4, 346}};
const PLINE lsnub_l[] = {{'d', {40.2, 180}, {21.5, 249}}, {'d', {20.1, 90}, {20.1, 270}}, {'d', {40.2, 0}, {21.5, 291}},
                         {'h', {45, 206.6}, {40.2, 180}}, {'h', {40.2, 180}, {20.1, 90}}, {'h', {20.1, 90}, {40.2, 0}},
                         {'h', {40.2, 0}, {45, 333.4}},   {'p', {45, 333.4}, {45, 206.6}}};
const PSTEP lsnub_s[] = {{0, 1, {{41.4, 194}}}, {1, 1, {{41.4, 346}}}, {2, 1, {{20.1, 90}}}, {3, 1, {{40.2, 180}}},
                         {4, 1, {{45, 206.6}}}, {5, 1, {{45, 206.6}}}, {6, 1, {{45, 333.4}}}};

const PP wsnub_d[] = {{20.1, 180}};
const PLINE wsnub_l[] = {{'d', {28.4, 135}, {12.4, 0}},   {'d', {28.4, 225}, {12.4, 0}},  {'d', {12.4, 0}, {20.1, 0}},
                         {'h', {28.4, 135}, {45, 63.4}},  {'p', {45, 63.4}, {45, 296.6}}, {'h', {45, 296.6}, {28.4, 225}},
                         {'h', {28.4, 225}, {28.4, 135}}};
const PSTEP wsnub_s[] = {{0, 1, {{20.1, 180}}}, {1, 1, {{20.1, 0}}},    {2, 1, {{45, 63.4}}}, {3, 1, {{28.4, 135}}},
                         {4, 1, {{28.4, 225}}}, {5, 1, {{28.4, 225}}}, {6, 1, {{28.4, 315}}}};

const PP qsnub_d[] = {{35.6, 206.6}};
const PLINE qsnub_l[] = {{'d', {31.8, 180}, {37.4, 301.8}}, {'h', {31.8, 180}, {45, 45}}, {'p', {45, 45}, {45, 315}},
                         {'p', {45, 315}, {45, 225}},       {'h', {45, 225}, {31.8, 180}}};
// The entries need no order, as the painting looks through all of them for the current step.
const PSTEP qsnub_s[] = {{0, 1, {{35.6, 206.6}}}, {1, 1, {{45, 315}}},   {6, 1, {{45, 315}}}, {2, 1, {{45, 45}}},
                         {3, 1, {{31.8, 180}}},   {4, 1, {{45, 225}}},   {5, 1, {{45, 225}}}};

const PICTURE pictures[] = {
    {"4", nullptr, 0, four_l, N(four_l), four_s, N(four_s)},
    {"Q", nullptr, 0, quarter_l, N(quarter_l), quarter_s, N(quarter_s)},
    {"C", nullptr, 0, quarter_l, N(quarter_l), corner_s, N(corner_s)},
    {"F", nullptr, 0, full_l, N(full_l), full_s, N(full_s)},
    {"L", nullptr, 0, long_l, N(long_l), long_s, N(long_s)},
    {"W", nullptr, 0, wide_l, N(wide_l), wide_s, N(wide_s)},
    {"T", nullptr, 0, wall_l, N(wall_l), wall_s, N(wall_s)},
    {"V", nullptr, 0, vee_l, N(vee_l), vee_s, N(vee_s)},
    {"S", fsnub_d, N(fsnub_d), fsnub_l, N(fsnub_l), fsnub_s, N(fsnub_s)},
    {"X", lsnub_d, N(lsnub_d), lsnub_l, N(lsnub_l), lsnub_s, N(lsnub_s)},
    {"Y", wsnub_d, N(wsnub_d), wsnub_l, N(wsnub_l), wsnub_s, N(wsnub_s)},
    {"Z", qsnub_d, N(qsnub_d), qsnub_l, N(qsnub_l), qsnub_s, N(qsnub_s)},
};

// A linear search through the table; null for a letter without a row, on which paint_crikhelp
// leaves the background blank.
const PICTURE *picture_of(char kind)
{
    for (const PICTURE &p : pictures)
        if (kind && p.kinds[0] == kind) return &p;
    return nullptr;
}

// Puts the earlier pen back after the line, so the three line pens are out of the context when
// paint_crikhelp deletes them.
void line(HDC dc, HPEN pen, int cx, int cy, int size, const PLINE &l)
{
    int x1, y1, x2, y2;
    crikhelp_topixel(cx, cy, size, l.from.r, l.from.a, &x1, &y1);
    crikhelp_topixel(cx, cy, size, l.to.r, l.to.a, &x2, &y2);
    HGDIOBJ old = pl_select_object(dc, pen);
    pl_move_to(dc, x1, y1, nullptr);
    pl_line_to(dc, x2, y2);
    pl_select_object(dc, old);
}

}  // namespace

void crikhelp_topixel(int cx, int cy, int size, double r, double a, int *x, int *y)
{
    // Mirrors left to right by 180 - a, with 360 added to keep the value positive for angles of
    // 0-360: 45 becomes 495, then 135, while 90 stays 90. It comes before the rotation, so the
    // rotation itself is not mirrored.
    if (crikhelp_flip == 1) a = std::fmod(540.0 - a, 360.0);
    double f = std::fmod(a + crikhelp_rotation, 360.0) * 3.141592653 / 180.0;
    // At size 200, r 45 gives 90 pixels; with a 45 and the centre at 100, 100 the point is 163.6,
    // 36.4 and truncates to 163, 36. The sine is subtracted because y grows downwards in the
    // window.
    double h = size * r / 100.0;
    *x = (int)(cx + std::cos(f) * h);
    *y = (int)(cy - std::sin(f) * h);
}

// Composes the whole picture in a memory bitmap and copies it to hdc in one step, so no half-drawn
// state shows. The circles come after background, dots and lines because they combine with the
// pixels beneath.
void paint_crikhelp(HWND hwnd, HDC hdc)
{
    RECT c;
    pl_get_client_rect(hwnd, &c);
    const int w = c.right, h = c.bottom;
    if (w <= 0 || h <= 0) return;
    const int cx = w / 2, cy = h / 2, size = w < h ? w : h;
    HDC mem = pl_create_compatible_dc(hdc);
    // Made from hdc, not from mem: a new memory context holds a one-pixel monochrome bitmap, and a
    // bitmap compatible with it would lose the colours.
    HBITMAP bmp = pl_create_compatible_bitmap(hdc, w, h);
    HGDIOBJ oldbmp = pl_select_object(mem, bmp);

    HPEN bgpen = pl_create_pen(PS_SOLID, 1, ret_colorref(screen));
    HBRUSH bgbrush = pl_create_solid_brush(ret_colorref(screen));
    HGDIOBJ oldpen = pl_select_object(mem, bgpen);
    HGDIOBJ oldbrush = pl_select_object(mem, bgbrush);
    pl_rectangle(mem, 0, 0, w, h);

    if (const PICTURE *p = picture_of(crikhelp_kind)) {
        HPEN drainpen = pl_create_pen(PS_SOLID, 1, ret_colorref(drain));
        HBRUSH drainbrush = pl_create_solid_brush(ret_colorref(drain));
        pl_select_object(mem, drainpen);
        pl_select_object(mem, drainbrush);
        for (int i = 0; i < p->ndots; i++) {
            int x, y;
            crikhelp_topixel(cx, cy, size, p->dots[i].r, p->dots[i].a, &x, &y);
            // The right and bottom edges are exclusive, so this is a square of 3 by 3 pixels with
            // the point in its middle.
            pl_rectangle(mem, x - 1, y - 1, x + 2, y + 2);
        }
        HPEN dotted = pl_create_pen(PS_DOT, 1, screen == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        HPEN high = pl_create_pen(PS_SOLID, 1, ret_colorref(lowarea));
        HPEN plain = pl_create_pen(PS_SOLID, 1, ret_colorref(cricket));
        for (int i = 0; i < p->nlines; i++) {
            const PLINE &l = p->lines[i];
            line(mem, l.style == 'd' ? dotted : l.style == 'h' ? high : plain, cx, cy, size, l);
        }
        HPEN yellow = pl_create_pen(PS_SOLID, 1, RGB(255, 255, 0));
        HBRUSH blue = pl_create_solid_brush(RGB(0, 0, 255));
        pl_select_object(mem, yellow);
        pl_select_object(mem, blue);
        // Combines the pen and brush with what lies below, so lines remain visible through the
        // filled circle: the blue brush stays blue over white and turns yellow over black.
        int rop = pl_set_rop2(mem, R2_NOTXORPEN);
        for (int s = 0; s < p->nsteps; s++) {
            if (p->steps[s].step != crikhelp_step) continue;
            for (int k = 0; k < p->steps[s].n; k++) {
                int x, y;
                crikhelp_topixel(cx, cy, size, p->steps[s].at[k].r, p->steps[s].at[k].a, &x, &y);
                // Start and end radials are the same point, which makes the pie a full ellipse;
                // its box spans 21 pixels, 10 to each side of the point.
                pl_pie(mem, x - 10, y - 10, x + 11, y + 11, x, y - 10, x, y - 10);
            }
        }
        // A zero from pl_set_rop2 is no valid mode, so the default copy mode is set then.
        pl_set_rop2(mem, rop ? rop : R2_COPYPEN);
        // The yellow pen and the blue brush must leave the context before the deletes below, as a
        // drawing object must not be deleted while selected.
        pl_select_object(mem, bgpen);
        pl_select_object(mem, bgbrush);
        HGDIOBJ made[] = {drainpen, drainbrush, dotted, high, plain, yellow, blue};
        for (HGDIOBJ o : made) pl_delete_object(o);
    }

    pl_bit_blt(hdc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    // What the context held at first goes back before the deletes; the bitmap too must be
    // deselected before it is freed, and the context goes last.
    pl_select_object(mem, oldpen);
    pl_select_object(mem, oldbrush);
    pl_select_object(mem, oldbmp);
    pl_delete_object(bgpen);
    pl_delete_object(bgbrush);
    pl_delete_object(bmp);
    pl_delete_dc(mem);
}
