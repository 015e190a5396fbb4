// Stand-in: the screen side of the output layer's drawing classes until
// the output layer exists.
#pragma once

enum {
    DRAW_BACKGROUND = 0, DRAW_HELPLINE = 2, DRAW_CONTRAST = 3, DRAW_SHAPE = 4, DRAW_LOWAREA = 5,
    DRAW_DRAIN = 6, DRAW_CRICKET = 7, DRAW_OUTLINES = 21, DRAW_HELPGRID = 23,
};
enum { OUTPUT_SCREEN = 1 };

extern int output_device;  // 1 the screen
extern int border_mode;    // 1 while the border and header layout is shown

// On the screen: the pen of the class's colour, one pixel (wide 0) or
// line_thickness pixels (wide 1).
void set_drawclass(int drawclass, int wide);
