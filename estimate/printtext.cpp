/*
 * Prints a text file line by line on the report printer, in the report font scaled to the
 * printer's resolution. PAGES carries the state of the job: pages are started late, when there is
 * something to put on them, and a failed page start or end clears ok, which stops the loop and
 * aborts the document. The resources taken at the start are released in reverse order on the
 * common path at the end. The caller keeps ownership of the file.
 */
#include "estimate/printtext.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "estimate/rpttext.h"
#include "model/folderlist.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/printer.h"
#include "platform/textfile.h"
#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "services/printers.h"
#include "services/settings.h"

namespace {

// a * b / c rounded half away from zero.
int mul_div(int a, int b, int c)
{
    // The product is formed in 64 bits so it can't overflow. Adding half the divisor rounds the
    // magnitude: 10 points at 600 dots per inch give (6000 + 36) / 72 = 83.
    long long p = (long long)a * b;
    long long q = (std::llabs(p) + std::llabs((long long)c) / 2) / std::llabs((long long)c);
    return (int)((p < 0) != (c < 0) ? -q : q);
}

// pending and open are opposites except before the first page, when nothing has been opened yet
// and pending is already 1.
struct PAGES {
    HDC dc;
    HFONT font;
    int pending;  // a new page starts with the next text
    int open;
    int ok;
};

void start_page(PAGES &p)
{
    if (!pl_start_page(p.dc)) p.ok = 0;
    // Selected again for each page, so that no page relies on what the context kept from the one
    // before.
    pl_select_object(p.dc, p.font);
    p.pending = 0;
    p.open = 1;
}

void end_page(PAGES &p)
{
    if (p.open && !pl_end_page(p.dc)) p.ok = 0;
    p.open = 0;
    p.pending = 1;
}

}  // namespace

int print_textfile(FILE *f)
{
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    HDC dc = GetMyPrinterDC(0, 0);
    if (!dc) {
        pl_set_cursor(cursor);
        return 0;
    }
    LOGFONT lf;
    init_logfont(&lf, 0);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", report_font);
    // A negative height asks for the character height without internal leading, which is what a
    // point size means; 72 points make an inch.
    lf.lfHeight = -mul_div(report_fontsize, pl_get_device_caps(dc, LOGPIXELSY), 72);
    HFONT font = pl_create_font_indirect(&lf);
    HGDIOBJ old_font = pl_select_object(dc, font);
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    PAGES p{dc, font, 1, 0, 1};
    if (!pl_start_doc(dc, "Planora Document")) {
        p.ok = 0;
    } else {
        // One row fewer than fit: a printable height of 6600 with rows of 100 gives 65. The 55
        // avoids dividing by zero when no text height was reported.
        int rows = tm.tmHeight > 0 ? pl_get_device_caps(dc, VERTRES) / tm.tmHeight - 1 : 55;
        if (f) {
            std::rewind(f);
            std::vector<std::string> lines;
            pl_read_lines(f, &lines, 99);
            int row = 0;
            for (size_t k = 0; p.ok && k < lines.size(); k++) {
                char chunk[100];
                std::snprintf(chunk, sizeof chunk, "%s", lines[k].c_str());
                if (p.pending) start_page(p);
                if (strip_formfeed(chunk) || row >= rows) {
                    // The page ends before the text of this line is drawn, so text after a form
                    // feed lands at the top of the next page. A form feed with nothing after it
                    // only leaves pending set, and no blank page follows the last one.
                    end_page(p);
                    row = 0;
                }
                if (p.pending && chunk[0]) start_page(p);
                if (chunk[0]) pl_text_out(dc, 0, row * tm.tmHeight, chunk, (int)std::strlen(chunk));
                row++;
            }
        }
        if (p.open) end_page(p);
        if (p.ok) {
            p.ok = pl_end_doc(dc);
            if (p.ok) tell_printed(dc);
        } else {
            pl_abort_doc(dc);
        }
    }
    // The font must be out of the context before it is deleted.
    pl_select_object(dc, old_font);
    pl_delete_object(font);
    pl_delete_printer_dc(dc);
    pl_set_cursor(cursor);
    if (!p.ok) {
        error_box("ERROR(print_textfile): Could not print.");
        return 0;
    }
    return 1;
}
