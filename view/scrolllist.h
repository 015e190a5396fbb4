// The display list: every stroke of a full redraw recorded in world
// coordinates, so that scrolls, zooms and repaints draw the same picture
// again without reading the project.
#pragma once
#include <cstdint>

#include "model/geometry.h"

enum {
    SCROLL_POINT = 0, SCROLL_LINE = 1, SCROLL_ARC = 2, SCROLL_CIRCLE = 3, SCROLL_TRIQUAD = 4,
    SCROLL_STRNORMAL = 5, SCROLL_STRPROP = 6,
};

struct SCROLLENT {
    int32_t kind;
    void *data;  // the kind's record below, owned by the entry
    SCROLLENT *next;
    // World box of the figure, or of a text's anchor; pens and texts reach
    // further by pixels, which the replay adds at its scale.
    double xmin, ymin, xmax, ymax;
};

struct SCROLL_POINTREC {
    int32_t colour, weight;
    pnt p;
};
struct SCROLL_LINEREC {
    int32_t colour, weight;
    pnt p1, p2;
};
struct SCROLL_ARCREC {
    int32_t colour, weight, dir;  // dir 3 runs from the second end to the first
    pnt p1, p2, centre;
};
struct SCROLL_CIRCLEREC {
    int32_t colour, weight;
    double radius;
    pnt centre;
    int32_t filled, fillcolour;
};
struct SCROLL_TRIQUADREC {
    int32_t triangle, colour, weight;
    pnt p1, p2, p3;  // p3 unused for a rectangle
    int32_t filled, fillcolour;
};
struct SCROLL_STRNORMALREC {
    int32_t textcolour;  // RGB
    int32_t fontflag;    // 1 name_font
    int32_t centre;
    char *text;
    pnt anchor;
};
struct SCROLL_STRPROPREC {
    int32_t textcolour;  // RGB
    int32_t centre;
    int32_t angle;       // tenths of a degree
    int32_t fontkind;    // 0 dimen_font, 1 note_font, 2 label_font
    double height;       // world units
    char *text;
    pnt anchor;
};

extern SCROLLENT *scroll_head, *scroll_tail;
// Counts the changes to the list (an entry added, the list freed): a
// picture replayed from it holds while the count stays.
extern unsigned long scrolllist_changes;

// Switches recording on or off and re-arms the memory message.
void set_scrollrecording(int flag);
int scroll_recording();
// Called by scr_selectpen: while recording keeps the pen for new entries
// and returns 1; otherwise 0.
int set_scrollpen(int colour, int weight);

// Each appends one entry while recording and returns 1; 0 otherwise. They
// never draw.
int add_scroll_point(const pnt *p);
int add_scroll_line(const pnt *p1, const pnt *p2);
int add_scroll_arc(const pnt *p1, const pnt *p2, const pnt *centre, int dir);
int add_scroll_circle(const pnt *centre, double radius, int filled, int fillcolour);
int add_scroll_triquad(const pnt *p1, const pnt *p2, const pnt *p3, int triangle, int filled, int fillcolour);
int add_scroll_str_normal(const pnt *anchor, const char *text, int fontflag, int centre);
int add_scroll_str_proportional(const pnt *anchor, const char *text, double height, int angle, int centre,
                                int fontkind);
// Pixels of one text height along a view axis spanning span world units
// over pixels: at least 1, also when the view is lower than the text.
int prop_pixels(double span, double height, int pixels);
void free_scrolllist();
int scrolllist_count();

// Draws one entry / the whole list through the current view transform.
void replay_scrollent(const SCROLLENT *e);
void replay_scrolllist();
// The figures only (no texts), each with the one-pixel pen of its colour.
void replay_scrollshapes();
// Entries the replays have looked at one by one so far (runs of entries
// out of sight are passed over whole), for tests and benchmarks.
extern long scroll_entries_looked;

// Test hook: the next n allocations of entries succeed, then they fail
// (negative: never fail).
extern int scroll_allocs_left;
