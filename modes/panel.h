// What the prompt line and the two status panes share: the text on the
// sunken panel and the mouse-move notices to the tip and the bars.
#pragma once
#include "platform/gdi.h"

// Light-grey opaque text clipped to the client shrunk by 5 and 3 pixels,
// vertically centred; at x, or centred across when x is negative.
void draw_panel_text(HDC hdc, int width, int height, const char *text, int x);
// WM_SHOWTIP to the tip window, WM_CLEARHINT to the toolbar and selector bar.
void panel_mousemove(HWND hwnd, LPARAM lp);
// WM_PAINT of a panel: the sunken frame, then its text drawn by text(hwnd, hdc, arg).
void panel_paint(HWND hwnd, void (*text)(HWND, HDC, int), int arg);
// The text alone, drawn at once outside WM_PAINT (a new prompt or position).
void panel_repaint(HWND hwnd, void (*text)(HWND, HDC, int), int arg);
// The mouse messages a panel shares with the other bars; 1 when msg was one.
int panel_mousemsg(HWND hwnd, UINT msg, LPARAM lp);
