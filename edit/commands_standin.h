// Stand-in: the section, area and item commands until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

int low_alldrains(HWND hwnd);
int lowhigh_alledges(HWND hwnd, int list);
int adduserdefineditem_fn(HWND hwnd);
// Result of the next user-defined item (for the tests).
extern int adduseritem_standin_result;
int explow(HWND hwnd);
int mp_adjust(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_erasepnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_autoarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_addpnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_movearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_eaarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_extendarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_manualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_dualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_copyarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_polyarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_stretch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_openclosearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_orientarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_edgeprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
