// Stand-in: the section, area and item commands until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

// Result of the next copy (for the tests).
extern int copyroof_standin_result;
int copy_roof(HWND hwnd, int flag, const char *from, const char *to);
int explow(HWND hwnd);
int erase_currentroof(HWND hwnd);
int eraseall_fn(HWND hwnd);
int erasems_fn(HWND hwnd);
int mp_adjust(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_delarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_erasepnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_autoarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_addpnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_eaarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_manualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_dualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_splitroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_mirrorroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_stretch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_edgeprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
