/*
 * Works out what a table of text cells shows and edits, without drawing: callers hand in pixel
 * sizes, clicks and the edit text, and read back rectangles, flags and the changed view fields.
 * ss_attach must come first, since layout, hit test and scrolling rest on its lineheight and
 * pixwidths; ss_layout_client then sets client, vislines and maxfirstcol. Column 0 never scrolls,
 * while firstcol and topline choose the rest of the view. Neighbouring rows and columns share one
 * border pixel, so each step is one less than the size.
 */
#include "services/ssgrid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/controls.h"
#include "services/msgbox.h"

namespace {

enum { NOT_SHOWN = -100000 };

int pw(const SSDATA *d, int c) { return d->cols[c].pixwidth; }

// Width of the marker column and column 0 together, as the fitting sums count.
int frozen_width(const SSDATA *d) { return (d->markers ? SS_MARKERW : 0) + pw(d, 0) - 1; }

// Whether column 0 and the columns first .. last fit the client width.
bool fits(const SSDATA *d, int first, int last)
{
    int sum = frozen_width(d);
    for (int c = first; c <= last; c++) sum += pw(d, c) - 1;
    return sum <= d->client.right;
}

bool line_shown(const SSDATA *d, int line) { return line >= d->topline && line <= d->topline + d->vislines - 1; }

// Line shown by scrolling as little as possible.
void show_line(SSDATA *d, int line)
{
    if (line < d->topline) d->topline = line;
    else if (line > d->topline + d->vislines - 1) d->topline = std::max(0, line - d->vislines + 1);
}

}  // namespace

void ss_attach(SSDATA *d, int fontheight, int avecharwidth)
{
    d->editline = -1;
    d->editcol = 0;
    d->topline = 0;
    d->firstcol = 1;
    d->vislines = 0;
    d->pressedcol = -1;
    d->selline = -1;
    d->maxfirstcol = 1;
    d->lineheight = fontheight + 6;
    for (int c = 0; c < d->ncols && c < SS_MAXCOLS; c++)
        d->cols[c].pixwidth = avecharwidth * d->cols[c].widthchars + 20;
}

void ss_layout_place(SSDATA *d, const SSLAYOUT *lay, int vscroll_w, int hscroll_h, int *x, int *y, int *w, int *h)
{
    int height = (d->lineheight - 1) * (lay->lines + 1);
    int left = lay->left, right = lay->right;
    if (d->fitwidth) {
        height += 1;
        int need = vscroll_w + (d->markers ? SS_MARKERW : 0);
        for (int c = 0; c < d->ncols; c++) need += pw(d, c) - 1;
        // Grows or shrinks about the requested centre.
        int diff = need - (right - left), q = std::abs(diff) / 2, r = std::abs(diff) % 2;
        // The odd pixel goes to the left edge: a need of 301 against a width of 250 gives diff 51,
        // q 25 and r 1, so left moves out by 26 and right by 25.
        if (diff > 0) {
            left -= q + r;
            right += q;
        } else if (diff < 0) {
            left += q + r;
            right -= q;
        }
    } else {
        height += hscroll_h + 2;
    }
    *x = left;
    *y = lay->top;
    *w = right - left + 2;
    *h = height;
}

void ss_layout_client(SSDATA *d, const SSLAYOUT *lay, const RECT *client)
{
    d->vislines = lay->lines;
    d->client = *client;
    if (d->fitwidth) {
        d->maxfirstcol = 1;
        return;
    }
    // Walks back from the last column to find the first one from which all the rest fit beside
    // column 0. With six columns of 100 pixels, no markers and a client right of 300, s stops at
    // 4, and columns 0, 4 and 5 fill the width.
    int s = d->ncols, sum = (d->markers ? SS_MARKERW : 0) + pw(d, 0);
    while (s > 1 && sum < client->right) {
        s--;
        sum += pw(d, s);
    }
    // The column added last did not fit, so the range ends one further right; a client right of
    // 250 gives 5 in the same example. The clamp below covers a client too narrow even for column
    // 0, where s has run past the last column.
    if (sum > client->right) s++;
    d->maxfirstcol = std::max(1, std::min(s, d->ncols - 1));
}

int ss_maxtopline(const SSDATA *d) { return std::max(0, d->nlines - d->vislines); }

int ss_colleft(const SSDATA *d, int col)
{
    int x = d->markers ? SS_MARKERW - 1 : -1;
    if (col == 0) return x;
    // Columns scrolled out on the left have no position. Those past the right edge still get one;
    // ss_colshown compares it with the client.
    if (col < d->firstcol || col >= d->ncols) return NOT_SHOWN;
    x += pw(d, 0) - 1;
    for (int c = d->firstcol; c < col; c++) x += pw(d, c) - 1;
    return x;
}

int ss_colshown(const SSDATA *d, int col)
{
    if (col == 0) return 1;
    int x = ss_colleft(d, col);
    return x != NOT_SHOWN && x < d->client.right;
}

int ss_hittest(const SSDATA *d, int x, int y, int *line, int *col)
{
    int step = d->lineheight - 1;
    if (step <= 0 || y < -1) return 0;
    // Band 0 is the header and band 1 the line topline. With a lineheight of 21, y 45 gives 46 /
    // 20 = 2, the line after topline.
    int band = (y + 1) / step;
    if (band > d->vislines) return 0;
    int hitcol = -2;
    if (d->markers && x >= -1 && x <= SS_MARKERW - 2) {
        hitcol = -1;
    } else {
        for (int c = 0; c < d->ncols && hitcol == -2; c++) {
            if (!ss_colshown(d, c)) continue;
            int left = ss_colleft(d, c);
            if (x >= left && x < left + pw(d, c) - 1) hitcol = c;
        }
    }
    if (hitcol == -2) return 0;
    int hitline;
    if (band >= 1) {
        hitline = d->topline + band - 1;
        if (hitline >= d->nlines) return 0;
    } else {
        if (hitcol == -1 || d->cols[hitcol].readonly) return 0;
        hitline = -1;
    }
    *line = hitline;
    *col = hitcol;
    return 1;
}

int ss_editrect(const SSDATA *d, RECT *r)
{
    if (d->editline < d->topline || d->editcol < 0 || d->editcol >= d->ncols) return 0;
    if (d->editcol != 0 && d->editcol < d->firstcol) return 0;
    // The same row formula as in the painting, so the box covers the cell with its frame.
    int x = ss_colleft(d, d->editcol), y = (d->editline - d->topline + 1) * (d->lineheight - 1) - 1;
    r->left = x;
    r->top = y;
    r->right = x + pw(d, d->editcol);
    r->bottom = y + d->lineheight;
    return 1;
}

void ss_setcell(SSDATA *d, int line, int col, const char *text)
{
    if (line < 0 || line >= SS_MAXLINES || col < 0 || col >= SS_MAXCOLS) return;
    char *cell = d->cells[line][col];
    if (!cell || !text) return;
    size_t n = strlen(text), max = (size_t)std::max(0, d->cols[col].maxchars);
    if (n > max) n = max;
    // memmove allows a text that lies in the cell itself. The cell needs room for maxchars + 1
    // bytes, because a text of full length is still followed by its terminator.
    memmove(cell, text, n);
    cell[n] = 0;
}

void ss_commit(SSDATA *d, const char *text)
{
    if (d->editline < 0 || d->editline >= d->nlines || d->editcol < 0 || d->editcol >= d->ncols) return;
    if (d->cols[d->editcol].readonly || !text) return;
    ss_setcell(d, d->editline, d->editcol, text);
}

void ss_showcol(SSDATA *d)
{
    int col = d->editcol;
    if (d->fitwidth || col <= 0 || col >= d->ncols) return;
    if (col < d->firstcol) {
        d->firstcol = col;
        return;
    }
    if (fits(d, d->firstcol, col)) return;
    // Moves right just until the edited column fits whole, or leads the view itself when it is too
    // wide. With columns of 101 pixels, no markers and a client right of 300, going from firstcol
    // 1 to column 4 ends at 3, as 100 + 100 + 100 fits.
    int f = d->firstcol + 1;
    while (f < col && !fits(d, f, col)) f++;
    d->firstcol = f;
}

int ss_move(SSDATA *d, int code, int arg, const char *text)
{
    // These two only set the view, so they work with no cell edited and commit nothing. arg is
    // taken as it is, so the caller must keep it in range.
    if (code == SSMOVE_TOPLINE) {
        d->topline = arg;
        return 1;
    }
    if (code == SSMOVE_FIRSTCOL) {
        d->firstcol = arg;
        return 1;
    }
    if (d->editline == -1) return 0;
    // Has to run before editline or editcol change, since it writes to the cell they name.
    ss_commit(d, text);
    int old = d->editline;
    switch (code) {
    case SSMOVE_UP:
        ss_showcol(d);
        if (d->editline > 0) d->editline--;
        if (old < d->topline || (old == d->topline && old != 0)) d->topline = d->editline;
        else if (old > d->topline + d->vislines) d->topline = d->editline - d->vislines + 1;
        else if (old == 0) return 0;
        return 1;
    case SSMOVE_DOWN:
        ss_showcol(d);
        if (d->editline < d->nlines - 1) d->editline++;
        if (old < d->topline - 1) d->topline = d->editline;
        else if (old > d->topline + d->vislines - 1 ||
                 (old == d->topline + d->vislines - 1 && old != d->nlines - 1))
            d->topline = std::max(0, d->editline - d->vislines + 1);
        else if (old == d->nlines - 1) return 0;
        return 1;
    case SSMOVE_NEXT:
        show_line(d, d->editline);
        if (++d->editcol >= d->ncols) d->editcol = 0;
        if (d->editcol != 0) ss_showcol(d);
        else if (!d->fitwidth) d->firstcol = 1;
        return 1;
    case SSMOVE_PREV:
        show_line(d, d->editline);
        if (--d->editcol < 0) d->editcol = d->ncols - 1;
        if (d->editcol != 0) ss_showcol(d);
        return 1;
    case SSMOVE_PAGEUP:
        ss_showcol(d);
        d->editline = std::max(0, d->editline - d->vislines + 1);
        if (!line_shown(d, d->editline)) d->topline = d->editline;
        return 1;
    case SSMOVE_PAGEDOWN:
        ss_showcol(d);
        d->editline = std::max(0, std::min(d->nlines - 1, d->editline + d->vislines - 1));
        if (!line_shown(d, d->editline)) d->topline = std::max(0, d->editline - d->vislines + 1);
        return 1;
    default: return 0;
    }
}

int ss_vscroll(SSDATA *d, int code, int pos)
{
    int maxt = ss_maxtopline(d), old = d->topline;
    switch (code) {
    case SB_LINEUP: d->topline = std::max(0, d->topline - 1); break;
    case SB_LINEDOWN: d->topline = std::min(maxt, d->topline + 1); break;
    case SB_PAGEUP: d->topline = std::max(0, d->topline - d->vislines + 1); break;
    case SB_PAGEDOWN: d->topline = std::max(0, std::min(d->topline + d->vislines - 1, maxt)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: d->topline = std::max(0, std::min(pos, maxt)); break;
    default: return 0;
    }
    return d->topline != old;
}

int ss_hscroll(SSDATA *d, int code, int pos)
{
    int old = d->firstcol, right = d->client.right;
    switch (code) {
    case SB_LINELEFT: d->firstcol = std::max(1, d->firstcol - 1); break;
    case SB_LINERIGHT: d->firstcol = std::min(d->maxfirstcol, d->firstcol + 1); break;
    // The first column that no longer fits whole leads the next page: with 101-pixel columns, no
    // markers and a client right of 300, firstcol 1 goes to 3 if maxfirstcol allows.
    case SB_PAGERIGHT: {
        // Past the columns shown now, at least one.
        int sum = frozen_width(d) + pw(d, old) - 1, f = old + 1;
        while (f < d->maxfirstcol && sum + pw(d, f) - 1 <= right) sum += pw(d, f++) - 1;
        d->firstcol = std::max(1, std::min(f, d->maxfirstcol));
        break;
    }
    // Counts the current first column and those to its left until one does not fit; the same
    // widths take firstcol 5 to 3.
    case SB_PAGELEFT: {
        int sum = frozen_width(d) + pw(d, old) - 1, f = old - 1;
        while (f > 1 && sum + pw(d, f) - 1 <= right) sum += pw(d, f--) - 1;
        d->firstcol = std::max(1, f);
        break;
    }
    case SB_THUMBPOSITION:
    // The scroll bar counts from 0, firstcol from 1.
    case SB_THUMBTRACK: d->firstcol = std::max(1, std::min(pos + 1, d->maxfirstcol)); break;
    default: return 0;
    }
    return d->firstcol != old;
}

void ss_appended(SSDATA *d, const char *text)
{
    // The text belongs to the line edited until now, so it is committed before editline moves on.
    // nlines must already count the new line.
    ss_commit(d, text);
    d->editline = d->nlines - 1;
    d->editcol = 0;
    d->topline = ss_maxtopline(d);
    d->firstcol = 1;
}

int ss_deleteline(SSDATA *d)
{
    if (d->editline < 0 || d->editline >= d->nlines) return 0;
    for (int l = d->editline; l < d->nlines - 1; l++)
        for (int c = 0; c < d->ncols; c++) ss_setcell(d, l, c, d->cells[l + 1][c] ? d->cells[l + 1][c] : "");
    free_ssline(d, d->nlines - 1);
    d->nlines--;
    // Becomes -1 when no line is left, which means no cell is edited.
    d->editline = std::min(d->editline, d->nlines - 1);
    int maxt = ss_maxtopline(d);
    if (d->nlines == 0) d->topline = 0;
    else if (!line_shown(d, d->editline)) d->topline = std::min(d->editline, maxt);
    else d->topline = std::min(d->topline, maxt);
    return 1;
}

// before must not be the picked-up line itself, which ss_leftclick sees to.
int ss_moveline(SSDATA *d, int before)
{
    int from = d->selline;
    d->selline = -1;
    if (from < 0 || from >= d->nlines || before < 0 || before >= d->nlines) return 0;
    // Every buffer is allocated before a cell changes, so a failure only has to free those already
    // held.
    char *held[SS_MAXCOLS] = {};
    for (int c = 0; c < d->ncols; c++) {
        held[c] = ss_alloccell(d->cols[c].maxchars);
        if (!held[c]) {
            for (int k = 0; k < c; k++) free(held[k]);
            error_box("WARNING: Could not insert data.");
            return 0;
        }
        if (d->cells[from][c]) strcpy(held[c], d->cells[from][c]);
    }
    int to = before < from ? before : before - 1;
    if (to < from)
        for (int l = from; l > to; l--)
            for (int c = 0; c < d->ncols; c++) ss_setcell(d, l, c, d->cells[l - 1][c] ? d->cells[l - 1][c] : "");
    else
        for (int l = from; l < to; l++)
            for (int c = 0; c < d->ncols; c++) ss_setcell(d, l, c, d->cells[l + 1][c] ? d->cells[l + 1][c] : "");
    for (int c = 0; c < d->ncols; c++) {
        ss_setcell(d, to, c, held[c]);
        free(held[c]);
    }
    return 1;
}

int ss_leftclick(SSDATA *d, int x, int y, const char *text)
{
    int line = 0, col = 0;
    if (!ss_hittest(d, x, y, &line, &col)) {
        d->selline = -1;
        return SSCLICK_UNSELECT;
    }
    if (col == -1) {
        if (d->selline == -1) {
            ss_commit(d, text);
            d->editline = d->editcol = -1;
            d->selline = line;
        } else if (line != d->selline && line != d->selline + 1) {
            ss_moveline(d, line);
        } else {
            // Dropping a line before itself or before the next one would leave it where it is, so
            // this only ends the pick-up.
            d->selline = -1;
        }
        return SSCLICK_MARKER;
    }
    d->selline = -1;
    ss_commit(d, text);
    if (line == -1) {
        d->editline = -1;
        d->editcol = col;
        ss_showcol(d);
        return SSCLICK_HEADER;
    }
    d->editline = line;
    d->editcol = col;
    if (col != 0) ss_showcol(d);
    else if (!d->fitwidth) d->firstcol = 1;
    return SSCLICK_CELL;
}
