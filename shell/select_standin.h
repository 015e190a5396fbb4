// Stand-in: the select sub-modes until they exist; both hand every
// message back unhandled.
#pragma once
#include "platform/types.h"

int mp_selectmode(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_selectcur(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Leaves a section the select mode entered and frees its state.
void selectmode_abort();
