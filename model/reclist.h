// The five record lists of the current section's shape file: insert,
// unlink, walk, objects, the cricket cache and the section box.
#pragma once
#include "model/geometry.h"
#include "model/records.h"

enum {
    SHP_MAXOBJECTS = 250,   // objects per list
    SHP_MAXOBJPOINTS = 100, // points per object (lists 0-3 as copied out)
    CRIK_MAXPOINTS = 6,     // points of a cricket
};

// One cricket of the cache: up to six points and the terminating entry
// x = -2.0, y = its separator code; seven x values, then seven y values.
struct CRROW {
    double x[7];
    double y[7];
};

void addto_shplist(int list, double x, double y, int prev, int next);
void addto_shplist_full(int list, double x, double y, int attr, EDGEPROPS props, int prev, int next);
// Unlinks a record from its list ("delete" of the record-list layer).
void shp_delete(int list, int index);
int shp_clearlist(int list);
int shp_lastrec(int list);
void shp_nextpnt(int list, SHPREC *rec);
void shp_prevpnt(int list, SHPREC *rec);
int shp_polystart(int list, int n);
int shp_polycount(int list);
// out holds SHP_MAXOBJECTS numbers.
int shp_polylist(int list, int *out);
// out holds SHP_MAXOBJPOINTS points (list 4: CRIK_MAXPOINTS + 1).
int shp_getpoly(int list, pnt *out, int n);
// out holds CRIK_MAXPOINTS + 1 points.
int shp_getcrikpoly(pnt *out, int n);
int readin_cr_abv();
int shp_listempty(int list);
int shp_isnotpolyline(int list, int n);
int16_t shp_polyitemtype(int n);
int shp_toggleclosed(int list, int n, int value);
// The separator that ends object n of lists 1-4: its index with sep
// filled, or -1.
int find_objsep(int list, int n, SHPREC *sep);
int ret_itemlist();
int is_tandemcrik(int n);
// 1 when a cricket code (a separator's y negated) is a Tandem pre-cut code.
int is_tandemcode(int code);
void update_sect_extents();
double dmod(double a, double b);
