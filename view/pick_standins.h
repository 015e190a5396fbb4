// Stand-ins for what picking calls before its neighbours exist: the help
// lines, the help grid and the world map. Each answers "nothing there".
#pragma once
#include <cstdint>

#include "model/geometry.h"

int find_helplinepnt(const pnt *min, const pnt *max, pnt *out, int mode, int16_t section);
int pick_helpline(const pnt *min, const pnt *max, int *id, pnt *p1, pnt *p2);
int pick_helpgrid(const pnt *min, const pnt *max, pnt *out1, pnt *out2, int lines);
