// The view's state that the store reads and sets: the main view's window,
// which a new section file starts with, and the flag that makes the next
// redraw rebuild from the project after the store changed a section. The
// view gives them their meaning; they live here so the store needs nothing
// above it.
#pragma once

// The main view's window; every view change writes these.
extern double view_xmax, view_ymax, view_xmin, view_ymin;

// The farthest a window's side may lie from the origin: ten times what the
// imports let a drawing reach, so a window framing any drawing fits; a
// stored window beyond it is damage.
const double VIEW_LIMIT = 1e10;
// 1 when the window is of finite numbers within VIEW_LIMIT, each maximum
// above its minimum.
int view_window_ok(double xmax, double ymax, double xmin, double ymin);

// 1: the next redraw rebuilds from the project.
void set_fullredraw(int flag);
int get_fullredraw();
