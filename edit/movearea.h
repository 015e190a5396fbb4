// Move Item (mode 25) and Copy Item (mode 31): the current object of the
// item list picked up at a locator point and put down elsewhere. Move
// rewrites only its coordinates; Copy appends a copy that becomes current.
#pragma once
#include <cstdint>

#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

enum { MOVEAREA_MAXPOINTS = 100 };

struct MOVEAREAREC {
    int16_t itemtype;  // the type of the object's separator
    int locmode;       // 0 positioning, 1 choosing a new locator point
    int list;          // the item list, 2
    int count;         // points of the object
    int closed;        // 0 for a polyline item
    double dx, dy;     // offset of the moving object: cursor minus locator
    SHPREC first, last;
    pnt locator;       // the grab point, on the object at its place
    pnt pts[MOVEAREA_MAXPOINTS];
    int copy;          // 1 Copy Item
    int shown;         // 1 while the moving object is on the screen
};

int mp_movearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_copyarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The object displaced by (dx, dy), XOR in the contrast class; inside
// begin_drawing / end_drawing.
void draw_movingitem(const pnt *points, int count, double dx, double dy, int16_t itemtype);
// The object at its place: erase 1 removes it, 0 shows it again.
void draw_itemorig(HWND hwnd, MOVEAREAREC *st, int erase);
// Store the moved object or its copy with the undo step; 0 when a point
// would be negative (nothing written).
int movearea_end(HWND hwnd, MOVEAREAREC *st);
int copyarea_end(HWND hwnd, MOVEAREAREC *st);
