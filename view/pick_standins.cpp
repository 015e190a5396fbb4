#include "view/pick_standins.h"

#include "shell/standin_log.h"

int find_helplinepnt(const pnt *, const pnt *, pnt *, int, int16_t) { return 0; }
int pick_helpline(const pnt *, const pnt *, int *, pnt *, pnt *) { return 0; }
int pick_helpgrid(const pnt *, const pnt *, pnt *, pnt *, int) { return 0; }
