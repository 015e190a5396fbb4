// ASCII DXF drawings read into a list of simple entities in world units,
// plus the closed outlines that may become roof sections.
#pragma once
#include <climits>
#include <cstdint>
#include <cstdio>

#include "model/geometry.h"

// Node types of the entity list.
enum { DXF_LINE = 0, DXF_POINT = 1, DXF_CIRCLE = 2, DXF_ARC = 3, DXF_TEXT = 4 };

struct DXFENT {
    int32_t type;
    char *text;    // own allocation, text nodes only; null otherwise
    double x1, y1; // line start, point, centre or text insertion point
    double x2, y2; // line end; x2 radius (circle, arc) or text height; y2 text rotation
    double angle1; // arc start, degrees
    double angle2; // arc end; arcs run counter-clockwise from angle1 to angle2
    DXFENT *next;
};

struct DXFLIST {
    DXFENT *head, *tail;
};

// One candidate roof-section outline in the form of a section outline: vertices,
// and after a vertex that starts an arc the marker (-2.0, 2.0 or 3.0) and the
// arc's centre. The closing vertex is not repeated.
struct DXFOUTLINE {
    int32_t count;
    pnt *points;
    DXFOUTLINE *next;
};

struct DXFOUTLINES {
    DXFOUTLINE *head, *tail;
};

extern DXFLIST dxf_list;
extern DXFOUTLINES dxf_sections;

// Vertices kept per polyline; a closed one gets its first vertex once more.
enum { DXF_MAXVERTS = 199 };

// Reads the ENTITIES section of a DXF file, appending to dxf_list and, unless
// preview, to dxf_sections. *truncated is 1 when a polyline lost vertices;
// *skipped counts the entities left out for a value that is not a finite
// number or lies beyond DXF_WORLDLIMIT once scaled, and the closed outlines
// that made no section because they have no area or an arc centre beyond it.
// 0 only when the file cannot be opened.
int readin_dxffile(const char *path, int preview, int *truncated, int *skipped = nullptr);

// Farthest a drawing's value may lie from its origin, in world units once
// scaled: the placement shifts the drawing by about this much, and beyond it
// the shift (and the store's areas and sums) would swamp the drawing's detail.
const double DXF_WORLDLIMIT = 1e9;
// 1 when the raw value, scaled to world units at the import scale, is a
// finite number within DXF_WORLDLIMIT.
int dxf_fits(double raw);

// Appends nodes from raw DXF values (see the node types): type 0 one line or
// arc per segment of n vertices with their bulges; 1 point xs[0], ys[0];
// 2 circle centre xs[0], ys[0] radius xs[1]; 3 arc as a circle plus start xs[2],
// end ys[2]; 4 text at xs[0], ys[0], height xs[1], rotation ys[1].
int addto_dxflist(int type, const double *xs, const double *ys, int n, const double *bulges, const char *text);

// Appends one outline from a closed vertex list (last vertex equals the first).
// 1, 0 after the allocation message, -1 with nothing added when an arc's
// centre lies beyond DXF_WORLDLIMIT.
int addto_dxf_sections(const double *xs, const double *ys, int n, const double *bulges);

void free_dxflist();
void free_dxfsections();

// Bounding box of every node. 0 and the outputs untouched when the list is empty.
int calc_dxfextents(double *xmin, double *ymin, double *xmax, double *ymax);

// Reading group codes and values, a pair of lines at a time.
enum { DXF_LINEMAX = 255, DXF_READBUF = 65536 };

struct DXFTAGS {
    FILE *fp;
    size_t pos, len;           // unread part of buf
    int code;                  // group code of the last pair read
    int vlen;                  // length of value
    char value[DXF_LINEMAX + 1];
    char line[DXF_LINEMAX + 1];
    char buf[DXF_READBUF];
};

int dxf_opentags(DXFTAGS *t, const char *path);
void dxf_closetags(DXFTAGS *t);
// Next line, at most 255 characters, CR LF or LF removed; its length, or -1 at
// the end of the file.
int dxf_readline(DXFTAGS *t, char *out);
// Next code and value pair; 0 when either line is missing. A code line that
// is not an integer gives the code DXF_NOCODE: the pair is not recognised.
int dxf_nexttag(DXFTAGS *t);
const int DXF_NOCODE = INT_MIN;

// A decimal integer after optional blanks; 0 when there is none.
int dxf_toint(const char *s);
// A number in the C locale; 0 when there is none or it is not finite.
double dxf_toreal(const char *s);
// The same into *out; 0 when the text is a number that is not finite (nan,
// inf or beyond a double's range), 1 otherwise.
int dxf_readreal(const char *s, double *out);
// Whole, case-blind comparison of ASCII keywords and layer names.
int dxf_sameword(const char *a, int alen, const char *b);
