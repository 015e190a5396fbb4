// Add Cricket: one cricket of the eight basic kinds entered point by point,
// its tip placed, typed, given as a width or built as a Tandem pre-cut
// shape; then the next one of the same kind.
#pragma once
#include "platform/types.h"

struct ADDCRIKREC;

// Mode 36; the sub-kind 0-7 is the kind (F, L, W, V, T, Q, C, 4).
int mp_addcrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// With crik_resetattach on, point snap switched on (1) or off (0) with the
// fixed toolbar button 3; nothing with the setting off.
void crik_setattach(int on);
// The step's rubber band, inverting: a second call takes it away.
void addcrik_rubberband(HWND hwnd, const ADDCRIKREC *state);
// The tip step begins: default tip (pulled into the drawing rectangle),
// outline drawn, cursor on the tip.
void addcrik_tipstart(HWND hwnd, ADDCRIKREC *state);
