// The last two steps every plot writer shares: draw the stroke into the
// preview's screen contexts and record it for the preview. Points are in
// the echo's coordinates with the element offset already added.
#pragma once

void echo_moveto(double x, double y);
void echo_lineto(double x, double y);
// fillmode 1 fills the echo black, 2 white, anything else outline only.
void echo_circle(double cx, double cy, double r, int fillmode);
void echo_arc(double cx, double cy, double r, double a1, double a2);
// triangle 1: the three points; otherwise the rectangle of the first two.
void echo_polygon(const double x[3], const double y[3], int triangle, int fillmode);
// A header text of size points at (x, y), its element offset already
// added: drawn in black into the preview at the sheet's scale and
// recorded. face "" keeps the default face and records none. Returns 0
// after "ERROR(<who>): Could not allocate memory!".
int echo_hdrtext(const char *text, double x, double y, int size, int angle, const char *face, const char *who);
