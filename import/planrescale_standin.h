// Stand-in: the plan image's re-placing after the project scale changed,
// until the plan image import exists.
#pragma once
#include "platform/types.h"

// old_inverse: 1 / the old project scale (0 when it was 0). 1 when the
// image was re-placed (and the view redrawn), else 0: never here.
int rescale_planimage(HWND hwnd, double old_inverse);
