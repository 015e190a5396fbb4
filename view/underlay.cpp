/*
 * Holds the shared underlay flags and hooks, which start at 0 and null, so a hook must be tested
 * before it is called, and draws a small pixel cross.
 */
#include "view/underlay.h"

#include "view/screen.h"

int dxf_shown = 0;
int plan_shown = 0;

void (*draw_dxfimage_hook)(double dx, double dy, int mode, int wide) = nullptr;
int (*find_dxfsnappoint_hook)(const pnt *min, const pnt *max, pnt *out, pnt *out2, int mode) = nullptr;
int (*calc_dxfextents_hook)(double *xmin, double *ymin, double *xmax, double *ymax) = nullptr;
int (*draw_planimage_hook)(HDC hdc) = nullptr;
void (*draw_viewbackground_hook)(HDC hdc) = nullptr;

void draw_pointcross(int px, int py)
{
    // A GDI line omits its end pixel, hence + 3: px 10 covers 8 to 12.
    scr_moveto(px - 2, py);
    scr_lineto(px + 3, py);
    scr_moveto(px, py - 2);
    scr_lineto(px, py + 3);
}
