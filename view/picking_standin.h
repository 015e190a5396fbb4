// Stand-in: picking and section selection until they exist; nothing is found.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

// Mode 15: a left click makes the clicked world point the reference
// point; a right click ends.
int mp_selectrefpnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

int find_picksection(double x, double y, int flag, char *name);
int find_pickitem(double x, double y, int list);
int mp_giselect(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
