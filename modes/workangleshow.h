// The working angle's axis indicator at the reference point.
#pragma once

// Inverting, so a second drawing erases it; nothing while the reference
// point is unset.
void draw_waindicator();
