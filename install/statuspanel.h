// The full-screen frame's pictures, the status panel in its top-left
// corner and the header band every wizard page paints.
#pragma once
#include "platform/gdi.h"
#include "platform/types.h"

enum { WM_UPDATESTATUS = 0x0400 + 2 };

// Background (stretched to the screen when it came from "BACKGRND.BMP",
// else the tiled resource) and logo, with their sizes (0 x 0 when missing).
extern HBITMAP back_bmp, logo_bmp;
extern int back_w, back_h, back_stretched;
extern int logo_w, logo_h;
// Status panel size, the x of its texts, its window and its step text.
extern int panel_w, panel_h, panel_textx;
extern HWND panel_wnd;
extern char status_text[128];

void load_bitmaps();
void free_bitmaps();
LRESULT MessageWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void show_messagewnd();
void hide_messagewnd();
void set_status(const char *text);
void show_searchstatus(const char *folder);
void center_window(HWND hwnd);
void paint_pageheader(HWND page, int number);
// A page's WM_PAINT: validates it and paints its header band.
void paint_page(HWND page, int number);
// The title and subtitle of a page number (empty for unknown numbers).
void pageheader_texts(int number, char *title, char *subtitle, int size);
