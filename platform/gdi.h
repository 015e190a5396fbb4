// Stand-in of the drawing layer's public header: only what the window layer
// uses, until the drawing layer is merged.
#pragma once
#include "platform/types.h"

typedef struct pl_dc *HDC;
typedef struct pl_gdiobj *HGDIOBJ;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBITMAP;

enum {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
    NULL_BRUSH = 5, HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
};

HGDIOBJ pl_get_stock_object(int which);
int pl_fill_rect(HDC hdc, const RECT *r, HBRUSH brush);
int pl_delete_dc(HDC hdc);
