// The one-bit sheet of a plan export. The toolkit cannot paint on one-bit
// images, and a 32-bit sheet of the largest size would take over 600 MB:
// the sheet is drawn in 8-bit grey (a byte a pixel) and thresholded into
// the caller's bits when flushed.
#include <QImage>
#include <cstring>
#include <map>

#include "platform/gdi.h"
#include "platform/gdi_impl.h"
#include "platform/gdi_qt.h"

namespace {

struct MONOSHEET {
    QImage *grey;
    uint8_t *bits;
    int width, height, stride;
};

std::map<HDC, MONOSHEET> &sheets()
{
    static std::map<HDC, MONOSHEET> m;
    return m;
}

}  // namespace

HDC pl_create_mono_dc(uint8_t *bits, int width, int height, int stride)
{
    if (!bits || width <= 0 || height <= 0 || stride * 8 < width) return nullptr;
    QImage *grey = new QImage(width, height, QImage::Format_Grayscale8);
    if (grey->isNull()) {
        delete grey;
        return nullptr;
    }
    for (int y = 0; y < height; y++) {
        const uint8_t *src = bits + (size_t)stride * y;
        uchar *dst = grey->scanLine(y);
        for (int x = 0; x < width; x++) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255;
    }
    HDC dc = pl_dc_for_image(grey);
    sheets()[dc] = {grey, bits, width, height, stride};
    return dc;
}

void pl_mono_flush(HDC hdc)
{
    auto it = sheets().find(hdc);
    if (it == sheets().end()) return;
    // the painter's work is in the image only once it has ended
    dc_close(hdc);
    const MONOSHEET &m = it->second;
    for (int y = 0; y < m.height; y++) {
        const uchar *src = m.grey->constScanLine(y);
        uint8_t *dst = m.bits + (size_t)m.stride * y;
        memset(dst, 0, (size_t)m.stride);
        for (int x = 0; x < m.width; x++)
            if (src[x] < 128) dst[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
    }
}

void pl_delete_mono_dc(HDC hdc)
{
    auto it = sheets().find(hdc);
    if (it == sheets().end()) return;
    QImage *grey = it->second.grey;
    sheets().erase(it);
    pl_delete_dc(hdc);
    delete grey;
}
