// Area items, the arbitrary low and high areas and user-defined polyline
// and polygon items (mode 35): a rectangle of a given size placed with a
// locator, or a polygon entered point by point and closed by a choice.
// Each item is one object of list 2 and one undo step.
#pragma once
#include <cstdint>

#include "estimate/setuptables.h"
#include "model/geometry.h"
#include "platform/types.h"

enum { POLYAREA_MAXPOINTS = 100 };  // fixed points of a polygon

// Steps of the command.
enum { PA_START = 0, PA_NEXT = 1, PA_RECT = 2 };

struct POLYAREAREC {
    int polar;        // input mode: 0 offsets, 1 length and angle (key M)
    int16_t type;     // the sub-kind: 0 and 1 arbitrary areas, 16-26, user ids
    int step;         // PA_START .. PA_RECT
    int list;         // always 2
    int count;        // fixed points; pts[count] is the rubber band's end
    int locator;      // 0-4: the rectangle's point at the cursor
    double width, height;  // rectangle size in drawing units
    pnt pts[POLYAREA_MAXPOINTS + 1];
    ITEMDEF def;
    int preset;       // preset closing choice (CLOSE_* of Add Roof Section)
    int shown;        // 1 while the rubber band or rectangle is on the screen
};

// The running command's state, null while mode 35 is not running (the
// digitizer reads its step and sets its preset closing choice).
extern POLYAREAREC *polyarea_state;

int mp_polyarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
intptr_t AddObjectDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Closes and stores the object, then repeats or ends the command.
void polyarea_close(HWND hwnd, POLYAREAREC *st);
// The corners of the rectangle placed at c by the state's locator, in
// the order of wa_rectcorners.
void polyarea_corners(const POLYAREAREC *st, pnt c, pnt out[4]);
// The rectangle at the rubber point: 1 XOR rubber, 0 final in the item
// colour.
void polyarea_drawrect(POLYAREAREC *st, int xor_);
// Erases the fixed segments drawn so far.
void polyarea_erase(HWND hwnd, POLYAREAREC *st);
// Rubber band (step 1) or rectangle (step 2) on or off.
void polyarea_band(HWND hwnd, POLYAREAREC *st);
// Fixed segment a -> b in the item colour.
void polyarea_segment(HWND hwnd, POLYAREAREC *st, pnt a, pnt b);
// The button the command pressed, for its release.
int polyarea_button(int16_t type);
