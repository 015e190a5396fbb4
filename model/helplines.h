// The help lines of the open project in memory, their snap points and the
// record of their file: what the store, undo and the editing commands share.
// Drawing, picking, the file and the commands are in view/helplines.h.
#pragma once
#include <cstdint>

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
    HLPPNT *next;
};
extern HLPPNT *helpline_pnts;

// A record of "HELPLINE.E80": id, 4 reserved bytes, both points.
struct HLPREC {
    int32_t id;
    pnt p1, p2;
};
enum { HLPREC_SIZE = 40 };
void hlprec_encode(const HLPREC *rec, unsigned char *out);
void hlprec_decode(const unsigned char *in, HLPREC *rec);

// Frees both lists.
void free_helplines();
// A snap point at the head of the list; 0 after the message when memory
// is short.
int add_helpline_pnt(int16_t section, pnt p);
// Rebuilds the snap points (0) or adds the newest line's (1); 0 when it
// stopped for want of memory, the current section kept either way.
int calc_helplinepnts(int newest);
