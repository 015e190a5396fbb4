// The underlays the view draws beneath the sections: the imported DXF
// drawing and the loaded plan image. Their code lives a floor above, in
// import/, which sets these hooks when the program starts; while it is not
// linked the view draws no underlay.
#pragma once
#include "model/geometry.h"
#include "platform/gdi.h"

extern int dxf_shown;   // 1 while the imported DXF drawing is drawn
extern int plan_shown;  // 1 while the loaded plan image is drawn

void draw_pointcross(int px, int py);

extern void (*draw_dxfimage_hook)(double dx, double dy, int mode, int wide);
extern int (*find_dxfsnappoint_hook)(const pnt *min, const pnt *max, pnt *out, pnt *out2, int mode);
extern int (*calc_dxfextents_hook)(double *xmin, double *ymin, double *xmax, double *ymax);
extern int (*draw_planimage_hook)(HDC hdc);
extern void (*draw_viewbackground_hook)(HDC hdc);
