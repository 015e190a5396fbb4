/*
 * Records what is drawn as one linked list per preview element. The plotpreview calls receive
 * world coordinates with the element's offset included and store them without it, so a record does
 * not depend on where the element was placed. plotpreview_setelement chooses the list and the
 * offset for the calls that follow. A failed allocation drops that one record and sets
 * plot_allocfail, and recording goes on. plotpreview_freelists releases the records and the frame.
 */
#include "output/pvlist.h"

#include <cstdlib>
#include <cstring>

int preview_element = 0;
double element_xoffset[PVE_COUNT], element_yoffset[PVE_COUNT];
PVITEM *pv_head[PVE_COUNT], *pv_tail[PVE_COUNT];
int plot_allocfail = 0;
PVFRAME *pv_frame = nullptr;
int plotpreview_allocs_left = -1;

namespace {

// The start of the next line, stored without the element offset like the records themselves.
double pen_x = 0, pen_y = 0;

// Guards the array accesses, as plotpreview_setelement stores its id unchecked. With an id out of
// range offsets are not applied and nothing is recorded.
bool element_valid() { return preview_element >= 0 && preview_element < PVE_COUNT; }

// Every allocation of the recorder passes here, so a test can make one fail.
void *alloc(size_t n)
{
    if (plotpreview_allocs_left == 0) return nullptr;
    if (plotpreview_allocs_left > 0) plotpreview_allocs_left--;
    // The memory comes zeroed, and the string copies below rely on that for their final zero.
    return calloc(1, n);
}

// Links data in at the element's tail; on a failed allocation frees data
// and text and notes the failure for the run's end.
void append(int kind, void *data, char *text = nullptr)
{
    PVITEM *it = data ? (PVITEM *)alloc(sizeof(PVITEM)) : nullptr;
    if (!it) {
        free(text);
        free(data);
        plot_allocfail = 1;
        return;
    }
    it->kind = kind;
    it->data = data;
    it->next = nullptr;
    int id = preview_element;
    // Adding at the tail keeps the drawing order. Head and tail are null together when the list is
    // empty.
    if (pv_tail[id]) pv_tail[id]->next = it;
    else pv_head[id] = it;
    pv_tail[id] = it;
}

}  // namespace

void plotpreview_setelement(int id) { preview_element = id; }

void plotpreview_addoffset(double *x, double *y)
{
    if (!element_valid()) return;
    *x += element_xoffset[preview_element];
    *y += element_yoffset[preview_element];
}

// Undoes plotpreview_addoffset: with an offset of 2, a point drawn at 12 is stored as 10. The
// element must not change between the two calls.
void plotpreview_suboffset(double *x, double *y)
{
    if (!element_valid()) return;
    *x -= element_xoffset[preview_element];
    *y -= element_yoffset[preview_element];
}

void plotpreview_moveto(double x, double y)
{
    plotpreview_suboffset(&x, &y);
    pen_x = x;
    pen_y = y;
}

void plotpreview_lineto(double x, double y)
{
    plotpreview_suboffset(&x, &y);
    // Without an element the pen stays too: nothing was drawn from it.
    if (!element_valid()) return;
    PVI_LINEREC *r = (PVI_LINEREC *)alloc(sizeof *r);
    if (r) *r = {pen_x, pen_y, x, y};
    append(PVI_LINE, r);
    // The pen moves on even when the record was lost, so the next line still starts at the right
    // place.
    pen_x = x;
    pen_y = y;
}

void plotpreview_arc(double cx, double cy, double r, double start, double end)
{
    plotpreview_suboffset(&cx, &cy);
    if (!element_valid()) return;
    PVI_ARCREC *rec = (PVI_ARCREC *)alloc(sizeof *rec);
    if (rec) *rec = {cx, cy, r, start, end};
    append(PVI_ARC, rec);
}

void plotpreview_circle(double cx, double cy, double r, int fill)
{
    plotpreview_suboffset(&cx, &cy);
    if (!element_valid()) return;
    PVI_CIRCLEREC *rec = (PVI_CIRCLEREC *)alloc(sizeof *rec);
    if (rec) *rec = {cx, cy, r, fill};
    append(PVI_CIRCLE, rec);
}

void plotpreview_text(double x, double y, const char *text, double angle, int height, int width,
                      const char *font)
{
    plotpreview_suboffset(&x, &y);
    if (!element_valid()) return;
    if (!text) text = "";
    PVI_TEXTREC *rec = (PVI_TEXTREC *)alloc(sizeof *rec);
    size_t n = strlen(text);
    // The text is copied, so the caller may reuse its buffer after the call.
    char *copy = rec ? (char *)alloc(n + 1) : nullptr;
    if (!copy) {
        free(rec);
        // A null rec tells append that the record failed; without this it would link memory that
        // has just been freed.
        rec = nullptr;
    } else {
        memcpy(copy, text, n + 1);
        rec->height = height;
        rec->width = width;
        rec->x = x;
        rec->y = y;
        rec->angle = angle;
        strncpy(rec->font, font ? font : "", sizeof rec->font - 1);
        rec->text = copy;
    }
    append(PVI_TEXT, rec, copy);
}

void plotpreview_bitmap(const char *name, double x, double y, int width, int height)
{
    plotpreview_suboffset(&x, &y);
    if (!element_valid()) return;
    PVI_BITMAPREC *rec = (PVI_BITMAPREC *)alloc(sizeof *rec);
    if (rec) {
        // A longer name is kept cut: the preview only shows it.
        strncpy(rec->name, name ? name : "", sizeof rec->name - 1);
        rec->x = x;
        rec->y = y;
        rec->width = width;
        rec->height = height;
    }
    append(PVI_BITMAP, rec);
}

void plotpreview_polygon(double x1, double y1, double x2, double y2, double x3, double y3, int shape, int fill)
{
    plotpreview_suboffset(&x1, &y1);
    plotpreview_suboffset(&x2, &y2);
    plotpreview_suboffset(&x3, &y3);
    if (!element_valid()) return;
    PVI_POLYGONREC *rec = (PVI_POLYGONREC *)alloc(sizeof *rec);
    if (rec) *rec = {shape, {x1, x2, x3}, {y1, y2, y3}, fill};
    append(PVI_POLYGON, rec);
}

// The frame is allocated once and overwritten by later calls, until plotpreview_freelists drops
// it.
void plotpreview_setframe(int left, int top, int right, int bottom)
{
    if (!pv_frame) pv_frame = (PVFRAME *)alloc(sizeof *pv_frame);
    if (!pv_frame) {
        plot_allocfail = 1;
        return;
    }
    *pv_frame = {left, top, right, bottom};
}

void plotpreview_freelists()
{
    for (int id = 0; id < PVE_COUNT; id++) {
        for (PVITEM *it = pv_head[id]; it;) {
            PVITEM *next = it->next;
            // A text record owns a second block, which must go before the record that points to
            // it.
            if (it->kind == PVI_TEXT) free(((PVI_TEXTREC *)it->data)->text);
            free(it->data);
            free(it);
            it = next;
        }
        // With the pointers cleared, the lists can be filled again or freed twice without harm.
        // Offsets, pen and plot_allocfail keep their values.
        pv_head[id] = pv_tail[id] = nullptr;
    }
    free(pv_frame);
    pv_frame = nullptr;
}
