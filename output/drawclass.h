// Drawing classes: what the caller is about to draw picks colour and pen
// (on plot devices also the layer).
#pragma once

enum {
    DRAW_BACKGROUND = 0, DRAW_IMPORTDXF = 1, DRAW_HELPLINE = 2, DRAW_CONTRAST = 3, DRAW_SHAPE = 4,
    DRAW_LOWAREA = 5, DRAW_DRAIN = 6, DRAW_CRICKET = 7, DRAW_BORDER = 11, DRAW_DIMENSION = 13,
    DRAW_HEADERTEXT = 17, DRAW_DIMENSIONTEXT = 19, DRAW_NOTETEXT = 20, DRAW_OUTLINES = 21,
    DRAW_PLOTARROW = 22, DRAW_HELPGRID = 23, DRAW_LABELEND = 50,
};

// weight 0 the one-pixel pen, 1 the line_thickness pen (screen only).
void set_drawclass(int drawclass, int weight);
// An explicit palette colour (an item's or edge type's own).
void set_colorpen(int colour, int weight);
