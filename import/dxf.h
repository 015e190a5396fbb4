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

// What a read left out, for the import's messages.
enum { DXF_KINDNAME = 24, DXF_KINDS = 32 };
struct DXFKIND {
    char name[DXF_KINDNAME + 1];  // the entity's DXF name, upper case
    int count;
};
struct DXFREPORT {
    int binary;    // a binary DXF file: nothing was read
    int entities;  // an ENTITIES section was found
    int unended;   // cut short: no EOF, and it ends after a section began, before its ENTITIES section ended
    int kept;      // entities that made nodes
    int skipped;   // entities with a value not a finite number or beyond DXF_WORLDLIMIT
    int tilted;    // entities on a plane the drawing's is not (extrusion neither up nor down)
    int noarea;    // closed outlines drawn but making no section: no area, or an arc too flat to place
    int cut;       // closed outlines drawn but making no section: they lost points
    int paper;     // entities of paper space (a sheet layout)
    int textsoff;  // texts left out because text import is off
    int other;     // entities of kinds not imported, all of them
    int nkinds;    // named in kinds, in the order first met (the rest are in other only)
    DXFKIND kinds[DXF_KINDS];
};

// Reads the ENTITIES section of a DXF file, appending to dxf_list and, unless
// preview, to dxf_sections. *truncated is 1 when a polyline lost vertices;
// *report (when given) tells what was left out and why. 0 only when the file
// cannot be opened; a binary DXF file reads as nothing, with report->binary.
int readin_dxffile(const char *path, int preview, int *truncated, DXFREPORT *report = nullptr);
// 1 when the file opens with the binary DXF sentinel.
int dxf_binaryfile(const char *path);
// The same for the first len bytes of a file.
int dxf_binarystart(const char *buf, size_t len);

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

// Opens the file past a UTF-8 byte-order mark it may start with.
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
// A number in the C locale; 0 when the text is not wholly one or it is not
// finite.
double dxf_toreal(const char *s);
// The same into *out (0 when there is none): 1 when the text, blanks
// around it aside, is wholly a finite number; 0 for anything else ("2,5",
// "12abc", "", nan, inf or beyond a double's range).
int dxf_readreal(const char *s, double *out);
// Whole comparison of keywords and layer names, the letters of
// Windows-1252 without regard to case.
int dxf_sameword(const char *a, int alen, const char *b);
