// The Inspect commands: a walk through the points of one list of the
// current section (mode 10, sub 0 outline, 1 drains, 2 items, 3 crickets),
// one line on the prompt per point, and Inspect Edge Properties (mode 73),
// the property viewer beside the outline edge under the mouse.
#pragma once
#include "platform/types.h"

int mp_inspect(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_inspectedgeprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The name of a cricket type by its separator's y; "UNKNOWN CRICKET TYPE"
// for any value no type has.
const char *inspect_crikname(double sepy);
