// Picking: what lies under the cursor's pick box, a small square around
// the cursor pixel in world units.
#pragma once
#include "model/geometry.h"
#include "model/records.h"

void calc_pickbox(int px, int py, pnt *min, pnt *max);
int pnt_inbox(double x, double y, double xmin, double ymin, double xmax, double ymax);
// ends = 1: an end point inside the box counts.
int seg_inbox(const pnt *p1, const pnt *p2, const pnt *min, const pnt *max, int ends);
int arc_inbox(const pnt *start, const pnt *end, const pnt *marker, const pnt *centre, const pnt *min,
              const pnt *max, int ends);
// 1 when the pick box touches a vertex, an edge or arc or (closed) the
// inside of the point list.
int hit_pointlist(int px, int py, const pnt *points, int n, int closed);

// Searches of record lists. mode 0 points (r1 the point), 1 edges (r1 and
// r2 its two records; for an outline arc hit with arcs = 1, marker and
// centre too). index: the object's number in its list.
int find_pickinlists(const pnt *min, const pnt *max, const int *kinds, int nk, SHPREC *r1, SHPREC *r2, int mode,
                     int *index, int arcs, SHPREC *marker, SHPREC *centre);
// The sections under the current one (never the current one itself); skip
// names a section file left out with its subtree.
int find_pickinsections(int depth, const char *skip, const pnt *min, const pnt *max, const int *kinds, SHPREC *r1,
                        SHPREC *r2, int mode, int *index, int arcs, SHPREC *marker, SHPREC *centre);
int find_pickobject(int px, int py, const int *kinds, int nk, SHPREC *r1, SHPREC *r2, int mode, int *index,
                    int others, int dxf, int help, int arcs, SHPREC *marker, SHPREC *centre);
// 1 with the name of the deepest section under the cursor; 0 with "PROJECT".
int find_picksection(int px, int py, int depth, char *name);
// 1 with the index of the first object of the list under the cursor.
int find_pickitem(int px, int py, int list, int *index);
