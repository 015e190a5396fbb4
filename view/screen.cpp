#include "view/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "view/scrolllist.h"
#include "view/transform.h"

namespace {

int bb_only = 0;

// Pixels outside this rectangle are not wanted now (they are put back
// from the picture before): what can only reach them is left out.
bool limit_on = false;
RECT limit = {0, 0, 0, 0};

// dc's clip box within the limit; false when dc has none.
bool seen_box(HDC dc, RECT *c)
{
    if (!pl_get_clip_box(dc, c)) return false;
    if (limit_on) {
        c->left = std::max(c->left, limit.left);
        c->top = std::max(c->top, limit.top);
        c->right = std::min(c->right, limit.right);
        c->bottom = std::min(c->bottom, limit.bottom);
    }
    return true;
}

// The pixels that the drawing contexts show, as one rectangle; false
// when there is none.
bool seen_pixels(RECT *out)
{
    HDC dcs[2] = {bb_only ? nullptr : draw_hdc, back_hdc};
    bool any = false;
    for (HDC dc : dcs) {
        RECT r;
        if (!dc || !seen_box(dc, &r) || r.right <= r.left || r.bottom <= r.top) continue;
        if (!any) *out = r;
        out->left = std::min(out->left, r.left);
        out->top = std::min(out->top, r.top);
        out->right = std::max(out->right, r.right);
        out->bottom = std::max(out->bottom, r.bottom);
        any = true;
    }
    return any;
}

// The widest pen selected into the contexts.
int pen_reach()
{
    int w = 1;
    if (draw_hdc) w = std::max(w, pl_get_pen_width(pl_get_current_object(draw_hdc, OBJ_PEN)));
    if (back_hdc) w = std::max(w, pl_get_pen_width(pl_get_current_object(back_hdc, OBJ_PEN)));
    return w;
}

// The window context when strokes go there too.
HDC window_target() { return bb_only ? nullptr : draw_hdc; }

// How far past a figure dc's pen can leave pixels.
int pen_margin(HDC dc) { return pl_get_pen_width(pl_get_current_object(dc, OBJ_PEN)) + 2; }

// A figure inside the pixel box (l, t)-(r, b), stroked with dc's pen,
// leaves no pixel on dc: the box widened by the pen lies wholly outside
// what dc shows. Cheaper than the drawing layer finding that out.
bool unseen_on(HDC dc, int l, int t, int r, int b)
{
    RECT c;
    if (!skip_unseen || !seen_box(dc, &c)) return false;
    int m = pen_margin(dc);
    return std::max(l, r) + m < c.left || std::min(l, r) - m >= c.right || std::max(t, b) + m < c.top ||
           std::min(t, b) - m >= c.bottom;
}

// How far len characters of dc's font reach from where they are drawn,
// whatever the alignment and the turn: -1 when there is no telling. Without
// the text, as far as its widest character allows; with it, by its
// measured width, which costs a look-up.
long text_reach(HDC dc, int len, const char *text = nullptr)
{
    TEXTMETRIC tm;
    if (!pl_get_text_metrics(dc, &tm)) return -1;
    long w = (long)(len + 1) * std::max(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    SIZE sz;
    if (text) {
        if (!pl_get_text_extent(dc, text, len, &sz)) return -1;
        w = std::min(w, (long)sz.cx);
    }
    return w + 2L * tm.tmHeight + 4;
}

// Text of len characters drawn at pixel (x, y) on dc leaves no pixel on it.
// A text that moves the current position is always drawn. The widest
// character's bound settles most texts; the measured width those beside the
// window it leaves open (the widest character is several times the
// average). One starting in the window is drawn without measuring.
bool text_unseen_on(HDC dc, int x, int y, const char *text, int len)
{
    if (!skip_unseen || (pl_get_text_align(dc) & TA_UPDATECP)) return false;
    auto unseen_within = [&](long reach) {
        return reach >= 0 && reach <= PIXEL_LIMIT / 2 &&
               unseen_on(dc, x - (int)reach, y - (int)reach, x + (int)reach, y + (int)reach);
    };
    return unseen_within(text_reach(dc, len)) ||
           (unseen_on(dc, x, y, x, y) && unseen_within(text_reach(dc, len, text)));
}

bool valid_colour(int colour) { return colour >= 0 && colour < PALETTE_COLORS; }

void pixel_of(double x, double y, POINT *p)
{
    int px = p->x, py = p->y;
    worldtoscreen(x, y, &px, &py);
    p->x = px;
    p->y = py;
}

// A piece of arc (ends p1, p2, middle pm) lies wholly outside seen: the
// arc keeps within its chord's box widened by its sagitta, when it is at
// most a half circle.
bool piece_unseen(const pnt &p1, const pnt &p2, const pnt &pm, double r, const WORLDBOX &seen)
{
    double h = std::hypot(pm.x - (p1.x + p2.x) / 2, pm.y - (p1.y + p2.y) / 2);
    if (!(h <= r)) return false;
    return std::max(p1.x, p2.x) + h < seen.xmin || std::min(p1.x, p2.x) - h > seen.xmax ||
           std::max(p1.y, p2.y) + h < seen.ymin || std::min(p1.y, p2.y) - h > seen.ymax;
}

// Halves the arc of centre c from p1 (pixel s1) to p2 until its chords
// are short, leaving out pieces out of sight (seen set). The ends are
// handed down: the same points the halves would compute again.
void arc_chords(const pnt &c, double r, const pnt &p1, const POINT &s1, const pnt &p2, const WORLDBOX *seen)
{
    double am = std::fmod(ma_angle(&p1, &p2) + 270.0, 360.0);
    pnt pm;
    ma_polarpnt(&pm, &c, r, am);
    if (seen && piece_unseen(p1, p2, pm, r, *seen)) return;
    POINT sm = {0, 0};
    pixel_of(pm.x, pm.y, &sm);
    double d = std::hypot((double)sm.x - s1.x, (double)sm.y - s1.y);
    if (d > ARC_MAX_CHORD) {
        arc_chords(c, r, p1, s1, pm, seen);
        arc_chords(c, r, pm, sm, p2, seen);
        return;
    }
    scr_moveto(s1.x, s1.y);
    scr_lineto(sm.x, sm.y);
    scr_wlineto(p2.x, p2.y);
}

}  // namespace

int skip_unseen = 1;

void scr_seen_limit(const RECT *r)
{
    limit_on = r != nullptr;
    if (r) limit = *r;
}

namespace {
// The pen scr_selectpen chose last, solid, and its width.
HGDIOBJ chosen_pen = nullptr;
int chosen_width = 1;

// What a whole drawing of the view shows, in world units, so that what
// lies wholly outside is left out before it is transformed and measured:
// at a detail view of a large project that is nearly everything drawn.
struct Cull {
    int depth = 0;
    bool valid = false;
    WORLDBOX seen;
    double sx = 0, sy = 0;  // world units per pixel
} cull;

void cull_measure()
{
    cull.valid = false;
    VIEWWIN w;
    get_worldwindow(&w);
    if (!seen_worldbox(0, &cull.seen)) return;
    cull.sx = std::fabs((w.xmax - w.xmin) / (draw_right - draw_left));
    cull.sy = std::fabs((w.ymax - w.ymin) / (draw_bottom - draw_top));
    cull.valid = std::isfinite(cull.sx) && std::isfinite(cull.sy);
}

// The world box widened by px pixels each way lies wholly out of sight.
bool world_unseen(double xmin, double ymin, double xmax, double ymax, double px)
{
    double mx = px * cull.sx, my = px * cull.sy;
    return xmax + mx < cull.seen.xmin || xmin - mx > cull.seen.xmax || ymax + my < cull.seen.ymin ||
           ymin - my > cull.seen.ymax;
}

// Strokes with the chosen pen on every context: a solid pen of known
// width. A dashed pen's pattern runs on through lines out of sight.
bool chosen_pen_on()
{
    if (!chosen_pen) return false;
    HDC w = window_target();
    if (w && pl_get_current_object(w, OBJ_PEN) != chosen_pen) return false;
    return !back_hdc || pl_get_current_object(back_hdc, OBJ_PEN) == chosen_pen;
}
}  // namespace

void scr_cull(int on)
{
    if (on) {
        if (cull.depth++ == 0) cull_measure();
    } else if (cull.depth > 0 && --cull.depth == 0) {
        cull.valid = false;
    }
}

void scr_cull_again()
{
    if (cull.depth > 0) cull_measure();
}

int scr_wbox_unseen(double xmin, double ymin, double xmax, double ymax)
{
    if (!cull.valid || !skip_unseen) return 0;
    return world_unseen(xmin, ymin, xmax, ymax, chosen_width + 2) && chosen_pen_on();
}

int seen_worldbox(int margin, WORLDBOX *out)
{
    RECT px;
    if (!skip_unseen || !seen_pixels(&px)) return 0;
    VIEWWIN w;
    get_worldwindow(&w);
    double L = draw_left, T = draw_top, R = draw_right, B = draw_bottom;
    if (R == L || B == T || w.xmax == w.xmin || w.ymax == w.ymin) return 0;
    // screentoworld's arithmetic without its message: the transform may
    // be degenerate, and the strokes then go where worldtoscreen says.
    double xa = w.xmax - (px.left - margin - L) / (R - L) * (w.xmax - w.xmin);
    double xb = w.xmax - (px.right + margin - L) / (R - L) * (w.xmax - w.xmin);
    double ya = w.ymin + (px.top - margin - T) / (B - T) * (w.ymax - w.ymin);
    double yb = w.ymin + (px.bottom + margin - T) / (B - T) * (w.ymax - w.ymin);
    *out = {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
    return std::isfinite(out->xmin) && std::isfinite(out->xmax) && std::isfinite(out->ymin) &&
           std::isfinite(out->ymax);
}

COLORREF ret_colorref(int colour) { return valid_colour(colour) ? palette_rgb[colour] : RGB(0, 0, 0); }

int backbuffer_only(int set, int value)
{
    if (set == 1) {
        bb_only = value;
        return 1;
    }
    return bb_only;
}

COLORREF scr_settextcolor(COLORREF color)
{
    COLORREF prev = draw_hdc ? pl_set_text_color(draw_hdc, color) : CLR_INVALID;
    COLORREF back = back_hdc ? pl_set_text_color(back_hdc, color) : CLR_INVALID;
    return draw_hdc ? prev : back;
}

int scr_setbkmode(int mode)
{
    int prev = draw_hdc ? pl_set_bk_mode(draw_hdc, mode) : 0;
    int back = back_hdc ? pl_set_bk_mode(back_hdc, mode) : 0;
    return draw_hdc ? prev : back;
}

UINT scr_settextalign(UINT align)
{
    UINT prev = draw_hdc ? pl_set_text_align(draw_hdc, align) : 0;
    UINT back = back_hdc ? pl_set_text_align(back_hdc, align) : 0;
    return draw_hdc ? prev : back;
}

void scr_selectpen(int colour, int weight)
{
    set_scrollpen(colour, weight);
    HGDIOBJ pen = valid_colour(colour) && palette_pen[weight ? 1 : 0][colour]
                      ? palette_pen[weight ? 1 : 0][colour]
                      : pl_get_stock_object(BLACK_PEN);
    if (draw_hdc) pl_select_object(draw_hdc, pen);
    if (back_hdc) pl_select_object(back_hdc, pen);
    // A pen made anew may take an old one's place: its width is asked each time.
    chosen_pen = pen;
    chosen_width = std::max(1, pl_get_pen_width(pen));
}

void scr_selectbrush(int colour)
{
    HGDIOBJ brush = valid_colour(colour) && palette_brush[colour] ? palette_brush[colour]
                                                                   : pl_get_stock_object(BLACK_BRUSH);
    if (draw_hdc) pl_select_object(draw_hdc, brush);
    if (back_hdc) pl_select_object(back_hdc, brush);
}

void scr_nullbrush()
{
    HGDIOBJ brush = pl_get_stock_object(NULL_BRUSH);
    if (draw_hdc) pl_select_object(draw_hdc, brush);
    if (back_hdc) pl_select_object(back_hdc, brush);
}

int scr_xormode(int on)
{
    int mode = on ? R2_NOT : R2_COPYPEN;
    // Without a window context the back buffer answers for it.
    HDC first = draw_hdc ? draw_hdc : back_hdc;
    int prev = first ? pl_set_rop2(first, mode) : 0;
    if (back_hdc && back_hdc != first) pl_set_rop2(back_hdc, mode);
    if (prev == 0) return on ? 1 : 0;
    return prev == R2_NOT ? 1 : 0;
}

void scr_moveto(int px, int py)
{
    if (draw_hdc) pl_move_to(draw_hdc, px, py, nullptr);
    if (back_hdc) pl_move_to(back_hdc, px, py, nullptr);
}

void scr_wmoveto(double x, double y)
{
    int px = 0, py = 0;
    worldtoscreen(x, y, &px, &py);
    scr_moveto(px, py);
}

long scr_lines_drawn = 0, scr_shapes_drawn = 0;

namespace {
// A wide pen's line out of sight only moves the current position: the
// drawing layer would stroke it whole before clipping. (One-pixel lines
// it clips first, and their dash pattern runs on from line to line.)
void line_on(HDC dc, int px, int py)
{
    if (skip_unseen && pl_get_pen_width(pl_get_current_object(dc, OBJ_PEN)) > 1) {
        POINT from = {0, 0};
        pl_get_current_position(dc, &from);
        if (unseen_on(dc, from.x, from.y, px, py)) {
            pl_move_to(dc, px, py, nullptr);
            return;
        }
    }
    pl_line_to(dc, px, py);
}
}  // namespace

void scr_lineto(int px, int py)
{
    scr_lines_drawn++;
    if (HDC w = window_target()) line_on(w, px, py);
    if (back_hdc) line_on(back_hdc, px, py);
}

void scr_wlineto(double x, double y)
{
    int px = 0, py = 0;
    worldtoscreen(x, y, &px, &py);
    scr_lineto(px, py);
}

void scr_wline(double x1, double y1, double x2, double y2)
{
    if (scr_wbox_unseen(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) return;
    scr_wmoveto(x1, y1);
    scr_wlineto(x2, y2);
}

void scr_wdot(double x, double y)
{
    int px = 0, py = 0;
    worldtoscreen(x, y, &px, &py);
    scr_moveto(px, py);
    scr_lineto(px + 1, py + 1);
}

void scr_wsquare(double x, double y, int half)
{
    int px, py;
    worldtoscreen(x, y, &px, &py);
    scr_moveto(px - half, py - half);
    scr_lineto(px + half, py - half);
    scr_lineto(px + half, py + half);
    scr_lineto(px - half, py + half);
    scr_lineto(px - half, py - half);
}

void scr_textout(int px, int py, const char *text, int len)
{
    HDC dcs[2] = {window_target(), back_hdc};
    for (HDC dc : dcs)
        if (dc && !text_unseen_on(dc, px, py, text, len)) scr_shapes_drawn++, pl_text_out(dc, px, py, text, len);
}

void scr_textatpos(const char *text)
{
    HDC dcs[2] = {window_target(), back_hdc};
    int len = (int)std::strlen(text);
    for (HDC dc : dcs) {
        if (!dc) continue;
        POINT p = {0, 0};
        pl_get_current_position(dc, &p);
        if (!text_unseen_on(dc, p.x, p.y, text, len)) scr_shapes_drawn++, pl_text_out(dc, p.x, p.y, text, len);
    }
}

namespace {
// scr_text_unseen by the widest character's bound, or by the measured width.
bool text_unseen_at(double x, double y, const char *text, int len, bool measured)
{
    HDC dcs[2] = {window_target(), back_hdc};
    long reach[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        if (!dcs[i]) continue;
        long r = text_reach(dcs[i], len, measured ? text : nullptr);
        if (r < 0 || r > PIXEL_LIMIT / 4 || (pl_get_text_align(dcs[i]) & TA_UPDATECP)) return 0;
        // centring moves the text by at most half its reach
        reach[i] = r * 3 / 2 + 1;
    }
    if (cull.valid) {
        long most = 0;
        for (int i = 0; i < 2; i++)
            if (dcs[i]) most = std::max(most, reach[i] + pen_margin(dcs[i]));
        if (world_unseen(x, y, x, y, (double)most)) return 1;
    }
    int px = 0, py = 0;
    worldtoscreen(x, y, &px, &py);
    for (int i = 0; i < 2; i++) {
        int r = (int)reach[i];
        if (dcs[i] && !unseen_on(dcs[i], px - r, py - r, px + r, py + r)) return 0;
    }
    return 1;
}
}  // namespace

int scr_text_unseen(double x, double y, const char *text)
{
    if (!skip_unseen) return 0;
    int len = (int)std::strlen(text);
    if (text_unseen_at(x, y, text, len, false)) return 1;
    // One starting in the window is drawn without measuring.
    int px = 0, py = 0;
    worldtoscreen(x, y, &px, &py);
    HDC dcs[2] = {window_target(), back_hdc};
    for (HDC dc : dcs)
        if (dc && !unseen_on(dc, px, py, px, py)) return 0;
    return text_unseen_at(x, y, text, len, true);
}

void scr_rectangle(int left, int top, int right, int bottom)
{
    HDC dcs[2] = {window_target(), back_hdc};
    for (HDC dc : dcs)
        if (dc && !unseen_on(dc, left, top, right, bottom)) scr_shapes_drawn++, pl_rectangle(dc, left, top, right, bottom);
}

void scr_wrectangle(double x1, double y1, double x2, double y2, int inclusive)
{
    POINT a = {0, 0}, b = {0, 0};
    pixel_of(x1, y1, &a);
    pixel_of(x2, y2, &b);
    int add = inclusive == 1 ? 1 : 0;
    scr_rectangle(a.x, a.y, b.x + add, b.y + add);
}

void scr_wtriangle(pnt p0, pnt p1, pnt p2)
{
    POINT pts[3] = {{0, 0}, {0, 0}, {0, 0}};
    pixel_of(p0.x, p0.y, &pts[0]);
    pixel_of(p1.x, p1.y, &pts[1]);
    pixel_of(p2.x, p2.y, &pts[2]);
    int l = std::min({pts[0].x, pts[1].x, pts[2].x}), r = std::max({pts[0].x, pts[1].x, pts[2].x});
    int t = std::min({pts[0].y, pts[1].y, pts[2].y}), b = std::max({pts[0].y, pts[1].y, pts[2].y});
    HDC dcs[2] = {window_target(), back_hdc};
    for (HDC dc : dcs)
        if (dc && !unseen_on(dc, l, t, r, b)) scr_shapes_drawn++, pl_polygon(dc, pts, 3);
}

void scr_ellipse(int left, int top, int right, int bottom)
{
    HDC dcs[2] = {window_target(), back_hdc};
    for (HDC dc : dcs)
        if (dc && !unseen_on(dc, left, top, right, bottom)) scr_shapes_drawn++, pl_ellipse(dc, left, top, right, bottom);
}

void scr_circleatpos(double radius)
{
    int r = 0;
    convert_topixels(radius, &r);
    HDC dcs[2] = {window_target(), back_hdc};
    for (HDC dc : dcs) {
        if (!dc) continue;
        POINT p = {0, 0};
        pl_get_current_position(dc, &p);
        if (!unseen_on(dc, p.x - r, p.y - r, p.x + r + 1, p.y + r + 1))
            scr_shapes_drawn++, pl_ellipse(dc, p.x - r, p.y - r, p.x + r + 1, p.y + r + 1);
    }
}

void scr_warc(double cx, double cy, double r, double a1, double a2)
{
    pnt c = {cx, cy};
    POINT tl = {0, 0}, br = {0, 0};
    pixel_of(cx + r, cy - r, &tl);
    pixel_of(cx - r, cy + r, &br);

    int w = std::abs(br.x - tl.x) / 2;
    if (w > ARC_MAX_HALFWIDTH) {
        // the system arc strays from the circle at such radii
        WORLDBOX seen;
        bool clip = seen_worldbox(pen_reach() + ARC_SEEN_MARGIN, &seen);
        pnt p1, p2;
        ma_polarpnt(&p1, &c, r, a1);
        ma_polarpnt(&p2, &c, r, a2);
        POINT s1 = {0, 0};
        pixel_of(p1.x, p1.y, &s1);
        arc_chords(c, r, p1, s1, p2, clip ? &seen : nullptr);
        // both contexts end where the last chord does, drawn or not
        scr_wmoveto(p2.x, p2.y);
        return;
    }
    // only the directions of the rays matter
    double len = std::max(2.0 * r, 1000.0);
    pnt s, e;
    ma_polarpnt(&s, &c, len, a1);
    ma_polarpnt(&e, &c, len, a2);
    POINT ps = {0, 0}, pe = {0, 0};
    pixel_of(s.x, s.y, &ps);
    pixel_of(e.x, e.y, &pe);
    HDC dcs[2] = {window_target(), back_hdc};
    for (HDC dc : dcs)
        if (dc && !unseen_on(dc, tl.x, tl.y, br.x, br.y)) scr_shapes_drawn++, pl_arc(dc, tl.x, tl.y, br.x, br.y, ps.x, ps.y, pe.x, pe.y);
}
