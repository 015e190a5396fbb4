// Move, Copy and Mirror Cricket: the current cricket dragged by a locator
// point to a new place, left there and copied, or mirrored across an axis
// and then placed by Move.
#pragma once
#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

struct CRIKPOSREC {
    int step;        // 0 positioning, 1 choosing the locator
    int npts;
    double dx, dy;   // offset of the band from the cricket's place
    pnt locator;
    SHPREC first, last;  // the cricket's first and last point records
    pnt pts[7];
};

// Modes 49 and 50; Move is started with sub-kind 0 by its command, 2 by
// Mirror Cricket.
int mp_movecrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_copycrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The current cricket moved by st->dx, st->dy (its records rewritten in
// place) with one undo step; then the mode ends.
void movecrik_doit(HWND hwnd, CRIKPOSREC *st);
// Mode 51.
int mp_mirrorcrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Mirrors the current cricket across the line a1-a2 and appends it to
// list 4 as the current cricket with one undo step; last is its last
// point record. 0 when a point was refused (message shown, nothing
// written), else 1.
int mirrorcrik_doit(HWND hwnd, pnt a1, pnt a2, const SHPREC *last);
