// Printers and device DCs as the rest of platform/ sees them. Includes Qt;
// only platform/*.cpp include this.
#pragma once
#include <QImage>
#include <QPaintDevice>
#include <QPrinter>
#include "platform/gdi_impl.h"
#include "platform/printer.h"

// A printer object for a listed printer with the options and the page set-up
// chosen for it; null when it does not exist. The caller deletes it.
QPrinter *pl_make_qprinter(const char *name, const PL_PRINTOPTIONS *opt, const char *docname);

// DCs of the drawing layer that draw through a painter on a paint device
// that is open only at times (a printer page, a recorded picture). The layer
// sees a device of width x height pixels at dpi (a stand-in that answers the
// metrics and takes no painter) and a painter that is open while the real
// device is. Fonts are sized for font_dpi (0: dpi), the resolution the real
// device renders text at.
HDC pl_device_dc_create(int width, int height, int dpi, int font_dpi);
// Opens the DC's painter on the device; drawing calls reach it until
// pl_device_dc_end. false when the painter cannot start.
bool pl_device_dc_begin(HDC dc, QPaintDevice *device);
void pl_device_dc_end(HDC dc);
// 1 when dc was made by pl_device_dc_create and not yet destroyed.
int pl_is_device_dc(HDC dc);
// Ends the painter and releases the DC.
void pl_device_dc_destroy(HDC dc);
