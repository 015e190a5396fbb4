/*
 * Answers each help-grid pick with 0 and writes neither output point.
 */
#include "view/pick_standins.h"

#include "shell/standin_log.h"

int pick_helpgrid(const pnt *, const pnt *, pnt *, pnt *, int) { return 0; }
