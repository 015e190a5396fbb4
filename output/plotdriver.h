// The plot driver: one whole plot of the open project on the current
// output device (printer page, raster bitmap or DXF file), stage by stage,
// and the title header drawn last.
#pragma once
#include <cstdint>

#include "output/hdrdefault.h"

// Always 0. The four modes go to the section drawing unchanged; notes,
// dimensions and arrows 1 draw those annotations.
int p_plotter(int mode_a, int mode_b, int mode_c, int mode_d, int notes, int dimensions, int arrows);
// plot_origin for a DXF run: the saved view's centre times plot_mult lands
// on the drawing area's centre, or the sheet's when the area is not shown.
void pl_setorigin(const DRAWAREA *area, double k);
// 0, or 33 when the user quit the section drawing.
int pl_shape(int mode_a, int mode_b, int mode_c, int mode_d);
// Test hook: when it returns 1 the section drawing counts as quit by the
// user (Esc cannot reach a plot run's drawing); null normally.
extern int (*pl_quit_hook)();
void pl_border();
void pl_dimensions();
void pl_notes();
void pl_arrows();
// The current section's name, placed by the "%SECTIONNAME" record that
// pl_shape found; called by the section drawing after each section.
void pl_sectname();

// The device height of a text t feet high: device pixels on the printer
// and raster, plot units on DXF.
int plot_textheight(double t);

// The title header.
int pl_header();
int pl_bitmaps();
int pl_item(int16_t type, int32_t x, int32_t y, int32_t size, const char *font);
int pl_northarrow(int32_t angle, int32_t length, int32_t x, int32_t y);
void pl_comments(int32_t x, int32_t y, int32_t size, const char *font);
// n 0 .. 4 for "HDRNOTE1.TXT" .. "HDRNOTE5.TXT".
void pl_hdrnote(int32_t x, int32_t y, int32_t size, const char *font, int n);
// Line i of a multi-line text, one text height (size / 72.27 inch) per line.
void pl_textline(int32_t x, int32_t y, int i, const char *text, int32_t size, const char *font);
// A header-style text at a world point, angle 0.
void plot_labelstr(const char *text, double x, double y, int32_t size, const char *font);
