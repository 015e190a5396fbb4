/*
 * Turns a printer setting into a device context. The text before the first comma is looked up as a
 * printer name, and the default printer steps in when that name is not found.
 */
#include "output/printerdc_standin.h"

#include <string>

#include "platform/printer.h"
#include "shell/msgbox.h"
#include "shell/settings.h"

HDC GetMyPrinterDC(int landscape, int plotprinter)
{
    std::string name = plotprinter ? plot_printer : report_printer;
    // Without a comma, find gives npos and substr keeps the whole setting.
    name = name.substr(0, name.find(','));
    if (!pl_printer_exists(name.c_str())) name = pl_default_printer();
    PL_PRINTOPTIONS opt{};
    opt.landscape = landscape ? 1 : 0;
    opt.copies = 1;
    HDC dc = pl_create_printer_dc(name.c_str(), &opt);
    if (!dc) error_box("ERROR(GetMyPrinterDC): Could not create printer HDC.");
    return dc;
}
