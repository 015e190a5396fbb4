// Stand-in: the cricket commands until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

int multwacrik_fn(HWND hwnd);
int mp_explodecrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_acfullsnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_aclongsnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_acwidesnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_acqtrsnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_movecrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_copycrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_mirrorcrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_chngcriktype(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
