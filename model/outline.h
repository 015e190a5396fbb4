// The section outline cache: outlines copied into memory with each
// point's edge properties, walked many times without file access.
#pragma once
#include "model/geometry.h"
#include "model/records.h"

enum {
    SH_SLOTS = 500,
    SH_MAXPOINTS = 200, // outline records a slot takes
    SH_ENTRIES = 202,   // the records plus the closing and end entries
};

#define SH_CLOSING (-9.0)
#define SH_END (-1.0)

struct SHSLOT {
    pnt entries[SH_ENTRIES];
    EDGEPROPS props[SH_ENTRIES];
};

// The slots live in the start-up buffer sh_abv (SH_SLOTS slots).
extern int cache_curslot;

int cache_section(int slot);
void cache_start(pnt p, EDGEPROPS props, int slot);
void cache_addpnt(pnt p, EDGEPROPS props, int slot);
void cache_firstpnt(pnt *out, EDGEPROPS *props, int slot);
int cache_nextpnt(pnt *out, EDGEPROPS *props, int slot);
// out holds SH_MAXPOINTS points.
void cache_getpnts(int slot, pnt *out, int *n);
double outline_extent(int which, int slot);
void extent_addpnt(pnt *p, double *maxx, double *minx, double *miny, double *maxy);
