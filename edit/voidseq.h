// Add Sequence of Voids/Interiors (mode 65): rectangles of one size placed
// one per click inside the current section, each stored as a new void or
// interior section under it; the whole run is one undo step.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

enum { VOIDSEQ_VOID = 0, VOIDSEQ_INTERIOR = 1 };

struct VOIDSEQSTATE {
    int type;      // VOIDSEQ_VOID or VOIDSEQ_INTERIOR
    int locator;   // 0 upper-left, 1 upper-right, 2 lower-right, 3 lower-left, 4 centre
    double width;  // feet
    double height;
    pnt locpnt;    // the cursor point the rectangle hangs on
    pnt prevpnt;   // locator point of the last stored rectangle
    int edgecolor;
};

int mp_voidsequence(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// mode 1: the XOR rubber rectangle; 0: in the edge colour.
void draw_voidrect(const VOIDSEQSTATE *st, int mode);
// One section from the rectangle; 0 when the section limit is now reached
// (the command ends), else 1.
int voidsequence_store(HWND hwnd, VOIDSEQSTATE *st);
// The next section's name after the current section's (BV1, BI2...); 1.
int voidsequence_name(const VOIDSEQSTATE *st, char *out);
// The rectangle's corners for locator point p, in wa_rectcorners order.
void voidseq_corners(const VOIDSEQSTATE *st, pnt p, pnt out[4]);
