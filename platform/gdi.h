// Drawing layer: device contexts, pens, brushes, fonts, bitmaps and the
// drawing calls the program makes on them. Qt-free.
//
// Coordinates are device pixels. Rectangles keep the exclusive right and
// bottom edges of the system this program was written against; a line does
// not paint its last pixel. Antialiasing is always off, so mixing modes like
// XOR undo themselves when a figure is drawn twice.
#pragma once
#include <cstddef>
#include "platform/types.h"

typedef struct pl_dc *HDC;
// Pens, brushes, fonts and bitmaps share one handle type so that selecting
// and deleting need no casts.
typedef struct pl_gdiobj *HGDIOBJ;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBITMAP;

#define CLR_INVALID 0xFFFFFFFFu

// Stock objects.
enum {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
    NULL_BRUSH = 5, HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
    ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17,
};

// Pen styles. Dashed and dotted styles apply to pens of width 0 or 1;
// wider pens draw solid.
enum { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };

// Hatch styles.
enum { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };

// Background modes (text cells, dash gaps and hatch gaps).
enum { TRANSPARENT = 1, OPAQUE = 2 };

// Mixing of pens and brush interiors with the destination.
enum {
    R2_BLACK = 1, R2_NOTCOPYPEN = 4, R2_NOT = 6, R2_XORPEN = 7, R2_MASKPEN = 9,
    R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGEPEN = 15, R2_COPYPEN = 13, R2_WHITE = 16,
};

// Text alignment: one horizontal and one vertical flag, plus TA_UPDATECP
// (draw at the current position and move it past the text).
enum {
    TA_NOUPDATECP = 0, TA_UPDATECP = 1,
    TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
    TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
};

// Raster operations of bit blits.
#define SRCCOPY     0x00CC0020u
#define SRCPAINT    0x00EE0086u
#define SRCAND      0x008800C6u
#define SRCINVERT   0x00660046u
#define NOTSRCCOPY  0x00330008u
#define DSTINVERT   0x00550009u
#define PATCOPY     0x00F00021u
#define PATINVERT   0x005A0049u
#define BLACKNESS   0x00000042u
#define WHITENESS   0x00FF0062u

// Device capabilities.
enum {
    HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
    LOGPIXELSX = 88, LOGPIXELSY = 90,
};

// Font weights.
enum { FW_DONTCARE = 0, FW_THIN = 100, FW_NORMAL = 400, FW_BOLD = 700 };

#define LF_FACESIZE 32

// A logical font. Height in pixels: positive for the cell height (ascent
// plus descent), negative for the character height, 0 for a default size.
// Width is the average character width (0: the face's own proportion).
// Escapement and orientation are in tenths of a degree, counter-clockwise.
struct LOGFONT {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
    int32_t tmHeight;
    int32_t tmAscent;
    int32_t tmDescent;
    int32_t tmInternalLeading;
    int32_t tmExternalLeading;
    int32_t tmAveCharWidth;
    int32_t tmMaxCharWidth;
    int32_t tmWeight;
    uint8_t tmItalic;
};

// The drawing layer needs the toolkit's application object (fonts, images).
// Creates one when none exists yet: for headless tools and tests; the
// program's own start-up creates it first.
void pl_ensure_app();

// ---- Device contexts -------------------------------------------------------

// A memory DC compatible with hdc (or with the screen when null). It starts
// with a 1 x 1 monochrome bitmap selected.
HDC pl_create_compatible_dc(HDC hdc);
// Releases any DC (memory, image, printer); objects selected into it are
// deselected, not deleted.
int pl_delete_dc(HDC hdc);

// Selects a pen, brush, font or bitmap and returns the previous object of
// that kind, or null on failure (a bitmap selected into another DC, or a
// bitmap into a DC that is not a memory DC).
HGDIOBJ pl_select_object(HDC hdc, HGDIOBJ obj);
HGDIOBJ pl_get_current_object(HDC hdc, int kind);
enum { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6, OBJ_BITMAP = 7 };

int pl_get_device_caps(HDC hdc, int index);

COLORREF pl_set_text_color(HDC hdc, COLORREF color);
COLORREF pl_get_text_color(HDC hdc);
COLORREF pl_set_bk_color(HDC hdc, COLORREF color);
COLORREF pl_get_bk_color(HDC hdc);
int pl_set_bk_mode(HDC hdc, int mode);  // returns the previous mode, 0 on error
int pl_get_bk_mode(HDC hdc);
UINT pl_set_text_align(HDC hdc, UINT align);
UINT pl_get_text_align(HDC hdc);
int pl_set_rop2(HDC hdc, int rop2);  // returns the previous mode, 0 if unsupported
int pl_get_rop2(HDC hdc);

// Clipping: a rectangle in device pixels, or none (null) for the whole
// surface. Intersect narrows the current clip.
int pl_select_clip_rect(HDC hdc, const RECT *rect);
int pl_intersect_clip_rect(HDC hdc, int left, int top, int right, int bottom);
int pl_get_clip_box(HDC hdc, RECT *rect);

// ---- Objects -----------------------------------------------------------------

HGDIOBJ pl_get_stock_object(int index);
// Deleting a stock object does nothing; deleting an object still selected
// into a DC takes effect once it is deselected.
int pl_delete_object(HGDIOBJ obj);
int pl_get_object_type(HGDIOBJ obj);

HPEN pl_create_pen(int style, int width, COLORREF color);
// Wide lines, small figures and upright texts are drawn once per shape and
// laid down from then on (1); 0 hands each to the painter, for tests
// comparing the two.
extern int pl_stamps;
// Stamps made so far (a shape or text is made one when met a second time).
extern long pl_stamps_made;
// The pixels a pen's strokes are wide (1 for width 0); 0 for no pen.
int pl_get_pen_width(HPEN pen);
HBRUSH pl_create_solid_brush(COLORREF color);
HBRUSH pl_create_hatch_brush(int hatch, COLORREF color);
HFONT pl_create_font_indirect(const LOGFONT *lf);

// ---- Bitmaps -----------------------------------------------------------------

// A bitmap matching hdc's surface: colour, or monochrome when a memory DC
// still holds its initial monochrome bitmap. Contents start black.
HBITMAP pl_create_compatible_bitmap(HDC hdc, int width, int height);
// From bits: bpp 1 (rows padded to 16 bits, most significant bit first,
// 1 = white), 24 (blue, green, red; rows padded to 16 bits) or 32 (blue,
// green, red, unused). bits may be null (all black). planes must be 1.
HBITMAP pl_create_bitmap(int width, int height, int planes, int bpp, const void *bits);
// A monochrome bitmap over bits in the bpp 1 layout above, taken rather than
// copied: release(bits) is called once nothing shows them any more. Null,
// bits staying the caller's, when the size is not possible.
HBITMAP pl_create_bitmap_taking(int width, int height, void *bits, void (*release)(void *));
// A Windows bitmap file's bytes (1, 4, 8, 24 or 32 bits per pixel, no
// compression or RLE8/RLE4); null when the bytes are not one.
HBITMAP pl_load_bitmap_bytes(const void *data, size_t size);
HBITMAP pl_load_bitmap_file(const char *path);
// A bitmap resource: resources/bitmaps/<name>.bmp (the name without regard
// to case); a new bitmap the caller deletes, null when there is none.
HBITMAP pl_load_bitmap(const char *name);
// Size and depth (1 or 32) of a bitmap; 0 when obj is not a bitmap.
int pl_get_bitmap_size(HBITMAP bmp, int *width, int *height, int *bpp);
// How many drawing calls have been made on the bitmap so far, through any
// context: a picture kept aside is still the bitmap's while this holds.
uint64_t pl_bitmap_drawn(HBITMAP bmp);

// A drawing context over a one-bit top-down sheet: rows of stride bytes,
// the most significant bit first, 0 white and 1 black. Drawing is exact
// (no smoothing) and reaches the bits at pl_mono_flush: a pixel drawn
// darker than mid-grey becomes 1, lighter 0. Null when the sheet cannot be
// held. Deleted with pl_delete_mono_dc; the bits stay the caller's.
HDC pl_create_mono_dc(uint8_t *bits, int width, int height, int stride);
void pl_mono_flush(HDC hdc);
void pl_delete_mono_dc(HDC hdc);

// ---- Drawing -----------------------------------------------------------------

int pl_move_to(HDC hdc, int x, int y, POINT *previous);
int pl_get_current_position(HDC hdc, POINT *pos);
// From the current position, not painting (x, y), which becomes current.
int pl_line_to(HDC hdc, int x, int y);
int pl_polyline(HDC hdc, const POINT *points, int count);
// Closed and filled with the selected brush (alternate rule), outlined with
// the selected pen.
int pl_polygon(HDC hdc, const POINT *points, int count);
// Outline with the pen inside left..right-1, top..bottom-1, filled with the
// brush.
int pl_rectangle(HDC hdc, int left, int top, int right, int bottom);
// Fills left..right-1, top..bottom-1 with the brush; ignores the mix mode.
int pl_fill_rect(HDC hdc, const RECT *rect, HBRUSH brush);
int pl_ellipse(HDC hdc, int left, int top, int right, int bottom);
// The part of the ellipse in the box counter-clockwise from where the ray
// from its centre through (xs, ys) meets it to where the ray through
// (xe, ye) does; equal rays give the whole ellipse.
int pl_arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
// The arc's box part closed by the two radii to its ends, filled with the
// brush and outlined with the pen; equal rays give the whole ellipse with
// the one radius.
int pl_pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
COLORREF pl_set_pixel(HDC hdc, int x, int y, COLORREF color);
COLORREF pl_get_pixel(HDC hdc, int x, int y);

// ---- Text ----------------------------------------------------------------------

// Text is 8-bit (Windows-1252); len < 0 means up to the terminating NUL.
int pl_text_out(HDC hdc, int x, int y, const char *text, int len);
int pl_get_text_extent(HDC hdc, const char *text, int len, SIZE *size);
int pl_get_text_metrics(HDC hdc, TEXTMETRIC *tm);

// ---- Blits -----------------------------------------------------------------------

int pl_bit_blt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, uint32_t rop);
// Scales the source rectangle onto the destination rectangle; a negative
// width or height mirrors. Enlarging repeats pixels; shrinking follows the
// destination's stretch mode.
int pl_stretch_blt(HDC dst, int x, int y, int width, int height,
                   HDC src, int sx, int sy, int swidth, int sheight, uint32_t rop);

// Shrinking: BLACKONWHITE (the default) ANDs the source pixels that meet in
// one destination pixel, WHITEONBLACK ORs them, COLORONCOLOR and HALFTONE
// take the nearest one. Returns the previous mode.
enum { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
int pl_set_stretch_blt_mode(HDC hdc, int mode);
