/*
 * Tests printing from the list of printers down to the marks on the sheet: pages go into PDF files
 * or through a CUPS queue and are read back with the poppler tools. draw_test_page draws one known
 * page in 600ths of an inch, and check_test_page looks for its text and shapes at the same places,
 * using the resolution and offsets from sheet_of. That SHEET has to be taken while the device
 * context is alive, because the check runs after the context is deleted. Tests whose tools or
 * print server are absent skip themselves.
 */
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/printer.h"
#include "tests/support/testenv.h"

TEST(printer_List, PdfPrinterIsAlwaysOffered)
{
    std::vector<PL_PRINTERINFO> list;
    int n = pl_list_printers(&list);
    // The returned count leaves out the PDF printer, which comes last in the list: with no other
    // printer n is 0 and the list has one entry.
    ASSERT_EQ((int)list.size(), n + 1);
    const PL_PRINTERINFO &pdf = list.back();
    EXPECT_EQ(pdf.name, PL_PDF_PRINTER);
    EXPECT_FALSE(pdf.driver.empty());
    EXPECT_FALSE(pdf.port.empty());
    int defaults = 0;
    for (auto &p : list) {
        defaults += p.is_default;
        for (const std::string *f : {&p.name, &p.driver, &p.port, &p.comment, &p.location})
            EXPECT_EQ(f->find(','), std::string::npos) << *f;
    }
    EXPECT_EQ(defaults, 1);
    std::string def = pl_default_printer();
    EXPECT_TRUE(pl_printer_exists(def.c_str()));
    if (n == 0) {
        EXPECT_EQ(def, PL_PDF_PRINTER);
    }
    EXPECT_FALSE(pl_printer_exists("No Such Printer"));
    EXPECT_FALSE(pl_printer_exists(""));
}

TEST(printer_Fonts, FixedPitchFacesAreModern)
{
    std::vector<PL_FONTFACE> faces;
    ASSERT_EQ(pl_printer_fonts(PL_PDF_PRINTER, &faces), 1);
    // -1 marks a face that was not found. The asserts must come before the masks, as -1 & 0xF0 is
    // 0xF0 and the sans check could pass without the font.
    int mono = -1, sans = -1;
    for (auto &f : faces) {
        if (f.face == "Liberation Mono") mono = f.pitch_and_family;
        if (f.face == "Liberation Sans") sans = f.pitch_and_family;
    }
    ASSERT_NE(mono, -1);
    ASSERT_NE(sans, -1);
    // The high four bits hold the family and the low four the pitch, so the mask compares the
    // family alone.
    EXPECT_EQ(mono & 0xF0, PL_FF_MODERN);
    EXPECT_NE(sans & 0xF0, PL_FF_MODERN);
    // The vector still holds the fonts from the first call, so finding it empty shows that a
    // failed call clears it.
    EXPECT_EQ(pl_printer_fonts("No Such Printer", &faces), 0);
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(pl_printer_properties(nullptr, "No Such Printer"), 0);
}

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/metafile.h"
#include "tests/platform/gdi_support.h"

namespace {
int run(const std::string &cmd) { return std::system(cmd.c_str()); }
bool have(const char *tool) { return run(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0; }

// A binary PGM (as pdftoppm -gray writes it).
struct PGM {
    int w = 0, h = 0;
    std::string px;
    // The cast matters where char is signed: white, 255, would read as -1 and count as darkest.
    // There is no range check, so x and y must lie inside the image.
    int at(int x, int y) const { return (unsigned char)px[(size_t)y * w + x]; }
    // Darkest value in a small square around (x, y).
    int darkest(int x, int y, int r = 2) const
    {
        // Starts at white, so a square wholly outside the image reads as blank paper. The default
        // r of 2 covers 5 x 5 pixels, which forgives a line that lands a pixel or two off.
        int v = 255;
        for (int yy = y - r; yy <= y + r; ++yy)
            for (int xx = x - r; xx <= x + r; ++xx)
                if (xx >= 0 && yy >= 0 && xx < w && yy < h) v = std::min(v, at(xx, yy));
        return v;
    }
};
PGM read_pgm(const std::string &path)
{
    PGM p;
    std::string bytes = read_file_bytes(path);
    std::istringstream in(bytes);
    std::string magic;
    int maxv;
    in >> magic >> p.w >> p.h >> maxv;
    // Exactly one whitespace byte separates the header from the pixels; skipping more could
    // swallow pixels that have the value of a blank.
    in.get();
    p.px = bytes.substr((size_t)in.tellg());
    return p;
}

// The test page, laid out in 600ths of an inch from the printable area's
// corner: a thick line, a circle by two arcs, and a text.
void draw_test_page(HDC dc, double s)
{
    // Scales 600ths of an inch to device units and cuts off the fraction: at 300 dpi s is 0.5 and
    // the pen of 12 becomes 6 wide.
    auto px = [s](int v) { return int(v * s); };
    HPEN pen = pl_create_pen(PS_SOLID, px(12), RGB(0, 0, 0));
    HPEN oldpen = pl_select_object(dc, pen);
    HBRUSH oldbrush = pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
    pl_move_to(dc, px(600), px(600), nullptr);
    pl_line_to(dc, px(3000), px(600));
    // Upper and lower halves of a circle of radius 600 about (1800, 2400).
    pl_arc(dc, px(1200), px(1800), px(2400), px(3000), px(2400), px(2400), px(1200), px(2400));
    // Starts where the first arc ended and ends where it started, so the two close the circle.
    pl_arc(dc, px(1200), px(1800), px(2400), px(3000), px(1200), px(2400), px(2400), px(2400));
    LOGFONT lf = {};
    // A negative height asks for the height of the characters without the leading: 100/600 inch,
    // or 12 points.
    lf.lfHeight = -px(100);
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Liberation Sans");
    HFONT font = pl_create_font_indirect(&lf);
    HFONT oldfont = pl_select_object(dc, font);
    pl_set_bk_mode(dc, TRANSPARENT);
    // With TA_BOTTOM the y given to pl_text_out is the lower edge of the text, which is why
    // check_test_page compares 4000 with yMax.
    pl_set_text_align(dc, TA_LEFT | TA_BOTTOM);
    pl_text_out(dc, px(600), px(4000), "Roof section ROOF1", -1);
    // A header bitmap: 8 x 8 black pixels stretched over a square inch.
    HBITMAP bmp = pl_create_bitmap(8, 8, 1, 32, nullptr);
    HDC src = pl_create_compatible_dc(nullptr);
    HGDIOBJ oldbmp = pl_select_object(src, bmp);
    pl_stretch_blt(dc, px(3600), px(600), px(600), px(600), src, 0, 0, 8, 8, SRCCOPY);
    // An object must not be deleted while a device context has it selected, so the old ones go
    // back first.
    pl_select_object(src, oldbmp);
    pl_delete_dc(src);
    pl_delete_object(bmp);
    pl_select_object(dc, oldfont);
    pl_select_object(dc, oldpen);
    pl_select_object(dc, oldbrush);
    pl_delete_object(font);
    pl_delete_object(pen);
}
void draw_test_page(HDC dc) { draw_test_page(dc, pl_printer_device_caps(dc, LOGPIXELSX) / 600.0); }

// Where the test page went on the sheet.
struct SHEET {
    // offx and offy lead from the sheet's corner to the printable area's; w and h measure the
    // whole sheet, margins included.
    int dpi, offx, offy, w, h;  // printer pixels
};
SHEET sheet_of(HDC dc)
{
    return {pl_printer_device_caps(dc, LOGPIXELSX), pl_printer_device_caps(dc, PL_PHYSICALOFFSETX),
            pl_printer_device_caps(dc, PL_PHYSICALOFFSETY), pl_printer_device_caps(dc, PL_PHYSICALWIDTH),
            pl_printer_device_caps(dc, PL_PHYSICALHEIGHT)};
}

// Checks a printed page against what was drawn: pdftotext finds the text
// where it was written, pdftoppm shows the line and the circle where they
// were drawn.
void check_test_page(const std::string &pdf, int page, const std::string &dir, const SHEET &sh)
{
    std::string txt = dir + "/page.txt", bbox = dir + "/bbox.html", img = dir + "/page";
    // A failed ASSERT in here leaves this function alone; the calling test goes on.
    char range[64];
    std::snprintf(range, sizeof range, " -f %d -l %d ", page, page);
    ASSERT_EQ(run("pdftotext" + std::string(range) + "\"" + pdf + "\" " + txt), 0);
    EXPECT_NE(read_file_bytes(txt).find("Roof section ROOF1"), std::string::npos) << read_file_bytes(txt);
    ASSERT_EQ(run("pdftotext -bbox" + std::string(range) + "\"" + pdf + "\" " + bbox), 0);
    std::string html = read_file_bytes(bbox);
    size_t at = html.find(">Roof<");
    ASSERT_NE(at, std::string::npos) << html;
    // The coordinates stand in the tag before the word, so the search goes backwards from the text
    // to its opening tag.
    size_t open = html.rfind("<word", at);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    ASSERT_EQ(std::sscanf(html.c_str() + open, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xmin, &ymin,
                          &xmax, &ymax),
              4);
    double s = sh.dpi / 600.0;
    // Points on the sheet of a position in 600ths from the printable corner.
    auto ptx = [&](double v) { return (v * s + sh.offx) * 72.0 / sh.dpi; };
    auto pty = [&](double v) { return (v * s + sh.offy) * 72.0 / sh.dpi; };
    // At 600 dpi with an offset of 150, position 600 lies at (600 + 150) * 72 / 600 = 90 points,
    // and 4000 at 498 points.
    EXPECT_NEAR(xmin, ptx(600), 3.0);
    EXPECT_NEAR(ymax, pty(4000), 6.0);
    // 12 points times 1.15 for the full line height gives 13.8, with 4 points of play for the
    // font's own measures.
    EXPECT_NEAR(ymax - ymin, 100 * 72.0 / 600 * 1.15, 4.0);  // a character height of 1/6 inch

    // At 60 dpi.
    ASSERT_EQ(run("pdftoppm -gray -r 60" + std::string(range) + "-singlefile \"" + pdf + "\" " + img), 0);
    PGM g = read_pgm(img + ".pgm");
    // A sheet of 5100 x 6600 printer pixels comes out as 510 x 660 here.
    ASSERT_NEAR(g.w, sh.w * 60.0 / sh.dpi, 1.0);
    ASSERT_NEAR(g.h, sh.h * 60.0 / sh.dpi, 1.0);
    // From points to image pixels: position 1800 with an offset of 150 at 600 dpi is 234 points,
    // which is pixel 195.
    auto ix = [&](double v) { return int(std::lround(ptx(v) * 60 / 72)); };
    auto iy = [&](double v) { return int(std::lround(pty(v) * 60 / 72)); };
    EXPECT_LT(g.darkest(ix(1800), iy(600)), 128);   // the line
    // 200 units are 20 pixels at 60 dpi, well clear of the line even with the 5 x 5 square.
    EXPECT_GT(g.darkest(ix(1800), iy(800)), 200);   // nothing below it
    EXPECT_LT(g.darkest(ix(2400), iy(2400)), 128);  // circle, right
    EXPECT_LT(g.darkest(ix(1200), iy(2400)), 128);  // left
    EXPECT_LT(g.darkest(ix(1800), iy(1800)), 128);  // top
    EXPECT_LT(g.darkest(ix(1800), iy(3000)), 128);  // bottom
    // The radius is 60 pixels, so a square reaching 20 to each side stays inside the circle; a
    // filled one would show up dark.
    EXPECT_GT(g.darkest(ix(1800), iy(2400), 20), 200);  // hollow
    // The bitmap covers 3600 to 4200 across and 600 to 1200 down. This is its centre, where a
    // single pixel will do; 1300 is 10 pixels below its lower edge.
    EXPECT_LT(g.at(ix(3900), iy(900)), 64);            // the bitmap
    EXPECT_GT(g.darkest(ix(3900), iy(1300)), 200);     // and not below it
}
}  // namespace

TEST(printer_Pdf, PageMetricsAndJobRules)
{
    pl_ensure_app();
    std::string d = test_tempdir("prn");
    EXPECT_EQ(pl_create_printer_dc("No Such Printer", nullptr), nullptr);
    PL_PRINTOPTIONS opt;
    opt.landscape = 0;
    // A count of 0 must come back as 1 from pl_printer_copies.
    opt.copies = 0;
    opt.output_file = d + "/out.pdf";
    HDC dc = pl_create_printer_dc(PL_PDF_PRINTER, &opt);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(pl_printer_device_caps(dc, HORZRES), 4800);  // 8 x 10.5 inch printable
    EXPECT_EQ(pl_printer_device_caps(dc, VERTRES), 6300);
    EXPECT_EQ(pl_printer_device_caps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(pl_printer_device_caps(dc, LOGPIXELSY), 600);
    // Millimetres, rounded: 8 inches are 203.2 and 10.5 inches are 266.7.
    EXPECT_EQ(pl_printer_device_caps(dc, HORZSIZE), 203);
    EXPECT_EQ(pl_printer_device_caps(dc, VERTSIZE), 267);
    // The drawing layer reads the same through its own call.
    for (int cap : {HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY, HORZSIZE, VERTSIZE})
        EXPECT_EQ(pl_get_device_caps(dc, cap), pl_printer_device_caps(dc, cap)) << cap;
    // Nothing can be drawn outside a page.
    EXPECT_EQ(pl_rectangle(dc, 0, 0, 10, 10), 0);
    EXPECT_EQ(pl_printer_copies(dc), 1);
    EXPECT_EQ(pl_printer_device_caps(nullptr, HORZRES), -1);
    // Pages only inside a document; one document at a time.
    EXPECT_EQ(pl_start_page(dc), 0);
    EXPECT_GT(pl_start_doc(dc, "Planora Document"), 0);
    EXPECT_EQ(pl_start_doc(dc, "Planora Document"), 0);
    // The document is open but no page is, so there is nothing to end.
    EXPECT_EQ(pl_end_page(dc), 0);
    // A document without pages prints nothing.
    EXPECT_EQ(pl_end_doc(dc), 1);
    struct stat st;
    // stat gives 0 for a file that exists, so any other result means the empty job left none at
    // the path it was given.
    EXPECT_NE(stat(opt.output_file.c_str(), &st), 0);
    EXPECT_EQ(pl_end_doc(dc), 0);
    EXPECT_EQ(pl_delete_printer_dc(dc), 1);
    EXPECT_EQ(pl_delete_printer_dc(dc), 0);

    opt.landscape = 1;
    opt.copies = 3;
    dc = pl_create_printer_dc(PL_PDF_PRINTER, &opt);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(pl_printer_device_caps(dc, HORZRES), 6300);
    EXPECT_EQ(pl_printer_device_caps(dc, VERTRES), 4800);
    EXPECT_EQ(pl_printer_copies(dc), 3);
    pl_delete_printer_dc(dc);
}

TEST(printer_Pdf, PrintedPageReadsBack)
{
    if (!have("pdftotext") || !have("pdftoppm")) GTEST_SKIP() << "skipped: needs poppler-utils";
    pl_ensure_app();
    std::string d = test_tempdir("prnpdf");
    // No file named: the document's name in the home folder.
    std::string oldhome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", d.c_str(), 1);
    PL_PRINTOPTIONS opt;
    opt.landscape = 0;
    opt.copies = 1;
    HDC dc = pl_create_printer_dc(PL_PDF_PRINTER, &opt);
    ASSERT_NE(dc, nullptr);
    // The temporary stream closes at the end of the statement, so the name is already taken when
    // pl_start_doc looks for a free one and has to settle on "(2)".
    std::ofstream(d + "/Planora Document.pdf") << "an earlier print";
    ASSERT_GT(pl_start_doc(dc, "Planora Document"), 0);
    // pl_start_doc has settled the path by now, so HOME can go back; the output file still lies in
    // d.
    setenv("HOME", oldhome.c_str(), 1);
    EXPECT_EQ(pl_printer_output_file(dc), d + "/Planora Document (2).pdf");
    SHEET sh = sheet_of(dc);
    EXPECT_EQ(sh.w, 5100);  // Letter at 600 dpi, a quarter-inch margin
    EXPECT_EQ(sh.h, 6600);
    EXPECT_EQ(sh.offx, 150);
    EXPECT_EQ(sh.offy, 150);
    ASSERT_EQ(pl_start_page(dc), 1);
    draw_test_page(dc);
    ASSERT_EQ(pl_end_page(dc), 1);
    ASSERT_EQ(pl_start_page(dc), 1);
    pl_text_out(dc, 600, 600, "Second page", -1);
    ASSERT_EQ(pl_end_page(dc), 1);
    ASSERT_EQ(pl_end_doc(dc), 1);
    pl_delete_printer_dc(dc);

    EXPECT_EQ(read_file_bytes(d + "/Planora Document.pdf"), "an earlier print");
    std::string pdf = d + "/Planora Document (2).pdf";
    ASSERT_EQ(run("pdfinfo \"" + pdf + "\" > " + d + "/info.txt"), 0);
    std::string info = read_file_bytes(d + "/info.txt");
    int pages = 0;
    size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    std::sscanf(info.c_str() + at, "Pages: %d", &pages);
    EXPECT_EQ(pages, 2);
    EXPECT_NE(info.find("Planora Document"), std::string::npos) << info;
    check_test_page(pdf, 1, d, sh);
    ASSERT_EQ(run("pdftotext -f 2 -l 2 \"" + pdf + "\" " + d + "/p2.txt"), 0);
    EXPECT_NE(read_file_bytes(d + "/p2.txt").find("Second page"), std::string::npos);
}

TEST(printer_Metafile, RecordedPagePlaysOntoThePrinter)
{
    if (!have("pdftotext") || !have("pdftoppm")) GTEST_SKIP() << "skipped: needs poppler-utils";
    pl_ensure_app();
    std::string d = test_tempdir("emf");
    PL_PRINTOPTIONS opt;
    opt.landscape = 0;
    opt.copies = 2;
    opt.output_file = d + "/plot.pdf";
    HDC prn = pl_create_printer_dc(PL_PDF_PRINTER, &opt);
    ASSERT_NE(prn, nullptr);
    int w = pl_printer_device_caps(prn, HORZRES), h = pl_printer_device_caps(prn, VERTRES);
    SHEET sh = sheet_of(prn);
    // Made with the printer as reference, the recording has its 600 dpi, so draw_test_page uses a
    // scale of 1 and the same SHEET serves for the check.
    HDC mf_dc = pl_create_enh_metafile(prn, w, h);
    ASSERT_NE(mf_dc, nullptr);
    EXPECT_EQ(pl_printer_device_caps(mf_dc, LOGPIXELSY), 600);
    draw_test_page(mf_dc);
    HENHMETAFILE mf = pl_close_enh_metafile(mf_dc);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(pl_close_enh_metafile(mf_dc), nullptr);
    // The same size as the recording, so it plays without stretching.
    RECT page = {0, 0, w, h};
    EXPECT_EQ(pl_play_enh_metafile(prn, mf, &page), 0);  // no page open
    ASSERT_GT(pl_start_doc(prn, "Planora Document"), 0);
    // The copies are made here, by playing one recording onto a new page each time; with copies at
    // 2 the file gets two pages, and both are checked.
    for (int copy = 0; copy < pl_printer_copies(prn); ++copy) {
        ASSERT_EQ(pl_start_page(prn), 1);
        EXPECT_EQ(pl_play_enh_metafile(prn, mf, &page), 1);
        ASSERT_EQ(pl_end_page(prn), 1);
    }
    ASSERT_EQ(pl_end_doc(prn), 1);
    pl_delete_printer_dc(prn);
    pl_delete_enh_metafile(mf);
    check_test_page(opt.output_file, 1, d, sh);
    check_test_page(opt.output_file, 2, d, sh);
}

TEST(printer_Metafile, PlaysStretchedOntoABitmap)
{
    HDC mf_dc = pl_create_enh_metafile(nullptr, 100, 50);
    ASSERT_NE(mf_dc, nullptr);
    // Without a reference device the recording takes 96 dpi.
    EXPECT_EQ(pl_printer_device_caps(mf_dc, LOGPIXELSX), 96);
    HBRUSH red = pl_create_solid_brush(RGB(255, 0, 0));
    RECT r = {10, 10, 30, 20};
    pl_fill_rect(mf_dc, &r, red);
    HENHMETAFILE mf = pl_close_enh_metafile(mf_dc);
    ASSERT_NE(mf, nullptr);
    CANVAS c = canvas_make(200, 100);
    RECT whole = {0, 0, 200, 100};
    // Twice the recorded 100 x 50, so the rectangle from (10, 10) to (30, 20) lands on (20, 20) to
    // (60, 40). The first two pixels read below lie inside it, the other two outside.
    ASSERT_EQ(pl_play_enh_metafile(c.dc, mf, &whole), 1);
    ASSERT_EQ(pl_play_enh_metafile(c.dc, mf, &whole), 1);  // played again
    EXPECT_EQ(pl_get_pixel(c.dc, 40, 30), RGB(255, 0, 0));  // (20, 15) doubled
    EXPECT_EQ(pl_get_pixel(c.dc, 21, 21), RGB(255, 0, 0));
    EXPECT_EQ(pl_get_pixel(c.dc, 70, 30), RGB(255, 255, 255));
    EXPECT_EQ(pl_get_pixel(c.dc, 15, 15), RGB(255, 255, 255));
    // The canvas still draws with its own state afterwards.
    RECT dot = {100, 80, 102, 82};
    // If the doubling had stayed in force, this dot would go to (200, 160), off the canvas, and
    // the pixel would stay white.
    pl_fill_rect(c.dc, &dot, red);
    EXPECT_EQ(pl_get_pixel(c.dc, 101, 81), RGB(255, 0, 0));
    canvas_free(c);
    pl_delete_object(red);
    pl_delete_enh_metafile(mf);
    EXPECT_EQ(pl_play_enh_metafile(nullptr, mf_dc ? nullptr : nullptr, nullptr), 0);
}

// Run by tests/scripts/printer_cups.sh, which starts a private print
// server with a queue that writes into a file.
TEST(printer_Cups, PageGoesThroughARealQueue)
{
    // Both variables are needed: the queue to print to, and the file in which its output ends up.
    const char *queue = getenv("PLNR_CUPS_QUEUE");
    const char *output = getenv("PLNR_CUPS_OUTPUT");
    if (!queue || !output) GTEST_SKIP() << "no print server set up (tests/scripts/printer_cups.sh runs this)";
    pl_ensure_app();
    ASSERT_TRUE(pl_printer_exists(queue));
    EXPECT_EQ(pl_default_printer(), queue);
    PL_PRINTOPTIONS opt;
    opt.landscape = 0;
    opt.copies = 1;
    HDC dc = pl_create_printer_dc(queue, &opt);
    ASSERT_NE(dc, nullptr);
    SHEET sh = sheet_of(dc);
    ASSERT_GT(pl_start_doc(dc, "Planora Document"), 0);
    ASSERT_EQ(pl_start_page(dc), 1);
    draw_test_page(dc);
    ASSERT_EQ(pl_end_page(dc), 1);
    ASSERT_EQ(pl_end_doc(dc), 1);
    pl_delete_printer_dc(dc);
    // The queue passes the job through unchanged once it has printed.
    std::string d = test_tempdir("cups");
    // Waits up to 300 rounds of a tenth of a second. grep succeeds while lpstat lists a job, so a
    // nonzero status means the queue is empty; the output must also hold bytes before the loop
    // ends early. If the time runs out, the check for the PDF header decides.
    for (int i = 0; i < 300; ++i) {
        if (run("lpstat -o 2>/dev/null | grep -q .") != 0 && read_file_bytes(output).size() > 0) break;
        usleep(100000);
    }
    std::string pdf = read_file_bytes(output);
    ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    // Copied into the test's own folder, as check_test_page takes a path; the temporary stream is
    // closed before the tools open the file.
    std::ofstream(d + "/job.pdf", std::ios::binary) << pdf;
    check_test_page(d + "/job.pdf", 1, d, sh);
}
