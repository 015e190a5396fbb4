// Stand-in of the drawing layer's internal header (platform/*.cpp only).
#pragma once
#include <QImage>
#include "platform/gdi.h"

// A DC drawing into image; released with pl_delete_dc.
HDC pl_dc_for_image(QImage *image);
