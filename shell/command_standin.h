// Stand-in: command dispatch and interactive modes until they exist.
#pragma once
#include "platform/types.h"

void do_command(HWND hwnd, WPARAM wp);
void help_map(WPARAM wp);
LRESULT mode_dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void abort_mode(HWND hwnd);
