// Manual Expand and Manual Shrink Low/High Area (mode 29, sub-kind 0
// expand, else shrink): the current area, handled as a rectangle of four
// corners, resized with the arrow, Home, End, Page Up and Page Down keys
// under a rubber band; Enter or a click stores it, Esc or a right click
// leaves it as it was. One undo step.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

enum { MANUALAREA_MAXPOINTS = 100 };

struct MANUALAREAREC {
    int list;
    char mode;      // 'E' expand, 'S' shrink
    pnt saved[4];   // the corners as they were
    pnt pts[MANUALAREA_MAXPOINTS];  // the first four are c0-c3
};

int mp_manualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// 1 when the corners are ready and the rubber band shows; 0 after the
// message of a refusal.
int chszlin_start(HWND hwnd, MANUALAREAREC *st);
// b = a when they differ by at most 0.1.
void near_align(double a, double *b);
// One key's directions applied to the corners c (step s): left 1, right
// 2, up 4, down 8.
enum { DIR_LEFT = 1, DIR_RIGHT = 2, DIR_UP = 4, DIR_DOWN = 8 };
void manualarea_step(pnt *c, char mode, int dirs, double s);
// Stores the rectangle with its undo step; 0 when a corner would be
// negative (after the message), nothing written.
int manualarea_end(HWND hwnd, MANUALAREAREC *st);
