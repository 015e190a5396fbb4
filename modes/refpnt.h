// The reference point on the screen: its marker, its default place and
// moving it.
#pragma once

// XOR marker of the reference point; a second call erases it. Inside
// begin_drawing / end_drawing.
void draw_refpnt();
// Default place for the current section; 0 without an open project.
int reset_refpnt();
void set_refpnt(double x, double y);
