// Leaving out what cannot show: a full redraw and a replay at views that
// show all, part or none of a project with an underlay give the same
// pixels as drawing everything, the display list stays whole, and what
// lies out of sight is never handed to the drawing layer.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "services/gdiobjs.h"
#include "tests/view/redraw_fixture.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/scrolllist.h"
#include "view/transform.h"
#include "modes/refpnt.h"
#include "services/scale.h"

namespace {

class Unseen : public FixtureRedraw {
protected:
    void SetUp() override
    {
        FixtureRedraw::SetUp();
        // An underlay with a text, a circle, an arc and a long bulge.
        double lx[2] = {360, 20}, ly[2] = {40, 280};
        addto_dxflist(DXF_LINE, lx, ly, 2, nullptr, nullptr);
        double cx[2] = {200, 30}, cy[2] = {150, 0};
        addto_dxflist(DXF_CIRCLE, cx, cy, 2, nullptr, nullptr);
        double ax[3] = {120, 40, 10}, ay[3] = {200, 0, 200};
        addto_dxflist(DXF_ARC, ax, ay, 3, nullptr, nullptr);
        double tx[2] = {330, 14}, ty[2] = {60, 0};
        addto_dxflist(DXF_TEXT, tx, ty, 1, nullptr, "UNDERLAY TEXT");
        double px[2] = {380, 30}, py[2] = {270, 265}, bulge[2] = {0.02, 0};
        addto_dxflist(DXF_LINE, px, py, 2, bulge, nullptr);
        dxf_shown = 1;
    }
    void TearDown() override
    {
        dxf_shown = 0;
        free_dxflist();
        skip_unseen = 1;
        show_outlines = 0;
        FixtureRedraw::TearDown();
    }
    std::vector<COLORREF> picture()
    {
        begin_drawing(nullptr);
        std::vector<COLORREF> v = back();
        draw_hdc = nullptr;
        end_drawing(nullptr);
        return v;
    }
    // The list replayed without the skip and with it: the pictures, and how
    // far counter moved in each.
    struct Replays {
        std::vector<COLORREF> picture[2];
        long counted[2];
    };
    Replays replay_both(const long &counter)
    {
        Replays r;
        for (int skip : {0, 1}) {
            skip_unseen = skip;
            long before = counter;
            redraw_view(0);
            r.counted[skip] = counter - before;
            r.picture[skip] = picture();
        }
        return r;
    }
    void thickness(int px)
    {
        line_thickness = px;
        delete_thickpens();
        create_thickpens();
    }
};

struct View {
    const char *what;
    int l, t, r, b;  // the drawing rectangle in the 400 x 300 buffer
    double xmax, ymax, xmin, ymin;
};

const View views[] = {
    {"whole", 0, 0, 400, 300, 400, 300, 0, 0},
    {"four times, on the drain", 0, 0, 400, 300, 250, 237.5, 150, 162.5},
    {"three times, labels cut at the edges", 0, 0, 400, 300, 380, 140, 246.7, 40},
    {"inset rectangle, twice", 40, 30, 360, 270, 300, 210, 140, 90},
    {"eight times, inside a section", 0, 0, 400, 300, 225, 168.75, 175, 131.25},
    {"far from the project", 0, 0, 400, 300, 20400, 20300, 20000, 20000},
};

TEST_F(Unseen, SamePixelsWithTheWholeListAtEveryView)
{
    for (int outlines : {0, 1})
        for (int thick : {1, 3}) {
            show_outlines = outlines;
            thickness(thick);
            for (const View &v : views) {
                SCOPED_TRACE(testing::Message() << v.what << ", outlines " << outlines << ", pens " << thick);
                set_view(v.l, v.t, v.r, v.b, v.xmax, v.ymax, v.xmin, v.ymin);
                std::vector<COLORREF> full[2], replay[2];
                int entries[2];
                long shapes[2];
                for (int skip : {0, 1}) {
                    skip_unseen = skip;
                    long before = scr_shapes_drawn;
                    request_redraw(0, 0);
                    shapes[skip] = scr_shapes_drawn - before;
                    full[skip] = picture();
                    entries[skip] = scrolllist_count();
                    redraw_view(0);
                    replay[skip] = picture();
                }
                EXPECT_EQ(full[0], full[1]);
                EXPECT_EQ(replay[0], replay[1]);
                EXPECT_EQ(entries[0], entries[1]);
                EXPECT_GT(entries[1], 30);
                EXPECT_LE(shapes[1], shapes[0]);
            }
        }
    thickness(3);
}

// A list of thousands of entries (strokes of every pen, texts of every
// length in both fonts, a proportional text) replayed at views that cut
// through its runs: the same pixels as looking at each entry, and at a
// detail view most entries are passed over with their run (a run's reach
// is that of its widest pen and longest text: a few pixels and short
// labels, as sections record them).
TEST_F(Unseen, RunsOfEntriesOutOfSightArePassedOverWithTheSamePixels)
{
    thickness(3);
    free_scrolllist();
    set_scrollrecording(1);
    int made = 0;
    // Tile by tile, as sections record theirs.
    for (int tile = 0; tile < 90; tile++)
        for (int k = 0; k < 30; k++) {
            int i = tile % 10 * 6 + k % 6, j = tile / 10 * 5 + k / 6;
            pnt a = {i * 400.0 / 60, j * 300.0 / 45}, b = {a.x + 3, a.y + 2};
            set_scrollpen((i + j) % 16, (i * j) % 2);
            add_scroll_line(&a, &b);
            made++;
            if ((i * 7 + j) % 11 == 0) {
                std::string text((size_t)((i * j) % 3 + 1), 'W');
                add_scroll_str_normal(&a, text.c_str(), (i + j) % 5 == 0, j % 2);
                made++;
            }
        }
    pnt at = {390, 10};
    add_scroll_str_proportional(&at, "PROPORTIONAL", 12, 900, 1, 1);
    made++;
    set_scrollrecording(0);
    ASSERT_EQ(scrolllist_count(), made);
    const View edges[] = {
        {"a corner", 0, 0, 400, 300, 60, 45, 0, 0},
        {"a strip along the top", 0, 0, 400, 300, 400, 300, 0, 280},
        {"beside the long texts", 0, 0, 400, 300, 480, 160, 400, 100},
        {"thirty-two times", 0, 0, 400, 300, 206.25, 154.6875, 193.75, 145.3125},
    };
    std::vector<View> all(std::begin(views), std::end(views));
    all.insert(all.end(), std::begin(edges), std::end(edges));
    for (const View &v : all) {
        SCOPED_TRACE(v.what);
        set_view(v.l, v.t, v.r, v.b, v.xmax, v.ymax, v.xmin, v.ymin);
        Replays r = replay_both(scroll_entries_looked);
        const long *looked = r.counted;
        EXPECT_EQ(r.picture[0], r.picture[1]);
        EXPECT_EQ(looked[0], made);
        if (std::string(v.what) == "eight times, inside a section") {
            EXPECT_LT(looked[1], made / 2);
        }
        if (std::string(v.what) == "thirty-two times") {
            EXPECT_LT(looked[1], made / 5);
        }
    }
}

// Long texts just outside the view, some reaching into it: the same
// pixels with the skip as without, in both fonts, centred or not, though
// the texts beyond their measured width (but within what their widest
// letter would allow) are not handed to the drawing layer.
TEST_F(Unseen, TextsBesideTheViewAreDrawnExactlyWhenTheyReachIn)
{
    free_scrolllist();
    set_scrollrecording(1);
    int made = 0;
    const char *texts[] = {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "Section 12, roof over the loading dock"};
    for (int d = 0; d < 900; d += 7)
        for (int k = 0; k < 4; k++) {
            // Beyond either side: running into the view, or away from it.
            for (double x : {-(double)d, 400.0 + d}) {
                pnt at = {x, 20.0 + 70 * k + d % 60};
                add_scroll_str_normal(&at, texts[(d / 7 + k) % 2], k % 2, k / 2);
                made++;
            }
        }
    set_scrollrecording(0);
    ASSERT_EQ(scrolllist_count(), made);
    set_view(0, 0, W, H, 400, 300, 0, 0);
    Replays r = replay_both(scr_shapes_drawn);
    EXPECT_EQ(r.picture[0], r.picture[1]);
    EXPECT_LT(r.counted[1], r.counted[0] / 2) << r.counted[1] << " of " << r.counted[0];
}

// A view showing nothing of the project hands no figure, no text and no
// stroke of it to the drawing layer, full redraw or replay, and the list
// still holds it all.
TEST_F(Unseen, AViewBesideTheProjectDrawsNothingOfIt)
{
    show_outlines = 1;
    request_redraw(0, 0);
    int whole = scrolllist_count();
    set_view(0, 0, W, H, 20400, 20300, 20000, 20000);
    // The project's own strokes: the underlay's are its own business.
    dxf_shown = 0;
    long shapes = scr_shapes_drawn, lines = scr_lines_drawn;
    request_redraw(0, 0);
    EXPECT_EQ(scr_shapes_drawn - shapes, 0);
    EXPECT_EQ(scr_lines_drawn - lines, 0);
    dxf_shown = 1;
    shapes = scr_shapes_drawn, lines = scr_lines_drawn;
    request_redraw(0, 0);
    EXPECT_EQ(scrolllist_count(), whole);
    redraw_view(0);
    EXPECT_EQ(scr_shapes_drawn - shapes, 0);
    // the long bulge's chords that cross the view, nothing more
    EXPECT_LT(scr_lines_drawn - lines, 200);
}


// A scroll moves the picture by whole pixels and replays only what comes
// into view. After steps of every size and direction, one after another,
// at every zoom, in both pens and with the reference point's marker and
// the working angle shown, the picture equals a whole replay of the window
// the view then stands at: less than a pixel past the one asked, on the
// side where the bars count the same step.
TEST_F(Unseen, AMovedPictureEqualsAWholeReplayOfItsWindow)
{
    show_refpnt = 2;
    refpnt = {205.5, 150.25};
    const double steps[][2] = {{0.125, 0}, {-0.125, 0}, {0, 1.0 / 3}, {0, -1.0 / 3}, {0.0137, 0},
                               {0, 0.0211}, {-0.93, 0}, {0, 0.9}, {0.21, -0.17}, {0.5, 0}};
    // Half a pixel a unit: the drawing's whole coordinates fall on halves,
    // where rounding is decided by the last bits of the arithmetic.
    std::vector<View> all(std::begin(views), std::end(views));
    all.push_back({"halves", 0, 0, 400, 300, 811, 608.25, 11, 8.25});
    for (int thick : {1, 3})
        for (const View &v : all) {
            thickness(thick);
            SCOPED_TRACE(testing::Message() << v.what << ", pens " << thick);
            set_view(v.l, v.t, v.r, v.b, v.xmax, v.ymax, v.xmin, v.ymin);
            request_redraw(0, 0);
            redraw_view(0);
            for (const auto &st : steps) {
                SCOPED_TRACE(testing::Message() << "step " << st[0] << ", " << st[1]);
                VIEWWIN was = {view_xmax, view_ymax, view_xmin, view_ymin};
                double sx = (was.xmax - was.xmin) * st[0], sy = (was.ymax - was.ymin) * st[1];
                VIEWWIN to = {was.xmax + sx, was.ymax + sy, was.xmin + sx, was.ymin + sy};
                view_xmax = to.xmax, view_ymax = to.ymax, view_xmin = to.xmin, view_ymin = to.ymin;
                long moves = view_moves;
                redraw_moved(was, 0);
                // Along one axis it moves; a step along both is drawn whole.
                bool one_axis = st[0] == 0 || st[1] == 0;
                EXPECT_EQ(view_moves, moves + (one_axis ? 1 : 0));
                if (!one_axis) continue;
                double px = (to.xmax - to.xmin) / (v.r - v.l), py = (to.ymax - to.ymin) / (v.b - v.t);
                EXPECT_GE(view_xmax, to.xmax);
                EXPECT_LT(view_xmax - to.xmax, px);
                EXPECT_GE(view_ymin, to.ymin);
                EXPECT_LT(view_ymin - to.ymin, py);
                EXPECT_NEAR(view_xmax - view_xmin, to.xmax - to.xmin, 1e-9 * (to.xmax - to.xmin));
                std::vector<COLORREF> moved = picture();
                redraw_view(0);
                std::vector<COLORREF> whole = picture();
                int differ = 0, fx = -1, fy = -1, lx = -1, ly = -1;
                for (int y = v.t; y < v.b; y++)
                    for (int x = v.l; x < v.r; x++)
                        if (moved[(size_t)y * W + x] != whole[(size_t)y * W + x]) {
                            if (!differ++) fx = x, fy = y;
                            lx = x, ly = y;
                        }
                ASSERT_EQ(differ, 0) << "first at " << fx << "," << fy << ", last at " << lx << "," << ly;
            }
        }
    show_refpnt = 0;
    refpnt = {-1.0, -1.0};
    thickness(3);
}

// The picture is drawn whole again when it may no longer be a replay of
// the list through its window: something drawn on it since, the list
// changed, a full redraw asked for, or a step as wide as the view.
TEST_F(Unseen, APictureThatMayBeStaleIsNotMoved)
{
    request_redraw(0, 0);
    redraw_view(0);
    auto step = [&](double fx) {
        VIEWWIN was = {view_xmax, view_ymax, view_xmin, view_ymin};
        double sx = (was.xmax - was.xmin) * fx;
        view_xmax += sx, view_xmin += sx;
        long moves = view_moves;
        redraw_moved(was, 0);
        return view_moves - moves;
    };
    EXPECT_EQ(step(0.1), 1);
    begin_drawing(nullptr);
    scr_selectpen(4, 0);
    scr_wline(10, 10, 200, 200);
    draw_hdc = nullptr;
    end_drawing(nullptr);
    EXPECT_EQ(step(0.1), 0) << "drawn on";
    EXPECT_EQ(step(0.1), 1);
    set_scrollrecording(1);
    pnt a = {20, 20}, b = {300, 250};
    add_scroll_line(&a, &b);
    set_scrollrecording(0);
    EXPECT_EQ(step(-0.1), 0) << "the list changed";
    set_fullredraw(1);
    EXPECT_EQ(step(-0.1), 0) << "a full redraw asked";
    EXPECT_EQ(step(1.0), 0) << "nothing kept in view";
    EXPECT_EQ(step(0.2), 1);
}

// The copy a move keeps goes with the main window; a move after that makes
// it again and still shows what a whole replay shows.
TEST_F(Unseen, AMoveAfterItsKeptCopyIsDroppedMakesItAgain)
{
    request_redraw(0, 0);
    redraw_view(0);
    for (int dropped : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "dropped " << dropped);
        if (dropped) drop_movedpicture();
        VIEWWIN was = {view_xmax, view_ymax, view_xmin, view_ymin};
        double sy = (was.ymax - was.ymin) * 0.15;
        view_ymax += sy, view_ymin += sy;
        long moves = view_moves;
        redraw_moved(was, 0);
        EXPECT_EQ(view_moves, moves + 1);
        std::vector<COLORREF> moved = picture();
        redraw_view(0);
        EXPECT_TRUE(moved == picture());
    }
    drop_movedpicture();
    drop_movedpicture();
}

}  // namespace
