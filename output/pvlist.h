// The plot preview's own display list: every stroke a plot run draws is
// recorded per header element, without the element's offset, so that the
// preview can repaint the sheet and move one element without plotting
// again. The device writers add the same offsets to what they output.
#pragma once

enum {
    PVE_SHAPE = 0, PVE_BORDER = 1, PVE_HEADER = 2, PVE_COMMENTS = 3,
    PVE_HDRNOTE1 = 9, PVE_HDRNOTE2 = 10, PVE_HDRNOTE3 = 11, PVE_HDRNOTE4 = 12, PVE_HDRNOTE5 = 13,
    PVE_NORTHARROW = 14, PVE_COUNT = 15,
};

enum { PVI_LINE = 0, PVI_ARC = 1, PVI_CIRCLE = 2, PVI_TEXT = 3, PVI_BITMAP = 4, PVI_POLYGON = 5 };

struct PVITEM {
    int kind;
    void *data;  // the kind's block below, owned by the item
    PVITEM *next;
};

struct PVI_LINEREC {
    double x1, y1, x2, y2;
};
struct PVI_ARCREC {
    double cx, cy, radius, start, end;
};
struct PVI_CIRCLEREC {
    double cx, cy, radius;
    int fill;  // 1 or 2 filled, anything else outline only
};
struct PVI_TEXTREC {
    int height, width;  // font size in pixels
    double x, y, angle;
    char font[32];      // empty: "Courier New"
    char *text;         // own copy
};
struct PVI_BITMAPREC {
    char name[24];
    double x, y;
    int width, height;
};
struct PVI_POLYGONREC {
    int shape;  // 1 triangle, otherwise the rectangle of the first two points
    double x[3], y[3];
    int fill;
};

extern int preview_element;  // -1: nothing is recorded or offset
extern double element_xoffset[PVE_COUNT], element_yoffset[PVE_COUNT];
extern PVITEM *pv_head[PVE_COUNT], *pv_tail[PVE_COUNT];
extern int plot_allocfail;

// The plottable-area frame in preview pixels.
struct PVFRAME {
    int left, top, right, bottom;
};
extern PVFRAME *pv_frame;

void plotpreview_setelement(int id);
void plotpreview_addoffset(double *x, double *y);
void plotpreview_suboffset(double *x, double *y);

// Each takes the point as drawn (offset included) and stores it without.
void plotpreview_moveto(double x, double y);
void plotpreview_lineto(double x, double y);
void plotpreview_arc(double cx, double cy, double r, double start, double end);
void plotpreview_circle(double cx, double cy, double r, int fill);
void plotpreview_text(double x, double y, const char *text, double angle, int height, int width,
                      const char *font);
void plotpreview_bitmap(const char *name, double x, double y, int width, int height);
void plotpreview_polygon(double x1, double y1, double x2, double y2, double x3, double y3, int shape, int fill);
void plotpreview_setframe(int left, int top, int right, int bottom);

// Replays one element on the current screen contexts with its offset.
// outline 1 draws texts as their boxes and bitmaps without their names;
// colourmode 0 normal, 2 XOR outline, 3 greyed.
void plotpreview_drawelement(int id, int outline, int colourmode);
void plotpreview_drawframe();
void plotpreview_freelists();

// Test hook: the next n allocations succeed, then they fail (negative:
// never fail).
extern int plotpreview_allocs_left;
