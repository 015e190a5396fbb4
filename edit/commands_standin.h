// Stand-in: the section, area and item commands until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

int low_alldrains(HWND hwnd);
int lowhigh_alledges(HWND hwnd, int list);
int mp_movearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_extendarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_copyarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_splitroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_openclosearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_orientarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
