// Stand-in of the few drawing calls the window layer needs; removed when the
// drawing layer is merged.
#include <QColor>
#include <QImage>
#include <QPainter>

#include "platform/gdi_qt.h"

// Fills rectangles on a QImage through a small handle that borrows the image, with colours from
// one static table of stock objects.
struct pl_dc {
    QImage *image;
};
struct pl_gdiobj {
    int stock;
    QColor colour;
    bool null;
};

namespace {
// Row order matters: pl_get_stock_object uses the constant itself as index, and NULL_PEN, its
// upper bound, must stay last.
pl_gdiobj stock[] = {
    {WHITE_BRUSH, QColor(255, 255, 255), false}, {LTGRAY_BRUSH, QColor(192, 192, 192), false},
    {GRAY_BRUSH, QColor(128, 128, 128), false},  {DKGRAY_BRUSH, QColor(64, 64, 64), false},
    {BLACK_BRUSH, QColor(0, 0, 0), false},       {NULL_BRUSH, QColor(), true},
    {WHITE_PEN, QColor(255, 255, 255), false},   {BLACK_PEN, QColor(0, 0, 0), false},
    {NULL_PEN, QColor(), true},
};
}  // namespace

HDC pl_dc_for_image(QImage *image) { return new pl_dc{image}; }

int pl_delete_dc(HDC hdc)
{
    // Frees the handle only; the image stays with its owner.
    delete hdc;
    return 1;
}

HGDIOBJ pl_get_stock_object(int which)
{
    if (which < 0 || which > NULL_PEN) return nullptr;
    return &stock[which];
}

int pl_fill_rect(HDC hdc, const RECT *r, HBRUSH brush)
{
    // A null brush paints nothing and returns 0, just like a missing argument.
    if (!hdc || !hdc->image || !r || !brush || brush->null) return 0;
    QPainter p(hdc->image);
    // Right and bottom are exclusive: left 2, right 5 fills columns 2 to 4.
    p.fillRect(QRect(r->left, r->top, r->right - r->left, r->bottom - r->top), brush->colour);
    return 1;
}
