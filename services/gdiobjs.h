// The program's fixed drawing objects: the 16-colour palette with a brush,
// a thin pen and a thick pen per colour, the three interface fonts and the
// system colours; and two 3-D frame painters.
#pragma once
#include "platform/controls.h"
#include "platform/gdi.h"

enum { PALETTE_COLORS = 16 };

// RGB and display name of each palette index.
extern const COLORREF palette_rgb[PALETTE_COLORS];
extern const char *const palette_name[PALETTE_COLORS];

extern HBRUSH palette_brush[PALETTE_COLORS];
// Row 0: one pixel wide; row 1: line_thickness pixels wide.
extern HPEN palette_pen[2][PALETTE_COLORS];

extern HFONT ui_font, name_font, fixed_font;

extern COLORREF windowtext_color, btnface_color;
// Owner-drawn list entries: normal and selected.
extern COLORREF window_color, highlight_color, highlighttext_color;
extern HBRUSH btnface_brush;
enum { COLORENTRY_HEIGHT = 15 };
// One entry of an owner-drawn palette list: swatch and colour name.
void draw_colorentry(const DRAWITEMSTRUCT *di);
// hwnd's client area painted over with brush, when there is one.
void fill_client(HWND hwnd, HDC hdc, HBRUSH brush);

void create_brushes();
void delete_brushes();
void create_thinpens();
void delete_thinpens();
// Width from the setting line_thickness; the drawing options delete and
// create them again when it changes.
void create_thickpens();
void delete_thickpens();

// Every field 0, weight 100, face "Times New Roman" (serif 1) or "Courier New".
void init_logfont(LOGFONT *lf, int serif);
void create_uifonts();
// Width in pixels of text in ui_font on hwnd's display.
int ui_textwidth(HWND hwnd, const char *text);
void delete_uifonts();

void read_syscolors();
void delete_btnfacebrush();

// Inclusive box l..r, t..b filled light grey, with a dark upper-left and a
// white lower-right inner edge inset by dx, dy.
void draw_3dsunken(HDC hdc, int l, int t, int r, int b, int dx, int dy);
// A button face, raised, or pressed (cyan).
void draw_3dbutton(HDC hdc, int l, int t, int r, int b, int pressed);
