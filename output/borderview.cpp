/*
 * Draws the border view and the marks of header elements. draw_borderview switches border_mode on,
 * sets a world window in thousandths of an inch and then, between begin_drawing and end_drawing,
 * paints the reference dots, the border list and the default header's elements. end_borderview
 * clears the mode, saves the list on request and puts the project's window back. Where GDI objects
 * are selected directly, it is done on both the window and back buffer contexts, and each is
 * restored afterwards.
 */
#include "output/borderview.h"

#include <cstdio>
#include <cstdlib>

#include "model/header.h"
#include "model/project.h"
#include "model/section.h"
#include "output/borderlist.h"
#include "output/device.h"
#include "output/plotclass.h"
#include "output/hdrdefault.h"
#include "output/hdrkeywords.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "services/settings.h"
#include "view/clearview.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

COLORREF contrast_colour() { return screen != 0 ? RGB(0, 0, 0) : RGB(255, 255, 255); }
COLORREF background_colour() { return ret_colorref(screen); }

void reference_dots(int32_t w, int32_t h)
{
    // The loops below need a positive step to end; a spacing of 0 would never advance them.
    if (border_dots <= 0) return;
    int x0, y0, x1, y1;
    worldtoscreen(0, 0, &x0, &y0);
    worldtoscreen(border_dots, border_dots, &x1, &y1);
    // Dots closer than this would only grey the view. The pixels of a far
    // zoom lie near the ends of int: their distance is taken wider.
    if (std::llabs((long long)x1 - x0) <= 7 || std::llabs((long long)y1 - y0) <= 7) return;
    COLORREF c = contrast_colour();
    // Dots start at 0 and stay below the sheet's size: spacing 1000 on a width of 11000 ends at
    // 10000.
    for (int32_t x = 0; x < w; x += border_dots)
        for (int32_t y = 0; y < h; y += border_dots) {
            int px, py;
            worldtoscreen(x, y, &px, &py);
            // The pixels are set directly on each context, so the backbuffer_only test has to be
            // made here for the window.
            if (draw_hdc && !backbuffer_only(0, 0)) pl_set_pixel(draw_hdc, px, py, c);
            if (back_hdc) pl_set_pixel(back_hdc, px, py, c);
        }
}

// The marks of one element of the default header.
void draw_element(const HDRREC *r, int s, LOGFONT *font)
{
    int cls = hdr_elemclass(r, 0);
    int shown = r->show[s] == 'Y' || r->show[s] == 'y';
    if (cls == HDR_DRAWAREA) {
        if (!shown) return;
        // A draw area is marked once, halfway between its name and value points: x of 1000 and
        // 5000 gives 3000.
        int32_t cx = (r->namex[s] + r->valx[s]) / 2, cy = (r->namey[s] + r->valy[s]) / 2;
        draw_hdrmarker(cx, cy, 0);
        draw_hdrcross(cx, cy, 0);
        return;
    }
    if (cls == HDR_PLACEHOLDER || !shown) return;
    // A label passes this test and the next, so it gets two marks, its name and VALUE(name). A
    // section name passes neither and draws nothing; the remaining classes show only the value.
    if (cls == HDR_LABEL) {
        draw_hdrmarker(r->namex[s], r->namey[s], 0);
        draw_hdrtext(font, r->name, r->namex[s], r->namey[s], 0, 0);
    }
    if (cls != HDR_SECTIONNAME) {
        draw_hdrmarker(r->valx[s], r->valy[s], 0);
        draw_hdrtext(font, r->name, r->valx[s], r->valy[s], 0, 1);
    }
}

void header_elements()
{
    if (open_storefile("DEFMULT", 4, 1) < 0) return;
    // An index of -1 has the default header created before the records are walked.
    if (hdr_lastindex == -1) create_defheader();
    LOGFONT *font = create_headerfont();
    if (font) {
        // A border number outside the header's sizes falls back to size 0, since s indexes the
        // record's arrays.
        int s = current_border >= 0 && current_border < HDR_NSIZES ? current_border : 0;
        HDRREC r;
        for (int st = h_first_rec(&r); st == 0; st = h_next_rec(&r)) draw_element(&r, s, font);
        free_headerfont(font);
    }
    close_storefile(4);
}

}  // namespace

void draw_borderview(HWND main, int keep, int load)
{
    border_mode = 1;
    int s = current_border >= 0 && current_border < 5 ? current_border : 0;
    // Sheet sizes are in inches: 11 becomes 11000 units.
    double w = sheet_size[s][0] * 1000, h = sheet_size[s][1] * 1000, zero = 0;
    // The window must be set before any drawing, because the dots, lines and marks are all
    // converted through it.
    set_worldwindow(&w, &h, &zero, &zero);
    if (load) readin_borderlist();
    begin_drawing(main);
    clear_view();
    set_drawclass(DRAW_CONTRAST, 0);
    reference_dots((int32_t)w, (int32_t)h);
    for (const BORDERLINE *n = border_list; n; n = n->next) scr_wline(n->x1, n->y1, n->x2, n->y2);
    // The list can go only after the loop above has walked it; the header elements come from the
    // store instead.
    if (!keep) free_borderlist();
    header_elements();
    end_drawing(main);
}

void end_borderview(int save)
{
    border_mode = 0;
    set_upcoord(0, 0, 0);
    set_lowcoord(0, 0, 0);
    if (save) {
        // A list that stopped loading part-way would cut the border short.
        if (!border_incomplete) writeout_borderlist();
        // The list is freed even when writing was skipped; with save 0 it stays allocated.
        free_borderlist();
    }
    if (proj_open) set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}

// The caller owns the result and gives it back through free_headerfont.
LOGFONT *create_headerfont()
{
    LOGFONT *font = (LOGFONT *)malloc(sizeof *font);
    if (!font) {
        error_box("ERROR(create_headerfont): Could not allocate memory!");
        return nullptr;
    }
    // The defaults go in first, then height and width are overridden: a drawing area 800 pixels
    // high gives a height of 16.
    init_logfont(font, 0);
    // Scaled with the window, not with the element's point size.
    font->lfHeight = (int)(0.02 * (draw_bottom - draw_top));
    // Width 0 lets GDI choose the width that suits the height.
    font->lfWidth = 0;
    return font;
}

void free_headerfont(LOGFONT *font) { free(font); }

void draw_hdrmarker(int32_t x, int32_t y, int style)
{
    set_drawclass(style == -1 ? DRAW_BACKGROUND : DRAW_CONTRAST, 0);
    // The earlier mode is kept so that a caller already drawing in exclusive-or gets it back.
    int was = style == 1 ? scr_xormode(1) : 0;
    scr_wsquare(x, y, 2);
    if (style == 1) scr_xormode(was);
}

void draw_hdrcross(int32_t x, int32_t y, int style)
{
    HPEN pen = nullptr;
    HGDIOBJ oldw = nullptr, oldb = nullptr;
    int was = 0;
    // Exclusive-or uses the contrast class pen; the other styles need a dotted pen of their own,
    // created here and deleted at the end.
    if (style == 1) {
        set_drawclass(DRAW_CONTRAST, 0);
        was = scr_xormode(1);
    } else {
        pen = pl_create_pen(PS_DOT, 1, style == 0 ? contrast_colour() : background_colour());
        if (pen && draw_hdc) oldw = pl_select_object(draw_hdc, pen);
        if (pen && back_hdc) oldb = pl_select_object(back_hdc, pen);
    }
    int px, py;
    worldtoscreen(x, y, &px, &py);
    // The arms are 25 pixels long at every zoom, as they are offset after the conversion to screen
    // pixels.
    scr_moveto(px - 25, py);
    scr_lineto(px + 25, py);
    scr_moveto(px, py - 25);
    scr_lineto(px, py + 25);
    if (style == 1) scr_xormode(was);
    if (pen) {
        // The old pen goes back first, because GDI must not delete a pen that is still selected.
        if (draw_hdc) pl_select_object(draw_hdc, oldw);
        if (back_hdc) pl_select_object(back_hdc, oldb);
        pl_delete_object(pen);
    }
}

void draw_hdrtext(LOGFONT *font, const char *text, int32_t x, int32_t y, int erase, int asvalue)
{
    // Longer text is cut to 63 characters, which with asvalue can drop the closing bracket.
    char buf[64];
    if (asvalue) snprintf(buf, sizeof buf, "VALUE(%s)", text);
    else snprintf(buf, sizeof buf, "%s", text);
    COLORREF oldcolour = scr_settextcolor(erase ? background_colour() : contrast_colour());
    // Without a font the text is still drawn, in whatever font the contexts hold.
    HFONT f = font ? pl_create_font_indirect(font) : nullptr;
    HGDIOBJ oldw = nullptr, oldb = nullptr;
    if (f && draw_hdc) oldw = pl_select_object(draw_hdc, f);
    if (f && back_hdc) oldb = pl_select_object(back_hdc, f);
    scr_wmoveto(x, y);
    scr_textatpos(buf);
    if (f) {
        if (draw_hdc) pl_select_object(draw_hdc, oldw);
        if (back_hdc) pl_select_object(back_hdc, oldb);
        pl_delete_object(f);
    }
    scr_settextcolor(oldcolour);
}
