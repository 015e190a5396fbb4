// A small scene of lines and shapes must land on exactly the expected
// pixels: last pixels of lines left out, right and bottom edges exclusive.
#include <gtest/gtest.h>

#include "tests/platform/gdi_support.h"

namespace {
// Draws lines, shapes, arcs, pies and polygons on fresh white canvases and reads the result back.
// Where the exact picture matters a test compares pixel by pixel, with span building the black
// columns that expect_row demands; elsewhere the bounding box from canvas_ink or a few telling
// pixels are enough. Pen, brush, mixing mode, clip and current position stay in the DC from one
// step to the next, so the order of calls within a test matters.
const COLORREF BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255);

// Expects exactly the listed pixels of a row segment to be black and the
// rest of [x0, x1) white.
void expect_row(const CANVAS &c, int y, int x0, int x1, std::vector<int> black)
{
    // Every pixel of the segment is checked, so a stray black one fails as much as a missing one;
    // pixels outside the segment are not looked at.
    for (int x = x0; x < x1; x++) {
        bool want = std::find(black.begin(), black.end(), x) != black.end();
        EXPECT_EQ(pl_get_pixel(c.dc, x, y), want ? BLACK : WHITE) << "at " << x << "," << y;
    }
}

// The integers from a up to but not including b: span(2, 5) is 2, 3, 4, and b <= a gives an empty
// list.
std::vector<int> span(int a, int b)
{
    std::vector<int> v;
    for (int i = a; i < b; i++) v.push_back(i);
    return v;
}
}  // namespace

TEST(GdiScene, LinesLeaveOutTheirLastPixelInEveryDirection)
{
    CANVAS c = canvas_make(40, 40);
    pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
    struct {
        int x0, y0, x1, y1;
    } lines[] = {
        {2, 2, 10, 2}, {10, 4, 2, 4}, {20, 2, 20, 9}, {22, 9, 22, 2},
        {2, 10, 7, 15}, {17, 10, 12, 15}, {30, 30, 30, 30},
    };
    for (auto &l : lines) {
        pl_move_to(c.dc, l.x0, l.y0, nullptr);
        pl_line_to(c.dc, l.x1, l.y1);
    }
    expect_row(c, 2, 0, 12, span(2, 10));
    // Drawn from 10 back to 2, so the pixel left out is the one at 2 and the run is 3 to 10.
    expect_row(c, 4, 0, 12, span(3, 11));
    for (int y = 0; y < 12; y++) {
        // Column 20 is drawn downwards and loses row 9; column 22 is drawn upwards and loses row
        // 2.
        EXPECT_EQ(pl_get_pixel(c.dc, 20, y), y >= 2 && y < 9 ? BLACK : WHITE) << y;
        EXPECT_EQ(pl_get_pixel(c.dc, 22, y), y > 2 && y <= 9 ? BLACK : WHITE) << y;
    }
    // Both diagonals take five steps, i = 0 to 4; i = 5 is the end point and stays white.
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(pl_get_pixel(c.dc, 2 + i, 10 + i), i < 5 ? BLACK : WHITE) << i;
        EXPECT_EQ(pl_get_pixel(c.dc, 17 - i, 10 + i), i < 5 ? BLACK : WHITE) << i;
    }
    EXPECT_EQ(pl_get_pixel(c.dc, 30, 30), WHITE);  // a zero-length line paints nothing

    POINT pos;
    pl_get_current_position(c.dc, &pos);
    EXPECT_EQ(pos.x, 30);
    EXPECT_EQ(pos.y, 30);
    canvas_free(c);
}

TEST(GdiScene, ShallowLineStepsOnceAndStaysInsideItsEnds)
{
    CANVAS c = canvas_make(20, 10);
    pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
    pl_move_to(c.dc, 1, 1, nullptr);
    pl_line_to(c.dc, 11, 3);
    RECT ink = canvas_ink(c);
    EXPECT_EQ(ink.left, 1);
    EXPECT_EQ(ink.right, 11);
    EXPECT_EQ(ink.top, 1);
    // The last column painted is 10, where the line has reached 1 + 9 * 2 / 10 = 2.8. That rounds
    // to row 3, so the exclusive bottom is 4 although the end point itself is left out.
    EXPECT_EQ(ink.bottom, 4);
    // One pixel per column, each row a run.
    for (int x = 1; x < 11; x++) {
        int n = 0;
        for (int y = 0; y < 10; y++) n += pl_get_pixel(c.dc, x, y) == BLACK;
        EXPECT_EQ(n, 1) << x;
    }
    canvas_free(c);
}

TEST(GdiScene, RectanglesAndFillsKeepRightAndBottomEdgesExclusive)
{
    CANVAS c = canvas_make(60, 30);
    HBRUSH grey = pl_create_solid_brush(RGB(128, 128, 128));
    pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
    HBRUSH old = pl_select_object(c.dc, grey);
    pl_rectangle(c.dc, 2, 2, 12, 8);
    for (int y = 0; y < 10; y++) {
        for (int x = 0; x < 14; x++) {
            // The border lies inside the box: columns 2 and 11, rows 2 and 7. Grey is left for
            // columns 3 to 10 and rows 3 to 6.
            COLORREF want = WHITE;
            if (x >= 2 && x < 12 && y >= 2 && y < 8)
                want = (x == 2 || x == 11 || y == 2 || y == 7) ? BLACK : RGB(128, 128, 128);
            EXPECT_EQ(pl_get_pixel(c.dc, x, y), want) << x << "," << y << "\n" << canvas_text(c, 0, 0, 14, 10);
        }
    }
    // Without a pen the fill stops one pixel short on the right and bottom.
    pl_select_object(c.dc, pl_get_stock_object(NULL_PEN));
    // With a pen this box would reach column 25 and row 5; with the null pen the fill covers only
    // columns 20 to 24 and rows 2 to 4.
    pl_rectangle(c.dc, 20, 2, 26, 6);
    RECT ink = canvas_ink(c);
    (void)ink;
    for (int y = 1; y < 8; y++)
        for (int x = 19; x < 28; x++)
            EXPECT_EQ(pl_get_pixel(c.dc, x, y), x >= 20 && x < 25 && y >= 2 && y < 5 ? RGB(128, 128, 128) : WHITE)
                << x << "," << y;
    // A fill rectangle covers left..right-1 and top..bottom-1 whatever the mix.
    pl_set_rop2(c.dc, R2_XORPEN);
    // The XOR mode set above is what gives this check its force: black XOR white would leave the
    // surface white, so black pixels show that the fill ignores the mode.
    RECT r = {30, 10, 34, 13};
    pl_fill_rect(c.dc, &r, pl_get_stock_object(BLACK_BRUSH));
    for (int y = 9; y < 14; y++)
        for (int x = 29; x < 35; x++)
            EXPECT_EQ(pl_get_pixel(c.dc, x, y), x >= 30 && x < 34 && y >= 10 && y < 13 ? BLACK : WHITE) << x << "," << y;
    pl_select_object(c.dc, old);
    pl_delete_object(grey);
    canvas_free(c);
}

TEST(GdiScene, EllipseAndArcsStayInTheirBox)
{
    CANVAS c = canvas_make(120, 60);
    pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(c.dc, pl_get_stock_object(NULL_BRUSH));
    // The null brush leaves the inside untouched, so the ink is the outline alone. Its last column
    // is 22 and its last row 16, one short of the box's right and bottom.
    pl_ellipse(c.dc, 2, 2, 23, 17);
    RECT ink = canvas_ink(c);
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.top, 2);
    EXPECT_EQ(ink.right, 23);
    EXPECT_EQ(ink.bottom, 17);
    EXPECT_EQ(pl_get_pixel(c.dc, 12, 9), WHITE);  // outline only
    EXPECT_EQ(pl_get_pixel(c.dc, 2, 9), BLACK);
    EXPECT_EQ(pl_get_pixel(c.dc, 22, 9), BLACK);
    // The smallest ellipses still show: one pixel, and two by two.
    pl_ellipse(c.dc, 100, 50, 101, 51);
    // The window is wider than the dot on all sides, so pixels spilled next to it are counted too.
    RECT dot = {99, 49, 103, 53};
    int n = 0;
    for (int y = dot.top; y < dot.bottom; y++)
        for (int x = dot.left; x < dot.right; x++) n += pl_get_pixel(c.dc, x, y) == BLACK;
    EXPECT_EQ(n, 1);
    EXPECT_EQ(pl_get_pixel(c.dc, 100, 50), BLACK);
    pl_ellipse(c.dc, 110, 50, 112, 52);
    n = 0;
    for (int y = 48; y < 55; y++)
        for (int x = 108; x < 115; x++) n += pl_get_pixel(c.dc, x, y) == BLACK;
    EXPECT_EQ(n, 4);

    // Quarter arc counter-clockwise from the right to the top: only the
    // upper right quarter of the box (20 x 20 circle at 40..61).
    CANVAS q = canvas_make(70, 70);
    pl_select_object(q.dc, pl_get_stock_object(BLACK_PEN));
    // The last two points only give directions from the box's centre, about (50, 20): (60, 20)
    // lies to its right and (50, 0) straight above. Neither has to be on the curve.
    pl_arc(q.dc, 40, 10, 61, 31, 60, 20, 50, 0);
    RECT a = canvas_ink(q);
    // The quarter ends near column 50 and row 20; the bounds leave a pixel or so for rounding
    // there, while the outer edges at 61 and 10 must be exact.
    EXPECT_GE(a.left, 49);
    EXPECT_LE(a.right, 61);
    EXPECT_EQ(a.right, 61);
    EXPECT_EQ(a.top, 10);
    EXPECT_LE(a.bottom, 22);
    // The other way round it is the other three quarters.
    CANVAS q2 = canvas_make(70, 70);
    pl_select_object(q2.dc, pl_get_stock_object(BLACK_PEN));
    pl_arc(q2.dc, 40, 10, 61, 31, 50, 0, 60, 20);
    RECT b = canvas_ink(q2);
    EXPECT_EQ(b.left, 40);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.bottom, 31);
    EXPECT_EQ(pl_get_pixel(q2.dc, 55, 12), WHITE) << canvas_text(q2, 38, 8, 63, 33);
    // Equal rays: the whole circle, same pixels as the ellipse.
    CANVAS full = canvas_make(70, 70), ell = canvas_make(70, 70);
    pl_select_object(full.dc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(ell.dc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(ell.dc, pl_get_stock_object(NULL_BRUSH));
    // Start and end rays coincide, which must be taken as a full turn and not as an arc of no
    // length.
    pl_arc(full.dc, 40, 10, 61, 31, 70, 20, 70, 20);
    pl_ellipse(ell.dc, 40, 10, 61, 31);
    RECT f = canvas_ink(full), e = canvas_ink(ell);
    EXPECT_EQ(f.left, e.left);
    EXPECT_EQ(f.top, e.top);
    EXPECT_EQ(f.right, e.right);
    EXPECT_EQ(f.bottom, e.bottom);
    canvas_free(full);
    canvas_free(ell);
    canvas_free(q);
    canvas_free(q2);
    canvas_free(c);
}

TEST(GdiScene, PieFillsItsSectorAndAWholeOne)
{
    // Quarter pie from the right to the top: the upper right sector filled.
    CANVAS q = canvas_make(70, 70);
    pl_select_object(q.dc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(q.dc, pl_get_stock_object(BLACK_BRUSH));
    pl_pie(q.dc, 40, 10, 61, 31, 60, 20, 50, 0);
    EXPECT_EQ(pl_get_pixel(q.dc, 54, 15), BLACK) << canvas_text(q, 38, 8, 63, 33);
    EXPECT_EQ(pl_get_pixel(q.dc, 45, 15), WHITE);
    EXPECT_EQ(pl_get_pixel(q.dc, 54, 25), WHITE);
    EXPECT_EQ(pl_get_pixel(q.dc, 45, 25), WHITE);
    // Equal rays fill the whole circle; NOT-XOR inverts what lies under it.
    CANVAS w = canvas_make(70, 70);
    pl_select_object(w.dc, pl_get_stock_object(NULL_PEN));
    HBRUSH blue = pl_create_solid_brush(RGB(0, 0, 255));
    pl_select_object(w.dc, blue);
    pl_set_rop2(w.dc, R2_NOTXORPEN);
    pl_pie(w.dc, 40, 10, 61, 31, 50, 0, 50, 0);
    // One point in each quarter. NOT (blue XOR white) is blue, while NOT (blue XOR blue) is white
    // again, so a pixel painted twice would fail here as well as one missed.
    for (POINT p : {POINT{45, 15}, POINT{56, 15}, POINT{45, 25}, POINT{56, 25}})
        EXPECT_EQ(pl_get_pixel(w.dc, p.x, p.y), RGB(0, 0, 255)) << p.x << "," << p.y;
    EXPECT_EQ(pl_get_pixel(w.dc, 38, 20), WHITE);
    pl_select_object(w.dc, pl_get_stock_object(WHITE_BRUSH));
    pl_delete_object(blue);
    canvas_free(q);
    canvas_free(w);
}

TEST(GdiScene, DashedLinesKeepTheirPatternAcrossSegments)
{
    CANVAS c = canvas_make(70, 10);
    HPEN dash = pl_create_pen(PS_DASH, 1, BLACK);
    pl_select_object(c.dc, dash);
    pl_set_bk_mode(c.dc, TRANSPARENT);
    pl_move_to(c.dc, 0, 1, nullptr);
    pl_line_to(c.dc, 60, 1);
    // A dash is 18 on and 6 off, a period of 24: runs start at 0, 24 and 48, and the third is cut
    // short by the line's end at 60.
    std::vector<int> want = span(0, 18);
    for (int x : span(24, 42)) want.push_back(x);
    for (int x : span(48, 60)) want.push_back(x);
    expect_row(c, 1, 0, 70, want);
    // Split in two, the pattern runs on.
    pl_move_to(c.dc, 0, 3, nullptr);
    // A move starts the pattern afresh. Row 1 stopped 12 pixels into a period, yet this row must
    // begin with a whole dash.
    pl_line_to(c.dc, 10, 3);
    // The first segment used 10 of the dash's 18 pixels, so 8 more follow before the gap at 18.
    // Restarted here, the dash would wrongly run on to 27.
    pl_line_to(c.dc, 30, 3);
    want = span(0, 18);
    for (int x : span(24, 30)) want.push_back(x);
    expect_row(c, 3, 0, 40, want);
    // Opaque background fills the gaps with the background colour.
    pl_set_bk_mode(c.dc, OPAQUE);
    pl_set_bk_color(c.dc, RGB(255, 0, 0));
    pl_move_to(c.dc, 0, 5, nullptr);
    pl_line_to(c.dc, 30, 5);
    EXPECT_EQ(pl_get_pixel(c.dc, 17, 5), BLACK);
    EXPECT_EQ(pl_get_pixel(c.dc, 18, 5), RGB(255, 0, 0));
    EXPECT_EQ(pl_get_pixel(c.dc, 23, 5), RGB(255, 0, 0));
    EXPECT_EQ(pl_get_pixel(c.dc, 24, 5), BLACK);
    // The end point gets neither pen nor background colour.
    EXPECT_EQ(pl_get_pixel(c.dc, 30, 5), WHITE);
    // Dotted: three on, three off.
    HPEN dot = pl_create_pen(PS_DOT, 1, BLACK);
    pl_select_object(c.dc, dot);
    pl_set_bk_mode(c.dc, TRANSPARENT);
    pl_move_to(c.dc, 0, 7, nullptr);
    pl_line_to(c.dc, 12, 7);
    expect_row(c, 7, 0, 14, {0, 1, 2, 6, 7, 8});
    pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
    pl_delete_object(dash);
    pl_delete_object(dot);
    canvas_free(c);
}

TEST(GdiScene, ClipRectangleAndPixels)
{
    CANVAS c = canvas_make(30, 10);
    RECT clip = {5, 0, 10, 10};
    pl_select_clip_rect(c.dc, &clip);
    pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
    pl_move_to(c.dc, 0, 2, nullptr);
    pl_line_to(c.dc, 30, 2);
    // Outside the clip, writing and reading both answer CLR_INVALID. That is why the clip has to
    // be lifted further down before whole rows can be compared.
    EXPECT_EQ(pl_set_pixel(c.dc, 3, 3, BLACK), CLR_INVALID);
    EXPECT_EQ(pl_get_pixel(c.dc, 3, 3), CLR_INVALID);
    EXPECT_EQ(pl_set_pixel(c.dc, 6, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(pl_get_pixel(c.dc, 6, 3), RGB(1, 2, 3));
    RECT box;
    pl_get_clip_box(c.dc, &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    // Intersecting can only narrow the clip: 5 to 10 met with 7 to 40 leaves 7 to 10.
    pl_intersect_clip_rect(c.dc, 7, 0, 40, 40);
    pl_get_clip_box(c.dc, &box);
    EXPECT_EQ(box.left, 7);
    EXPECT_EQ(box.right, 10);
    pl_select_clip_rect(c.dc, nullptr);
    // This row was drawn before the clip was narrowed, so it shows the first clip, 5 to 10.
    expect_row(c, 2, 0, 30, span(5, 10));
    EXPECT_EQ(pl_get_pixel(c.dc, 3, 3), WHITE);
    pl_move_to(c.dc, 0, 4, nullptr);
    pl_line_to(c.dc, 30, 4);
    expect_row(c, 4, 0, 30, span(0, 30));
    // Huge coordinates are clipped, not walked.
    pl_move_to(c.dc, -2000000000, 6, nullptr);
    // The length, 4000000000, does not fit a 32-bit int, so the difference of the two ends must
    // not be taken in one.
    pl_line_to(c.dc, 2000000000, 6);
    expect_row(c, 6, 0, 30, span(0, 30));
    canvas_free(c);
}

TEST(GdiScene, WidePenAndPolygonFill)
{
    CANVAS c = canvas_make(40, 40);
    HPEN wide = pl_create_pen(PS_SOLID, 5, BLACK);
    pl_select_object(c.dc, wide);
    pl_move_to(c.dc, 10, 10, nullptr);
    pl_line_to(c.dc, 30, 10);
    // Five pixels centred on row 10 are rows 8 to 12.
    EXPECT_EQ(pl_get_pixel(c.dc, 20, 8), BLACK);
    EXPECT_EQ(pl_get_pixel(c.dc, 20, 12), BLACK);
    EXPECT_EQ(pl_get_pixel(c.dc, 20, 14), WHITE);
    pl_select_object(c.dc, pl_get_stock_object(NULL_PEN));
    pl_select_object(c.dc, pl_get_stock_object(BLACK_BRUSH));
    POINT tri[] = {{5, 20}, {35, 20}, {20, 35}};
    pl_polygon(c.dc, tri, 3);
    // The triangle points down. At row 30 it has narrowed to about columns 15 to 25, which leaves
    // (6, 30) outside although it is within the bounding box.
    EXPECT_EQ(pl_get_pixel(c.dc, 20, 25), BLACK);
    EXPECT_EQ(pl_get_pixel(c.dc, 6, 30), WHITE);
    pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
    pl_delete_object(wide);
    canvas_free(c);
}

TEST(GdiScene, HugeShapesAreClippedNotOverflowed)
{
    CANVAS c = canvas_make(20, 20);
    pl_select_object(c.dc, pl_get_stock_object(NULL_PEN));
    pl_select_object(c.dc, pl_get_stock_object(BLACK_BRUSH));
    // Each of the next three shapes covers the whole canvas in the opposite colour to the one
    // before, black, white, black, so each check proves that its own shape was painted.
    pl_rectangle(c.dc, -2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(pl_get_pixel(c.dc, 0, 0), BLACK);
    EXPECT_EQ(pl_get_pixel(c.dc, 19, 19), BLACK);
    pl_select_object(c.dc, pl_get_stock_object(WHITE_BRUSH));
    pl_ellipse(c.dc, -2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(pl_get_pixel(c.dc, 10, 10), WHITE);
    POINT tri[] = {{-2000000000, -5}, {2000000000, -5}, {0, 2000000000}};
    pl_select_object(c.dc, pl_get_stock_object(BLACK_BRUSH));
    pl_polygon(c.dc, tri, 3);
    EXPECT_EQ(pl_get_pixel(c.dc, 10, 10), BLACK);
    pl_select_object(c.dc, pl_get_stock_object(WHITE_PEN));
    // The box begins at row 10, clear of the two pixels read at the end, in rows 3 and 6.
    pl_arc(c.dc, -2000000000, 10, 2000000000, 30, 0, 0, 0, 0);
    // The width overflows an int, but the height is plain: rows 0 to 4 turn white and row 6 keeps
    // the polygon's black.
    RECT r = {-2147483647, 0, 2147483647, 5};
    pl_fill_rect(c.dc, &r, pl_get_stock_object(WHITE_BRUSH));
    EXPECT_EQ(pl_get_pixel(c.dc, 3, 3), WHITE);
    EXPECT_EQ(pl_get_pixel(c.dc, 3, 6), BLACK);
    canvas_free(c);
}
