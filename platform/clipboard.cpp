/*
 * Moves pictures between the program's bitmaps and the desktop clipboard as QImage values. Both
 * put calls check their source, copy its pixels and pass them to put_image, the one place that
 * writes the clipboard. The get call goes the other way and builds a new 32-bit colour bitmap
 * object.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "platform/gdi_impl.h"

namespace {
int put_image(const QImage &img)
{
    if (img.isNull()) return 0;
    pl_ensure_app();
    QClipboard *cb = QGuiApplication::clipboard();
    if (!cb) return 0;
    // Opaque RGB, as other programs expect a copied drawing.
    cb->setImage(img.convertToFormat(QImage::Format_RGB32));
    return 1;
}
}  // namespace

int pl_clipboard_put_bitmap(HBITMAP bmp)
{
    if (!bmp || bmp->type != OBJ_BITMAP) return 0;
    return put_image(bmp->image.copy());
}

int pl_clipboard_put_dc(HDC dc, const RECT *rect)
{
    if (dc && !dc_surface(dc)) return 0;
    if (!dc || !dc->image || dc->image->isNull()) return 0;
    QRect r = dc->image->rect();
    // On a surface 100 wide, a rectangle from 80 to 150 keeps columns 80 to 99.
    if (rect) r &= QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (r.isEmpty()) return 0;
    return put_image(dc->image->copy(r));
}

HBITMAP pl_clipboard_get_bitmap()
{
    pl_ensure_app();
    QClipboard *cb = QGuiApplication::clipboard();
    if (!cb) return nullptr;
    QImage img = cb->image();
    if (img.isNull()) return nullptr;
    pl_gdiobj *bmp = pl_new_bitmap_obj();
    bmp->image = img.convertToFormat(QImage::Format_RGB32);
    bmp->mono = 0;
    return bmp;
}
