// Drawing classes: what the caller is about to draw picks colour and pen
// (on plot devices also the layer).
#pragma once

enum {
    DRAW_BACKGROUND = 0, DRAW_IMPORTDXF = 1, DRAW_HELPLINE = 2, DRAW_CONTRAST = 3, DRAW_SHAPE = 4,
    DRAW_LOWAREA = 5, DRAW_DRAIN = 6, DRAW_CRICKET = 7, DRAW_BORDER = 11, DRAW_DIMENSION = 13,
    DRAW_HEADERTEXT = 17, DRAW_DIMENSIONTEXT = 19, DRAW_NOTETEXT = 20, DRAW_OUTLINES = 21,
    DRAW_PLOTARROW = 22, DRAW_HELPGRID = 23, DRAW_LABELEND = 50,
};

// One class's row: the colour setting it draws with (or -1), its text
// colour setting (or -1), and its DXF layer with the colour setting of that
// layer (layer null: the class leaves the DXF state). false for a class
// that is not one.
struct CLASSROW {
    int pen, text;
    const char *layer;
    int layercolour;
};
bool drawclass_row(int drawclass, CLASSROW *row);
// Background, underlay, help lines, contrast marks and the overlay are
// screen-only: the plot devices keep what they had.
bool drawclass_screenonly(int drawclass);

// weight 0 the one-pixel pen, 1 the line_thickness pen (screen only).
void set_drawclass(int drawclass, int weight);
// An explicit palette colour (an item's or edge type's own).
void set_colorpen(int colour, int weight);
// The plot devices' part of both, set by the output when the program
// starts: a class with its row, or (drawclass -1) an explicit colour.
extern void (*plot_drawclass_hook)(int drawclass, const CLASSROW &row, int colour);
