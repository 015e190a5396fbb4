// Printer DCs: drawing-layer DCs whose painter works on a QPrinter page.
#include <QPainter>
#include <sys/stat.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/printer_qt.h"
#include "platform/files.h"

namespace {

// Wraps a QPrinter in a drawing-layer DC that has no bitmap and paints only while a print job has
// its painter open. pl_create_printer_dc makes the DC with its metrics and a job record, both kept
// in maps keyed by the HDC. After that the order is pl_start_doc, then pl_start_page and
// pl_end_page for each sheet, then pl_end_doc or pl_abort_doc. The painter opens on the first
// page, not at pl_start_doc, and stays open across pages until the job ends. The pl_device_dc
// calls underneath know nothing of printing and work with the QPaintDevice they are given.
struct DEVICE_DC {
    METRICS metrics;
    int dpi;
    QRect sheet;         // whole sheet, relative to the printable area's corner
};
std::map<HDC, std::unique_ptr<DEVICE_DC>> device_dcs;

// doc_open spans start to end or abort; page_open can be 1 only inside it, and pages counts the
// sheets begun in the current document.
struct PRINTJOB {
    std::unique_ptr<QPrinter> printer;
    std::string name;
    std::string output;  // the PDF printer's file
    bool explicit_file;
    int copies;
    int doc_open;
    int page_open;
    int pages;
    int job;
};
std::map<HDC, PRINTJOB> jobs;
int next_job = 1;
int refuse_doc = 0;

// The pointer aims into a std::map node, so it survives other DCs coming and going but not
// jobs.erase for this one.
PRINTJOB *find_job(HDC dc)
{
    auto it = jobs.find(dc);
    return it == jobs.end() ? nullptr : &it->second;
}

}  // namespace

HDC pl_device_dc_create(int width, int height, int dpi, int font_dpi)
{
    if (width <= 0 || height <= 0 || dpi <= 0) return nullptr;
    if (font_dpi <= 0) font_dpi = dpi;
    HDC dc = pl_create_compatible_dc(nullptr);
    if (!dc) return nullptr;
    // No bitmap: nothing may be selected into or blitted from this DC.
    HGDIOBJ bmp = dc->bitmap;
    dc->bitmap = nullptr;
    obj_release(bmp);
    auto d = std::make_unique<DEVICE_DC>();
    d->metrics.w = width;
    d->metrics.h = height;
    d->metrics.font_dpi = font_dpi;
    // 25.4 mm to the inch: 4800 pixels at 600 dpi are 203.2 mm, rounded to 203.
    d->metrics.mm_w = (int)std::lround(width * 25.4 / dpi);
    d->metrics.mm_h = (int)std::lround(height * 25.4 / dpi);
    d->dpi = dpi;
    dc->kind = DC_MEMORY + 100;
    dc->image = nullptr;
    // The DC only borrows the metrics; the device_dcs entry owns them and must outlive the DC.
    dc->device = &d->metrics;
    dc->mono = 0;
    device_dcs[dc] = std::move(d);
    dc_recompute_bounds(dc);
    return dc;
}

int pl_is_device_dc(HDC dc) { return dc && device_dcs.count(dc) ? 1 : 0; }

bool pl_device_dc_begin(HDC dc, QPaintDevice *device)
{
    if (!pl_is_device_dc(dc) || !device) return false;
    if (dc->painting) dc_close(dc);
    if (!dc->painter.begin(device)) return false;
    // Vector output: curves and text as smooth as the device prints them.
    dc->painter.setRenderHint(QPainter::Antialiasing, false);
    dc->painting = 1;
    dc->bits = nullptr;
    dc->stride = 0;
    dc->pen_key = 0;
    dc->brush_key = 0;
    dc->comp = -1;
    dc_recompute_bounds(dc);
    return true;
}

void pl_device_dc_end(HDC dc)
{
    if (pl_is_device_dc(dc)) dc_close(dc);
}

void pl_device_dc_destroy(HDC dc)
{
    if (!pl_is_device_dc(dc)) return;
    dc_close(dc);
    pl_delete_dc(dc);
    // Last, because the DC's device pointer aims into this entry until pl_delete_dc is done with
    // it.
    device_dcs.erase(dc);
}

int pl_printer_device_caps(HDC dc, int index)
{
    auto it = device_dcs.find(dc);
    if (it == device_dcs.end()) return -1;
    const DEVICE_DC &d = *it->second;
    int w = d.metrics.w, h = d.metrics.h;
    switch (index) {
    case HORZRES: return w;
    case VERTRES: return h;
    case LOGPIXELSX:
    case LOGPIXELSY: return d.dpi;
    case HORZSIZE: return (int)std::lround(w * 25.4 / d.dpi);
    case VERTSIZE: return (int)std::lround(h * 25.4 / d.dpi);
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case PL_PHYSICALWIDTH: return d.sheet.isNull() ? w : d.sheet.width();
    case PL_PHYSICALHEIGHT: return d.sheet.isNull() ? h : d.sheet.height();
    // The sheet is held relative to the printable corner, so its left edge is negative or 0: a
    // corner 100 pixels in gives left -100 and offset 100.
    case PL_PHYSICALOFFSETX: return d.sheet.isNull() ? 0 : -d.sheet.left();
    case PL_PHYSICALOFFSETY: return d.sheet.isNull() ? 0 : -d.sheet.top();
    }
    return 0;
}

HDC pl_create_printer_dc(const char *name, const PL_PRINTOPTIONS *opt)
{
    pl_ensure_app();
    QPrinter *printer = pl_make_qprinter(name, opt, nullptr);
    if (!printer) return nullptr;
    QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    HDC dc = pl_device_dc_create(page.width(), page.height(), printer->resolution(), 0);
    if (!dc) {
        // Nothing owns the printer until the job record takes it below, so this path frees it by
        // hand.
        delete printer;
        return nullptr;
    }
    QRect full = printer->pageLayout().fullRectPixels(printer->resolution());
    device_dcs[dc]->sheet = full.translated(-page.topLeft());
    PRINTJOB &j = jobs[dc];
    j.printer.reset(printer);
    j.name = name;
    j.explicit_file = opt && !opt->output_file.empty();
    if (j.explicit_file) j.output = opt->output_file;
    j.copies = opt && opt->copies > 1 ? opt->copies : 1;
    return dc;
}

int pl_delete_printer_dc(HDC dc)
{
    PRINTJOB *j = find_job(dc);
    if (!j) return 0;
    // An open document is finished, not dropped; the painter then ends before jobs.erase destroys
    // the QPrinter it draws on.
    if (j->doc_open) pl_end_doc(dc);
    pl_device_dc_destroy(dc);
    jobs.erase(dc);
    return 1;
}

std::string pl_printer_dc_name(HDC dc)
{
    PRINTJOB *j = find_job(dc);
    return j ? j->name : std::string();
}

std::string pl_printer_output_file(HDC dc)
{
    PRINTJOB *j = find_job(dc);
    return j ? j->output : std::string();
}

int pl_printer_copies(HDC dc)
{
    PRINTJOB *j = find_job(dc);
    return j ? j->copies : 0;
}

void pl_set_printer_refuse_doc(int on) { refuse_doc = on; }

int pl_start_doc(HDC dc, const char *docname)
{
    PRINTJOB *j = find_job(dc);
    if (!j || j->doc_open || refuse_doc) return 0;
    std::string doc = docname && *docname ? docname : "Planora Document";
    j->printer->setDocName(QString::fromLatin1(doc.c_str()));
    if (j->name == PL_PDF_PRINTER && !j->explicit_file) {
        // Never over an earlier print: "<name>.pdf", then "<name> (2).pdf"...
        std::string base = pl_pdf_folder() + "/" + doc;
        std::string file = base + ".pdf";
        struct stat st;
        // With "Plan.pdf" and "Plan (2).pdf" in the folder, the search moves on to "Plan (3).pdf".
        for (int n = 2; pl_stat(file.c_str(), &st) == 0 && n < 1000; ++n)
            file = base + " (" + std::to_string(n) + ").pdf";
        j->printer->setOutputFileName(QString::fromLocal8Bit(file.c_str()));
        j->output = file;
    }
    j->doc_open = 1;
    j->pages = 0;
    j->page_open = 0;
    j->job = next_job++;
    return j->job;
}

int pl_start_page(HDC dc)
{
    PRINTJOB *j = find_job(dc);
    if (!j || !j->doc_open || j->page_open) return 0;
    // The job reaches the print system with its first page, so a document
    // without pages prints nothing.
    if (j->pages == 0) {
        if (!pl_device_dc_begin(dc, j->printer.get())) return 0;
    } else if (!j->printer->newPage()) {
        return 0;
    }
    j->pages++;
    j->page_open = 1;
    return 1;
}

int pl_end_page(HDC dc)
{
    PRINTJOB *j = find_job(dc);
    if (!j || !j->page_open) return 0;
    // Only the flag changes: ending the painter here would end the whole print job, and
    // pl_start_page calls newPage for the next sheet while it is still open.
    j->page_open = 0;
    return 1;
}

int pl_end_doc(HDC dc)
{
    PRINTJOB *j = find_job(dc);
    if (!j || !j->doc_open) return 0;
    j->doc_open = 0;
    j->page_open = 0;
    if (j->pages == 0) return 1;
    bool was_open = dc->painting;
    pl_device_dc_end(dc);
    return was_open && j->printer->printerState() != QPrinter::Error;
}

int pl_abort_doc(HDC dc)
{
    PRINTJOB *j = find_job(dc);
    if (!j || !j->doc_open) return 0;
    // The printer is told to abort before the painter ends, since ending it normally would
    // complete the job.
    j->printer->abort();
    pl_device_dc_end(dc);
    j->doc_open = 0;
    j->page_open = 0;
    return 1;
}
