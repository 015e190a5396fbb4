// Cutting lines against outlines: the ordered point list (points kept in
// order of their distance from the list's first point), the spans of a
// segment inside or outside an outline, and the spans of the section split
// line inside the current section.
#pragma once
#include "model/geometry.h"

enum { DL2_MAX = 256, SPLIT_MAXSPANS = 20 };

struct DL2ENTRY {
    double key; // distance from the list's first point
    pnt p;
};

// The split command's line and the spans found on it.
struct SPLITREC {
    pnt line[2];                   // in
    int count;                     // out
    pnt start[SPLIT_MAXSPANS];     // span k runs from start[k] to end[k]
    pnt end[SPLIT_MAXSPANS];
};

// Lists hold DL2_MAX entries; the count is the caller's.
int dl2_insertpoint(DL2ENTRY *list, int *count, const pnt *p);
int dl2_addpoint(DL2ENTRY *list, int *count, int index, double key, pnt p);
int dl2_deletepoint(DL2ENTRY *list, int *count, int index);
int dl2_replacepoints(DL2ENTRY *list, int *count, const DL2ENTRY *list2, const int *count2, int start);
void dl2_joinpieces(DL2ENTRY *list, int *count);

// Fills list with pairs (start, end) of the spans of a-b whose midpoints
// c_in_outline classes as want (1 inside, 0 outside).
void find_linepieces(const pnt *outline, int n, DL2ENTRY *list, int *count, const pnt *a, const pnt *b, int want,
                     int onvalue);

// The spans of the split line strictly inside the current section; 1 when
// there is at least one. It reads the current outline from the outline
// cache, which the caller loads first by drawing (draw_outlinecache,
// view/sectdraw.h).
int find_splitlines(SPLITREC *rec);
