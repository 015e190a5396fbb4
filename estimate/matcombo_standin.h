// Stand-in: the material list of choice lists until the materials file is
// read; it holds only the "None" entry.
#pragma once
#include "platform/types.h"

// Fills a combo box: "%3d None" for -1, then one "%3d %s" per material.
void fill_materialcombo(HWND combo);
// Selects the entry of that material number, else entry 0 (with the
// warning when warn is 1).
void select_materialcombo(HWND combo, int material, int warn);
