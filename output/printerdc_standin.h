// Stand-in: the printer device context from the printer settings, until the
// printer set-up exists.
#pragma once
#include "platform/gdi.h"

// A context for the plot printer (plotprinter 1) or the report printer (0):
// the printer its setting names ("device,driver,port") when that exists,
// else the default printer; landscape 1 asks for landscape and one copy.
// Null after a message when none can be made. Released with
// pl_delete_printer_dc.
HDC GetMyPrinterDC(int landscape, int plotprinter);
