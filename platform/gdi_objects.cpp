// Device contexts, their state, and pens, brushes and fonts as objects.
#include <QApplication>
#include <QGuiApplication>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gdi_impl.h"

namespace {
// A serial is handed out once, so an object allocated where a freed one stood still gets a key of
// its own. The keys in dc_use_pen and dc_use_brush are serial * 8 plus flags: the smallest is 16 *
// 8 = 128, clear of 0, which dc_open sets for "not known", and of the two constants below.
uint64_t next_serial = 16;  // keys below are reserved for "none"
enum { KEY_NO_PEN = 1, KEY_NO_BRUSH = 2 };

// DCs whose painter is open; at most one per image.
std::vector<HDC> painting_dcs;

pl_gdiobj *new_obj(int type)
{
    // The parentheses zero every plain field: the object starts unselected, not stock, with
    // real.dpi 0 (font not realised), and the creators set only what differs.
    pl_gdiobj *o = new pl_gdiobj();
    o->type = type;
    o->serial = next_serial++;
    return o;
}

pl_gdiobj *stock_pen(int style, COLORREF c)
{
    pl_gdiobj *o = new_obj(OBJ_PEN);
    o->stock = 1;
    o->pen_style = style;
    o->pen_width = 1;
    o->color = c;
    return o;
}

pl_gdiobj *stock_brush(int style, COLORREF c)
{
    pl_gdiobj *o = new_obj(OBJ_BRUSH);
    o->stock = 1;
    o->brush_style = style;
    o->color = c;
    return o;
}

pl_gdiobj *stock_font(const char *face, int height, int weight)
{
    pl_gdiobj *o = new_obj(OBJ_FONT);
    o->stock = 1;
    o->lf.lfHeight = height;
    o->lf.lfWeight = weight;
    // Copies at most LF_FACESIZE - 1 characters; the last byte is still zero from new_obj, so the
    // name is terminated even when cut.
    std::strncpy(o->lf.lfFaceName, face, LF_FACESIZE - 1);
    return o;
}

// The table is built on the first call and its objects live as long as the program. Slots not
// filled below stay null, so a caller gets null for them just as for an index outside 0..17.
pl_gdiobj *stock_table(int index)
{
    static pl_gdiobj *table[18];
    static bool made = false;
    if (!made) {
        made = true;
        table[WHITE_BRUSH] = stock_brush(BS_SOLID, RGB(255, 255, 255));
        table[LTGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(192, 192, 192));
        table[GRAY_BRUSH] = stock_brush(BS_SOLID, RGB(128, 128, 128));
        table[DKGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(64, 64, 64));
        table[BLACK_BRUSH] = stock_brush(BS_SOLID, RGB(0, 0, 0));
        table[NULL_BRUSH] = stock_brush(BS_NULL, 0);
        table[WHITE_PEN] = stock_pen(PS_SOLID, RGB(255, 255, 255));
        table[BLACK_PEN] = stock_pen(PS_SOLID, RGB(0, 0, 0));
        table[NULL_PEN] = stock_pen(PS_NULL, 0);
        table[ANSI_FIXED_FONT] = stock_font("Courier New", 13, FW_NORMAL);
        table[ANSI_VAR_FONT] = stock_font("MS Sans Serif", 13, FW_NORMAL);
        table[SYSTEM_FONT] = stock_font("MS Sans Serif", 16, FW_BOLD);
        table[DEFAULT_GUI_FONT] = stock_font("MS Sans Serif", 13, FW_NORMAL);
    }
    if (index < 0 || index >= 18) return nullptr;
    return table[index];
}

// The 1 x 1 monochrome bitmap every new memory DC starts with. Shared by
// all of them, so it is the one bitmap that may sit in several DCs.
HGDIOBJ default_bitmap()
{
    // Marking it stock lets pl_select_object skip the one-owner rule for it and keeps
    // pl_delete_object and obj_release from freeing it while other DCs still use it.
    static HGDIOBJ bmp = nullptr;
    if (!bmp) {
        bmp = pl_create_bitmap(1, 1, 1, 1, nullptr);
        bmp->stock = 1;
    }
    return bmp;
}

// Expects a DC fresh from new pl_dc(), whose other fields are zero: no clip, not painting, no raw
// access. The caller sets image and device afterwards and then calls dc_recompute_bounds.
void dc_init(HDC dc, int kind)
{
    dc->kind = kind;
    dc->pen = stock_table(BLACK_PEN);
    dc->brush = stock_table(WHITE_BRUSH);
    dc->font = stock_table(SYSTEM_FONT);
    // Stock objects are counted like others, so that the obj_release calls in pl_delete_dc balance
    // without a special case.
    dc->pen->selected++;
    dc->brush->selected++;
    dc->font->selected++;
    dc->text_color = RGB(0, 0, 0);
    dc->bk_color = RGB(255, 255, 255);
    dc->bk_mode = OPAQUE;
    dc->align = TA_LEFT | TA_TOP;
    dc->rop2 = R2_COPYPEN;
    dc->stretch_mode = BLACKONWHITE;
    // Zero would not do for "unknown": it is Qt's value for CompositionMode_SourceOver, and
    // dc_use_comp would take that mode as already set.
    dc->comp = -1;
}

// Black and white fall to the default because mixed_color replaces the colour instead. R2_NOP also
// lands there and would paint plainly, so callers that mix must skip the drawing themselves, as
// segment and fill_shape do.
QPainter::CompositionMode comp_of_rop2(int rop2)
{
    switch (rop2) {
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Colour a pen or brush of colour c really paints with under the DC's mode.
COLORREF mixed_color(HDC dc, COLORREF c)
{
    if (dc->rop2 == R2_BLACK) return RGB(0, 0, 0);
    if (dc->rop2 == R2_WHITE) return RGB(255, 255, 255);
    return c;
}
}  // namespace

// ---- Painter management ----------------------------------------------------

bool raw_format(const QImage &img)
{
    // These formats hold one 32-bit pixel per uint32_t, which the raw loops and the division by 4
    // in dc_open depend on. Others, such as the grey sheet of a plan export, leave bits null and
    // are drawn by the painter.
    switch (img.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return true;
    default: return false;
    }
}

// Reached through dc_begin only while the DC is not painting. Each failure returns before painting
// is set, so the next drawing call simply tries again.
bool dc_open(HDC dc)
{
    if (!dc_surface(dc)) return false;
    if (!dc->device) return false;
    if (dc->image) {
        if (dc->image->isNull()) return false;
        // A monochrome bitmap is drawn on in 32 bits from now on.
        if (dc->kind == DC_MEMORY && dc->image->format() == QImage::Format_Mono) {
            // The wide copy is assigned into the same QImage object, so dc->image and dc->device
            // stay valid. dc->mono stays set too, and dc_argb goes on giving only black or white.
            QImage wide = dc->image->convertToFormat(QImage::Format_RGB32);
            if (wide.isNull()) return false;
            *dc->image = wide;
        }
        // Qt allows one active painter per image, so begin below would fail while another DC's is
        // open. dc_close erases the entry from this very vector, hence the break straight after
        // it.
        for (size_t i = 0; i < painting_dcs.size(); i++) {
            if (painting_dcs[i]->device == dc->device) {
                dc_close(painting_dcs[i]);
                break;
            }
        }
    }
    if (!dc->painter.begin(dc->device)) return false;
    dc->painter.setRenderHint(QPainter::Antialiasing, false);
    dc->painter.setRenderHint(QPainter::TextAntialiasing, false);
    dc->painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The painter has detached the image if it had to: raw access must use
    // the same buffer from now on.
    dc->bits = nullptr;
    if (dc->image && raw_format(*dc->image)) {
        dc->bits = reinterpret_cast<uint32_t *>(dc->image->bits());
        // A 32-bit image 100 pixels wide has 400 bytes a line, giving a stride of 100; pixel (x,
        // y) is then bits[y * stride + x].
        dc->stride = int(dc->image->bytesPerLine() / 4);
    }
    dc->painting = 1;
    // begin has reset the painter to its defaults, so whatever the caches remember from an earlier
    // opening is void. No real key is 0, so the next dc_use_ call sets its state anew.
    dc->pen_key = 0;
    dc->brush_key = 0;
    dc->font_key = 0;
    dc->comp = -1;
    // Must follow painting = 1: only then does it hand the clip to the new painter.
    dc_recompute_bounds(dc);
    painting_dcs.push_back(dc);
    return true;
}

// Harmless on a DC that is not painting. Clip, colours and selected objects stay in the DC, so the
// next dc_begin reopens with the same settings; raw access is dropped because the image may be
// replaced meanwhile.
void dc_close(HDC dc)
{
    if (!dc->painting) return;
    dc->painter.end();
    dc->painting = 0;
    dc->bits = nullptr;
    for (size_t i = 0; i < painting_dcs.size(); i++) {
        if (painting_dcs[i] == dc) {
            painting_dcs.erase(painting_dcs.begin() + long(i));
            break;
        }
    }
}

// On a 100 x 50 surface a clip of x 80..150 gives bounds 80..100. A clip of x 120..150 gives left
// 120 and right 100, and right is raised to 120: an empty range, never a negative width, for the
// raw loops and setClipRect.
void dc_recompute_bounds(HDC dc)
{
    RECT b = {0, 0, 0, 0};
    if (dc->device) b = {0, 0, dc->device->width(), dc->device->height()};
    if (dc->has_clip) {
        b.left = std::max(b.left, dc->clip.left);
        b.top = std::max(b.top, dc->clip.top);
        b.right = std::min(b.right, dc->clip.right);
        b.bottom = std::min(b.bottom, dc->clip.bottom);
        if (b.right < b.left) b.right = b.left;
        if (b.bottom < b.top) b.bottom = b.top;
    }
    dc->bounds = b;
    // A closed painter cannot take a clip; dc_open calls here again once it is open.
    if (dc->painting) {
        if (dc->has_clip)
            dc->painter.setClipRect(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top));
        else
            dc->painter.setClipping(false);
    }
}

void pl_release_image(QImage *image)
{
    // One match is enough, since an image has at most one open painter.
    for (size_t i = 0; i < painting_dcs.size(); i++) {
        if (painting_dcs[i]->device == image) {
            dc_close(painting_dcs[i]);
            return;
        }
    }
}

// The alpha is always 0xFF. On a monochrome surface the channel sum decides, with 384 as the first
// white: (128, 128, 128) becomes white, (127, 128, 128) sums to 383 and becomes black. Otherwise
// red moves from the low byte of the COLORREF to bits 16..23.
uint32_t dc_argb(HDC dc, COLORREF c)
{
    uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (dc->mono) return (r + g + b >= 384) ? 0xFFFFFFFFu : 0xFF000000u;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

QColor dc_qcolor(HDC dc, COLORREF c) { return QColor::fromRgb(dc_argb(dc, c)); }

// Needs an open painter. The mode is looked up at each drawing call, so pl_set_rop2 need not touch
// the painter.
void dc_use_comp(HDC dc, int copy)
{
    int want = copy ? int(QPainter::CompositionMode_SourceOver) : int(comp_of_rop2(dc->rop2));
    if (dc->comp != want) {
        dc->painter.setCompositionMode(QPainter::CompositionMode(want));
        dc->comp = want;
    }
}

void dc_use_pen(HDC dc, int paint_ends)
{
    pl_gdiobj *p = dc->pen;
    // Only black and white are in the key, as they alone change the colour; other modes work
    // through dc_use_comp. The flags add at most 7 and cannot reach the next serial: pen 20 under
    // R2_BLACK gives 161, pen 21 starts at 168.
    uint64_t key = p->serial * 8 + uint64_t(dc->rop2 == R2_BLACK) + 2 * uint64_t(dc->rop2 == R2_WHITE) +
                   4 * uint64_t(paint_ends != 0);
    if (dc->pen_key == key) return;
    dc->pen_key = key;
    if (p->pen_style == PS_NULL) {
        dc->painter.setPen(Qt::NoPen);
        return;
    }
    dc->painter.setPen(dc_qpen(p, dc_qcolor(dc, mixed_color(dc, p->color)), paint_ends));
}

// Does not handle PS_NULL: callers must sort out null pens first, as dc_use_pen and stamped_figure
// do.
QPen dc_qpen(const pl_gdiobj *p, const QColor &c, int paint_ends)
{
    if (p->pen_width > 1) return QPen(c, p->pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Width 0 is Qt's cosmetic pen, one pixel wide. The dash lengths match dash_table in
    // gdi_shapes.cpp, so dashes look alike whether the painter or raster_line draws them; change
    // both together.
    QPen pen(c, 0);
    pen.setCapStyle(paint_ends ? Qt::SquareCap : Qt::FlatCap);
    switch (p->pen_style) {
    case PS_DASH: pen.setDashPattern({18, 6}); break;
    case PS_DOT: pen.setDashPattern({3, 3}); break;
    case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
    case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    }
    return pen;
}

void dc_use_no_pen(HDC dc)
{
    if (dc->pen_key == KEY_NO_PEN) return;
    dc->pen_key = KEY_NO_PEN;
    dc->painter.setPen(Qt::NoPen);
}

void dc_use_brush(HDC dc, HGDIOBJ b)
{
    // Built like the pen's key. fill_shape sets a brush behind this cache's back and zeroes
    // brush_key, so that the hatch is set again here.
    uint64_t key = b->serial * 8 + uint64_t(dc->rop2 == R2_BLACK) + 2 * uint64_t(dc->rop2 == R2_WHITE);
    if (dc->brush_key == key) return;
    dc->brush_key = key;
    if (b->brush_style == BS_NULL) {
        dc->painter.setBrush(Qt::NoBrush);
        return;
    }
    QColor c = dc_qcolor(dc, mixed_color(dc, b->color));
    if (b->brush_style == BS_HATCHED) {
        // Indexed by hatch, so the entries must follow the order of the HS_ constants;
        // pl_create_hatch_brush has already refused values out of range.
        static const Qt::BrushStyle styles[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        dc->painter.setBrush(QBrush(c, styles[b->hatch]));
    } else {
        dc->painter.setBrush(QBrush(c));
    }
}

void dc_use_no_brush(HDC dc)
{
    if (dc->brush_key == KEY_NO_BRUSH) return;
    dc->brush_key = KEY_NO_BRUSH;
    dc->painter.setBrush(Qt::NoBrush);
}

// Unlike pl_get_device_caps, this does not take images as 96 per inch but asks the device itself.
int dc_font_dpi(HDC dc) { return dc->device ? dc->device->logicalDpiY() : 96; }

// ---- Device contexts -------------------------------------------------------

HDC pl_dc_for_image(QImage *image)
{
    // The DC has no bitmap object, so pl_select_object refuses bitmaps on it and pl_delete_dc
    // leaves the image to its owner. No painter opens until the first drawing call.
    HDC dc = new pl_dc();
    dc_init(dc, DC_IMAGE);
    dc->image = image;
    dc->device = image;
    dc_recompute_bounds(dc);
    return dc;
}

// The DC passed in is ignored. The result draws on the shared 1 x 1 bitmap until the caller
// selects one of its own.
HDC pl_create_compatible_dc(HDC)
{
    HDC dc = new pl_dc();
    dc_init(dc, DC_MEMORY);
    HGDIOBJ bmp = default_bitmap();
    bmp->selected++;
    dc->bitmap = bmp;
    dc->image = &bmp->image;
    dc->device = dc->image;
    dc->mono = bmp->mono;
    dc_recompute_bounds(dc);
    return dc;
}

int pl_delete_dc(HDC dc)
{
    if (!dc) return 0;
    // The painter has to end while its device still exists, and the DC must leave painting_dcs
    // before it is freed.
    dc_close(dc);
    obj_release(dc->pen);
    obj_release(dc->brush);
    obj_release(dc->font);
    if (dc->bitmap) {
        // Cleared before the release, which may free the bitmap; afterwards another DC can select
        // it.
        if (dc->bitmap->owner == dc) dc->bitmap->owner = nullptr;
        obj_release(dc->bitmap);
    }
    delete dc;
    return 1;
}

void obj_release(HGDIOBJ obj)
{
    if (!obj) return;
    obj->selected--;
    if (obj->selected <= 0 && obj->delete_pending && !obj->stock) delete obj;
}

HGDIOBJ pl_select_object(HDC dc, HGDIOBJ obj)
{
    if (!dc || !obj) return nullptr;
    HGDIOBJ *slot = nullptr;
    switch (obj->type) {
    case OBJ_PEN: slot = &dc->pen; break;
    case OBJ_BRUSH: slot = &dc->brush; break;
    case OBJ_FONT: slot = &dc->font; break;
    case OBJ_BITMAP:
        if (dc->kind != DC_MEMORY) return nullptr;
        if (obj == dc->bitmap) return obj;
        // The DC's own bitmap was answered above, so an owner here is another DC: a bitmap sits in
        // one DC at a time, and the call fails without changing anything.
        if (obj->owner && !obj->stock) return nullptr;
        slot = &dc->bitmap;
        break;
    default: return nullptr;
    }
    HGDIOBJ prev = *slot;
    if (prev == obj) return prev;
    if (obj->type == OBJ_BITMAP) {
        // Ends painting on the old bitmap before the device changes. Reopening also clears the pen
        // and brush keys, which matters because colours depend on dc->mono and the keys do not
        // record it.
        dc_close(dc);
        if (prev->owner == dc) prev->owner = nullptr;
        if (!obj->stock) obj->owner = dc;
        dc->image = &obj->image;
        dc->device = dc->image;
        dc->mono = obj->mono;
        dc_recompute_bounds(dc);
    }
    obj->selected++;
    *slot = obj;
    // An object deleted while it was selected goes now that no DC holds
    // it, and is not handed back.
    prev->selected--;
    if (prev->selected <= 0 && prev->delete_pending && !prev->stock) {
        delete prev;
        prev = nullptr;
    }
    return prev;
}

HGDIOBJ pl_get_current_object(HDC dc, int kind)
{
    if (!dc) return nullptr;
    switch (kind) {
    case OBJ_PEN: return dc->pen;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_FONT: return dc->font;
    case OBJ_BITMAP: return dc->bitmap;
    }
    return nullptr;
}

int pl_get_device_caps(HDC dc, int index)
{
    if (!dc || !dc->device) return 0;
    QPaintDevice *d = dc->device;
    // Images are taken as screen pixels at 96 per inch, whatever the
    // toolkit's idea of their resolution.
    bool image = dc->image != nullptr;
    int dpi_x = image ? 96 : d->logicalDpiX(), dpi_y = image ? 96 : d->logicalDpiY();
    switch (index) {
    case HORZRES: return d->width();
    case VERTRES: return d->height();
    case LOGPIXELSX: return dpi_x;
    case LOGPIXELSY: return dpi_y;
    // Millimetres at 25.4 to the inch, in whole numbers: 1920 pixels at 96 give 1920 * 254 / 960 =
    // 508.
    case HORZSIZE: return image ? int(d->width() * 254L / (dpi_x * 10L)) : d->widthMM();
    case VERTSIZE: return image ? int(d->height() * 254L / (dpi_y * 10L)) : d->heightMM();
    // A monochrome bitmap still reports one bit after dc_open has widened its pixels to 32.
    case BITSPIXEL: return dc->mono ? 1 : image ? 32 : d->depth();
    case PLANES: return 1;
    }
    return 0;
}

COLORREF pl_set_text_color(HDC dc, COLORREF c)
{
    // Null answers CLR_INVALID; the mask drops the top byte, so a stored colour can never be
    // mistaken for it.
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->text_color, c & 0xFFFFFF);
}
COLORREF pl_get_text_color(HDC dc) { return dc ? dc->text_color : CLR_INVALID; }

COLORREF pl_set_bk_color(HDC dc, COLORREF c)
{
    if (!dc) return CLR_INVALID;
    return std::exchange(dc->bk_color, c & 0xFFFFFF);
}
COLORREF pl_get_bk_color(HDC dc) { return dc ? dc->bk_color : CLR_INVALID; }

int pl_set_bk_mode(HDC dc, int mode)
{
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bk_mode, mode);
}
int pl_get_bk_mode(HDC dc) { return dc ? dc->bk_mode : 0; }

UINT pl_set_text_align(HDC dc, UINT align)
{
    if (!dc) return 0xFFFFFFFFu;
    return std::exchange(dc->align, align);
}
UINT pl_get_text_align(HDC dc) { return dc ? dc->align : 0; }

int pl_set_rop2(HDC dc, int rop2)
{
    if (!dc) return 0;
    // Accepts just the modes mix_of can express. Any other would be drawn there as plain copying,
    // so it is refused with 0 and the old mode stays.
    switch (rop2) {
    case R2_BLACK: case R2_NOTCOPYPEN: case R2_NOT: case R2_XORPEN: case R2_MASKPEN:
    case R2_NOTXORPEN: case R2_NOP: case R2_MERGEPEN: case R2_COPYPEN: case R2_WHITE: break;
    default: return 0;
    }
    return std::exchange(dc->rop2, rop2);
}
int pl_get_rop2(HDC dc) { return dc ? dc->rop2 : 0; }

// The rectangle is copied as given, even if it reaches past the surface or is inverted;
// dc_recompute_bounds does the limiting. Null removes the clip.
int pl_select_clip_rect(HDC dc, const RECT *r)
{
    if (!dc) return 0;
    if (r) {
        dc->has_clip = 1;
        dc->clip = *r;
    } else {
        dc->has_clip = 0;
    }
    dc_recompute_bounds(dc);
    return 1;
}

int pl_intersect_clip_rect(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc) return 0;
    RECT r = {left, top, right, bottom};
    // With a clip of x 0..10, intersecting 20..30 stores left 20 and right 10, which the bounds
    // turn into an empty range. Further intersections only raise left and lower right, so it stays
    // empty.
    if (dc->has_clip) {
        r.left = std::max(r.left, dc->clip.left);
        r.top = std::max(r.top, dc->clip.top);
        r.right = std::min(r.right, dc->clip.right);
        r.bottom = std::min(r.bottom, dc->clip.bottom);
    }
    return pl_select_clip_rect(dc, &r);
}

int pl_get_clip_box(HDC dc, RECT *r)
{
    if (!dc || !r) return 0;
    // Bounds are kept current only while the DC paints.
    if (!dc->painting) dc_recompute_bounds(dc);
    *r = dc->bounds;
    return 1;
}

// ---- Objects -----------------------------------------------------------------

HGDIOBJ pl_get_stock_object(int index) { return stock_table(index); }

int pl_delete_object(HGDIOBJ obj)
{
    if (!obj) return 0;
    if (obj->stock) return 1;
    // DCs holding the object go on drawing with it; the last one to let go frees it, in
    // pl_select_object or obj_release. The caller must treat the handle as gone either way.
    if (obj->selected > 0) {
        obj->delete_pending = 1;
        return 1;
    }
    delete obj;
    return 1;
}

int pl_get_object_type(HGDIOBJ obj) { return obj ? obj->type : 0; }

int pl_get_pen_width(HPEN pen) { return pen && pen->type == OBJ_PEN ? pen->pen_width : 0; }

HPEN pl_create_pen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_NULL) style = PS_SOLID;
    pl_gdiobj *o = new_obj(OBJ_PEN);
    o->pen_style = style;
    o->pen_width = width < 1 ? 1 : width;
    // Dashes exist only at one pixel: PS_DASH with width 3 becomes a solid pen of 3, while width 0
    // becomes a dashed pen of 1. A wide null pen stays null.
    if (o->pen_width > 1 && style != PS_NULL) o->pen_style = PS_SOLID;
    o->color = color & 0xFFFFFF;
    return o;
}

HBRUSH pl_create_solid_brush(COLORREF color)
{
    pl_gdiobj *o = new_obj(OBJ_BRUSH);
    o->brush_style = BS_SOLID;
    o->color = color & 0xFFFFFF;
    return o;
}

HBRUSH pl_create_hatch_brush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    pl_gdiobj *o = new_obj(OBJ_BRUSH);
    o->brush_style = BS_HATCHED;
    o->hatch = hatch;
    o->color = color & 0xFFFFFF;
    return o;
}

HFONT pl_create_font_indirect(const LOGFONT *lf)
{
    if (!lf) return nullptr;
    pl_gdiobj *o = new_obj(OBJ_FONT);
    o->lf = *lf;
    // The caller's name may fill the whole array without a terminator. The font is not realised
    // here; real.dpi stays 0.
    o->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return o;
}

pl_gdiobj *pl_new_bitmap_obj()
{
    // The image is still null and mono 0. Until the caller fills them in, dc_open fails on a DC
    // holding this bitmap.
    return new_obj(OBJ_BITMAP);
}

// pl_ensure_app lives with the window layer (platform/widget.cpp): one start-up of the display.
