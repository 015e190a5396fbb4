// The sheet-unit primitives, the preview echo of note and dimension texts,
// the point mark, and the protocol every writer follows.
#include <gtest/gtest.h>

#include "output/dxfwrite.h"
#include "tests/output/output_support.h"
#include "tests/support/testenv.h"
#include "view/scrolllist.h"

namespace {

// Checks what sheet-unit drawing calls leave behind in three places: the DXF file, the pixels of
// two surfaces and the display list of the current element. The fixture adds a second surface,
// which tests assign to draw_hdc, and a path for the DXF file. A test that wants file output calls
// dxf_open, draws, and then takes the bytes from written(), which closes the file. The globals
// output_device and preview_only decide which of the three places a call reaches.
class SheetPrim : public PlotDevice {
protected:
    SURFACE window{};
    std::string file;
    void SetUp() override
    {
        PlotDevice::SetUp();
        window = surface_make(W, H, RGB(255, 255, 255));
        file = test_tempdir("sheetprim") + "/OUT.DXF";
    }
    void TearDown() override
    {
        // A test stopped by a failed ASSERT can leave the file open, so it is dropped here.
        dxf_abort();
        // Cleared before the surface is freed, so that the global does not go on naming a context
        // that is gone.
        draw_hdc = nullptr;
        surface_free(window);
        PlotDevice::TearDown();
    }
    // The file written since dxf_open, closed.
    std::string written()
    {
        dxf_close();
        return read_file_bytes(file);
    }
    static int count(const std::string &s, const char *what)
    {
        int n = 0;
        // The search resumes one character after each hit, so overlapping matches count: "aa" is
        // found twice in "aaa".
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
        return n;
    }
    // Counts each pixel that is not pure white, however light it is.
    int dark(HDC dc)
    {
        int n = 0;
        for (COLORREF c : pixels_of(dc, W, H)) n += c != RGB(255, 255, 255);
        return n;
    }
};

}  // namespace

// Offset before conversion, device output only without preview_only, the
// echo on both contexts, the record without the offset.
TEST_F(SheetPrim, WriterProtocolOnEveryDevice)
{
    draw_hdc = window.dc;
    plotpreview_setelement(PVE_HEADER);
    element_xoffset[PVE_HEADER] = 1000;
    element_yoffset[PVE_HEADER] = 500;
    // One sheet inch is one echo pixel: the echo window is the sheet.
    set_view(0, 0, W, H, 11000, 8500, 0, 0);
    for (int device : {OUT_DXF, OUT_PRINTER, OUT_RASTER})
        for (int preview : {0, 1}) {
            output_device = device;
            preview_only = preview;
            dxf_open(file.c_str());
            // Emptied each round so that the head of the list is this round's line.
            plotpreview_freelists();
            surface_fill(back_hdc, W, H, RGB(255, 255, 255));
            surface_fill(window.dc, W, H, RGB(255, 255, 255));
            // A mark outside the sheet: if it is still there after drawing, the device did not
            // touch the DXF pen.
            dxf_penpos = {-1, -1};
            dmpldxf_moveto(2000, 1000);
            if (device == OUT_DXF) {
                // 2000 plus the offset 1000 is 3000 units, or 3 inches, and x is measured from the
                // other side of the sheet: 11 - 3 = 8. Likewise y is 8.5 - 1.5 = 7.
                EXPECT_DOUBLE_EQ(dxf_penpos.x, 11 - 3.0);
                EXPECT_DOUBLE_EQ(dxf_penpos.y, 8.5 - 1.5);
            }
            dmpldxf_lineto(6000, 1000);
            bool writes = device == OUT_DXF && !preview;
            std::string out = written();
            EXPECT_EQ(count(out, "LINE\r\n"), writes ? 1 : 0) << device << preview;
            if (writes) {
                // The line runs from (8, 7) to x 4, since 6000 + 1000 units are 7 inches and 11 -
                // 7 = 4.
                EXPECT_NE(out.find(" 10\r\n8.000000\r\n 20\r\n7.000000\r\n 11\r\n4.000000\r\n"), std::string::npos);
            }
            // The DXF pen moves under preview_only as well; only the file output is held back.
            EXPECT_DOUBLE_EQ(dxf_penpos.x, device == OUT_DXF ? 11 - 7.0 : -1);
            EXPECT_GT(dark(window.dc), 0) << device << preview;
            EXPECT_GT(dark(back_hdc), 0) << device << preview;
            ASSERT_NE(pv_head[PVE_HEADER], nullptr);
            const PVI_LINEREC &r = *(const PVI_LINEREC *)pv_head[PVE_HEADER]->data;
            EXPECT_DOUBLE_EQ(r.x1, 2000);
            EXPECT_DOUBLE_EQ(r.y1, 1000);
            EXPECT_DOUBLE_EQ(r.x2, 6000);
        }
}

TEST_F(SheetPrim, DxfTextNeitherEchoesNorRecords)
{
    draw_hdc = window.dc;
    output_device = OUT_DXF;
    // Sets the pen before the file is open; the text written later still starts from it.
    dmpldxf_moveto(1000, 1000);
    dxf_open(file.c_str());
    EXPECT_EQ(dmpldxf_str(170, 0, 1, "LABEL"), 0);
    EXPECT_EQ(dark(window.dc), 0);
    EXPECT_EQ(dark(back_hdc), 0);
    EXPECT_EQ(pv_head[PVE_SHAPE], nullptr);
    // Of the three texts only the first may reach the file: this one is held back by preview_only,
    // the next by the device.
    preview_only = 1;
    dmpldxf_str(170, 1, 0, "LABEL");
    output_device = OUT_PRINTER;
    preview_only = 0;
    dmpldxf_str(170, 1, 0, "LABEL");
    std::string out = written();
    EXPECT_EQ(count(out, "TEXT\r\n"), 1);
    // Height size / 170 inch, turned by the program's angle of (dx, dy), at the pen.
    EXPECT_NE(out.find(" 40\r\n1.000000\r\n 50\r\n270.000000\r\n  1\r\nLABEL\r\n 10\r\n10.000000\r\n 20\r\n7.500000\r\n"),
              std::string::npos);
}

TEST_F(SheetPrim, NoteEchoSizesItsFontFromTheSheet)
{
    output_device = OUT_SCREEN;
    EXPECT_EQ(echo_notedimen_str("N", 0, 10, 10, 1), 0);
    EXPECT_EQ(pv_head[PVE_SHAPE], nullptr);

    output_device = OUT_PRINTER;
    plot_scale = 0.25;
    note_textsize = 1.0;
    dimen_textsize = 2.0;
    // 300 pixels for 8.5 inches, a 1 foot text at 1/4 inch per foot.
    ASSERT_EQ(echo_notedimen_str("NOTE", 45.7, 100, 100, 1), 1);
    // The last argument picks the settings: 1 takes the note's size and font, 0 the dimension's.
    ASSERT_EQ(echo_notedimen_str("DIM", 0, 100, 100, 0), 1);
    const PVI_TEXTREC &note = *(const PVI_TEXTREC *)pv_head[PVE_SHAPE]->data;
    const PVI_TEXTREC &dim = *(const PVI_TEXTREC *)pv_tail[PVE_SHAPE]->data;
    // The fraction is cut off, not rounded: 8.82 gives height 8, 9.09 gives width 9, and the
    // dimension's 17.65 gives 17.
    EXPECT_EQ(note.height, int(300 * 0.25 / 8.5));
    EXPECT_EQ(note.width, int(400 * 0.25 / 11));
    EXPECT_EQ(dim.height, int(300 * 2 * 0.25 / 8.5));
    EXPECT_DOUBLE_EQ(note.angle, 45.7);
    EXPECT_STREQ(note.font, note_font);
    EXPECT_STREQ(dim.font, dimen_font);

    // A sheet of height 0 gives one pixel; DXF records no face.
    plotpreview_freelists();
    output_device = OUT_DXF;
    // The height is a divisor in the font size, so 0 needs its own answer.
    sheet_size[0][1] = 0;
    ASSERT_EQ(echo_notedimen_str("N", 0, 10, 10, 1), 1);
    const PVI_TEXTREC &flat = *(const PVI_TEXTREC *)pv_head[PVE_SHAPE]->data;
    EXPECT_EQ(flat.height, 1);
    EXPECT_STREQ(flat.font, "");
}

TEST_F(SheetPrim, PointMarkBySizeAndOnlyOnTheScreen)
{
    dpsqr = 12.5;  // r = 3.125 world units
    set_scrollrecording(1);
    // Starts from an empty list, so that the count of 1 below is the mark alone.
    free_scrolllist();
    output_device = OUT_SCREEN;
    pnt p = {200, 100};
    int px = W - 200, py = 100;
    // Ten world units a pixel: the mark is under a pixel wide.
    set_view(0, 0, W, H, 10 * W, 10 * H, 0, 0);
    // At ten units a pixel this point falls on the same pixel as p does at one unit a pixel, so px
    // and py serve both views.
    pnt far = {2000, 1000};
    draw_pointmark(&far);
    auto px_small = back();
    for (int y = py - 2; y <= py + 2; y++)
        for (int x = px - 2; x <= px + 2; x++) {
            // Expects the eight pixels around the centre to be set, with the centre and the outer
            // border of the 5 by 5 area left white.
            bool ring = std::abs(x - px) == 1 || std::abs(y - py) == 1;
            bool inside = std::abs(x - px) <= 1 && std::abs(y - py) <= 1;
            EXPECT_EQ(px_small[size_t(y) * W + x] != RGB(255, 255, 255), ring && inside) << x << "," << y;
        }
    ASSERT_EQ(scrolllist_count(), 1);
    EXPECT_EQ(scroll_head->kind, SCROLL_CIRCLE);
    const SCROLL_CIRCLEREC &c = *(const SCROLL_CIRCLEREC *)scroll_head->data;
    // The record keeps the radius in world units, although the mark was drawn as a tiny ring.
    EXPECT_DOUBLE_EQ(c.radius, 3.125);
    EXPECT_EQ(c.filled, 0);

    // One unit a pixel: a circle of about three pixels' radius.
    surface_fill(back_hdc, W, H, RGB(255, 255, 255));
    set_view(0, 0, W, H, W, H, 0, 0);
    draw_pointmark(&p);
    auto px_big = back();
    EXPECT_NE(px_big[size_t(py) * W + px + 3], RGB(255, 255, 255));
    EXPECT_NE(px_big[size_t(py - 3) * W + px], RGB(255, 255, 255));
    EXPECT_EQ(px_big[size_t(py) * W + px], RGB(255, 255, 255));

    for (int device : {OUT_DXF, OUT_PRINTER, OUT_RASTER}) {
        output_device = device;
        surface_fill(back_hdc, W, H, RGB(255, 255, 255));
        free_scrolllist();
        draw_pointmark(&p);
        EXPECT_EQ(scrolllist_count(), 0);
        EXPECT_TRUE(back() == std::vector<COLORREF>(size_t(W) * H, RGB(255, 255, 255)));
        EXPECT_EQ(pv_head[PVE_SHAPE], nullptr);
    }
    // Recording is a global switch, so it is turned off again for the tests that follow.
    set_scrollrecording(0);
    free_scrolllist();
}

TEST_F(SheetPrim, DispatchersReachTheDeviceAndLeaveTheScreen)
{
    // A factor and an origin that both change the numbers show which devices apply them.
    plot_mult = 10;
    plot_origin = {5, 5};
    pnt a = {10, 10}, b = {20, 10}, c = {15, 20};
    for (int device : {OUT_SCREEN, OUT_DXF, OUT_PRINTER, OUT_RASTER}) {
        output_device = device;
        plotpreview_freelists();
        plot_moveto(&a);
        plot_lineto(&b);
        plot_circle(&a, 2, 1, 3, 1, 0, &a, 0);
        plot_triquad(&a, &b, &c, 1, 1, 3, 0, 0, &a, 0);
        plot_arc(&a, 2, &b, 0, 90);
        // Collected in recording order; the move adds no item, so four kinds are expected from
        // five calls.
        std::vector<int> kinds;
        for (const PVITEM *it = pv_head[PVE_SHAPE]; it; it = it->next) kinds.push_back(it->kind);
        if (device == OUT_SCREEN) {
            EXPECT_TRUE(kinds.empty());
            continue;
        }
        EXPECT_EQ(kinds, (std::vector<int>{PVI_LINE, PVI_CIRCLE, PVI_POLYGON, PVI_ARC})) << device;
        const PVI_LINEREC &l = *(const PVI_LINEREC *)pv_head[PVE_SHAPE]->data;
        // DXF echoes in plot units, the printer and raster in world units.
        double k = device == OUT_DXF ? 10 : 1, o = device == OUT_DXF ? 5 : 0;
        // For DXF x 10 becomes 10 * 10 + 5 = 105; on the other devices it stays 10.
        EXPECT_DOUBLE_EQ(l.x1, 10 * k + o);
        EXPECT_DOUBLE_EQ(l.x2, 20 * k + o);
        const PVI_CIRCLEREC &circle = *(const PVI_CIRCLEREC *)pv_head[PVE_SHAPE]->next->data;
        // A radius is scaled but not shifted by the origin: 20 for DXF, 2 otherwise.
        EXPECT_DOUBLE_EQ(circle.radius, 2 * k);
    }
}
