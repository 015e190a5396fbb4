// Drawing classes, explicit colours and the output pens on every device,
// read back from a recording output context.
#include <gtest/gtest.h>
#include <string>

#include "tests/output/output_support.h"

namespace {

// Works by sentinels: arm() puts known values into the pen, the text colour and the DXF state, the
// call under test runs, and whatever still holds its sentinel was not touched. This tells a class
// that selects nothing from one that happens to select what was there before.
class DrawClass : public PlotDevice {
protected:
    HPEN sentinel_pen = nullptr;
    const COLORREF sentinel_text = RGB(1, 2, 3);
    void SetUp() override
    {
        PlotDevice::SetUp();
        // Every colour setting distinct, so each row shows which it took.
        screen = 1;
        // The numbers are palette indices and no two settings share one, so a pen or colour number
        // points back to one setting.
        importdxf = 11;
        helpline = 12;
        shape = 7;
        lowarea = 8;
        drain = 9;
        cricket = 4;
        border = 5;
        note = 6;
        letter1 = 10;
        outlines = 2;
        sentinel_pen = pl_create_pen(PS_SOLID, 9, RGB(1, 2, 3));
    }
    void TearDown() override
    {
        // The sentinel may still be selected, and a pen must be out of the context before it is
        // deleted. The base TearDown comes last because out_hdc is needed here.
        pl_select_object(out_hdc, pl_get_stock_object(BLACK_PEN));
        pl_delete_object(sentinel_pen);
        PlotDevice::TearDown();
    }
    // Must run again before each case that expects something untouched, since pen, text colour and
    // DXF state carry over from call to call.
    void arm()
    {
        pl_select_object(out_hdc, sentinel_pen);
        pl_set_text_color(out_hdc, sentinel_text);
        strcpy(dxf_layer, "KEEP");
        dxf_color = -1;
    }
    // The output pen now selected, -1 for the sentinel, -2 for anything else.
    int selected_pen()
    {
        HGDIOBJ pen = pl_get_current_object(out_hdc, OBJ_PEN);
        if (pen == sentinel_pen) return -1;
        // Compares handles, not colours, so the normal and the wide pen of one colour are told
        // apart.
        for (int i = 0; i < PLOT_PENS; i++)
            if (pen == plot_pens[i]) return i;
        return -2;
    }
};

// What each class selects on the plot devices with the settings above:
// printer/raster pen and text palette colour, DXF layer and colour number.
struct ClassRow {
    // In pen and text, -1 means the class leaves that one alone.
    int cls, pen, text;
    const char *layer;
    int dxfcolour;
};
// The DXF colour need not follow the pen. Class 7 draws with pen 4, the cricket setting, but
// exports 94, the number for palette colour 7, the shape setting. Class 13 draws with pen 6, the
// note setting, but exports 6, the number for colour 10, the letter1 setting.
const ClassRow kRows[] = {
    {4, 7, -1, "ROOF", 94},        {5, 8, -1, "ITEM", 5},         {6, 9, -1, "ROOF", 94},
    {7, 4, -1, "ROOF", 94},        {11, 5, -1, "HEADER", 6},      {13, 6, -1, "DIMENSIONS", 6},
    {17, -1, 10, "HEADER", 6},     {19, -1, 6, "DIMENSIONS", 6},  {20, -1, 6, "NOTES", 6},
    {22, 6, -1, "DIMENSIONS", 6},  {50, 4, -1, "ROOF", 94},
};

const ClassRow *row_of(int cls)
{
    for (const ClassRow &r : kRows)
        if (r.cls == cls) return &r;
    // Null stands for a class expected to change nothing.
    return nullptr;
}

}  // namespace

TEST_F(DrawClass, EveryClassOnEveryPlotDevice)
{
    create_plotpens();
    // Three devices, two preview states and the classes -1 to 60 make 372 cases; most classes are
    // not in the table and prove that unknown ones are ignored.
    for (int device : {OUT_PRINTER, OUT_RASTER, OUT_DXF})
        for (int preview : {0, 1})
            for (int cls = -1; cls <= 60; cls++) {
                output_device = device;
                preview_only = preview;
                arm();
                set_drawclass(cls, 1);
                // In preview no row applies, so the sentinels must survive on all three devices.
                const ClassRow *row = preview ? nullptr : row_of(cls);
                std::string where = "device " + std::to_string(device) + " preview " + std::to_string(preview) +
                                    " class " + std::to_string(cls);
                // DXF output leaves the context alone: the pen and text are checked against the
                // sentinels there, and the layer and colour against the row.
                int want_pen = device != OUT_DXF && row ? row->pen : -1;
                COLORREF want_text =
                    device != OUT_DXF && row && row->text >= 0 ? ret_colorref(row->text) : sentinel_text;
                EXPECT_EQ(selected_pen(), want_pen) << where;
                // The mask drops the top byte of the COLORREF, which is not part of the colour.
                EXPECT_EQ(pl_get_text_color(out_hdc) & 0xFFFFFF, want_text) << where;
                bool dxf_row = device == OUT_DXF && row;
                EXPECT_STREQ(dxf_layer, dxf_row ? row->layer : "KEEP") << where;
                EXPECT_EQ(dxf_color, dxf_row ? row->dxfcolour : -1) << where;
            }
}

TEST_F(DrawClass, DefaultColoursGiveRoofAndHeaderLayers)
{
    shape = 7;
    // Colour 0 exports as 7, where the fixture's letter1 of 10 gives 6.
    letter1 = 0;
    output_device = OUT_DXF;
    set_drawclass(DRAW_SHAPE, 0);
    EXPECT_STREQ(dxf_layer, "ROOF");
    EXPECT_EQ(dxf_color, 94);
    set_drawclass(DRAW_HEADERTEXT, 0);
    EXPECT_STREQ(dxf_layer, "HEADER");
    EXPECT_EQ(dxf_color, 7);
}

TEST_F(DrawClass, LabelEndEqualsCricketOnTheScreen)
{
    output_device = OUT_SCREEN;
    set_drawclass(DRAW_LABELEND, 1);
    HGDIOBJ label = pl_get_current_object(back_hdc, OBJ_PEN);
    // Another pen is selected in between, so the cricket call cannot pass on the label's pen left
    // in place.
    set_drawclass(DRAW_SHAPE, 1);
    set_drawclass(DRAW_CRICKET, 1);
    EXPECT_EQ(pl_get_current_object(back_hdc, OBJ_PEN), label);
    EXPECT_EQ(label, palette_pen[1][cricket]);
}

TEST_F(DrawClass, BoldOutlineTakesTheWiderPenForOutlinesOnly)
{
    create_plotpens();
    // Pens 16 to 31 are the wider set in the same colour order, so a bold outline in colour 7 is
    // pen 23. The low area keeps pen 8 because it is not an outline.
    printerplot_boldoutline = 1;  // the printer's flag; the raster has its own
    struct {
        int device, cls, pen;
    } cases[] = {
        {OUT_PRINTER, DRAW_SHAPE, 16 + 7}, {OUT_PRINTER, DRAW_LOWAREA, 8},
        {OUT_RASTER, DRAW_SHAPE, 7},       {OUT_RASTER, DRAW_LOWAREA, 8},
    };
    for (auto &c : cases) {
        output_device = c.device;
        arm();
        set_drawclass(c.cls, 0);
        EXPECT_EQ(selected_pen(), c.pen) << c.device << " " << c.cls;
    }
    // With the raster's own flag set, the class that took pen 7 above now takes 23.
    tiff_boldoutline = 1;
    output_device = OUT_RASTER;
    set_drawclass(DRAW_SHAPE, 0);
    EXPECT_EQ(selected_pen(), 16 + 7);
}

TEST_F(DrawClass, MonochromeSelectsBlackPensAndText)
{
    create_plotpens();
    printerplot_monochrome = 1;
    printerplot_boldoutline = 1;
    output_device = OUT_PRINTER;
    struct {
        int colour, outline, pen;
    } cases[] = {{7, 0, 0}, {7, 1, 16}, {4, 1, 16}, {12, 0, 0}};
    // Whatever the colour, monochrome selects pen 0, or pen 16 for a bold outline, so the colours
    // 7 and 4 both end at 16.
    for (auto &c : cases) {
        arm();
        printplot_selectpen(c.colour, c.outline);
        EXPECT_EQ(selected_pen(), c.pen) << c.colour << " " << c.outline;
    }
    printerplot_boldoutline = 0;
    printplot_selectpen(7, 1);
    EXPECT_EQ(selected_pen(), 0);
    printplot_textcolor(ret_colorref(4));
    EXPECT_EQ(pl_get_text_color(out_hdc) & 0xFFFFFF, 0u);
    set_drawclass(DRAW_HEADERTEXT, 0);
    EXPECT_EQ(pl_get_text_color(out_hdc) & 0xFFFFFF, 0u);
}

TEST_F(DrawClass, ColorPenOnEveryDevice)
{
    create_plotpens();
    for (int device : {OUT_PRINTER, OUT_RASTER, OUT_DXF})
        for (int preview : {0, 1}) {
            output_device = device;
            preview_only = preview;
            arm();
            set_colorpen(13, 1);
            bool live = !preview;
            bool dc = device != OUT_DXF;
            // The pen equals the colour index asked for; in preview, or on DXF, the sentinel
            // stays.
            EXPECT_EQ(selected_pen(), live && dc ? 13 : -1) << device << preview;
            EXPECT_EQ(pl_get_text_color(out_hdc) & 0xFFFFFF, live && dc ? ret_colorref(13) : sentinel_text);
            EXPECT_EQ(dxf_color, live && !dc ? 134 : -1);
            EXPECT_STREQ(dxf_layer, "KEEP");  // a colour never changes the layer
        }
    // preview_only is still 1 from the last pass of the loop, yet the screen pen is selected:
    // preview holds back the plot devices, not the screen.
    output_device = OUT_SCREEN;
    set_colorpen(13, 1);
    EXPECT_EQ(pl_get_current_object(back_hdc, OBJ_PEN), palette_pen[1][13]);
}

TEST_F(DrawClass, DxfColourNumbers)
{
    const int want[16] = {7, 7, 254, 9, 1, 14, 3, 94, 5, 174, 6, 214, 4, 134, 2, 54};
    for (int c = 0; c < 16; c++) EXPECT_EQ(dxf_colornum(c), want[c]) << c;
    // One below and one above the 16 palette colours both fall back to 7.
    EXPECT_EQ(dxf_colornum(-1), 7);
    EXPECT_EQ(dxf_colornum(16), 7);
    exportdxf_monochrome = 1;
    for (int c = 0; c < 16; c++) EXPECT_EQ(dxf_colornum(c), 7) << c;
}

namespace {

// Rows a horizontal line of the pen covers in one column.
int pen_rows(HDC dc, HPEN pen)
{
    // The surface is made white first, so the pixels that are not white in the column belong to
    // this pen.
    surface_fill(dc, 64, 64, RGB(255, 255, 255));
    HGDIOBJ old = pl_select_object(dc, pen);
    pl_move_to(dc, 4, 32, nullptr);
    pl_line_to(dc, 60, 32);
    // The old pen goes back so that the caller can delete the one just measured.
    pl_select_object(dc, old);
    int n = 0;
    // Column 30 is well inside the line from 4 to 60, so the shape of the line's ends does not
    // affect the count.
    for (int y = 0; y < 64; y++) n += (pl_get_pixel(dc, 30, y) & 0xFFFFFF) != RGB(255, 255, 255);
    return n;
}

}  // namespace

TEST_F(DrawClass, PlotPensTakeTheDeviceLineSize)
{
    // Two different sizes show that each device reads its own: 3 and 4 rows on the printer, 2 and
    // 3 on the raster.
    printerplot_linesize = 3;
    tiff_linesize = 2;
    for (int device : {OUT_PRINTER, OUT_RASTER}) {
        output_device = device;
        create_plotpens();
        int w = device == OUT_PRINTER ? 3 : 2;
        for (int i : {0, 4, 15}) {
            EXPECT_EQ(pen_rows(out_hdc, plot_pens[i]), w) << device << " " << i;
            EXPECT_EQ(pen_rows(out_hdc, plot_pens[i + 16]), w + 1) << device << " " << i;
        }
        // Colour order: pen c draws palette colour c.
        pl_select_object(out_hdc, plot_pens[16 + 8]);
        pl_move_to(out_hdc, 4, 10, nullptr);
        pl_line_to(out_hdc, 60, 10);
        EXPECT_EQ(pl_get_pixel(out_hdc, 30, 10) & 0xFFFFFF, ret_colorref(8));
        // Pen 24 is deselected before delete_plotpens() destroys it.
        pl_select_object(out_hdc, pl_get_stock_object(BLACK_PEN));
        delete_plotpens();
        // The handles must be cleared as well as deleted, so no stale pen is left for the next
        // device.
        for (HPEN p : plot_pens) EXPECT_EQ(p, nullptr);
    }
}
