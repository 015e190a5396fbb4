// The help lines of the open project in memory, their snap points and the
// record of their file: what the store, undo and the editing commands share.
// Drawing, picking, the file and the commands are in view/helplines.h.
#pragma once
#include <cstdint>
#include <vector>

#include "model/geometry.h"

// One help line, newest first; nodes are made with new.
struct HLPNODE {
    int32_t id;
    pnt p1;
    pnt p2;
    HLPNODE *next;
};
// Null when the project has none.
extern HLPNODE *helpline_list;

// A snap point: a crossing with the outline or items of the section of
// that own index, or (-1) a crossing of two help lines or a line's end.
struct HLPPNT {
    int16_t section;
    pnt p;
};

// A record of "HELPLINE.E80": id, 4 reserved bytes, both points.
struct HLPREC {
    int32_t id;
    pnt p1, p2;
};
enum { HLPREC_SIZE = 40 };
void hlprec_encode(const HLPREC *rec, unsigned char *out);
void hlprec_decode(const unsigned char *in, HLPREC *rec);

// Frees the lines and what was kept of their snap points.
void free_helplines();
// Rebuilds the snap points (0) or adds the newest line's (1); 0 when it
// stopped for want of memory, the current section kept either way. The
// points are not listed here: what each step would have added is kept (the
// lines, the outline and item edges of every section) and the crossings
// are found where a pick asks for them.
int calc_helplinepnts(int newest);
// The first snap point, newest first, inside the box (inclusive) whose
// section is section or -1 (mode 1), or neither (mode 0): 1 with it in out.
int helpline_snap_find(const pnt *min, const pnt *max, pnt *out, int mode, int16_t section);
// 1 while there are snap points.
int helpline_has_snappnts();
// Every snap point, newest first, as a pick meets them (all crossings of
// all lines: for checks on small lists).
std::vector<HLPPNT> helpline_snaplist();
