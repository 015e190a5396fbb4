// The border and header editing modes of the border view: add, delete,
// point-adjust and move lines of the current working border, and move the
// default header's elements for its sheet size.
#pragma once
#include <cstdint>

#include "platform/types.h"

int mp_addborder(HWND main, UINT msg, WPARAM wp, LPARAM lp);
int mp_delborder(HWND main, UINT msg, WPARAM wp, LPARAM lp);
int mp_paborder(HWND main, UINT msg, WPARAM wp, LPARAM lp);
int mp_moveborder(HWND main, UINT msg, WPARAM wp, LPARAM lp);
int mp_moveheader(HWND main, UINT msg, WPARAM wp, LPARAM lp);

// What lies in the pick box around the pixel: a line end (its point and
// line id), a line (its id). 1 when found.
int pick_borderpnt(int px, int py, int32_t *x, int32_t *y, int *id);
int pick_borderline(int px, int py, int *id);

// A header element of "DEFMULT.H80" shown for current_border.
enum { HDRITEM_DRAWAREA = 0, HDRITEM_NAME = 1, HDRITEM_VALUE = 2 };
struct HDRITEM {
    int index;
    int kind;
    int32_t x, y;  // the point picked
    char name[20];
};
int pick_hdritem(int px, int py, HDRITEM *item);
// Moves the element by (dx, dy) for current_border in "DEFMULT.H80"; 1, or
// 0 after its message.
int move_hdritem(const HDRITEM *item, int32_t dx, int32_t dy);

// Styles: 0 normal, 1 exclusive-or, -1 erase.
void draw_borderline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int reversed, int style);
void draw_hdritem(const HDRITEM *item, int32_t dx, int32_t dy, int style);
