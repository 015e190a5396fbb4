// Printers as the desktop's print system (CUPS) offers them, plus the
// "PDF file" printer that writes a PDF file and is always available.
// Printer DCs are DCs of the drawing layer (platform/gdi.h).
#pragma once
#include <string>
#include <vector>
#include "platform/gdi.h"

#define PL_PDF_PRINTER "PDF file"

struct PL_PRINTERINFO {
    std::string name;      // queue name, as the other calls take it
    std::string server;    // print server; "" for a local queue
    std::string port;      // where it prints ("CUPS", or "FILE:" for the PDF printer)
    std::string driver;    // make and model; never empty
    std::string comment;   // description
    std::string location;
    int is_default;
};
// Every installed printer in the print system's order, then the PDF printer.
// No field holds a comma. Returns the number of installed printers (0 when
// only the PDF printer exists).
int pl_list_printers(std::vector<PL_PRINTERINFO> *out);
// The folder the PDF printer writes its files into (the home folder, else
// the working folder), without a trailing '/'. The printer lists it as its
// location, as the program shows names.
std::string pl_pdf_folder();
// Name of the default printer: the print system's default, else the first
// installed printer, else the PDF printer.
std::string pl_default_printer();
// The same, as a list made above names it.
std::string pl_default_printer_in(const std::vector<PL_PRINTERINFO> &list);
// 1 when the printer is in the list above.
int pl_printer_exists(const char *name);
// Tests: a fixed list in place of the print system's (its own is_default
// flags name the default); null returns to the print system.
void pl_set_printer_list(const std::vector<PL_PRINTERINFO> *fixed);
// Tests: how many times the list above was made (asking the print system is slow).
int pl_printer_listings();

enum { PL_FF_DONTCARE = 0x00, PL_FF_ROMAN = 0x10, PL_FF_SWISS = 0x20, PL_FF_MODERN = 0x30,
       PL_FIXED_PITCH = 0x01, PL_VARIABLE_PITCH = 0x02 };
struct PL_FONTFACE {
    std::string face;       // Windows-1252
    int pitch_and_family;   // PL_FF_* | PL_*_PITCH; fixed-pitch faces are modern
};
// Font faces a printer can print: the installed families, and the faces the
// program names ("Courier New", "Times New Roman", "Arial") when the metric
// twin they are drawn with is installed. 1, or 0 when the printer does not
// exist.
int pl_printer_fonts(const char *printer, std::vector<PL_FONTFACE> *out);

struct PL_PRINTOPTIONS {
    int landscape;            // 1 landscape, 0 the printer's own orientation
    int copies;               // 1 or more
    std::string output_file;  // the PDF printer's file; "" gives
                              // "<pl_pdf_folder>/<document name>.pdf", or
                              // with " (2)" etc. when that exists
};
// A DC for a printer: the drawing calls of the drawing layer draw on it
// between pl_start_page and pl_end_page. Null when the printer does not
// exist or cannot be used. No bitmap can be selected into it; bitmaps are
// copied onto it with the copying raster operations. Release it with pl_delete_printer_dc (not pl_delete_dc), which
// ends a document still open.
HDC pl_create_printer_dc(const char *printer, const PL_PRINTOPTIONS *opt);
int pl_delete_printer_dc(HDC printer_dc);
// Device capabilities of a printer DC or a metafile DC: HORZRES/VERTRES the
// printable area in pixels, HORZSIZE/VERTSIZE in millimetres, LOGPIXELSX/Y,
// BITSPIXEL, PLANES, and for printers the whole sheet in pixels and where the
// printable area starts on it (PL_PHYSICAL*). -1 when dc is neither.
enum { PL_PHYSICALWIDTH = 110, PL_PHYSICALHEIGHT = 111, PL_PHYSICALOFFSETX = 112, PL_PHYSICALOFFSETY = 113 };
int pl_printer_device_caps(HDC dc, int index);
// The print job: start returns a positive job number, or 0 on failure
// (also when a document is already open). Drawing happens between
// start_page and end_page; each further start_page begins a new sheet.
int pl_start_doc(HDC printer_dc, const char *docname);
int pl_start_page(HDC printer_dc);
int pl_end_page(HDC printer_dc);
// 1 when the job was handed to the print system (or the PDF file written).
int pl_end_doc(HDC printer_dc);
// Tests: with on 1 every printer refuses to start a document.
void pl_set_printer_refuse_doc(int on);
// Throws away the job.
int pl_abort_doc(HDC printer_dc);
// Copies asked for the DC (printed by the print system).
int pl_printer_copies(HDC printer_dc);
// The faces of the printer a printer DC was made for; 0 when dc is none.
int pl_printer_dc_fonts(HDC printer_dc, std::vector<PL_FONTFACE> *out);
// The printer a printer DC was made for; "" when dc is none.
std::string pl_printer_dc_name(HDC printer_dc);
// The file the PDF printer writes ("" for other printers, or before
// pl_start_doc when none was named).
std::string pl_printer_output_file(HDC printer_dc);

// The printer's own page set-up dialog (paper, orientation) where the print
// system has one; the choice holds for the printer's later DCs in this run.
// 1 accepted, 0 cancelled or no such printer.
int pl_printer_properties(HWND owner, const char *printer);
