// The printer and raster writer and the device set-up before a plot run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <string>

#include "model/arcs.h"
#include "model/header.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "output/dxfwrite.h"
#include "output/hdrdefault.h"
#include "output/plotsetup.h"
#include "output/printplot.h"
#include "output/tiffout.h"
#include "platform/metafile.h"
#include "platform/printer.h"
#include "platform/testdrv.h"
#include "services/gdiobjs.h"
#include "services/progdir.h"
#include "tests/output/output_support.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/symbols.h"

namespace {

// Checks how the plot writer turns world coordinates into device output, and how plotter_init and
// plotter prepare the device first. The fixtures build on one another: PrintWriter maps a 64 by 64
// world onto a test surface, PrintBitmap adds a program folder with a bitmap, and PlotSetup adds a
// project with a saved view. Tests set shared globals such as the extents, window, device and
// scale, call the writer, then read back pixels, the preview items listed from pv_head[0] and the
// logged messages. Since those globals outlive a test, whatever a test changes has to be put back
// by it or its fixture.
void set_device(int x1, int y1, int x2, int y2, double xmax, double ymax, double xmin, double ymin)
{
    plot_extents[0] = x1, plot_extents[1] = y1, plot_extents[2] = x2, plot_extents[3] = y2;
    // The maxima come before the minima, and x runs backwards: xmax lands on the left extent,
    // while ymin lands on the top one.
    plot_window[0] = xmax, plot_window[1] = ymax, plot_window[2] = xmin, plot_window[3] = ymin;
}

std::string messages()
{
    std::string s;
    for (const TD_MSGBOX &m : td_msgbox_log()) s += m.text + "\n";
    // Emptying the log means the next call returns just the messages shown since this one.
    td_msgbox_clear();
    return s;
}

int count_items(int kind)
{
    int n = 0;
    for (PVITEM *i = pv_head[0]; i; i = i->next) n += i->kind == kind;
    return n;
}

bool dark(COLORREF c) { return (c & 0xFFFFFF) == 0; }

class PrintWriter : public PlotDevice {
protected:
    // The base set-up runs first because the lines below adjust the state and the surface it
    // prepares.
    void SetUp() override
    {
        PlotDevice::SetUp();
        output_device = OUT_PRINTER;
        set_device(0, 0, 64, 64, 64, 64, 0, 0);  // world (x, y) on pixel (64 - x, y)
        printerplot_fontweight = 400;
    }
    void TearDown() override
    {
        // Undone before the base tear-down, so that neither the printer hook nor monochrome output
        // leaks into a later test.
        plot_printercaps_hook = nullptr;
        printerplot_monochrome = 0;
        PlotDevice::TearDown();
    }
    COLORREF px(int x, int y) { return pl_get_pixel(out.dc, x, y) & 0xFFFFFF; }
    int dark_pixels()
    {
        int n = 0;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) n += px(x, y) != RGB(255, 255, 255);
        // Counts whatever is not pure white, so coloured and grey pixels count as well as black
        // ones.
        return n;
    }
};

TEST_F(PrintWriter, WorldToDeviceRoundsHalfAwayFromZero)
{
    struct Case {
        int e[4];
        double w[4], x, y;
        int px, py;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 10, 0, 0}, 2.5, 2.5, 8, 3},       // 7.5 -> 8, 2.5 -> 3
        {{-10, -10, 0, 0}, {10, 10, 0, 0}, 7.5, 2.5, -8, -8},   // -7.5 -> -8 both
        {{-206, -75, 3093, 2475}, {10, 10, 0, 0}, 10, 0, -206, -75},
        {{0, 0, 100, 100}, {5, 5, 5, 5}, 3, 3, 0, 0},           // zero span
    };
    for (const Case &c : cases) {
        set_device(c.e[0], c.e[1], c.e[2], c.e[3], c.w[0], c.w[1], c.w[2], c.w[3]);
        // Starting from 99 shows that both results are really written, also for a zero span, where
        // the answer is 0 and not an untouched variable.
        int x = 99, y = 99;
        printplot_worldtodev(c.x, c.y, &x, &y);
        EXPECT_EQ(x, c.px) << c.x;
        EXPECT_EQ(y, c.py) << c.y;
    }
}

TEST_F(PrintWriter, MonochromeFillFollowsFillModeNotColour)
{
    pnt c{32, 32};
    printerplot_monochrome = 1;
    printplot_circle(&c, 10, 1, 4, 1);
    EXPECT_EQ(px(32, 32), RGB(0, 0, 0));
    // Painted black first, because on the white surface a white fill could not be told from no
    // fill.
    surface_fill(out.dc, 64, 64, RGB(0, 0, 0));
    printplot_circle(&c, 10, 1, 4, 2);
    EXPECT_EQ(px(32, 32), RGB(255, 255, 255));
    printerplot_monochrome = 0;
    printplot_circle(&c, 10, 1, 4, 1);
    EXPECT_EQ(px(32, 32), palette_rgb[4] & 0xFFFFFF);
    // Each of the three circles also left an item for the preview, whatever its fill.
    EXPECT_EQ(count_items(PVI_CIRCLE), 3);
}

TEST_F(PrintWriter, WideArcBecomesShortChordsButPreviewKeepsOneArc)
{
    set_device(0, 0, 4000, 4000, 4000, 4000, 0, 0);  // one world unit per pixel
    pnt c{2000, 2000};
    // Radius 1025 is one more than the largest that is still drawn as a single arc, as the call
    // with 1024 below shows.
    printplot_arc(&c, 1025, 0, 90);
    EXPECT_EQ(count_items(PVI_ARC), 0);
    int lines = 0;
    for (PVITEM *i = pv_head[0]; i; i = i->next) {
        if (i->kind != PVI_LINE) continue;
        auto *l = (PVI_LINEREC *)i->data;
        EXPECT_LE(std::hypot(l->x2 - l->x1, l->y2 - l->y1), 32.5);
        // Every chord end lies on the circle.
        EXPECT_NEAR(std::hypot(l->x2 - 2000, l->y2 - 2000), 1025, 1e-6);
        lines++;
    }
    // The quarter circle is about 1025 x 1.571 = 1610 long, so chords of at most 32.5 need about
    // fifty pieces.
    EXPECT_GT(lines, 50);

    // Empties the item list, so the counts that follow belong to the next arc alone.
    plotpreview_freelists();
    printplot_arc(&c, 1024, 0, 90);
    EXPECT_EQ(count_items(PVI_ARC), 1);
    EXPECT_EQ(count_items(PVI_LINE), 0);

    plotpreview_freelists();
    // With preview_only set, the radius that was split above stays one arc.
    preview_only = 1;
    printplot_arc(&c, 1025, 0, 90);
    EXPECT_EQ(count_items(PVI_ARC), 1);
    EXPECT_EQ(count_items(PVI_LINE), 0);
}

TEST_F(PrintWriter, TinyNotesAreLeftOffTheDevice)
{
    struct Case {
        int span, size;
        bool drawn;
    } cases[] = {{600, 1, false}, {64, 20, true}};  // 1/600 of 21.59 cm is below 0.036 cm
    for (const Case &c : cases) {
        // Wiped for each case, so that the count is not fed by an earlier note.
        surface_fill(out.dc, 64, 64, RGB(255, 255, 255));
        // The vertical span serves as both extent and window, which makes one world unit one
        // pixel. The drawn case is then 20/64 of 21.59 cm, about 6.7 cm high.
        set_device(0, 0, 64, c.span, 64, c.span, 0, 0);
        printplot_str(c.size, 0, "WWW", 60, c.span / 2.0, 0, "");
        EXPECT_EQ(dark_pixels() > 0, c.drawn) << c.span;
    }
    EXPECT_EQ(pv_head[0], nullptr);  // the echo is made by the caller
}

TEST_F(PrintWriter, HeaderTextAtMinusNinetyIsEscapement2700)
{
    // The expected picture is drawn with direct calls on a second surface and compared pixel by
    // pixel. World x 40 falls on pixel 64 - 40 = 24, which is where the reference text starts.
    printplot_hdrstr("TEXT", 40, 8, 200, -90, "");
    SURFACE ref = surface_make(64, 64, RGB(255, 255, 255));
    LOGFONT lf;
    init_logfont(&lf, 0);
    // The size of 200 is in points, 72.27 to the inch, on a sheet 8.5 inches high shown in 64
    // pixels: 12800 / 614.3 is 20.8, cut to 20. The minus sign asks for character height, not cell
    // height.
    lf.lfHeight = -(int)(200 * 64 / (8.5 * 72.27));
    lf.lfWeight = 400;
    // Escapement counts tenths of a degree anticlockwise, so -90 becomes 270 degrees, or 2700. The
    // preview item below holds the same angle as 270.
    lf.lfEscapement = lf.lfOrientation = 2700;
    HFONT f = pl_create_font_indirect(&lf);
    HGDIOBJ old = pl_select_object(ref.dc, f);
    pl_set_bk_mode(ref.dc, TRANSPARENT);
    pl_text_out(ref.dc, 24, 8, "TEXT", 4);
    // The font has to be selected out before it is deleted.
    pl_select_object(ref.dc, old);
    pl_delete_object(f);
    // Without this, two blank surfaces would pass the comparison below.
    EXPECT_GT(dark_pixels(), 0);
    EXPECT_EQ(pixels_of(out.dc, 64, 64), pixels_of(ref.dc, 64, 64));
    surface_free(ref);
    ASSERT_EQ(count_items(PVI_TEXT), 1);
    EXPECT_EQ(((PVI_TEXTREC *)pv_head[0]->data)->angle, 270);
}

// A page recorded as a printed plot is and played onto the PDF printer: the
// strokes are where they were drawn and the texts are found.
TEST_F(PrintWriter, RecordedPagePrintsOnThePdfPrinter)
{
    if (std::system("command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null") != 0)
        GTEST_SKIP() << "needs poppler-utils";
    std::string d = test_tempdir("printplot-pdf");
    PL_PRINTOPTIONS opt;
    opt.landscape = 1;
    opt.copies = 1;
    opt.output_file = d + "/plot.pdf";
    HDC prn = pl_create_printer_dc(PL_PDF_PRINTER, &opt);
    ASSERT_NE(prn, nullptr);
    int w = pl_printer_device_caps(prn, HORZRES), h = pl_printer_device_caps(prn, VERTRES);
    int offx = pl_printer_device_caps(prn, PL_PHYSICALOFFSETX), offy = pl_printer_device_caps(prn, PL_PHYSICALOFFSETY);
    int dpi = pl_printer_device_caps(prn, LOGPIXELSX);
    HDC mf = pl_create_enh_metafile(prn, w, h);
    ASSERT_NE(mf, nullptr);
    // From here the writer draws into the recording instead of the test surface.
    out_hdc = mf;
    set_device(0, 0, w, h, w, h, 0, 0);  // world (x, y) on pixel (w - x, y)
    // A fiftieth of an inch is 1.2 pixels at the 60 dpi used for the check, wide enough to show up
    // dark.
    HPEN pen = pl_create_pen(PS_SOLID, dpi / 50, RGB(0, 0, 0));
    HGDIOBJ oldpen = pl_select_object(mf, pen);
    pl_select_object(mf, pl_get_stock_object(NULL_BRUSH));
    // Since x is mirrored, the line runs from 0.1w to 0.5w on the page at height 0.2h, and the
    // arc's centre sits at 0.7w, 0.3h. Its half circle from 0 to 180 degrees is the upper one,
    // with its top at 0.2h.
    pnt a{w - w * 0.1, h * 0.2}, b{w - w * 0.5, h * 0.2}, c{w * 0.3, h * 0.3};
    printplot_moveto(&a);
    printplot_lineto(&b);
    printplot_arc(&c, h * 0.1, 0, 180);
    printplot_str(dpi / 4, 0, "PLOTWRITER", w - w * 0.1, h * 0.7, 0, "Courier New");
    printplot_hdrstr("HEADERLINE", w - w * 0.1, h * 0.9, 24, 0, "Arial");
    pl_select_object(mf, oldpen);
    pl_delete_object(pen);
    HENHMETAFILE rec = pl_close_enh_metafile(mf);
    // Put back before the assertions, since a failing one leaves the test at once and out_hdc
    // would still name the closed recording.
    out_hdc = out.dc;
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(play_page(prn, rec, w, h), 1);

    std::string txt = d + "/plot.txt", img = d + "/plot";
    ASSERT_EQ(std::system(("pdftotext \"" + opt.output_file + "\" " + txt).c_str()), 0);
    std::string text = read_file_bytes(txt);
    EXPECT_NE(text.find("PLOTWRITER"), std::string::npos) << text;
    EXPECT_NE(text.find("HEADERLINE"), std::string::npos) << text;
    ASSERT_EQ(std::system(("pdftoppm -gray -r 60 -singlefile \"" + opt.output_file + "\" " + img).c_str()), 0);
    std::string pgm = read_file_bytes(img + ".pgm");
    std::istringstream in(pgm);
    std::string magic;
    int pw, ph, maxv;
    in >> magic >> pw >> ph >> maxv;
    // A binary PGM has a single whitespace byte between its header and the pixels; skipping it
    // makes start the offset of the first pixel.
    in.get();
    size_t start = (size_t)in.tellg();
    // Takes a point in printer pixels to the 60 dpi picture and returns the darkest grey within
    // two pixels of it, which absorbs rounding. The physical offsets are added because the picture
    // shows the whole sheet, while drawing starts at the printable corner. A point off the picture
    // yields 255.
    auto darkest = [&](double x, double y) {
        int gx = (int)((offx + x) * 60 / dpi), gy = (int)((offy + y) * 60 / dpi), v = 255;
        for (int yy = gy - 2; yy <= gy + 2; yy++)
            for (int xx = gx - 2; xx <= gx + 2; xx++)
                if (xx >= 0 && yy >= 0 && xx < pw && yy < ph) v = std::min(v, (int)(unsigned char)pgm[start + (size_t)yy * pw + xx]);
        return v;
    };
    EXPECT_LT(darkest(w * 0.3, h * 0.2), 128);           // the line
    EXPECT_GT(darkest(w * 0.3, h * 0.45), 200);          // below it: blank
    EXPECT_LT(darkest(w * 0.7, h * 0.3 - h * 0.1), 128); // the arc's top
    EXPECT_GT(darkest(w * 0.7, h * 0.3 + h * 0.1), 200); // no lower half
}

class PrintBitmap : public PrintWriter {
protected:
    std::string dir;
    void SetUp() override
    {
        PrintWriter::SetUp();
        char tmpl[] = "/tmp/printbmpXXXXXX";
        // A fresh folder for each test, used as the program folder, since bitmaps are looked up by
        // name there.
        dir = mkdtemp(tmpl);
        set_programdir_to(dir.c_str());
        write_bmp(dir + "/LOGO.bmp", 8, 8);
    }
    void TearDown() override
    {
        // The file goes first, because rmdir removes only an empty folder.
        unlink((dir + "/LOGO.bmp").c_str());
        rmdir(dir.c_str());
        PrintWriter::TearDown();
    }
    // Width in pixels of the bitmap's black run on one row. The tests use row 10, which lies
    // inside the image, as it starts at row 4.
    int run_length(int y)
    {
        int n = 0;
        for (int x = 0; x < 64; x++) n += dark(px(x, y));
        return n;
    }
};

int caps600(int index) { return index == LOGPIXELSX || index == LOGPIXELSY ? 600 : 0; }

TEST_F(PrintBitmap, HalfSizeIsScaledByTheDeviceResolution)
{
    // The expected widths rest on this: 9600 in the sums below is 96 dpi times 100 percent.
    ASSERT_EQ(pl_get_device_caps(back_hdc, LOGPIXELSX), 96);
    plot_printercaps_hook = caps600;
    // The lower-case name finds LOGO.bmp, so case does not matter here.
    EXPECT_EQ(printplot_bitmap("logo", 60, 4, 50, 50), 1);  // 8 x 600 x 50 / 9600
    EXPECT_EQ(run_length(10), 25);
    surface_fill(out.dc, 64, 64, RGB(255, 255, 255));
    output_device = OUT_RASTER;
    // The raster device counts as 300 dpi although the printer hook still reports 600, so the
    // width is 12.5, which comes out as 12.
    EXPECT_EQ(printplot_bitmap("LOGO", 60, 4, 50, 50), 1);  // 8 x 300 x 50 / 9600
    EXPECT_EQ(run_length(10), 12);
    EXPECT_EQ(count_items(PVI_BITMAP), 2);
}

TEST_F(PrintBitmap, MissingOrOutsideFilesAreRefused)
{
    plot_printercaps_hook = caps600;
    // A bitmap really exists one folder up, so "../LOGO" is refused for its path and not because
    // the file is missing.
    write_bmp(dir + "/../LOGO.bmp", 8, 8);
    for (const char *name : {"NOLOGO", "../LOGO"}) {
        EXPECT_EQ(printplot_bitmap(name, 60, 4, 50, 50), 0);
        EXPECT_EQ(messages(), "ERROR(printplot_bitmap): Could not load " + dir + "/" + name + ".bmp.\n");
    }
    unlink((dir + "/../LOGO.bmp").c_str());
    EXPECT_EQ(pv_head[0], nullptr);
    EXPECT_EQ(dark_pixels(), 0);
}

// The device set-up, on a project of its own.
class PlotSetup : public PrintWriter {
protected:
    void SetUp() override
    {
        PrintWriter::SetUp();
        sectfix_newproject("plotsetup");
        td_msgbox_clear();
        dpsqr = 100;
        plot_scale = 0.25;
        // The two view corners average to (200, 100), the centre that the tests below expect on
        // the sheet.
        f_put_view(0, 300, 200);
        f_put_view(1, 100, 0);
    }
    void TearDown() override
    {
        sectfix_closeproject();
        raster_width = raster_height = 0;
        PrintWriter::TearDown();
    }
    // Stores the drawing area in record 3 of the project's MULT header: a show flag and two
    // corners in thousandths of an inch.
    void set_drawarea(char show, int x1, int y1, int x2, int y2)
    {
        ASSERT_GE(open_storefile("MULT", 4, 1), 0);
        // An index of -1 means there are no header records yet, so the default ones are copied in
        // before record 3 can be read.
        if (hdr_lastindex == -1) copy_defheader();
        HDRREC r;
        ASSERT_GE(h_get_rec(3, &r), 0);
        r.show[0] = show;
        r.namex[0] = x1, r.namey[0] = y1, r.valx[0] = x2, r.valy[0] = y2;
        h_put_rec(3, &r);
        close_storefile(4);
    }
    void raster()
    {
        output_device = OUT_RASTER;
        // An 11 by 8.5 inch sheet at 300 pixels an inch.
        raster_width = 3300;
        raster_height = 2550;
    }
};

// 3000 pixels over 254 mm and 1500 over 127 mm both make 300 pixels an inch.
int caps_printer(int index)
{
    switch (index) {
    case HORZRES: return 3000;
    case VERTRES: return 1500;
    case HORZSIZE: return 254;
    case VERTSIZE: return 127;
    default: return 0;
    }
}

// Printable 250 x 190 mm at 10 pixels a millimetre: about half an inch
// short of the A sheet on the right.
int caps_narrow(int index)
{
    switch (index) {
    case HORZRES: return 2500;
    case VERTRES: return 1900;
    case HORZSIZE: return 250;
    case VERTSIZE: return 190;
    default: return 0;
    }
}

TEST_F(PlotSetup, PrinterExtentsWidenToTheWholeSheet)
{
    set_drawarea('N', 0, 0, 0, 0);
    plot_printercaps_hook = caps_printer;
    ASSERT_EQ(plotter_init(), 1);
    // The 11 by 8.5 inch sheet takes 3300 by 2550 pixels at this resolution. It starts 0.6875 inch
    // (206.25 pixels) left of the printable area and 0.25 inch (75 pixels) above it, so it ends at
    // 3093.75 and 2475, with fractions cut.
    EXPECT_EQ(plot_extents[0], -206);
    EXPECT_EQ(plot_extents[1], -75);
    EXPECT_EQ(plot_extents[2], 3093);
    EXPECT_EQ(plot_extents[3], 2475);
    EXPECT_EQ(messages(), "");
}

TEST_F(PlotSetup, PreviewShadesTheUnprintableMargins)
{
    set_drawarea('N', 0, 0, 0, 0);
    plot_printercaps_hook = caps_narrow;
    ASSERT_EQ(plotter_init(), 1);
    EXPECT_EQ(plot_extents[0], -174);
    EXPECT_EQ(plot_extents[2], 2619);
    // In pixels of the preview, 174 x 400 / 2793 is 24.9, cut to 24, and (174 + 2500) x 400 / 2793
    // is 382.96, cut to 382. Here 2793 is the extent from -174 to 2619.
    COLORREF gray = palette_rgb[3] & 0xFFFFFF, white = RGB(255, 255, 255);
    // Left band 24 of 400 pixels (0.6875 inch of 11), right band from 382.
    EXPECT_EQ(at(23, 150), gray);
    EXPECT_EQ(at(24, 150), white);
    EXPECT_EQ(at(381, 150), white);
    EXPECT_EQ(at(382, 150), gray);
    EXPECT_EQ(at(200, 7), gray);
    EXPECT_EQ(at(200, 8), white);
    EXPECT_EQ(at(200, 271), white);
    EXPECT_EQ(at(200, 272), gray);
    ASSERT_NE(pv_frame, nullptr);
    // The frame's left edge is the first white column, and its right edge the first grey one.
    EXPECT_EQ(pv_frame->left, 24);
    EXPECT_EQ(pv_frame->right, 382);
}

TEST_F(PlotSetup, RasterWindowIsCentredOnTheSavedView)
{
    // The flag 'N' leaves the stored corners unused, so the view lands on the middle of the sheet
    // and not of this area.
    set_drawarea('N', 1000, 2001, 3000, 4000);
    raster();
    ASSERT_EQ(plotter_init(), 1);
    EXPECT_EQ(plot_extents[0], 0);
    EXPECT_EQ(plot_extents[1], 0);
    EXPECT_EQ(plot_extents[2], 3300);
    EXPECT_EQ(plot_extents[3], 2550);
    // At 100 world units a square and a scale of 0.25, 11 inches span 4400 units and 8.5 inches
    // 3400.
    EXPECT_NEAR(plot_window[0] - plot_window[2], 11 * dpsqr / plot_scale, 1e-6);
    EXPECT_NEAR(plot_window[1] - plot_window[3], 8.5 * dpsqr / plot_scale, 1e-6);
    EXPECT_NEAR(plot_centre.x, 200, 1e-6);
    EXPECT_NEAR(plot_centre.y, 100, 1e-6);
    double wx, wy;
    hdr_toworld(5500, 4250, &wx, &wy);  // the sheet centre
    EXPECT_NEAR(wx, 200, 1e-6);
    EXPECT_NEAR(wy, 100, 1e-6);
}

TEST_F(PlotSetup, ShownDrawingAreaTakesTheView)
{
    set_drawarea('y', 1000, 2001, 3000, 4000);
    raster();
    ASSERT_EQ(plotter_init(), 1);
    double wx, wy;
    // Each corner is halved before adding: 1000/2 + 3000/2 = 2000, and 2001/2 + 4000/2 = 1000 +
    // 2000 = 3000, not 3000.5. The lower-case flag counts as shown.
    hdr_toworld(2000, 3000, &wx, &wy);  // integer halves of the two corners
    EXPECT_NEAR(wx, 200, 1e-6);
    EXPECT_NEAR(wy, 100, 1e-6);
    EXPECT_EQ(messages(), "");
}

TEST_F(PlotSetup, UnreadableDrawingAreaKeepsTheSheetCentre)
{
    set_drawarea('Y', 1000, 2001, 3000, 4000);
    char path[300];
    ASSERT_TRUE(proj_filepath("MULT.H80", path, sizeof path));
    // Keeps the two leading bytes and records 0 to 2, so reading record 3 fails. The set-up
    // reports that but still succeeds.
    ASSERT_EQ(truncate(path, 2 + 3 * HDRREC_SIZE), 0);
    raster();
    ASSERT_EQ(plotter_init(), 1);
    EXPECT_EQ(messages(), "ERROR(printplot_offset): Error reading header file - drw_area.\n");
    EXPECT_NEAR(plot_centre.x, 200, 1e-6);
    EXPECT_NEAR(plot_centre.y, 100, 1e-6);
}

int caps_nosize(int index) { return index == HORZSIZE ? 0 : caps_printer(index); }
int caps_nopixels(int index) { return index == HORZRES ? 0 : caps_printer(index); }

TEST_F(PlotSetup, ZeroSizesAreRefused)
{
    set_drawarea('N', 0, 0, 0, 0);
    // Each case zeroes one divisor: the printable width in millimetres, the width in pixels, the
    // plot scale or the sheet width.
    struct Case {
        int device;
        int (*caps)(int);
        double sheet_w, scale;
    } cases[] = {
        {OUT_PRINTER, caps_nosize, 11, 0.25},
        {OUT_PRINTER, caps_nopixels, 11, 0.25},
        {OUT_PRINTER, caps_printer, 11, 0},
        {OUT_RASTER, nullptr, 0, 0.25},
    };
    // Gives the raster case a valid size, so its sheet width is the one thing wrong with it; the
    // device set here is replaced in the loop.
    raster();
    for (const Case &c : cases) {
        output_device = c.device;
        plot_printercaps_hook = c.caps;
        sheet_size[0][0] = c.sheet_w;
        plot_scale = c.scale;
        EXPECT_EQ(plotter_init(), 0);
        EXPECT_EQ(messages(), "ERROR(plotter_init): Divide By Zero.\n");
    }
    // The set-up above does not reset the sheet size, so a zero left here would reach the tests
    // that follow.
    sheet_size[0][0] = 11;
}

TEST_F(PlotSetup, DxfFallsBackToTheProjectFolder)
{
    export_usepath = 1;
    snprintf(export_path, sizeof export_path, "%s", "/nonexistent/export");
    // The plot still starts when the export folder cannot be used: the file is opened in the
    // project folder as a .TMP, after one warning.
    ASSERT_EQ(plotter(), 0);
    dxf_abort();
    EXPECT_EQ(messages(), "WARNING: Could not use specified .DXF file export directory; using default.\n");
    std::string tmp = std::string(proj_dir) + proj_name + ".TMP";
    std::ifstream f(tmp);
    std::string head((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(head.find("HEADER"), std::string::npos);
    EXPECT_NE(head.find("ENTITIES"), std::string::npos);
    EXPECT_EQ(plot_dxfinexport, 0);
    unlink(tmp.c_str());

    // With the project folder broken as well there is nowhere left to write, and plotter returns
    // 33. The true folder is put back before the checks, as the fixture still needs it to close
    // the project.
    std::string saved = proj_dir;
    snprintf(proj_dir, sizeof proj_dir, "%s", "/nonexistent/proj/");
    EXPECT_EQ(plotter(), 33);
    snprintf(proj_dir, sizeof proj_dir, "%s", saved.c_str());
    EXPECT_EQ(messages(),
              "WARNING: Could not use specified .DXF file export directory; using default.\n"
              "ERROR(plotter): Could not open DXF file for write.\n");
    export_usepath = 0;
}

}  // namespace

// An outline's arc wider than the device arc takes, drawn as short chords:
// they run from one end of the stored arc to the other through its middle,
// all on the stored side of its chord (bulging out of a section and in).
TEST_F(PrintWriter, WideOutlineArcRunsInChordsOnItsStoredSide)
{
    set_device(0, 0, 4000, 4000, 4000, 4000, 0, 0);  // one world unit per pixel
    for (double mid_x : {1500.0, 2500.0}) {
        SCOPED_TRACE(mid_x);
        plotpreview_freelists();
        plotpreview_setelement(0);
        // The circle through (2000, 1000), (mid_x, 2000) and (2000, 3000): radius 1250.
        pnt p = {2000, 1000}, q = {2000, 3000}, mid = {mid_x, 2000};
        // The half chord is 1000 and the bulge 500, so the radius is (1000² + 500²) / (2 x 500) =
        // 1250. The centre lies that far from the middle point, across the chord: x is 2750 for
        // 1500 and 1250 for 2500.
        pnt k = {mid_x < 2000 ? mid_x + 1250 : mid_x - 1250, 2000}, m = {ARC_MARKER, 0};
        // Tries both directions and keeps the one whose midpoint falls on mid_x, so the test does
        // not assume which of them bulges which way.
        for (double dir : {ARC_RIGHT, ARC_LEFT}) {
            pnt at;
            arc_midpnt(&at, p, k, q, dir == ARC_LEFT);
            if (std::fabs(at.x - mid_x) < 1e-3) m.y = dir;
        }
        ASSERT_NE(m.y, 0.0);
        ASSERT_EQ(draw_arc3pnt(&m, &p, &k, &q), 1);
        int lines = 0, near_p = 0, near_q = 0, near_mid = 0;
        for (PVITEM *i = pv_head[0]; i; i = i->next) {
            if (i->kind != PVI_LINE) continue;
            auto *l = (PVI_LINEREC *)i->data;
            for (pnt e : {pnt{l->x1, l->y1}, pnt{l->x2, l->y2}}) {
                // On the stored side of the chord x = 2000, or on it (the
                // program's pi moves the ends by a few millionths).
                EXPECT_GE((e.x - 2000) * (mid_x - 2000), -0.1) << e.x << ", " << e.y;
                near_p += std::hypot(e.x - p.x, e.y - p.y) < 1e-3;
                near_q += std::hypot(e.x - q.x, e.y - q.y) < 1e-3;
                // The middle may fall between two chord ends, but with chords of at most 32.5 one
                // end is less than 33 away.
                near_mid += std::hypot(e.x - mid.x, e.y - mid.y) < 33;
            }
            lines++;
        }
        // The arc spans about 106 degrees, some 2318 units, which needs more than seventy such
        // chords.
        EXPECT_GT(lines, 50);
        EXPECT_GE(near_p, 1);
        EXPECT_GE(near_q, 1);
        EXPECT_GE(near_mid, 1);
    }
}
