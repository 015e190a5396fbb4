// The rubber outline of a cricket: drawn twice it leaves the back store as
// it was; its segments per kind, probed at pixels.
#include <gtest/gtest.h>

#include "crickets/crikshape.h"
#include "tests/view/view_support.h"

namespace {

class CrikShape : public ViewDrawing {
protected:
    // World (x, y) is pixel (400 - x, y) here.
    bool inked(double x, double y) { return at(400 - int(x), int(y)) != RGB(255, 255, 255); }
};

const COLORREF WHITE = RGB(255, 255, 255);

CRIKSHAPE crik(char kind, pnt p1, pnt p2, pnt p3, pnt p4, pnt p5, pnt p6)
{
    return {kind, p1, p2, p3, p4, p5, p6};
}

}  // namespace

TEST_F(CrikShape, EveryKindDrawnTwiceLeavesTheBackStore)
{
    noise(back_hdc, W, H, 11);
    std::vector<COLORREF> before = back();
    const pnt a = {60, 60}, b = {300, 80}, c = {200, 240}, d = {90, 200}, e = {330, 220}, f = {180, 120};
    for (char kind : {'4', 'F', 'L', 'Q', 'W', 'T', 'V', 'S', 'X', 'Y'}) {
        SCOPED_TRACE(kind);
        CRIKSHAPE s = crik(kind, a, b, c, d, e, f);
        draw_crikshape(s);
        EXPECT_NE(back(), before);
        draw_crikshape(s);
        EXPECT_EQ(back(), before);
    }
    // flat V, and kinds that draw nothing
    for (char kind : {'V', 'Z', 'C', '?'}) {
        CRIKSHAPE s = crik(kind, {50, 100}, {350, 100}, {50, 200}, {200, 100}, {350, 200}, {200, 100});
        draw_crikshape(s);
        if (kind != 'V') {
            EXPECT_EQ(back(), before) << kind;
        }
        draw_crikshape(s);
        EXPECT_EQ(back(), before) << kind;
    }
}

TEST_F(CrikShape, SegmentsPerKind)
{
    struct Probe {
        double x, y;
        bool inked;
    };
    struct Case {
        const char *what;
        CRIKSHAPE s;
        std::vector<Probe> probes;
    } cases[] = {
        // Full: p1-p3-p2-p5, not the base
        {"F", crik('F', {100, 150}, {300, 150}, {200, 100}, {}, {200, 200}, {}),
         {{150, 125, true}, {250, 175, true}, {200, 150, false}}},
        // Four Sided: p1-p2, p2-p4, p4-p3, p3-p1
        {"4", crik('4', {100, 200}, {300, 200}, {100, 100}, {300, 100}, {}, {}),
         {{200, 200, true}, {300, 150, true}, {200, 100, true}, {100, 150, true}}},
        // To Wall with its dividing line p3-p6
        {"T", crik('T', {100, 200}, {300, 200}, {200, 250}, {300, 100}, {100, 100}, {200, 100}),
         {{200, 150, true}, {150, 225, true}, {150, 200, false}}},
        // V with p4 off the base: the ridge p4-p6 is drawn
        {"V", crik('V', {100, 200}, {300, 200}, {100, 100}, {200, 150}, {300, 100}, {200, 200}),
         {{200, 175, true}, {150, 200, true}}},
        // flat V: p4-p6 would lie on the base and wipe it out again
        {"flat V", crik('V', {100, 200}, {300, 200}, {100, 100}, {200, 200}, {300, 100}, {250, 200}),
         {{225, 200, true}, {150, 200, true}}},
        // Long Snub Nosed, p3 at least as far from p2 as from p1: p1-p4,
        // p2-p3, p3-p5
        {"X far from p2", crik('X', {100, 250}, {300, 250}, {80, 150}, {100, 50}, {300, 50}, {}),
         {{100, 150, true}, {300, 150, false}}},
        // nearer p2: p2-p5, p1-p3, p3-p4
        {"X near p2", crik('X', {100, 250}, {300, 250}, {320, 150}, {100, 50}, {300, 50}, {}),
         {{300, 150, true}, {100, 150, false}}},
        // Wide Snub Nosed: p1-p4 when p3-p4 runs the way p1-p2 does
        {"Y same way", crik('Y', {150, 250}, {250, 250}, {100, 50}, {300, 50}, {}, {}),
         {{225, 150, true}, {175, 150, true}, {125, 150, false}}},
        // otherwise p1-p3, p3-p4, p4-p2: the sides cross
        {"Y reversed", crik('Y', {250, 250}, {150, 250}, {100, 50}, {300, 50}, {}, {}),
         {{175, 150, true}, {225, 150, true}, {275, 150, false}, {125, 150, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        surface_fill(back_hdc, W, H, WHITE);
        draw_crikshape(c.s);
        for (const Probe &p : c.probes) EXPECT_EQ(inked(p.x, p.y), p.inked) << p.x << "," << p.y;
    }
}
