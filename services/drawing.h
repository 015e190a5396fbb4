// The two drawing contexts every screen drawing goes into: the main
// window's own and a memory context on the back buffer, from which the
// window repaints. Valid only between begin_drawing and end_drawing.
#pragma once
#include "platform/gdi.h"

// The device every drawing goes to: the screen, or during a plot run the
// DXF file, the printer or the raster; the plot command sets it and the
// output's dispatchers write to it. The border and header layout shown
// instead of the drawing is a state of the drawing too.
enum { OUT_SCREEN = 1, OUT_DXF = 4, OUT_PRINTER = 5, OUT_RASTER = 6 };
extern int output_device;  // OUT_SCREEN outside a plot run
extern int border_mode;    // 1 while the border and header layout is shown

extern HDC draw_hdc;  // the window's client context; null without one
extern HDC back_hdc;  // memory context holding back_bitmap
// The back buffer of the main view, made by the main window on resize.
extern HBITMAP back_bitmap;
// A resize of the main window to a client of w x h: the back buffer is to
// be that size and hold only the background colour (palette index bg). It
// is made (or, at an unchanged size, refilled) when it is next needed, so
// that the layout steps before the first paint make it once.
void renew_backbuffer(int w, int h, int bg);
// Makes a renewed back buffer now; every user of back_bitmap calls it first.
void need_backbuffer(void);
// A paint of the main window while its renewed back buffer is not made
// yet: paints on dc (clipped to what is invalid) the background the buffer
// would hold, and returns 1, without making it (nothing drawn needs it
// yet); 0 when the window is to be painted from the buffer.
int paint_unmade_backbuffer(HDC dc);
// Deletes the back buffer and forgets a renewal not made yet (the main
// window going).
void drop_backbuffer(void);
// How many back buffers have been made so far.
int backbuffers_made(void);
// What back_hdc held before back_bitmap; selected back at the end.
extern HBITMAP back_oldbitmap;

// Opens both contexts with the black pen, the null brush, ui_font and a
// transparent text background. Not nested; closed before the message loop
// runs again.
void begin_drawing(HWND hwnd);
void end_drawing(HWND hwnd);

// WM_PAINT of a window that keeps its picture in a bitmap of its client
// size: the invalid part is copied from it (nothing without one).
void paint_frombitmap(HWND hwnd, HBITMAP bitmap);

// One figure drawn in contexts of its own. A rubber band drawn in XOR shows
// after one call and is gone after the next with the same figure.
template <class Figure> void draw_band(HWND hwnd, Figure figure)
{
    begin_drawing(hwnd);
    figure();
    end_drawing(hwnd);
}
