#include "view/scrolllist.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>

#include "model/arcs.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "view/screen.h"
#include "view/transform.h"
#include "view/underlay.h"

SCROLLENT *scroll_head = nullptr, *scroll_tail = nullptr;
unsigned long scrolllist_changes = 0;
int scroll_allocs_left = -1;
long scroll_entries_looked = 0;

namespace {

int recording = 0;
int pen_colour = 0, pen_weight = 0;
int memory_shown = 0;

// The list's entries, records and texts come from large blocks freed
// together with the list: a full redraw records tens of thousands of them,
// and one allocation each cost more than the drawing they stand for.
struct Block {
    Block *next;
    size_t used, size;
};
const size_t BLOCK_SIZE = 256 * 1024;
const size_t ALIGN = alignof(std::max_align_t);
const size_t BLOCK_HEAD = (sizeof(Block) + ALIGN - 1) / ALIGN * ALIGN;
Block *blocks = nullptr;
// The blocks of the list freed last, taken again by the next recording
// before anything new is asked of the system: a full redraw frees the list
// and records it again at once, and fresh memory costs a page fault per
// page. Those the next recording did not need go at the free after it.
Block *spare = nullptr;

void *alloc(size_t n)
{
    if (scroll_allocs_left == 0) return nullptr;
    if (scroll_allocs_left > 0) scroll_allocs_left--;
    n = (n + ALIGN - 1) / ALIGN * ALIGN;
    if (!blocks || blocks->size - blocks->used < n) {
        Block *b = nullptr;
        if (spare && spare->size >= n) {
            b = spare;
            spare = spare->next;
        } else {
            size_t size = n > BLOCK_SIZE ? n : BLOCK_SIZE;
            b = (Block *)malloc(BLOCK_HEAD + size);
            if (!b) return nullptr;
            b->size = size;
        }
        b->next = blocks;
        b->used = 0;
        blocks = b;
    }
    // Every caller sets all it takes.
    void *p = (unsigned char *)blocks + BLOCK_HEAD + blocks->used;
    blocks->used += n;
    return p;
}

void no_memory(const char *who)
{
    if (memory_shown) return;
    memory_shown = 1;
    char text[96];
    snprintf(text, sizeof text, "ERROR(%s): Could not allocate memory!", who);
    error_box(text);
}

// Runs of entries in the order recorded, each with the union of their
// boxes and the longest text of each font: a replay passes over a run
// lying wholly out of sight without looking at its entries, which at a
// detail view of a large project is most of them. A run holding a
// proportional text (its reach follows the view) is always looked into.
struct Span {
    const SCROLLENT *first;
    int n;
    bool open;  // looked into entry by entry
    long plain_len, named_len;  // -1: no such text
    double xmin, ymin, xmax, ymax;
};
const int SPAN_ENTRIES = 64;
std::vector<Span> spans;
bool spans_whole = true;  // every entry lies in a span

void note_span(const SCROLLENT *e)
{
    if (!spans_whole) return;
    try {
        if (spans.empty() || spans.back().n == SPAN_ENTRIES)
            spans.push_back({e, 0, false, -1, -1, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL});
    } catch (const std::bad_alloc &) {
        spans_whole = false;
        return;
    }
    Span &s = spans.back();
    s.n++;
    s.xmin = std::min(s.xmin, e->xmin), s.xmax = std::max(s.xmax, e->xmax);
    s.ymin = std::min(s.ymin, e->ymin), s.ymax = std::max(s.ymax, e->ymax);
    if (e->kind == SCROLL_STRNORMAL) {
        const SCROLL_STRNORMALREC *r = (const SCROLL_STRNORMALREC *)e->data;
        long &len = r->fontflag == 1 ? s.named_len : s.plain_len;
        len = std::max(len, (long)strlen(r->text));
    } else if (e->kind < SCROLL_POINT || e->kind > SCROLL_TRIQUAD) {
        s.open = true;
    }
}

// Links data in as a new entry covering the world box of the given points.
int append(const char *who, int kind, void *data, std::initializer_list<pnt> pts, double grow = 0)
{
    SCROLLENT *e = data ? (SCROLLENT *)alloc(sizeof(SCROLLENT)) : nullptr;
    if (!e) {
        no_memory(who);
        return 0;
    }
    e->kind = kind;
    e->data = data;
    e->next = nullptr;
    e->xmin = e->ymin = HUGE_VAL;
    e->xmax = e->ymax = -HUGE_VAL;
    for (const pnt &p : pts) {
        e->xmin = std::min(e->xmin, p.x - grow), e->xmax = std::max(e->xmax, p.x + grow);
        e->ymin = std::min(e->ymin, p.y - grow), e->ymax = std::max(e->ymax, p.y + grow);
    }
    if (scroll_tail) scroll_tail->next = e;
    else scroll_head = e;
    scroll_tail = e;
    note_span(e);
    scrolllist_changes++;
    return 1;
}

char *copy_text(const char *text)
{
    size_t n = strlen(text ? text : "");
    char *t = (char *)alloc(n + 1);
    if (t) memcpy(t, text ? text : "", n), t[n] = '\0';
    return t;
}

COLORREF context_textcolour()
{
    HDC dc = draw_hdc ? draw_hdc : back_hdc;
    return dc ? pl_get_text_color(dc) : 0;
}

// 1 while the world map replays: every stroke with the one-pixel pen.
int thin_pens = 0;

void select_pen(int weight, int colour)
{
    if (thin_pens) weight = 0;
    HGDIOBJ pen = colour >= 0 && colour < PALETTE_COLORS && palette_pen[weight ? 1 : 0][colour]
                      ? palette_pen[weight ? 1 : 0][colour]
                      : pl_get_stock_object(BLACK_PEN);
    if (draw_hdc) pl_select_object(draw_hdc, pen);
    if (back_hdc) pl_select_object(back_hdc, pen);
}

void set_textcolour(COLORREF c)
{
    if (draw_hdc) pl_set_text_color(draw_hdc, c);
    if (back_hdc) pl_set_text_color(back_hdc, c);
}

void replay_proportional(const SCROLL_STRPROPREC *r)
{
    int w = prop_pixels(view_xmax - view_xmin, r->height, draw_right - draw_left);
    int h = prop_pixels(view_ymax - view_ymin, r->height, draw_bottom - draw_top);
    if (r->centre == 1) {
        if (h > propfont_maxsize) h = propfont_maxsize;
        if (w > propfont_maxsize) w = propfont_maxsize;
    }
    LOGFONT lf;
    init_logfont(&lf, 0);
    const char *face = r->fontkind == 1 ? note_font : r->fontkind == 2 ? label_font : dimen_font;
    if (face[0]) snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    lf.lfWeight = 100;
    lf.lfHeight = h;
    lf.lfWidth = w;
    lf.lfEscapement = lf.lfOrientation = r->angle;
    HFONT font = pl_create_font_indirect(&lf);
    if (!font) return;
    int xorwas = scr_xormode(0);
    int bk = scr_setbkmode(TRANSPARENT);
    UINT align = scr_settextalign(TA_LEFT | TA_BOTTOM);
    set_textcolour((COLORREF)r->textcolour);
    HGDIOBJ oldw = draw_hdc ? pl_select_object(draw_hdc, font) : nullptr;
    HGDIOBJ oldb = back_hdc ? pl_select_object(back_hdc, font) : nullptr;
    pnt at = r->anchor;
    size_t len = strlen(r->text);
    if (r->centre == 1) {
        SIZE sz = {0, 0};
        HDC dc = draw_hdc ? draw_hdc : back_hdc;
        if (dc) pl_get_text_extent(dc, r->text, (int)len, &sz);
        double ww, wh;
        convert_toworld(sz.cx, &ww);
        convert_toworld(sz.cy, &wh);
        double a = r->angle / 10.0;
        pnt mid;
        ma_polarpnt(&mid, &at, wh / 2, std::fmod(a + 270.0, 360.0));
        ma_polarpnt(&at, &mid, ww / 2, ma_oppangle(a));
    }
    int px, py;
    worldtoscreen(at.x, at.y, &px, &py);
    scr_textout(px, py, r->text, (int)len);
    if (draw_hdc) pl_select_object(draw_hdc, oldw);
    if (back_hdc) pl_select_object(back_hdc, oldb);
    scr_settextalign(align);
    scr_setbkmode(bk);
    scr_xormode(xorwas);
    pl_delete_object(font);
}

}  // namespace

int prop_pixels(double span, double height, int pixels)
{
    if (height == 0) return 1;
    double n = std::trunc(span / height);
    if (n == 0 || !std::isfinite(n) || std::fabs(n) > 1e9) return 1;
    int v = pixels / (int)n;
    return v < 1 ? 1 : v;
}

void set_scrollrecording(int flag)
{
    recording = flag ? 1 : 0;
    memory_shown = 0;
}

int scroll_recording() { return recording; }

int set_scrollpen(int colour, int weight)
{
    if (!recording) return 0;
    pen_colour = colour;
    pen_weight = weight;
    return 1;
}

int add_scroll_point(const pnt *p)
{
    if (!recording) return 0;
    SCROLL_POINTREC *r = (SCROLL_POINTREC *)alloc(sizeof *r);
    if (r) *r = {pen_colour, pen_weight, *p};
    return append("add_scroll_point", SCROLL_POINT, r, {*p});
}

int add_scroll_line(const pnt *p1, const pnt *p2)
{
    if (!recording) return 0;
    SCROLL_LINEREC *r = (SCROLL_LINEREC *)alloc(sizeof *r);
    if (r) *r = {pen_colour, pen_weight, *p1, *p2};
    return append("add_scroll_line", SCROLL_LINE, r, {*p1, *p2});
}

int add_scroll_arc(const pnt *p1, const pnt *p2, const pnt *centre, int dir)
{
    if (!recording) return 0;
    SCROLL_ARCREC *r = (SCROLL_ARCREC *)alloc(sizeof *r);
    if (r) *r = {pen_colour, pen_weight, dir, *p1, *p2, *centre};
    // within the circle through its farther end
    double radius = std::max(ma_dist(centre, p1), ma_dist(centre, p2));
    return append("add_scroll_arc", SCROLL_ARC, r, {*centre}, radius);
}

int add_scroll_circle(const pnt *centre, double radius, int filled, int fillcolour)
{
    if (!recording) return 0;
    SCROLL_CIRCLEREC *r = (SCROLL_CIRCLEREC *)alloc(sizeof *r);
    if (r) *r = {pen_colour, pen_weight, radius, *centre, filled, fillcolour};
    return append("add_scroll_circle", SCROLL_CIRCLE, r, {*centre}, std::fabs(radius));
}

int add_scroll_triquad(const pnt *p1, const pnt *p2, const pnt *p3, int triangle, int filled, int fillcolour)
{
    if (!recording) return 0;
    SCROLL_TRIQUADREC *r = (SCROLL_TRIQUADREC *)alloc(sizeof *r);
    if (r) *r = {triangle, pen_colour, pen_weight, *p1, *p2, *p3, filled, fillcolour};
    return append("add_scroll_triquad", SCROLL_TRIQUAD, r, {*p1, *p2, triangle == 1 ? *p3 : *p2});
}

int add_scroll_str_normal(const pnt *anchor, const char *text, int fontflag, int centre)
{
    if (!recording) return 0;
    SCROLL_STRNORMALREC *r = (SCROLL_STRNORMALREC *)alloc(sizeof *r);
    char *t = r ? copy_text(text) : nullptr;
    if (!t) r = nullptr;  // what was taken goes with the list
    if (r) *r = {(int32_t)context_textcolour(), fontflag, centre, t, *anchor};
    return append("add_scroll_str_normal", SCROLL_STRNORMAL, r, {*anchor});
}

int add_scroll_str_proportional(const pnt *anchor, const char *text, double height, int angle, int centre,
                                int fontkind)
{
    if (!recording) return 0;
    SCROLL_STRPROPREC *r = (SCROLL_STRPROPREC *)alloc(sizeof *r);
    char *t = r ? copy_text(text) : nullptr;
    if (!t) r = nullptr;  // what was taken goes with the list
    if (r) *r = {(int32_t)context_textcolour(), centre, angle, fontkind, height, t, *anchor};
    return append("add_scroll_str_proportional", SCROLL_STRPROP, r, {*anchor});
}

void free_scrolllist()
{
    while (spare) {
        Block *next = spare->next;
        free(spare);
        spare = next;
    }
    spare = blocks;
    blocks = nullptr;
    scroll_head = scroll_tail = nullptr;
    scrolllist_changes++;
    spans.clear();
    spans_whole = true;
}

int scrolllist_count()
{
    int n = 0;
    for (SCROLLENT *e = scroll_head; e; e = e->next) n++;
    return n;
}

void replay_scrollent(const SCROLLENT *e)
{
    switch (e->kind) {
    case SCROLL_POINT: {
        const SCROLL_POINTREC *r = (const SCROLL_POINTREC *)e->data;
        select_pen(r->weight, r->colour);
        int px, py;
        worldtoscreen(r->p.x, r->p.y, &px, &py);
        draw_pointcross(px, py);
        break;
    }
    case SCROLL_LINE: {
        const SCROLL_LINEREC *r = (const SCROLL_LINEREC *)e->data;
        select_pen(r->weight, r->colour);
        scr_wline(r->p1.x, r->p1.y, r->p2.x, r->p2.y);
        break;
    }
    case SCROLL_ARC: {
        const SCROLL_ARCREC *r = (const SCROLL_ARCREC *)e->data;
        select_pen(r->weight, r->colour);
        double r1, r2;
        if (!arc_radius(&r->p1, &r->centre, &r->p2, &r1, &r2)) break;
        pnt start = r->p1, end = r->p2;
        if (r->dir == 3) {
            start = r->p2;
            end = r->p1;
        }
        scr_warc(r->centre.x, r->centre.y, ma_dist(&r->centre, &start), ma_angle(&r->centre, &start),
                 ma_angle(&r->centre, &end));
        break;
    }
    case SCROLL_CIRCLE: {
        const SCROLL_CIRCLEREC *r = (const SCROLL_CIRCLEREC *)e->data;
        select_pen(r->weight, r->colour);
        scr_wmoveto(r->centre.x, r->centre.y);
        if (r->filled) scr_selectbrush(r->fillcolour);
        scr_circleatpos(r->radius);
        if (r->filled) scr_nullbrush();
        break;
    }
    case SCROLL_TRIQUAD: {
        const SCROLL_TRIQUADREC *r = (const SCROLL_TRIQUADREC *)e->data;
        select_pen(r->weight, r->colour);
        if (r->filled) scr_selectbrush(r->fillcolour);
        if (r->triangle == 1) scr_wtriangle(r->p1, r->p2, r->p3);
        else scr_wrectangle(r->p1.x, r->p1.y, r->p2.x, r->p2.y, 1);
        if (r->filled) scr_nullbrush();
        break;
    }
    case SCROLL_STRNORMAL: {
        const SCROLL_STRNORMALREC *r = (const SCROLL_STRNORMALREC *)e->data;
        HGDIOBJ oldw = nullptr, oldb = nullptr;
        if (r->fontflag == 1) {
            if (draw_hdc) oldw = pl_select_object(draw_hdc, name_font);
            if (back_hdc) oldb = pl_select_object(back_hdc, name_font);
        }
        pnt at = r->anchor;
        if (r->centre == 1) centertext(&at.x, &at.y, r->text);
        set_textcolour((COLORREF)r->textcolour);
        scr_wmoveto(at.x, at.y);
        scr_textatpos(r->text);
        if (r->fontflag == 1) {
            if (draw_hdc && oldw) pl_select_object(draw_hdc, oldw);
            if (back_hdc && oldb) pl_select_object(back_hdc, oldb);
        }
        break;
    }
    case SCROLL_STRPROP: replay_proportional((const SCROLL_STRPROPREC *)e->data); break;
    default: break;
    }
}

namespace {

// What a replay leaves out: the world box the contexts show, the world
// size of a pixel, and how far texts of the fonts in use may reach.
struct SEEN {
    WORLDBOX box;
    double ux, uy;       // world units a pixel
    long plain, named;   // pixels a character of the current font, of name_font, reaches
    long plain_h, named_h;
};

// Widest character over average width of a face at its own proportion:
// proportional text asks for the average, its widest letters go further.
double face_spread(const char *face)
{
    static std::map<std::string, double> known;
    auto it = known.find(face);
    if (it != known.end()) return it->second;
    double spread = 4.0;  // when there is no telling
    LOGFONT lf;
    init_logfont(&lf, 0);
    if (face[0]) snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    lf.lfHeight = 100;
    HFONT font = pl_create_font_indirect(&lf);
    HDC dc = back_hdc ? back_hdc : draw_hdc;
    if (font && dc) {
        HGDIOBJ old = pl_select_object(dc, font);
        TEXTMETRIC tm;
        if (pl_get_text_metrics(dc, &tm) && tm.tmAveCharWidth > 0)
            spread = std::max(1.0, (double)tm.tmMaxCharWidth / tm.tmAveCharWidth) + 0.5;
        pl_select_object(dc, old);
    }
    if (font) pl_delete_object(font);
    known[face] = spread;
    return spread;
}

void font_reach(HDC dc, long *w, long *h)
{
    TEXTMETRIC tm;
    if (!dc || !pl_get_text_metrics(dc, &tm)) return;
    *w = std::max(*w, (long)std::max(tm.tmMaxCharWidth, tm.tmAveCharWidth));
    *h = std::max(*h, (long)tm.tmHeight);
}

bool seen_for_replay(SEEN *s)
{
    if (!seen_worldbox(0, &s->box)) return false;
    VIEWWIN w;
    get_worldwindow(&w);
    s->ux = std::fabs((w.xmax - w.xmin) / (draw_right - draw_left));
    s->uy = std::fabs((w.ymax - w.ymin) / (draw_bottom - draw_top));
    s->plain = s->named = s->plain_h = s->named_h = 0;
    font_reach(draw_hdc, &s->plain, &s->plain_h);
    font_reach(back_hdc, &s->plain, &s->plain_h);
    HDC dc = back_hdc ? back_hdc : draw_hdc;
    if (dc && name_font) {
        HGDIOBJ old = pl_select_object(dc, name_font);
        font_reach(dc, &s->named, &s->named_h);
        pl_select_object(dc, old);
    }
    return std::isfinite(s->ux) && std::isfinite(s->uy);
}

// Pixels a pen of the entry's weight and colour reaches.
long pen_pixels(int weight, int colour)
{
    if (thin_pens) weight = 0;
    HGDIOBJ pen = colour >= 0 && colour < PALETTE_COLORS ? palette_pen[weight ? 1 : 0][colour] : nullptr;
    return std::max(1, pl_get_pen_width(pen));
}

template <class R> long pen_of(const SCROLLENT *e)
{
    const R *r = (const R *)e->data;
    return pen_pixels(r->weight, r->colour);
}

// Pixels a text of len characters, a character reaching w and a line h,
// reaches from its anchor however aligned, turned and centred.
long text_pixels(long len, long w, long h) { return (2 * (len + 1) * w + 3 * h) + 4; }

bool entry_unseen(const SCROLLENT *e, const SEEN &s)
{
    long px = 0;
    switch (e->kind) {
    case SCROLL_POINT: px = pen_of<SCROLL_POINTREC>(e) + 3; break;
    case SCROLL_LINE: px = pen_of<SCROLL_LINEREC>(e); break;
    case SCROLL_ARC: px = pen_of<SCROLL_ARCREC>(e); break;
    case SCROLL_CIRCLE: px = pen_of<SCROLL_CIRCLEREC>(e) + 1; break;
    case SCROLL_TRIQUAD: px = pen_of<SCROLL_TRIQUADREC>(e) + 1; break;
    case SCROLL_STRNORMAL: {
        const SCROLL_STRNORMALREC *r = (const SCROLL_STRNORMALREC *)e->data;
        bool named = r->fontflag == 1;
        px = text_pixels((long)strlen(r->text), named ? s.named : s.plain, named ? s.named_h : s.plain_h);
        break;
    }
    case SCROLL_STRPROP: {
        const SCROLL_STRPROPREC *r = (const SCROLL_STRPROPREC *)e->data;
        long w = prop_pixels(view_xmax - view_xmin, r->height, draw_right - draw_left);
        long h = prop_pixels(view_ymax - view_ymin, r->height, draw_bottom - draw_top);
        if (r->centre == 1) w = std::min(w, (long)propfont_maxsize), h = std::min(h, (long)propfont_maxsize);
        const char *face = r->fontkind == 1 ? note_font : r->fontkind == 2 ? label_font : dimen_font;
        long reach = (long)std::ceil(std::max(w, h) * face_spread(face));
        px = text_pixels((long)strlen(r->text), reach, std::max(w, h));
        break;
    }
    default: return false;
    }
    double gx = (double)(px + ARC_SEEN_MARGIN) * s.ux, gy = (double)(px + ARC_SEEN_MARGIN) * s.uy;
    return e->xmax + gx < s.box.xmin || e->xmin - gx > s.box.xmax || e->ymax + gy < s.box.ymin ||
           e->ymin - gy > s.box.ymax;
}

// A run is out of sight when its box, grown by the most any of its entries
// reaches, is: each entry's own test would then say so too.
bool span_unseen(const Span &sp, const SEEN &s, long pens)
{
    if (sp.open) return false;
    long px = pens;
    if (sp.plain_len >= 0) px = std::max(px, text_pixels(sp.plain_len, s.plain, s.plain_h));
    if (sp.named_len >= 0) px = std::max(px, text_pixels(sp.named_len, s.named, s.named_h));
    double gx = (double)(px + ARC_SEEN_MARGIN) * s.ux, gy = (double)(px + ARC_SEEN_MARGIN) * s.uy;
    return sp.xmax + gx < s.box.xmin || sp.xmin - gx > s.box.xmax || sp.ymax + gy < s.box.ymin ||
           sp.ymin - gy > s.box.ymax;
}

void replay_where(bool (*take)(const SCROLLENT *))
{
    SEEN s;
    bool cull = seen_for_replay(&s);
    if (!cull || !spans_whole) {
        for (const SCROLLENT *e = scroll_head; e; e = e->next, scroll_entries_looked++)
            if (take(e) && !(cull && entry_unseen(e, s))) replay_scrollent(e);
        return;
    }
    // The widest pen of any entry, with a point's cross and a figure's rim.
    long pens = 1;
    for (int w = 0; w < 2; w++)
        for (int c = 0; c < PALETTE_COLORS; c++) pens = std::max(pens, pen_pixels(w, c));
    pens += 3;
    for (size_t i = 0; i < spans.size(); i++) {
        if (span_unseen(spans[i], s, pens)) continue;
        const SCROLLENT *end = i + 1 < spans.size() ? spans[i + 1].first : nullptr;
        for (const SCROLLENT *e = spans[i].first; e != end; e = e->next, scroll_entries_looked++)
            if (take(e) && !entry_unseen(e, s)) replay_scrollent(e);
    }
}

}  // namespace

void replay_scrolllist()
{
    replay_where([](const SCROLLENT *) { return true; });
}

void replay_scrollshapes()
{
    thin_pens = 1;
    replay_where([](const SCROLLENT *e) { return e->kind >= SCROLL_POINT && e->kind <= SCROLL_TRIQUAD; });
    thin_pens = 0;
}
