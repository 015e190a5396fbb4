// Dimensions, notes and arrows on the view in their three drawing modes,
// and the full-redraw passes over the file.
#include <cmath>
#include <cstring>

#include "services/drawing.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/annot.h"
#include "view/drawclass.h"
#include "view/screen.h"
#include "view/scrolllist.h"
#include "view/transform.h"

namespace {

// What a drawing call changes on the view contexts, put back by end_state.
struct DRAWSTATE {
    int xorwas, bk;
    UINT align;
    COLORREF text;
    HFONT font;
    HGDIOBJ oldw, oldb;
};

// Lines and text colour of mode; with a font rotated to tenths of a degree.
DRAWSTATE begin_state(int mode, const LOGFONT *font, int tenths, int lines)
{
    // Zeroing matters: s.font stays null when no font is given or its creation fails, and
    // end_state then has nothing to select back or delete.
    DRAWSTATE s = {};
    s.xorwas = scr_xormode(mode == DRAWMODE_XOR);
    // Erasing draws the same lines again in the background class. XOR shares the contrast class
    // with normal drawing but passes 0 where the other modes pass 1.
    if (lines) set_drawclass(mode == DRAWMODE_DRAW || mode == DRAWMODE_XOR ? DRAW_CONTRAST : DRAW_BACKGROUND,
                             mode == DRAWMODE_XOR ? 0 : 1);
    COLORREF text = mode == DRAWMODE_DRAW ? (screen == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0))
                    : mode == DRAWMODE_XOR ? RGB(0, 0, 0)
                                           : ret_colorref(screen);
    s.text = scr_settextcolor(text);
    s.bk = scr_setbkmode(TRANSPARENT);
    s.align = scr_settextalign(TA_LEFT | TA_BOTTOM);
    if (font) {
        // The rotation goes into a copy, so one unrotated LOGFONT can serve a whole pass in which
        // each record has its own angle.
        LOGFONT lf = *font;
        lf.lfEscapement = lf.lfOrientation = tenths;
        s.font = pl_create_font_indirect(&lf);
        if (s.font) {
            s.oldw = draw_hdc ? pl_select_object(draw_hdc, s.font) : nullptr;
            s.oldb = back_hdc ? pl_select_object(back_hdc, s.font) : nullptr;
        }
    }
    return s;
}

void end_state(const DRAWSTATE &s)
{
    // The old fonts go back into the contexts first, because GDI does not delete a font that is
    // still selected into one.
    if (s.font) {
        if (draw_hdc) pl_select_object(draw_hdc, s.oldw);
        if (back_hdc) pl_select_object(back_hdc, s.oldb);
        pl_delete_object(s.font);
    }
    scr_settextalign(s.align);
    scr_setbkmode(s.bk);
    scr_settextcolor(s.text);
    scr_xormode(s.xorwas);
}

// Text is measured on a context that begin_state has put the font into, so callers run begin_state
// first.
HDC window_dc() { return draw_hdc ? draw_hdc : back_hdc; }

// Tenths of a degree for the font, kept in range for damaged angles.
int tenths_of(double angle) { return std::isfinite(angle) ? (int)std::trunc(10.0 * angle) : 0; }

// The angle is wrapped here, so callers can add 90, 180 or 270 to theirs freely: 300 + 270 goes in
// as 210.
pnt polar(const pnt &from, double dist, double angle)
{
    pnt out;
    ma_polarpnt(&out, &from, dist, ma_mod360(angle));
    return out;
}

// With record set the line also enters the scroll list; a note's XOR frame passes 0 and stays out
// of it.
void line(const pnt &a, const pnt &b, int record)
{
    if (record) add_scroll_line(&a, &b);
    scr_wline(a.x, a.y, b.x, b.y);
}

// A closed head with its tip at tip and its base centred on c.
void head(const pnt &tip, const pnt &c, double d, double theta)
{
    pnt s1 = polar(c, d / 2, theta + 90), s2 = polar(c, d / 2, theta + 270);
    line(tip, s1, 1);
    line(s1, s2, 1);
    line(s2, tip, 1);
}

void text_at(const pnt &at, const char *text, double height, int tenths, int fontkind)
{
    add_scroll_str_proportional(&at, text, height, tenths, 0, fontkind);
    int px, py;
    worldtoscreen(at.x, at.y, &px, &py);
    // The count is capped at DIM_TEXTLEN, the size of a record's text field.
    scr_textout(px, py, text, (int)strnlen(text, DIM_TEXTLEN));
}

}  // namespace

// Works along the axis from a to b in steps of dpsqr. The text is measured first, and its width
// decides whether text and heads fit between the ends or go outside them.
void draw_dimension(const LOGFONT *font, const pnt *p1, const pnt *p2, const char *text, int mode)
{
    // A is the end with the larger x (then the larger y): the text reads
    // from A to B whichever order the ends were entered in.
    bool second = p2->x > p1->x || (p2->x == p1->x && p2->y >= p1->y);
    // For p1 (0,0) and p2 (10,0), a becomes (10,0) and b (0,0); swapping the arguments gives the
    // same pair.
    pnt a = second ? *p2 : *p1, b = second ? *p1 : *p2;
    double d = dpsqr;
    double theta = ma_angle(&a, &b), len = ma_dist(&a, &b);
    int tenths = tenths_of(theta);
    DRAWSTATE s = begin_state(mode, font, tenths, 1);
    double w = 0, h = 0;
    annot_textsize(window_dc(), text, &w, &h);
    // The room on each side of the centred text, negative when the text is longer than the
    // dimension. With len 20, w 8 and d 2, g is 6, and 2 * d < g keeps the text inside; with w 14,
    // g is 3 and it goes outside.
    double g = (len - w) / 2;
    int ticks = dimen_arrowtype == 1;
    pnt at;
    if (2 * d < g) {
        pnt ga = polar(a, g, theta), gb = polar(b, g, theta + 180);
        if (ticks) {
            line(a, ga, 1);
            line(b, gb, 1);
        } else {
            // The head takes the first d from each end, so the shaft starts at its base and stops
            // where the text gap begins.
            line(polar(a, d, theta), ga, 1);
            line(polar(b, d, theta + 180), gb, 1);
            head(a, polar(a, d, theta), d, theta);
            head(b, polar(b, d, theta + 180), d, theta);
        }
        // Text is aligned by its bottom left corner; shifting that corner half the height across
        // the axis centres the text on the line.
        at = polar(ga, h / 2, theta + 270);
    } else {
        if (ticks) {
            line(a, polar(a, 2 * d, theta + 180), 1);
            line(b, polar(b, 2 * d, theta), 1);
        } else {
            // Outside, the heads sit beyond the ends with their tips on them, and a stub from d to
            // 2 * d follows each. The text starts where b's stub ends.
            line(polar(a, d, theta + 180), polar(a, 2 * d, theta + 180), 1);
            line(polar(b, d, theta), polar(b, 2 * d, theta), 1);
            head(a, polar(a, d, theta + 180), d, theta);
            head(b, polar(b, d, theta), d, theta);
        }
        at = polar(polar(b, 2 * d, theta), h / 2, theta + 270);
    }
    if (mode != DRAWMODE_XOR) text_at(at, text, dpsqr * dimen_textsize, tenths, 0);
    // A mark of length 2 * d centred on each end: slanted by 45 degrees for ticks, square to the
    // axis for heads.
    double mark = ticks ? theta + 45 : theta + 90;
    line(polar(a, d, mark), polar(a, d, mark + 180), 1);
    line(polar(b, d, mark), polar(b, d, mark + 180), 1);
    end_state(s);
}

void draw_note(const LOGFONT *font, const DIMREC *note, int mode)
{
    pnt anchor = {note->x1, note->y1}, dir = {note->x2, note->y2};
    // The second point gives only the direction; its distance from the anchor plays no part.
    double alpha = ma_angle(&anchor, &dir);
    int tenths = tenths_of(alpha);
    // Line attributes are needed only for XOR, where a frame of the text's size stands in for the
    // text.
    DRAWSTATE s = begin_state(mode, font, tenths, mode == DRAWMODE_XOR);
    if (mode == DRAWMODE_XOR) {
        double w = 0, h = 0;
        annot_textsize(window_dc(), note->text, &w, &h);
        pnt up = polar(anchor, h, alpha + 90), along = polar(anchor, w, alpha);
        pnt corner = polar(along, h, alpha + 90);
        line(anchor, up, 0);
        line(up, corner, 0);
        line(corner, along, 0);
        line(along, anchor, 0);
    } else {
        text_at(anchor, note->text, dpsqr * note_textsize, tenths, 1);
    }
    end_state(s);
}

void draw_arrow(const pnt *head_pt, const pnt *tail, int mode)
{
    DRAWSTATE s = begin_state(mode, nullptr, 0, 1);
    double theta = ma_angle(tail, head_pt);
    // The barbs point back from the head at 30 degrees on either side of the shaft, since theta +
    // 180 leads to the tail.
    line(polar(*head_pt, dpsqr, theta + 150), *head_pt, 1);
    line(polar(*head_pt, dpsqr, theta + 210), *head_pt, 1);
    line(*head_pt, *tail, 1);
    end_state(s);
}

namespace {

// Opens the file and draws every live record of kind in slot order.
template <class Draw> void draw_pass(int kind, int fontkind, Draw draw)
{
    if (d_open() < 0) return;
    LOGFONT *font = fontkind >= 0 ? create_dimenfont(fontkind) : nullptr;
    // A negative fontkind means the kind needs no font. When a font is needed but could not be
    // made, nothing is drawn, yet the file is still closed.
    if (fontkind < 0 || font) {
        DIMREC r;
        for (int ok = d_first_rec(&r, kind); ok == 0; ok = d_next_rec(&r, kind)) draw(font, r);
    }
    free_dimenfont(font);
    d_cls();
}

}  // namespace

void draw_dimensions()
{
    draw_pass(ANNOT_DIMENSION, 0, [](const LOGFONT *font, const DIMREC &r) {
        pnt p1 = {r.x1, r.y1}, p2 = {r.x2, r.y2};
        draw_dimension(font, &p1, &p2, r.text, DRAWMODE_DRAW);
    });
}

void draw_notes()
{
    draw_pass(ANNOT_NOTE, 1, [](const LOGFONT *font, const DIMREC &r) { draw_note(font, &r, DRAWMODE_DRAW); });
}

void draw_arrows()
{
    draw_pass(ANNOT_ARROW, -1, [](const LOGFONT *, const DIMREC &r) {
        pnt head = {r.x1, r.y1}, tail = {r.x2, r.y2};
        draw_arrow(&head, &tail, DRAWMODE_DRAW);
    });
}
