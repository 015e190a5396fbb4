// The drawing layer as the rest of platform/ sees it: DCs over Qt paint
// devices. Includes Qt; only platform/*.cpp include this.
#pragma once
#include <QImage>
#include "platform/gdi.h"

// A DC drawing into an image the caller owns (Format_RGB32 or
// Format_ARGB32_Premultiplied are drawn directly, other formats through the
// painter only; device pixel ratio 1). Release it with pl_delete_dc before
// the image is destroyed.
HDC pl_dc_for_image(QImage *image);

// Ends any painting still open on the image, so the caller may resize,
// replace or hand it to another painter. DCs on it reopen by themselves on
// their next drawing call.
void pl_release_image(QImage *image);
