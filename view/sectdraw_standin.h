// Stand-ins until the section drawing and the reference-point marker exist.
#pragma once
#include "platform/types.h"

// Draws the current section's tree. Here only what outline cutting relies
// on: the current outline loaded into the slot, cache_curslot naming it.
// 0, as after a drawing the user did not quit.
int draw_sectiontree(int slot, int b, int mode, int c, int k, int d, int e);

// The reference-point marker in XOR: nothing is drawn here.
#include "shell/scale.h"  // draw_refpnt
