// Low All Drains (2500), Low All Edges (2600) and High All Edges (2700):
// a one-point low area on every drain, or a two-point low or high area on
// every straight edge of the outline, all of one run one undo step.
#pragma once
#include "platform/types.h"

// Command bodies: 1 when a guard stopped them, else 0.
int low_alldrains(HWND hwnd);
int lowhigh_alledges(HWND hwnd, int list);
// The areas themselves, inside the caller's drawing bracket; 1 when the
// section changed, 0 when nothing was added (a refusal's message is then
// shown after the bracket by the command).
int addarea_alldrains(int list);
int addarea_alledges(int list);
