// Stand-in: the plan image's start-up state and its last release, until
// the plan import exists.
#pragma once

void init_planimage();
void free_planimage();
