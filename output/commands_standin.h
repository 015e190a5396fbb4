// Stand-in: the plot, header and border commands until they exist.
#pragma once
#include "platform/types.h"
#include "output/hdredit.h"
#include "output/hdrlayout.h"
#include "shell/modes.h"

int plot_fn();
int mp_addborder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_delborder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_paborder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_moveborder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_moveheader(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
