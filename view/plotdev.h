// What the section and symbol drawing hand to a plot's device. The devices
// live above the view and draw through it, so the view reaches them through
// this table, which the output's device fills when the program starts.
// Outside a plot run the device is the screen and nothing here is called.
#pragma once
#include "model/geometry.h"
#include "services/drawing.h"  // output_device

// World units to plot units (thousandths of an inch on the sheet), then
// plot_origin added.
extern double plot_mult;
extern pnt plot_origin;

struct PLOTDEV {
    void (*moveto)(const pnt *p);
    void (*lineto)(const pnt *p);
    // fillmode: 0 outline, 1 fill, 2 the disc that fills a hole; island 1
    // gives the fill a circular hole (centre ic, radius ir).
    void (*circle)(const pnt *centre, double radius, int filled, int colour, int fillmode, int island,
                   const pnt *ic, double ir);
    // triangle 1: p0 p1 p2; otherwise the rectangle with corners p0 and p1.
    void (*triquad)(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int filled, int colour,
                    int fillmode, int island, const pnt *ic, double ir);
    // Counter-clockwise from angle a1 to a2 (degrees) about the centre.
    void (*arc)(const pnt *centre, double radius, const pnt *start, double a1, double a2);
    // The current section's name at its label point.
    void (*sectname)();
    // An edge or item label at a world point.
    void (*labelstr)(const char *text, double x, double y, int32_t size, const char *font);
    // A note's text at a world point.
    void (*notetext)(const char *text, double x, double y);
};
extern PLOTDEV plot_dev;

// One line on the current device; on the screen it is recorded too.
void out_line(const pnt *a, const pnt *b);
// Direction from p to q in degrees, [0, 360), as ma_angle gives it (the
// angle of the world vector p - q); exact on the axes. An arc's ends are
// taken from its centre: ma_vecangle(centre, end).
double ma_vecangle(const pnt *p, const pnt *q);
