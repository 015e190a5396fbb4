// The report printer and the plot printer: their setting texts
// ("name,driver,place") and device contexts made from them.
#pragma once
#include <string>

#include "platform/gdi.h"
#include "platform/printer.h"

enum { PRINTER_FIELD_SIZE = 260 };

// The first three fields of a setting, a run of commas counting as one
// separator; fields not found are empty. Returns how many were found.
int split_printersetting(const char *setting, char *name, char *driver, char *place);
// Where a printer is: its server when it has one, else its port.
const char *printer_place(const PL_PRINTERINFO &p);
// The setting text of a printer.
void printer_settingtext(const PL_PRINTERINFO &p, char *buf, int size);
// A context for the plot printer (plotprinter 1) or the report printer (0);
// landscape 1 asks for landscape and one copy. Null after a message when
// the printer is gone or no context can be made. The caller releases it
// with pl_delete_printer_dc.
HDC GetMyPrinterDC(int landscape, int plotprinter);

// Tells where an output went: text holds one "%s" for the file's path.
void tell_written(const char *text, const std::string &path);
// After a document printed on printer_dc: where the PDF printer wrote it.
void tell_printed(HDC printer_dc);
