// The plan viewer window and the bracket every modal dialog puts around
// itself: a modal dialog disables only its owner, and the viewer is an
// owned pop-up of its own.
#pragma once
#include "platform/types.h"

// The plan viewer window; null while there is none.
extern HWND hwnd_plan;

// Enables (1) or disables (0) the plan viewer when it exists; nothing
// otherwise.
void enable_planwindow(int enable);
