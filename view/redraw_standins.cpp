#include "view/redraw_standins.h"

#include "shell/settings.h"
#include "view/screen.h"

int show_helplines = 0;
int dxf_shown = 0;
char listed_sections[LISTED_MAX][21];
int listed_count = 0;

void draw_notes() {}
void draw_dimensions() {}
void draw_arrows() {}
void draw_helpgrid() {}
void draw_helplines(int) {}
void draw_dxfimage(double, double, int, int) {}

void draw_pointcross(int px, int py)
{
    scr_moveto(px - 3, py);
    scr_lineto(px + 4, py);
    scr_moveto(px, py - 3);
    scr_lineto(px, py + 4);
}

void get_drawoptions(int *mode, int *a1, int *a2, int *a3, int *notes, int *dims, int *arrows)
{
    *mode = 3;
    *a1 = 0;
    *a2 = 5;
    *a3 = 0;
    *notes = show_notes;
    *dims = show_dimensions;
    *arrows = show_arrows;
}

void repaint_worldmap() {}

void plot_labelstr(const char *, const pnt *, int, const char *) {}
void pl_sectname() {}
