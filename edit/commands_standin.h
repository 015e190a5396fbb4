// Stand-in: the section, area and item commands until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

int low_alldrains(HWND hwnd);
int lowhigh_alledges(HWND hwnd, int list);
int adduserdefineditem_fn(HWND hwnd);
// Results of the next copy and user-defined item (for the tests).
extern int copyroof_standin_result, adduseritem_standin_result;
int copy_roof(HWND hwnd, int flag, const char *from, const char *to);
int explow(HWND hwnd);
int erase_currentroof(HWND hwnd);
int eraseall_fn(HWND hwnd);
int erasems_fn(HWND hwnd);
int mp_delarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_autoarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_movearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_eaarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_extendarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_manualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_dualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_copyarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_splitroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_mirrorroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_polyarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_openclosearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_orientarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
