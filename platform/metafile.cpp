#include "platform/metafile.h"

#include <QPicture>
#include <map>

#include "platform/printer.h"
#include "platform/printer_qt.h"

struct pl_metafile {
    QPicture picture;
    int width, height;
};

namespace {
std::map<HDC, pl_metafile *> recording;
}

HDC pl_create_enh_metafile(HDC ref, int width, int height)
{
    pl_ensure_app();
    int dpi = ref ? pl_printer_device_caps(ref, LOGPIXELSY) : -1;
    if (dpi <= 0) dpi = ref ? pl_get_device_caps(ref, LOGPIXELSY) : 96;
    if (dpi <= 0) dpi = 96;
    auto *mf = new pl_metafile;
    // Coordinates are the reference device's pixels; the picture keeps
    // fonts in points at its own resolution and plays them at the device's.
    HDC dc = pl_device_dc_create(width, height, dpi, mf->picture.logicalDpiY());
    if (!dc) {
        delete mf;
        return nullptr;
    }
    mf->width = width;
    mf->height = height;
    if (!pl_device_dc_begin(dc, &mf->picture)) {
        pl_device_dc_destroy(dc);
        delete mf;
        return nullptr;
    }
    recording[dc] = mf;
    return dc;
}

HENHMETAFILE pl_close_enh_metafile(HDC dc)
{
    auto it = recording.find(dc);
    if (it == recording.end()) return nullptr;
    pl_metafile *mf = it->second;
    recording.erase(it);
    pl_device_dc_destroy(dc);  // ends the painter, which completes the picture
    return mf;
}

int pl_play_enh_metafile(HDC dc, HENHMETAFILE mf, const RECT *rect)
{
    if (!dc || !mf || !dc_begin(dc)) return 0;
    QPainter &p = dc->painter;
    p.save();
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (rect) {
        p.translate(rect->left, rect->top);
        if (mf->width > 0 && mf->height > 0)
            p.scale(double(rect->right - rect->left) / mf->width, double(rect->bottom - rect->top) / mf->height);
    }
    // A picture plays as recorded at the toolkit's standard resolution and
    // is scaled up to the device's; its coordinates are device pixels already.
    QPaintDevice *dev = p.device();
    if (dev && dev->logicalDpiX() > 0 && dev->logicalDpiY() > 0)
        p.scale(double(mf->picture.logicalDpiX()) / dev->logicalDpiX(),
                double(mf->picture.logicalDpiY()) / dev->logicalDpiY());
    p.drawPicture(0, 0, mf->picture);
    p.restore();
    // The painter's pen, brush and mode are no longer what the layer set.
    dc->pen_key = 0;
    dc->brush_key = 0;
    dc->comp = -1;
    return 1;
}

int pl_delete_enh_metafile(HENHMETAFILE mf)
{
    if (!mf) return 0;
    delete mf;
    return 1;
}
