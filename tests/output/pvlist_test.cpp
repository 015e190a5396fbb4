// The header-element display list: recording without the offset, replay
// with it, the brushes of the colour modes, failures and the frame.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/arcs.h"
#include "model/records.h"
#include "output/echo.h"
#include "output/plotcmd.h"
#include "output/plotsetup.h"
#include "view/symbols.h"
#include "tests/output/output_support.h"

namespace {

// Checks a display list kept per header element: strokes are recorded, replayed on a pixel surface
// and compared with reference pixels or stored records. The element chosen by
// plotpreview_setelement receives the items, and plotpreview_drawelement walks that element's list
// to draw it. Element offsets are taken off when a stroke is recorded and put back on replay, so
// they must be set before recording. The tests share global state: the lists between pv_head and
// pv_tail, a pen that outlives element changes, the allocation limit and the frame.
class PvList : public PlotDevice {
protected:
    void clear_back(COLORREF c = RGB(255, 255, 255)) { surface_fill(back_hdc, W, H, c); }
    // Follows next from the head, so the result is in recording order; an element with no items
    // gives an empty vector.
    std::vector<int> kinds(int id)
    {
        std::vector<int> v;
        for (const PVITEM *it = pv_head[id]; it; it = it->next) v.push_back(it->kind);
        return v;
    }
    // Counts n from 0. The item must exist and be of kind PVI_LINE, since neither is checked here.
    const PVI_LINEREC &line(int id, int n)
    {
        const PVITEM *it = pv_head[id];
        while (n-- > 0) it = it->next;
        return *(const PVI_LINEREC *)it->data;
    }
};

// One of each stroke, drawn through the writers' echo at the given offset.
void draw_sample(double dx, double dy)
{
    // A move only sets the pen and stores no item, so the two lines after it make two items, the
    // second starting at (150, 90).
    echo_moveto(40 + dx, 40 + dy);
    echo_lineto(150 + dx, 90 + dy);
    echo_lineto(120 + dx, 160 + dy);
    echo_circle(200 + dx, 80 + dy, 25, 1);
    echo_circle(260 + dx, 80 + dy, 20, 2);
    echo_circle(320 + dx, 80 + dy, 15, 0);
    echo_arc(200 + dx, 200 + dy, 40, 30, 200);
    double tx[3] = {60 + dx, 110 + dx, 80 + dx}, ty[3] = {200 + dy, 210 + dy, 260 + dy};
    echo_polygon(tx, ty, 1, 2);
    // With the third argument 0 the two points are opposite corners of a box, so the third pair is
    // filler and carries no offset.
    double rx[3] = {300 + dx, 350 + dx, 0}, ry[3] = {180 + dy, 230 + dy, 0};
    echo_polygon(rx, ry, 0, 1);
    // Texts take the point without the offset: they add it themselves.
    echo_notedimen_str("NOTE 12", 30, 150, 250, 1);
}

}  // namespace

TEST_F(PvList, ReplayWithOffsetDrawsLikeStrokesDrawnThere)
{
    // A plotting device is needed here: on OUT_SCREEN the text echo returns 0 and stores nothing.
    output_device = OUT_PRINTER;
    plot_size = 0;
    clear_back(RGB(200, 220, 240));  // neither fill colour
    // Offsets of different size and sign make a swapped axis or a wrong sign show up as shifted
    // pixels.
    const double dx = 17, dy = -9;
    plotpreview_setelement(PVE_HEADER);
    element_xoffset[PVE_HEADER] = dx;
    element_yoffset[PVE_HEADER] = dy;
    // The echo draws and records in one call, so this gives both the reference pixels and the list
    // under test.
    draw_sample(dx, dy);
    auto drawn = back();

    // Stored without the offset: the sample's own numbers.
    ASSERT_EQ(kinds(PVE_HEADER), (std::vector<int>{PVI_LINE, PVI_LINE, PVI_CIRCLE, PVI_CIRCLE, PVI_CIRCLE, PVI_ARC,
                                                   PVI_POLYGON, PVI_POLYGON, PVI_TEXT}));
    // The writer was given 40 + 17 = 57 and the list keeps 57 - 17 = 40.
    EXPECT_DOUBLE_EQ(line(PVE_HEADER, 0).x1, 40);
    EXPECT_DOUBLE_EQ(line(PVE_HEADER, 0).y2, 90);
    // The second line's start is the pen left by the first, which is held without the offset too.
    EXPECT_DOUBLE_EQ(line(PVE_HEADER, 1).x1, 150);
    const PVI_TEXTREC &t = *(const PVI_TEXTREC *)pv_tail[PVE_HEADER]->data;
    EXPECT_DOUBLE_EQ(t.x, 150);
    EXPECT_DOUBLE_EQ(t.y, 250);
    EXPECT_STREQ(t.text, "NOTE 12");
    EXPECT_TRUE(pv_head[PVE_SHAPE] == nullptr);

    // Without this clearing the first drawing would still be there, and a replay that drew nothing
    // would pass.
    clear_back(RGB(200, 220, 240));
    plotpreview_drawelement(PVE_HEADER, 0, 0);
    EXPECT_TRUE(back() == drawn);
    // Replaying again (moved elsewhere and back) changes nothing stored.
    element_xoffset[PVE_HEADER] = 90;
    // The offset of 90 is applied on the way out only; the record must still read 40 afterwards.
    plotpreview_drawelement(PVE_HEADER, 0, 0);
    element_xoffset[PVE_HEADER] = dx;
    EXPECT_DOUBLE_EQ(line(PVE_HEADER, 0).x1, 40);
    clear_back(RGB(200, 220, 240));
    plotpreview_drawelement(PVE_HEADER, 0, 0);
    EXPECT_TRUE(back() == drawn);
}

TEST_F(PvList, FillBrushFollowsTheColourMode)
{
    // Three columns hold fill 1 at x 100, fill 2 at x 200 and a hollow circle at x 300. Circles
    // are centred at y 100 and boxes at y 220, where the pixels are read.
    plotpreview_setelement(PVE_SHAPE);
    plotpreview_circle(100, 100, 20, 1);
    plotpreview_circle(200, 100, 20, 2);
    plotpreview_circle(300, 100, 20, 0);
    plotpreview_polygon(80, 200, 120, 240, 0, 0, 0, 1);
    plotpreview_polygon(180, 200, 220, 240, 0, 0, 0, 2);
    const COLORREF bg = RGB(255, 0, 0), black = 0, white = RGB(255, 255, 255), grey = RGB(0xC0, 0xC0, 0xC0);
    // mode is the third argument of plotpreview_drawelement; fill1 and fill2 are the centre
    // colours expected for figures recorded with fill 1 and 2. A value of bg means the figure
    // stays hollow.
    struct {
        int mode;
        COLORREF fill1, fill2;
    } cases[] = {{0, black, white}, {2, black, black}, {3, grey, white}, {1, bg, bg}, {7, bg, bg}};
    // World x runs leftward: world (x, y) is pixel (W - x, y).
    auto at = [&](double x, double y) { return pl_get_pixel(back_hdc, W - (int)x, (int)y) & 0xFFFFFF; };
    // One recording serves every mode, because the list keeps the fill number and the colour is
    // chosen at replay.
    for (auto &c : cases) {
        clear_back(bg);
        plotpreview_drawelement(PVE_SHAPE, 0, c.mode);
        EXPECT_EQ(at(100, 100), c.fill1) << c.mode;
        EXPECT_EQ(at(200, 100), c.fill2) << c.mode;
        EXPECT_EQ(at(300, 100), bg) << c.mode;
        EXPECT_EQ(at(100, 220), c.fill1) << c.mode;
        EXPECT_EQ(at(200, 220), c.fill2) << c.mode;
        // The brush is given back: a later outline stays hollow.
        EXPECT_EQ(pl_get_current_object(back_hdc, OBJ_BRUSH), pl_get_stock_object(NULL_BRUSH));
    }
}

TEST_F(PvList, TextWithoutFaceReplaysInCourierNew)
{
    // Empties the lists first so that the text of the previous face is not replayed along with the
    // new one.
    auto replay_face = [&](const char *face) {
        plotpreview_freelists();
        plotpreview_text(300, 100, "HEADER TEXT", 0, 24, 0, face);
        clear_back();
        plotpreview_drawelement(PVE_SHAPE, 0, 0);
        return back();
    };
    auto none = replay_face("");
    auto courier = replay_face("Courier New");
    auto times = replay_face("Times New Roman");
    EXPECT_TRUE(none == courier);
    // The equality above would also hold if the face were ignored; this difference shows that it
    // counts.
    EXPECT_FALSE(none == times);
    // Outline 1 draws the text's box instead of its letters.
    plotpreview_freelists();
    plotpreview_text(300, 100, "HEADER TEXT", 0, 24, 0, "");
    clear_back();
    plotpreview_drawelement(PVE_SHAPE, 1, 0);
    auto box = back();
    EXPECT_FALSE(box == courier);
    EXPECT_NE(pl_get_pixel(back_hdc, W - 300, 100) & 0xFFFFFF, RGB(255, 255, 255));  // the box's corner
}

TEST_F(PvList, BitmapReplaysAsItsFrameWithItsName)
{
    plotpreview_bitmap("logo", 300, 50, 160, 40);
    plotpreview_bitmap("A_NAME_OF_TWENTY_SIX_CHARS", 300, 150, 10, 10);
    // This refers to memory owned by the list, so it must not be used after the
    // plotpreview_freelists call below.
    const PVI_BITMAPREC &cut = *(const PVI_BITMAPREC *)pv_tail[PVE_SHAPE]->data;
    EXPECT_EQ(std::string(cut.name), "A_NAME_OF_TWENTY_SIX_CH");  // 23 characters kept
    plotpreview_freelists();
    plotpreview_bitmap("logo", 300, 50, 160, 40);
    clear_back();
    plotpreview_drawelement(PVE_SHAPE, 0, 0);
    auto shown = back();
    // The same frame with the upper-case name centred in it.
    clear_back();
    // World x 300 becomes pixel W - 300, and from there the frame grows rightward by its width,
    // although world x runs leftward.
    int left = W - 300, top = 50;
    pl_rectangle(back_hdc, left, top, left + 160, top + 40);
    SIZE sz = {0, 0};
    pl_get_text_extent(back_hdc, "LOGO.BMP", 8, &sz);
    // Half of the room left over goes before the text: a name 64 pixels wide would start (160 -
    // 64) / 2 = 48 pixels in.
    pl_text_out(back_hdc, left + (160 - sz.cx) / 2, top + (40 - sz.cy) / 2, "LOGO.BMP", 8);
    EXPECT_TRUE(back() == shown);
    // In outline the frame only.
    clear_back();
    plotpreview_drawelement(PVE_SHAPE, 1, 0);
    clear_back();
    // Drawn with the pen and brush that the replay left selected, so it matches only if replay
    // restores them.
    pl_rectangle(back_hdc, left, top, left + 160, top + 40);
    auto frame = back();
    clear_back();
    plotpreview_drawelement(PVE_SHAPE, 1, 0);
    EXPECT_TRUE(back() == frame);
}

// plotpreview_allocs_left is the number of allocations that may still succeed, and -1 lifts the
// limit. A line needs two, its data block and its item.
TEST_F(PvList, FailedAllocationDropsOneRecordAndKeepsThePen)
{
    plotpreview_moveto(0, 0);
    plotpreview_lineto(10, 0);
    for (int left : {0, 1}) {  // the data block fails, then the item
        plotpreview_allocs_left = left;
        // The end differs per round, 20 and then 21, so the next line's start shows which failed
        // line moved the pen.
        plotpreview_lineto(20 + left, 5);
        EXPECT_EQ(plot_allocfail, 1);
        // Cleared by hand so that the second round sees its own failure and not the first one's.
        plot_allocfail = 0;
        plotpreview_allocs_left = -1;
        plotpreview_lineto(30, 0);
        const PVI_LINEREC &r = *(const PVI_LINEREC *)pv_tail[PVE_SHAPE]->data;
        EXPECT_DOUBLE_EQ(r.x1, 20 + left);
        EXPECT_DOUBLE_EQ(r.y1, 5);
    }
    // One line from before the loop and one good line per round; the failed ones left nothing
    // behind.
    EXPECT_EQ(kinds(PVE_SHAPE).size(), 3u);
    // A text fails on its copy as well.
    plotpreview_allocs_left = 1;
    // With one allocation allowed the first succeeds and the second fails; the list must not grow
    // by a half-built item.
    plotpreview_text(1, 1, "T", 0, 10, 0, "");
    EXPECT_EQ(plot_allocfail, 1);
    EXPECT_EQ(kinds(PVE_SHAPE).size(), 3u);
}

TEST_F(PvList, WithoutElementNothingIsStoredAndTheLineLeavesThePen)
{
    element_xoffset[PVE_BORDER] = 5;
    plotpreview_setelement(PVE_BORDER);
    plotpreview_moveto(15, 15);  // pen (10, 15)
    plotpreview_setelement(-1);
    double x = 1, y = 1;
    // No element means no offset to apply, so the point comes back unchanged.
    plotpreview_addoffset(&x, &y);
    EXPECT_DOUBLE_EQ(x, 1);
    // This must neither be stored nor move the pen, or the line recorded below would start at 50
    // and not at 10.
    plotpreview_lineto(50, 50);
    plotpreview_circle(1, 1, 1, 0);
    plotpreview_text(1, 1, "T", 0, 1, 1, "");
    for (int id = 0; id < PVE_COUNT; id++) EXPECT_EQ(pv_head[id], nullptr);
    plotpreview_setelement(PVE_BORDER);
    plotpreview_lineto(25, 35);
    EXPECT_DOUBLE_EQ(line(PVE_BORDER, 0).x1, 10);
    EXPECT_DOUBLE_EQ(line(PVE_BORDER, 0).y1, 15);
    // 25 less the element's x offset of 5.
    EXPECT_DOUBLE_EQ(line(PVE_BORDER, 0).x2, 20);
    // A move without an element still sets the pen.
    plotpreview_setelement(-1);
    plotpreview_moveto(70, 80);
    plotpreview_setelement(PVE_SHAPE);
    plotpreview_lineto(90, 80);
    EXPECT_DOUBLE_EQ(line(PVE_SHAPE, 0).x1, 70);
}

TEST_F(PvList, FrameShadesEverythingOutsideIt)
{
    plotpreview_drawframe();  // no frame: nothing
    EXPECT_TRUE(back() == std::vector<COLORREF>(size_t(W) * H, RGB(255, 255, 255)));
    // This small frame lies outside the next one, so pixels would be wrong if it were still in
    // force.
    plotpreview_setframe(300, 300, 310, 310);
    plotpreview_setframe(100, 50, 300, 250);  // replaces the first
    plotpreview_drawframe();
    const COLORREF shade = RGB(144, 144, 144);
    auto px = back();
    // Mismatches are counted and tested once, which gives one failure in place of one per pixel.
    int wrong = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            // The far edges are exclusive: column 299 is inside and column 300 is shaded.
            bool inside = x >= 100 && x < 300 && y >= 50 && y < 250;
            wrong += px[size_t(y) * W + x] != (inside ? RGB(255, 255, 255) : shade);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pl_get_current_object(back_hdc, OBJ_BRUSH), pl_get_stock_object(NULL_BRUSH));
}

TEST_F(PvList, FreeListsEmptiesEveryElementAndTheFrame)
{
    for (int id : {PVE_SHAPE, PVE_COMMENTS, PVE_HDRNOTE5, PVE_NORTHARROW}) {
        plotpreview_setelement(id);
        plotpreview_moveto(0, 0);
        plotpreview_lineto(1, 1);
        // A text owns a separate copy of its string, which has to be released besides its record
        // and item.
        plotpreview_text(1, 1, "kept copy", 0, 1, 1, "Arial");
        plotpreview_bitmap("B", 0, 0, 1, 1);
    }
    plotpreview_setframe(1, 2, 3, 4);
    plotpreview_freelists();
    for (int id = 0; id < PVE_COUNT; id++) {
        EXPECT_EQ(pv_head[id], nullptr);
        // The tail must be reset with the head; otherwise it would point to a freed item.
        EXPECT_EQ(pv_tail[id], nullptr);
    }
    EXPECT_EQ(pv_frame, nullptr);
}

// Auto Center takes an arc's ends and bulge as the plot drew them: a
// square whose left side (largest x) is an arc bulging 300 units out,
// and, the other way, a square with an arc cut into it.
TEST_F(PvList, AutoCenterTakesEachArcAsDrawn)
{
    output_device = OUT_DXF;
    preview_only = 1;
    // Factor 1 and origin 0 make plot units equal to world units, so the expected offsets can be
    // worked out directly.
    plot_mult = 1;
    plot_origin = {0, 0};
    plot_centre = {5000, 4000};
    struct {
        // mid_x is the arc's middle and xmax the largest x of the whole outline. Bulging out, both
        // are 2300; cut in, the arc's ends at 2000 are the extreme.
        double mid_x, xmax;
    } cases[] = {{2300, 2300}, {1700, 2000}};
    for (const auto &c : cases) {
        plotpreview_freelists();
        plotpreview_setelement(PVE_SHAPE);
        // Auto Center writes these, so the second case would otherwise record its strokes against
        // the first one's offsets.
        element_xoffset[PVE_SHAPE] = element_yoffset[PVE_SHAPE] = 0;
        // The circle through (2000, 1000), (mid_x, 1500) and (2000, 2000).
        double r = (500.0 * 500.0 + 300.0 * 300.0) / 600.0;
        // With half chord 500 and bulge 300 the radius is 340000 / 600 = 566.67, so the centre k
        // is at x 1733.33 for the outward arc and 2266.67 for the inward one.
        pnt p = {2000, 1000}, q = {2000, 2000}, k = {c.mid_x > 2000 ? 2300 - r : 1700 + r, 1500}, m = {ARC_MARKER, 0};
        // Tries both directions and keeps the one whose midpoint falls on mid_x, so the test does
        // not depend on which constant means which side.
        for (double dir : {ARC_RIGHT, ARC_LEFT}) {
            pnt mid;
            arc_midpnt(&mid, p, k, q, dir == ARC_LEFT);
            if (std::fabs(mid.x - c.mid_x) < 1e-3) m.y = dir;
        }
        // m.y started at 0, so it is still 0 if neither direction matched.
        ASSERT_NE(m.y, 0.0);
        pnt a = {1000, 1000}, b = {1000, 2000};
        // The three sides run from q round to p, and the arc from p to q closes the outline.
        out_line(&q, &b);
        out_line(&b, &a);
        out_line(&a, &p);
        ASSERT_EQ(draw_arc3pnt(&m, &p, &k, &q), 1);
        plotpreview_autocenter();
        // The offset moves the middle of the outline to plot_centre: 5000 - 1650 = 3350 for the
        // outward arc, 5000 - 1500 = 3500 for the inward one.
        EXPECT_NEAR(element_xoffset[PVE_SHAPE], 5000 - (1000 + c.xmax) / 2, 1e-6) << c.mid_x;
        EXPECT_NEAR(element_yoffset[PVE_SHAPE], 4000 - 1500, 1e-6) << c.mid_x;
    }
}
