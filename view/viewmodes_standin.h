// Stand-in: the interactive commands of the view, annotations and drawing aids
// until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

int mp_inspect(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_inspectedgeprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
