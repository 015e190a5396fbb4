// The desktop launcher and the applications-menu entry of the installed
// program.
#pragma once
#include "platform/types.h"

// where 0 desktop, 1 applications menu. 1 made, 0 after its warning.
int create_shortcut(HWND owner, int where);
// The icon file the launchers show, beside the installed program.
#define INSTALL_ICONFILE "planora.png"
