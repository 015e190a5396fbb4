// Change Cricket Type (mode 63): the current cricket between its normal and
// its Tandem pre-cut variant, after a confirmation, as one undo step.
#pragma once
#include "platform/types.h"

int mp_chngcriktype(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Converts cur_cricket after the question; nothing on Cancel.
void chngcriktype_doit(HWND hwnd);
