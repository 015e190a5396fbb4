/*
 * Sends each plot stroke to two places: the screen contexts, through the scr_ calls, and the
 * preview's record, through the plotpreview_ calls. Both get the same coordinates, so the two must
 * be changed together. Header labels also go through a small font cache that lasts between calls.
 */
#include "output/echo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "output/device.h"
#include "output/pvlist.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

// The brush of a fill mode, or none.
bool select_fill(int fillmode)
{
    // A true result obliges the caller to put the null brush back after drawing, or later outlines
    // would be filled.
    if (fillmode != 1 && fillmode != 2) return false;
    scr_selectbrush(fillmode == 1 ? 0 : 1);
    return true;
}

// The fonts of the echoed labels, one per height, angle and face: a plot
// echoes thousands of labels in a handful of fonts, and making a font
// costs far more than drawing its text.
struct EchoFont {
    LOGFONT lf;
    HFONT font;
};
const int ECHO_FONTS = 16;
EchoFont echo_fonts[ECHO_FONTS];
int echo_fontcount = 0, echo_fontnext = 0;

// Returns a font owned by the cache; callers must not delete it. The search compares all bytes of
// the LOGFONT, so unused bytes must be equal too.
HFONT echo_font(const LOGFONT &lf)
{
    for (int i = 0; i < echo_fontcount; i++)
        if (memcmp(&echo_fonts[i].lf, &lf, sizeof lf) == 0) return echo_fonts[i].font;
    HFONT font = pl_create_font_indirect(&lf);
    // A failed creation leaves the cache as it was.
    if (!font) return nullptr;
    // Past the last slot the oldest goes; none is selected between labels.
    int at = echo_fontcount;
    if (echo_fontcount < ECHO_FONTS) {
        echo_fontcount++;
    } else {
        // Slots are reused in turn: the 17th font replaces slot 0, the 18th slot 1, and after slot
        // 15 it starts again at 0.
        at = echo_fontnext;
        pl_delete_object(echo_fonts[at].font);
        echo_fontnext = (at + 1) % ECHO_FONTS;
    }
    memcpy(&echo_fonts[at].lf, &lf, sizeof lf);
    echo_fonts[at].font = font;
    return font;
}

}  // namespace

void echo_moveto(double x, double y)
{
    scr_wmoveto(x, y);
    plotpreview_moveto(x, y);
}

void echo_lineto(double x, double y)
{
    scr_wlineto(x, y);
    plotpreview_lineto(x, y);
}

void echo_circle(double cx, double cy, double r, int fillmode)
{
    // scr_circleatpos takes only a radius and draws at the current position, so the move must come
    // first.
    scr_wmoveto(cx, cy);
    bool brush = select_fill(fillmode);
    scr_circleatpos(r);
    if (brush) scr_nullbrush();
    plotpreview_circle(cx, cy, r, fillmode);
}

void echo_arc(double cx, double cy, double r, double a1, double a2)
{
    scr_wmoveto(cx, cy);
    scr_warc(cx, cy, r, a1, a2);
    plotpreview_arc(cx, cy, r, a1, a2);
}

void echo_polygon(const double x[3], const double y[3], int triangle, int fillmode)
{
    bool brush = select_fill(fillmode);
    if (triangle == 1) scr_wtriangle({x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]});
    else scr_wrectangle(x[0], y[0], x[1], y[1], 1);
    if (brush) scr_nullbrush();
    // All three points are recorded even for a rectangle, so the arrays must hold three set
    // values.
    plotpreview_polygon(x[0], y[0], x[1], y[1], x[2], y[2], triangle == 1 ? 1 : 0, fillmode);
}

int echo_hdrtext(const char *text, double x, double y, int size, int angle, const char *face, const char *who)
{
    // Zeroed memory keeps stray bytes from making equal fonts look different to echo_font.
    LOGFONT *lf = (LOGFONT *)calloc(1, sizeof(LOGFONT));
    if (!lf) {
        char msg[96];
        snprintf(msg, sizeof msg, "ERROR(%s): Could not allocate memory!", who);
        error_box(msg);
        return 0;
    }
    init_logfont(lf, 0);
    if (face && *face) {
        strncpy(lf->lfFaceName, face, sizeof lf->lfFaceName - 1);
        lf->lfFaceName[sizeof lf->lfFaceName - 1] = 0;
    }
    int ps = plot_size >= 0 && plot_size < 5 ? plot_size : 0;
    double sheet_h = sheet_size[ps][1];
    // Points become screen units, at 72.27 points to the inch. Size 9 on a sheet 8.5 high drawn
    // over 850 units gives 12.45, cut to -12; a negative height asks for character height.
    lf->lfHeight = sheet_h != 0 ? -(int)(size * (draw_bottom - draw_top) / (sheet_h * 72.27)) : -1;
    double a = (int)ma_mod360(angle + 360.0);
    // Font angles are in tenths of a degree, so 90 becomes 900.
    lf->lfEscapement = lf->lfOrientation = (int)a * 10;
    HFONT font = echo_font(*lf);
    HGDIOBJ old_draw = draw_hdc && font ? pl_select_object(draw_hdc, font) : nullptr;
    HGDIOBJ old_back = back_hdc && font ? pl_select_object(back_hdc, font) : nullptr;
    COLORREF colour = scr_settextcolor(RGB(0, 0, 0));
    scr_wmoveto(x, y);
    scr_textatpos(text);
    scr_settextcolor(colour);
    // Putting the old fonts back leaves no cached font selected, which echo_font relies on when it
    // deletes one.
    if (old_draw) pl_select_object(draw_hdc, old_draw);
    if (old_back) pl_select_object(back_hdc, old_back);
    plotpreview_text(x, y, text, a, lf->lfHeight, 0, face ? face : "");
    free(lf);
    return 1;
}
