// The view's drawing target lent to another surface (the world map, the
// previews): the two drawing contexts, the device rectangle, the view
// window and the transform's world window, kept and given back whole.
#pragma once
#include "platform/gdi.h"
#include "view/transform.h"

struct VIEWTARGET {
    HDC window, back;
    int left, top, right, bottom;
    VIEWWIN view;   // the main view's window
    VIEWWIN world;  // the transform's world window
};

// Keeps the current target in kept; the caller then points it elsewhere.
void borrow_viewtarget(VIEWTARGET *kept);
// Puts back what borrow_viewtarget kept; every return path must call it.
void return_viewtarget(const VIEWTARGET *kept);
