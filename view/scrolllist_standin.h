// Stand-in: the display list's pen note until the display list exists.
#pragma once

// Stores the pen note while recording and returns 1; recording is never on
// here, so it returns 0.
int set_scrollpen(int colour, int weight);
