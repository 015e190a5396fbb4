// Wide lines, ellipses, rectangles, triangles and upright texts laid down
// from the stamps kept per shape must leave exactly the pixels the painter
// leaves drawing each one: at every place, partly outside the surface or
// the clip, in every mixing mode, sizes past the stamps' limit included,
// and the same shapes again (from the cache).
#include <cstring>
#include <gtest/gtest.h>

#include "tests/platform/gdi_support.h"

namespace {

// The pixels of scene(dc) drawn on a noisy 300 x 200 surface, clipped to
// an inner box when asked, with the stamps on or off.
template <class F>
std::vector<COLORREF> drawn(int stamps, bool clipped, F scene)
{
    pl_stamps = stamps;
    CANVAS cv = canvas_make(300, 200);
    canvas_noise(cv, 7);
    if (clipped) pl_intersect_clip_rect(cv.dc, 30, 20, 250, 170);
    scene(cv.dc);
    std::vector<COLORREF> px = canvas_pixels(cv);
    canvas_free(cv);
    pl_stamps = 1;
    return px;
}

template <class F>
void expect_painters_pixels(const char *what, bool clipped, F scene)
{
    std::vector<COLORREF> painter = drawn(0, clipped, scene), stamped = drawn(1, clipped, scene);
    size_t diff = 0, first = 0;
    for (size_t i = 0; i < painter.size(); i++)
        if (painter[i] != stamped[i] && !diff++) first = i;
    EXPECT_EQ(diff, 0u) << what << ": first at " << first % 300 << "," << first / 300;
}

struct RANDOM {
    unsigned seed;
    int operator()(int n)
    {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    }
};

struct STAMPCASE {
    const char *what;
    int pen_width;
    int rop2;
    bool solid_brush;
    bool clipped;
};

// Lines and figures of a few repeated sizes (so stamps are used again) and
// of random ones, anywhere around the surface.
void figures(HDC dc, const STAMPCASE &c)
{
    HPEN pen = pl_create_pen(PS_SOLID, c.pen_width, RGB(20, 90, 200));
    HBRUSH brush = c.solid_brush ? pl_create_solid_brush(RGB(200, 40, 60)) : (HBRUSH)pl_get_stock_object(NULL_BRUSH);
    HGDIOBJ old_pen = pl_select_object(dc, pen), old_brush = pl_select_object(dc, brush);
    pl_set_rop2(dc, c.rop2);
    RANDOM rnd{12345};
    for (int i = 0; i < 600; i++) {
        int x = rnd(360) - 30, y = rnd(260) - 30;
        int dx = i % 3 == 0 ? rnd(601) - 300 : (i % 7) * 9 - 27, dy = i % 3 == 0 ? rnd(601) - 300 : (i % 5) * 11 - 22;
        pl_move_to(dc, x, y, nullptr);
        pl_line_to(dc, x + dx, y + dy);
    }
    for (int i = 0; i < 500; i++) {
        int x = rnd(360) - 30, y = rnd(260) - 30;
        int w = i % 3 == 0 ? rnd(300) + 1 : 2 + (i % 4) * 7, h = i % 3 == 0 ? rnd(300) + 1 : 2 + (i % 5) * 5;
        if (i < 300) pl_ellipse(dc, x, y, x + w, y + h);
        else pl_rectangle(dc, x, y, x + w, y + h);
    }
    for (int i = 0; i < 300; i++) {
        int x = rnd(360) - 30, y = rnd(260) - 30;
        int k = i % 4;
        POINT tri[3] = {{x, y}, {x + (k ? 9 * k : rnd(561) - 280), y + (k ? 12 : rnd(561) - 280)},
                        {x - (k ? 7 : rnd(561) - 280), y + (k ? 14 * k : rnd(561) - 280)}};
        pl_polygon(dc, tri, 3);
    }
    pl_select_object(dc, old_pen);
    pl_select_object(dc, old_brush);
    pl_delete_object(pen);
    if (c.solid_brush) pl_delete_object(brush);
}

struct TEXTSTAMPCASE {
    const char *what;
    const char *face;
    int height, width, weight, escapement;
    UINT align;
    int bk_mode;
    bool clipped;
};

// Labels, some the same again, in two colours anywhere around the surface.
void labels(HDC dc, const TEXTSTAMPCASE &c)
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = c.height;
    lf.lfWidth = c.width;
    lf.lfWeight = c.weight;
    lf.lfEscapement = lf.lfOrientation = c.escapement;
    std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
    HFONT font = pl_create_font_indirect(&lf);
    HGDIOBJ old = pl_select_object(dc, font);
    pl_set_text_align(dc, c.align);
    pl_set_bk_mode(dc, c.bk_mode);
    pl_set_bk_color(dc, RGB(250, 240, 0));
    const char *texts[] = {"S0001", "3 Drain", "17 Smoke Hatch", "Wg|_j", "S0001"};
    RANDOM rnd{99};
    for (int i = 0; i < 400; i++) {
        int x = rnd(380) - 40, y = rnd(280) - 40;
        pl_set_text_color(dc, i % 2 ? RGB(0, 0, 255) : RGB(0, 0, 0));
        if (c.align & TA_UPDATECP) pl_move_to(dc, x, y, nullptr);
        pl_text_out(dc, x, y, texts[i % 5], -1);
    }
    pl_select_object(dc, old);
    pl_delete_object(font);
}

}  // namespace

TEST(GdiStamps, SamePixelsAsThePainterEverywhere)
{
    const STAMPCASE cases[] = {
        {"2-pixel pen, copy", 2, R2_COPYPEN, false, false},
        {"2-pixel pen, filled, clipped", 2, R2_COPYPEN, true, true},
        {"3-pixel pen, filled", 3, R2_COPYPEN, true, false},
        {"5-pixel pen, clipped", 5, R2_COPYPEN, false, true},
        {"1-pixel pen, filled ellipses", 1, R2_COPYPEN, true, false},
        {"2-pixel pen, and", 2, R2_MASKPEN, true, false},
        {"2-pixel pen, or", 2, R2_MERGEPEN, true, true},
        {"2-pixel pen, inverted copy", 2, R2_NOTCOPYPEN, true, false},
        {"2-pixel pen, black", 2, R2_BLACK, true, false},
        {"2-pixel pen, xor (painter only)", 2, R2_XORPEN, true, false},
        {"1-pixel pen, xor (painter only)", 1, R2_XORPEN, false, false},
    };
    for (const STAMPCASE &c : cases) expect_painters_pixels(c.what, c.clipped, [&](HDC dc) { figures(dc, c); });
}

TEST(GdiStamps, TextSamePixelsAsThePainterEverywhere)
{
    const TEXTSTAMPCASE cases[] = {
        {"Arial 12, top left", "Arial", -12, 0, 400, 0, TA_LEFT | TA_TOP, TRANSPARENT, false},
        {"Arial 14, centred on the baseline, clipped", "Arial", -14, 0, 400, 0, TA_CENTER | TA_BASELINE, TRANSPARENT, true},
        {"Courier New bold, right bottom", "Courier New", 16, 0, 700, 0, TA_RIGHT | TA_BOTTOM, TRANSPARENT, false},
        {"narrowed Times New Roman", "Times New Roman", -18, 4, 400, 0, TA_LEFT | TA_TOP, TRANSPARENT, false},
        {"widened Arial, moving position", "Arial", -10, 9, 400, 0, TA_UPDATECP | TA_LEFT | TA_BASELINE, TRANSPARENT, false},
        {"large Arial", "Arial", -60, 0, 400, 0, TA_CENTER | TA_TOP, TRANSPARENT, true},
        {"background cell (painter only)", "Arial", -12, 0, 400, 0, TA_LEFT | TA_TOP, OPAQUE, false},
        {"turned (painter only)", "Arial", -12, 0, 400, 300, TA_LEFT | TA_TOP, TRANSPARENT, false},
    };
    for (const TEXTSTAMPCASE &c : cases) expect_painters_pixels(c.what, c.clipped, [&](HDC dc) { labels(dc, c); });
}

namespace {

// Shapes and texts all different (as an underlay's) are drawn by the
// painter and make no stamp; one met again is made a stamp once, and
// both give the painter's pixels.
TEST(GdiStamps, OnlyWhatIsMetAgainIsMadeAStamp)
{
    auto scene = [](HDC dc, int copies) {
        HPEN pen = pl_create_pen(PS_SOLID, 3, RGB(20, 90, 200));
        HGDIOBJ oldpen = pl_select_object(dc, pen);
        HGDIOBJ oldbrush = pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
        for (int i = 0; i < 120; i++)
            for (int k = 0; k < copies; k++) {
                int x = 5 + (i % 12) * 24 + k, y = 5 + (i / 12) * 19 + k;
                pl_ellipse(dc, x, y, x + 4 + i, y + 3 + (i * 7) % 50);
                pl_move_to(dc, x, y, nullptr);
                pl_line_to(dc, x + 3 + i, y + 2 + i / 2);
            }
        pl_select_object(dc, oldbrush);
        pl_select_object(dc, oldpen);
        pl_delete_object(pen);
        char text[16];
        for (int i = 0; i < 60; i++)
            for (int k = 0; k < copies; k++) {
                snprintf(text, sizeof text, "N%d", 1000 + i);
                pl_text_out(dc, 10 + (i % 6) * 45 + k, 10 + (i / 6) * 18 + k, text, -1);
            }
    };
    for (int copies : {1, 3}) {
        SCOPED_TRACE(copies);
        long before = pl_stamps_made;
        expect_painters_pixels("shapes and texts", false, [&](HDC dc) { scene(dc, copies); });
        long made = pl_stamps_made - before;
        if (copies == 1) {
            EXPECT_EQ(made, 0);
        } else {
            // each ellipse, line and text once, whatever else earlier tests kept
            EXPECT_LE(made, 120 + 120 + 60);
            EXPECT_GT(made, 0);
        }
    }
}

}  // namespace
