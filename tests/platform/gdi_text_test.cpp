// Text lands where its alignment puts it, at the size its font asks for.
#include <cstring>
#include <gtest/gtest.h>

#include "tests/platform/gdi_support.h"

namespace {
// Draws text in various fonts and compares the ink with the metrics and extents the DC reports.
// Except for the test of weights, which builds its own font, the tests start with text_case, which
// sets up a canvas with the font selected and measures the text, and end with text_free. Expected
// positions are computed from those measurements rather than written down as pixels, with a little
// leeway because glyphs rarely fill their cell to the edge.
HFONT make_font(const char *face, int height, int width, int escapement = 0)
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    // Kept equal to the escapement, so the characters turn together with their baseline.
    lf.lfOrientation = escapement;
    lf.lfWeight = 100;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return pl_create_font_indirect(&lf);
}

// A canvas with its font selected. The font displaced is kept in old for text_free, and tm and ext
// hold only for the font and text given to text_case.
struct TEXTCASE {
    CANVAS c;
    HFONT font, old;
    TEXTMETRIC tm;
    SIZE ext;
};

TEXTCASE text_case(const char *face, int height, int width, const char *text, int escapement = 0)
{
    TEXTCASE t;
    t.c = canvas_make(200, 200);
    t.font = make_font(face, height, width, escapement);
    // Must come before the measuring below, which reports on whatever font the DC holds.
    t.old = pl_select_object(t.c.dc, t.font);
    pl_set_bk_mode(t.c.dc, TRANSPARENT);
    pl_get_text_metrics(t.c.dc, &t.tm);
    pl_get_text_extent(t.c.dc, text, -1, &t.ext);
    return t;
}

void text_free(TEXTCASE &t)
{
    // The font has to leave the DC before it is deleted, and the DC is still needed for that, so
    // the canvas goes last.
    pl_select_object(t.c.dc, t.old);
    pl_delete_object(t.font);
    canvas_free(t.c);
}
}  // namespace

TEST(GdiText, CellHeightAndAverageWidthAreThoseAsked)
{
    for (const char *face : {"MS Sans Serif", "Arial", "Courier New", "Times New Roman"}) {
        TEXTCASE t = text_case(face, 14, 7, "x");
        EXPECT_EQ(t.tm.tmHeight, 14) << face;
        EXPECT_EQ(t.tm.tmAscent + t.tm.tmDescent, 14) << face;
        EXPECT_EQ(t.tm.tmAveCharWidth, 7) << face;
        EXPECT_EQ(t.ext.cy, 14) << face;
        text_free(t);
    }
    // Courier New is fixed pitch: ten characters are ten average widths.
    TEXTCASE t = text_case("Courier New", 14, 7, "iiiiiWWWWW");
    // Ten characters of width 7 make 70; one pixel is allowed for rounding.
    EXPECT_NEAR(t.ext.cx, 70, 1);
    text_free(t);
    // A negative height is the character height, without internal leading.
    TEXTCASE n = text_case("Arial", -20, 0, "x");
    // The cell is the 20 asked for plus the internal leading, hence higher than 20.
    EXPECT_GT(n.tm.tmHeight, 20);
    EXPECT_EQ(n.tm.tmHeight - n.tm.tmInternalLeading, 20);
    text_free(n);
    // Twice the width, twice the extent.
    TEXTCASE a = text_case("Arial", 20, 8, "Planora roofs");
    TEXTCASE b = text_case("Arial", 20, 16, "Planora roofs");
    EXPECT_NEAR(b.ext.cx, 2 * a.ext.cx, 2);
    text_free(a);
    text_free(b);
}

TEST(GdiText, AlignmentPlacesTheTextAroundTheReferencePoint)
{
    const char *text = "HHHH";
    struct {
        UINT align;
    } cases[] = {
        {TA_LEFT | TA_TOP}, {TA_RIGHT | TA_TOP}, {TA_CENTER | TA_TOP},
        {TA_LEFT | TA_BASELINE}, {TA_LEFT | TA_BOTTOM},
    };
    for (auto &k : cases) {
        TEXTCASE t = text_case("Arial", 24, 0, text);
        pl_set_text_align(t.c.dc, k.align);
        pl_text_out(t.c.dc, 100, 100, text, -1);
        RECT ink = canvas_ink(t.c);
        // On a blank canvas canvas_ink returns left = 200 and right = 0. Stopping here keeps the
        // checks below from comparing such a box.
        ASSERT_LT(ink.left, ink.right) << "nothing drawn, align " << k.align;
        int left = 100;
        // The horizontal part must be masked out and compared whole, since TA_CENTER (6) contains
        // the bit of TA_RIGHT (2); likewise TA_BASELINE (24) contains that of TA_BOTTOM (8). With
        // an extent of 60, right alignment starts the text at 40 and centring at 70.
        if ((k.align & 6) == TA_RIGHT) left = 100 - t.ext.cx;
        if ((k.align & 6) == TA_CENTER) left = 100 - t.ext.cx / 2;
        int top = 100;  // the cell's top
        if ((k.align & 24) == TA_BASELINE) top = 100 - t.tm.tmAscent;
        if ((k.align & 24) == TA_BOTTOM) top = 100 - t.tm.tmHeight;
        // Ink lies inside the cell, close to its sides; capitals sit on
        // the baseline.
        EXPECT_GE(ink.left, left) << k.align;
        EXPECT_LE(ink.left, left + 4) << k.align;
        EXPECT_LE(ink.right, left + t.ext.cx) << k.align;
        EXPECT_GE(ink.right, left + t.ext.cx - 4) << k.align;
        EXPECT_GE(ink.top, top) << k.align;
        // The ink's bottom is exclusive, so capitals whose last row is just above the baseline end
        // at top + ascent.
        EXPECT_NEAR(ink.bottom, top + t.tm.tmAscent, 1) << k.align;
        text_free(t);
    }
}

TEST(GdiText, OpaqueBackgroundFillsTheTextCell)
{
    TEXTCASE t = text_case("Courier New", 16, 8, "ab");
    pl_set_bk_mode(t.c.dc, OPAQUE);
    pl_set_bk_color(t.c.dc, RGB(0, 0, 255));
    pl_set_text_color(t.c.dc, RGB(255, 0, 0));
    pl_text_out(t.c.dc, 20, 30, "ab", 2);
    // The blue background differs from the white canvas and counts as ink, so this box is the
    // whole cell and not just the letters.
    RECT ink = canvas_ink(t.c);
    EXPECT_EQ(ink.left, 20);
    EXPECT_EQ(ink.top, 30);
    EXPECT_EQ(ink.right, 20 + t.ext.cx);
    EXPECT_EQ(ink.bottom, 30 + t.tm.tmHeight);
    EXPECT_EQ(pl_get_pixel(t.c.dc, 20, 30), RGB(0, 0, 255));
    int red = 0;
    for (int y = ink.top; y < ink.bottom; y++)
        for (int x = ink.left; x < ink.right; x++) red += pl_get_pixel(t.c.dc, x, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 10);
    text_free(t);
}

TEST(GdiText, EscapementTurnsTheTextCounterClockwise)
{
    // 90 degrees: reading upwards from the reference point; the bottom of
    // the cell lies on it, so the text stands left of it.
    TEXTCASE t = text_case("Courier New", 14, 7, "DRAWING LIMIT", 900);
    pl_set_text_align(t.c.dc, TA_LEFT | TA_BOTTOM);
    pl_text_out(t.c.dc, 100, 150, "DRAWING LIMIT", -1);
    RECT ink = canvas_ink(t.c);
    // Turned by 90 degrees, the cell's height runs left from x = 100 and the text's length runs up
    // from y = 150. With an extent of 91 the ink's top must lie between 58 and 63.
    EXPECT_LE(ink.right, 101);
    EXPECT_GE(ink.left, 100 - t.tm.tmHeight - 1);
    EXPECT_LE(ink.bottom, 151);
    EXPECT_GE(ink.top, 150 - t.ext.cx - 1);
    EXPECT_LE(ink.top, 150 - t.ext.cx + 4);
    text_free(t);
}

TEST(GdiText, UpdateCpMovesPastTheText)
{
    TEXTCASE t = text_case("Arial", 16, 0, "abc");
    pl_set_text_align(t.c.dc, TA_UPDATECP | TA_LEFT | TA_BASELINE);
    pl_move_to(t.c.dc, 10, 50, nullptr);
    // With TA_UPDATECP the point given here is ignored: the text starts at the current position,
    // (10, 50).
    pl_text_out(t.c.dc, 0, 0, "abc", 3);
    POINT p;
    pl_get_current_position(t.c.dc, &p);
    EXPECT_EQ(p.x, 10 + t.ext.cx);
    EXPECT_EQ(p.y, 50);
    RECT ink = canvas_ink(t.c);
    EXPECT_GE(ink.left, 10);
    // The baseline is at 50 and none of these letters descends below it.
    EXPECT_LE(ink.bottom, 51);
    text_free(t);
}

TEST(GdiText, ErasingInTheBackgroundColourLeavesNoTrace)
{
    TEXTCASE t = text_case("Times New Roman", 22, 0, "Roof 12");
    pl_set_text_color(t.c.dc, RGB(0, 0, 0));
    pl_text_out(t.c.dc, 30, 40, "Roof 12", -1);
    EXPECT_LT(canvas_ink(t.c).left, 200);
    pl_set_text_color(t.c.dc, RGB(255, 255, 255));
    pl_text_out(t.c.dc, 30, 40, "Roof 12", -1);
    RECT ink = canvas_ink(t.c);
    // Left not below right means no ink at all. The white pass must hit exactly the pixels of the
    // black one; an edge blended into grey would not return to pure white and would show up here.
    EXPECT_GE(ink.left, ink.right);
    text_free(t);
}

TEST(GdiText, TextIsWindows1252)
{
    // The euro sign is 0x80 in the program's strings, e-acute 0xE9; both
    // are real glyphs, not blanks or the same box.
    TEXTCASE t = text_case("Arial", 24, 0, "\x80");
    SIZE euro, eacute, space;
    pl_get_text_extent(t.c.dc, "\x80", 1, &euro);
    pl_get_text_extent(t.c.dc, "\xE9", 1, &eacute);
    pl_get_text_extent(t.c.dc, " ", 1, &space);
    EXPECT_GT(euro.cx, space.cx);
    EXPECT_GT(eacute.cx, space.cx);
    pl_text_out(t.c.dc, 10, 10, "\x80", 1);
    RECT ink = canvas_ink(t.c);
    // Also fails when nothing is drawn, because the blank box has a negative width.
    EXPECT_GT(ink.right - ink.left, euro.cx / 2);
    text_free(t);
}

TEST(GdiText, WeightsBetweenNormalAndBoldReachTheFace)
{
    // A face with an extra-light, a book and a bold cut.
    auto ink = [](int weight) {
        CANVAS c = canvas_make(200, 60);
        LOGFONT lf;
        std::memset(&lf, 0, sizeof lf);
        lf.lfHeight = -30;
        lf.lfWeight = weight;
        std::strncpy(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
        HFONT f = pl_create_font_indirect(&lf);
        HGDIOBJ old = pl_select_object(c.dc, f);
        pl_set_bk_mode(c.dc, TRANSPARENT);
        pl_text_out(c.dc, 5, 5, "Weight", -1);
        int n = 0;
        // Counts every pixel that is not white, as a measure of stroke thickness: the same word in
        // a heavier cut must cover more.
        for (int y = 0; y < 60; y++)
            for (int x = 0; x < 200; x++) n += (pl_get_pixel(c.dc, x, y) & 0xFFFFFF) != RGB(255, 255, 255);
        pl_select_object(c.dc, old);
        pl_delete_object(f);
        canvas_free(c);
        return n;
    };
    EXPECT_LT(ink(200), ink(400));
    EXPECT_LT(ink(400), ink(700));
    // A weight of 0 leaves the choice open and must give the same ink as normal, 400.
    EXPECT_EQ(ink(0), ink(400));
}
