// Records behind the drawing layer's handles, shared by platform/gdi_*.cpp.
#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi_qt.h"

enum { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };

// What the drawing layer sees of a device it cannot draw on now: its size
// and resolution. No painter opens on it, so drawing fails instead of
// landing anywhere (a printer outside a page; a window's back-store not
// made yet, which is made first).
class METRICS : public QPaintDevice {
public:
    int w = 1, h = 1, font_dpi = 96, mm_w = 1, mm_h = 1;
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return w;
        case PdmHeight: return h;
        case PdmWidthMM: return mm_w;
        case PdmHeightMM: return mm_h;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 24;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return font_dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

// A font realised for one device resolution.
struct PL_FONT_REAL {
    int dpi;           // 0: not realised yet
    QFont qfont;
    double em;         // character height in pixels
    double sx, sy;     // scale from the rendered glyphs to the asked size and width
    double ascent, descent, leading, avg_width, max_width;
    double qascent;    // the painter's own ascent of qfont, in its pixels
};

struct pl_gdiobj {
    int type;              // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP
    int stock;             // stock objects are never freed
    int selected;          // number of DCs holding it
    int delete_pending;    // deleted while selected: freed when released
    uint64_t serial;       // identity for painter state caches
    // pen
    int pen_style;
    int pen_width;
    // pen and brush
    COLORREF color;
    int brush_style;
    int hatch;
    // font
    LOGFONT lf;
    PL_FONT_REAL real;
    // bitmap
    QImage image;          // Format_RGB32; monochrome bitmaps hold black and white only
    int mono;
    HDC owner;             // the memory DC it is selected into
    uint64_t drawn;        // drawing calls made on it (pl_bitmap_drawn)
};

enum { DC_IMAGE = 1, DC_MEMORY = 2 };

// Which painter state is in effect, to skip redundant changes.
enum { PS_KEY_NONE = 0 };

struct pl_dc {
    int kind;
    QPaintDevice *device;  // what the painter draws on, or null
    QImage *image;         // the same device when it is an image: raw pixel access
    int mono;              // the surface is monochrome
    HGDIOBJ pen, brush, font, bitmap;
    COLORREF text_color, bk_color;
    int bk_mode;
    UINT align;
    int rop2;
    POINT cur;
    int has_clip;
    RECT clip;             // device pixels, exclusive right/bottom
    int style_pos;         // position in the dash pattern, carried from line to line
    int stretch_mode;

    // Painter and raw access, open while the DC paints (see dc_begin).
    QPainter painter;
    int painting;
    uint32_t *bits;        // null unless the image has 32-bit pixels
    int stride;            // in pixels
    RECT bounds;           // clip rectangle intersected with the surface
    uint64_t pen_key, brush_key;
    uint64_t font_key;     // font the painter holds: setting one resolves it anew
    int comp;              // composition mode in effect, -1 unknown
    QPainterPath scratch;  // reused by arcs and polygons
    QPolygon scratch_poly;

    // A window's DC before its back-store is made: device is a stand-in
    // answering the metrics, image the back-store still null.
    HWND unmade = nullptr;
    std::unique_ptr<METRICS> stand_in;
};

// Opens the painter on the DC's surface (closing another DC's painter on
// the same image first); false without a surface.
bool dc_open(HDC dc);
// A window DC whose back-store is not made yet (pl_dc_for_unmade): made now
// and drawn on from here on; false when it cannot be.
bool dc_make_surface(HDC dc);
// The DC has a surface to draw on or read: made first when it is not yet.
inline bool dc_surface(HDC dc) { return !dc->unmade || dc_make_surface(dc); }
// A window DC not made yet, filled whole with one solid colour by FillRect:
// the window keeps that colour instead of a picture. false when the fill
// does not cover it all, or the picture is made.
bool dc_fill_unmade(HDC dc, const RECT &r, HGDIOBJ brush);
// Every drawing call passes here first.
inline bool dc_begin(HDC dc)
{
    if (dc->bitmap) dc->bitmap->drawn++;
    return dc->painting || dc_open(dc);
}
void dc_close(HDC dc);
void dc_recompute_bounds(HDC dc);

// Painter state for shapes: outline pen and fill brush of the DC (or the
// given brush), mixed by the DC's mode; copy forces plain copying.
void dc_use_pen(HDC dc, int paint_ends = 0);
// Runs of pixels of a stamp (`platform/gdi_shapes.cpp`): a shape the
// painter drew once on a mask, laid down anywhere else with the same pixels.
struct PL_RUN {
    int y, x0, x1;  // from the anchor, x1 exclusive
};
// The runs of a mask's non-black pixels, from the anchor (ox, oy).
std::vector<PL_RUN> mask_runs(const QImage &mask, int ox, int oy);
// Runs laid down with the anchor at (x, y), clipped to the DC's bounds, in
// colour c mixed by the DC's mode (copy: plainly copied).
void dc_lay_runs(HDC dc, const std::vector<PL_RUN> &runs, int x, int y, COLORREF c, int copy);
// The painter's pen for a pen object in colour c.
QPen dc_qpen(const pl_gdiobj *p, const QColor &c, int paint_ends = 0);
void dc_use_no_pen(HDC dc);
void dc_use_brush(HDC dc, HGDIOBJ brush);
void dc_use_no_brush(HDC dc);
void dc_use_comp(HDC dc, int copy);

// 0xAARRGGBB of a COLORREF on the DC's surface (black or white when it is
// monochrome).
uint32_t dc_argb(HDC dc, COLORREF c);
QColor dc_qcolor(HDC dc, COLORREF c);

void obj_release(HGDIOBJ obj);
pl_gdiobj *pl_new_bitmap_obj();
// The first picture of an icon or cursor file's bytes, its mask in the
// alpha; null when damaged.
QImage pl_icon_image(const void *data, size_t size);
void font_realise(HGDIOBJ font, int dpi);
// The installed family a face is drawn with: the metric twin of a face the
// program names ("Courier New"), else the face itself when installed, else
// the interface face.
QString family_for_face(const char *face);
// Images of these formats are read and written directly.
bool raw_format(const QImage &img);
// The device's own resolution, which the toolkit scales fonts by.
int dc_font_dpi(HDC dc);
