// The desktop clipboard: the program puts a picture of its drawing area.
#pragma once
#include "platform/gdi.h"

// Puts a copy of the bitmap on the clipboard as an image (any image the
// clipboard held is replaced). 1, or 0 when bmp is not a bitmap or there is
// no clipboard.
int pl_clipboard_put_bitmap(HBITMAP bmp);
// Puts the pixels of a rectangle of a DC's surface (a memory DC's bitmap or
// an image DC); the rectangle is clipped to the surface. 1, or 0 when the DC
// has no surface or the rectangle is empty.
int pl_clipboard_put_dc(HDC dc, const RECT *rect);
// The image on the clipboard as a new bitmap (the caller deletes it), or
// null when it holds none.
HBITMAP pl_clipboard_get_bitmap();
