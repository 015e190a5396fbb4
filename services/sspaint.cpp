// The spreadsheet control's picture: header buttons, cells and line markers.
#include <cstring>
#include <initializer_list>

#include "services/gdiobjs.h"
#include "services/spreadsheet.h"
#include "services/ssgrid.h"

namespace {

const COLORREF GRID = RGB(192, 192, 192), SHADOW = RGB(144, 144, 144), CYAN = RGB(0, 255, 255),
               YELLOW = RGB(255, 255, 0), BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255);

// Made by ss_paint for a single paint and deleted at its end. Stock objects are fetched through
// stock instead and need no deleting.
struct Tools {
    HPEN grid, shadow;
    HBRUSH grey, cyan, yellow;
};

HGDIOBJ stock(int which) { return pl_get_stock_object(which); }

// As in GDI, the end point itself is not drawn, and the coordinates in the functions below count
// on that.
void line(HDC dc, int x1, int y1, int x2, int y2)
{
    pl_move_to(dc, x1, y1, nullptr);
    pl_line_to(dc, x2, y2);
}

// A button l..r-1, t..b-1 with a black frame: raised (white upper-left and
// shadowed lower-right inner lines) or pressed (black upper-left inner line).
void button(HDC dc, const Tools &t, int l, int tp, int r, int b, HBRUSH face, int pressed)
{
    // Pen and brush stay selected afterwards, so whoever draws next has to select its own.
    pl_select_object(dc, stock(BLACK_PEN));
    pl_select_object(dc, face);
    pl_rectangle(dc, l, tp, r, b);
    if (pressed) {
        line(dc, l + 1, b - 2, l + 1, tp + 1);
        line(dc, l + 1, tp + 1, r - 1, tp + 1);
        return;
    }
    pl_select_object(dc, stock(WHITE_PEN));
    line(dc, l + 1, b - 2, l + 1, tp + 1);
    line(dc, l + 1, tp + 1, r - 1, tp + 1);
    // Drawn after the white lines, so the shadow wins in the two corners where they meet.
    pl_select_object(dc, t.shadow);
    line(dc, l + 1, b - 2, r - 2, b - 2);
    line(dc, r - 2, b - 2, r - 2, tp);
}

void clipped_text(HDC dc, int x, int y, const RECT &clip, const char *text, COLORREF color)
{
    // The clip keeps a long text inside its frame, and it is lifted again at once because the next
    // drawing lies elsewhere.
    pl_select_clip_rect(dc, &clip);
    pl_set_text_color(dc, color);
    pl_text_out(dc, x, y, text, -1);
    pl_select_clip_rect(dc, nullptr);
}

// Three short bars: the grip of a line that can be picked up.
void grip(HDC dc, int y, int lh, HPEN pen)
{
    pl_select_object(dc, pen);
    int mid = y + lh / 2;
    for (int dy = -2; dy <= 2; dy += 2) line(dc, 2, mid + dy, 6, mid + dy);
}

// A small right-pointing triangle: a place to drop the picked-up line.
void arrow(HDC dc, int y, int lh)
{
    pl_select_object(dc, stock(BLACK_PEN));
    int mid = y + lh / 2;
    // Gives columns of 7, 5, 3 and 1 pixels, all centred on mid.
    for (int i = 0; i < 4; i++) line(dc, 2 + i, mid - 3 + i, 2 + i, mid + 4 - i);
}

void header(HDC dc, const Tools &t, const SSDATA *d, int width, int texth)
{
    int lh = d->lineheight;
    if (d->markers) button(dc, t, -1, -1, SS_MARKERW, lh - 1, stock(LTGRAY_BRUSH), 0);
    for (int c = 0; c < d->ncols; c++) {
        int x = ss_colleft(d, c);
        if (!ss_colshown(d, c) || x >= width) continue;
        int pw = d->cols[c].pixwidth, pressed = c == d->pressedcol;
        button(dc, t, x, -1, x + pw, lh - 1, pressed ? t.grey : stock(LTGRAY_BRUSH), pressed);
        SIZE sz{};
        pl_get_text_extent(dc, d->cols[c].title, -1, &sz);
        // Centred in the column: a 40-pixel title in 100 pixels starts 30 in. A title wider than
        // the column gets a negative offset and loses both ends to the clip.
        int tx = x + (pw - sz.cx) / 2, ty = (lh - texth) / 2 - 1;
        RECT clip{x + 1, 0, x + pw - 1, lh - 2};
        if (pressed) clipped_text(dc, tx + 2, ty + 2, clip, d->cols[c].title, WHITE);
        else clipped_text(dc, tx, ty, clip, d->cols[c].title, BLACK);
    }
}

void rows(HDC dc, const Tools &t, const SSDATA *d, int width)
{
    int lh = d->lineheight;
    pl_select_object(dc, t.grid);
    for (int r = 1; r <= d->vislines; r++) {
        // The row place that ss_editrect uses too, each row starting on the bottom border of the
        // one above. Rows past nlines are drawn as empty cells.
        int ln = d->topline + r - 1, y = r * (lh - 1) - 1;
        for (int c = 0; c < d->ncols; c++) {
            int x = ss_colleft(d, c);
            if (!ss_colshown(d, c) || x >= width) continue;
            int pw = d->cols[c].pixwidth;
            // The pressed column and the picked-up line go white on black, which takes precedence
            // over the cyan of the edited line.
            bool dark = c == d->pressedcol || (ln == d->selline && ln < d->nlines);
            HBRUSH face = dark ? stock(BLACK_BRUSH) : ln == d->editline ? t.cyan : stock(WHITE_BRUSH);
            pl_select_object(dc, face);
            pl_rectangle(dc, x, y, x + pw, y + lh);
            if (ln < d->nlines && d->cells[ln][c]) {
                RECT clip{x + 1, y + 1, x + pw - 1, y + lh - 1};
                clipped_text(dc, x + 3, y + 3, clip, d->cells[ln][c], dark ? WHITE : BLACK);
                pl_select_object(dc, t.grid);
            }
        }
    }
    if (!d->markers) return;
    // Each shown column overwrites this, so the last one decides how far the line under the header
    // runs.
    int right = 0;
    for (int c = 0; c < d->ncols; c++)
        if (ss_colshown(d, c)) right = ss_colleft(d, c) + d->cols[c].pixwidth;
    // Drawn after the cells, whose grey borders would otherwise cover these black lines.
    pl_select_object(dc, stock(BLACK_PEN));
    line(dc, SS_MARKERW - 1, lh - 2, SS_MARKERW - 1, d->vislines * (lh - 1) + lh - 1);
    line(dc, -1, lh - 2, right, lh - 2);
}

// While a line is held, its own button is pressed and the other lines turn yellow with an arrow;
// otherwise each line has a grip. Rows past the last line get a blank button.
void markers(HDC dc, const Tools &t, const SSDATA *d)
{
    int lh = d->lineheight;
    for (int r = 1; r <= d->vislines; r++) {
        int ln = d->topline + r - 1, y = r * (lh - 1) - 1;
        if (ln >= d->nlines) {
            button(dc, t, -1, y, SS_MARKERW, y + lh, stock(LTGRAY_BRUSH), 0);
        } else if (ln == d->selline) {
            button(dc, t, -1, y, SS_MARKERW, y + lh, t.grey, 1);
            grip(dc, y, lh, stock(WHITE_PEN));
        } else if (d->selline >= 0) {
            button(dc, t, -1, y, SS_MARKERW, y + lh, t.yellow, 0);
            arrow(dc, y, lh);
        } else {
            button(dc, t, -1, y, SS_MARKERW, y + lh, stock(LTGRAY_BRUSH), 0);
            grip(dc, y, lh, stock(BLACK_PEN));
        }
    }
}

}  // namespace

void ss_paint(HDC dc, const SSDATA *d, int width, int height)
{
    Tools t{pl_create_pen(PS_SOLID, 1, GRID), pl_create_pen(PS_SOLID, 1, SHADOW), pl_create_solid_brush(SHADOW),
            pl_create_solid_brush(CYAN), pl_create_solid_brush(YELLOW)};
    // The old pen and brush are kept so that they can be selected back before the deletes at the
    // end, as GDI objects must not be deleted while selected.
    HGDIOBJ oldpen = pl_select_object(dc, t.shadow), oldbrush = pl_select_object(dc, t.grey);
    HGDIOBJ oldfont = ui_font ? pl_select_object(dc, ui_font) : nullptr;
    RECT all{0, 0, width, height};
    pl_fill_rect(dc, &all, t.grey);
    // Without a table or a usable lineheight only the grey background is painted.
    if (d && d->lineheight > 1) {
        pl_set_bk_mode(dc, TRANSPARENT);
        TEXTMETRIC tm{};
        pl_get_text_metrics(dc, &tm);
        header(dc, t, d, width, tm.tmHeight);
        rows(dc, t, d, width);
        if (d->markers) markers(dc, t, d);
    }
    pl_select_object(dc, oldpen);
    pl_select_object(dc, oldbrush);
    if (oldfont) pl_select_object(dc, oldfont);
    for (HGDIOBJ o : {t.grid, t.shadow, t.grey, t.cyan, t.yellow}) pl_delete_object(o);
}
