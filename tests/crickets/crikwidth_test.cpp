// Cricket widths: the default width and tip per kind and setting, the tip
// for a typed width with its side question, the Four Sided width across the
// valley and the side flip. One foot is 10 drawing units here; bases run
// along x, so a tip "up" lies at larger y. Expected values by hand (tan 30
// degrees = 1 / sqrt 3 for the halved perpendicular widths; the Four Sided
// tips are the roots of w^2 (q^2 + (e - r)^2) = (q r)^2).
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "crickets/crikgeom.h"
#include "crickets/crikstate.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "modes/prompt.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "tests/view/view_support.h"

namespace {

#define EXPECT_PNT(got, ex, tol)                                                                             \
    do {                                                                                                     \
        EXPECT_NEAR((got).x, (ex).x, tol);                                                                   \
        EXPECT_NEAR((got).y, (ex).y, tol);                                                                   \
    } while (0)

const double TAN30 = 1.0 / std::sqrt(3.0);

// The cricket settings and scale, put back after each test.
class CrikWidth : public ::testing::Test {
protected:
    int type, round;
    double pct;
    void SetUp() override
    {
        type = crik_widthtype, round = crik_widthround, pct = crik_widthpercentage;
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        pick_tol = 0.8;
        dpsqr = 10.0;
    }
    void TearDown() override
    {
        crik_widthtype = type, crik_widthround = round, crik_widthpercentage = pct;
    }
    std::string messages()
    {
        std::string s;
        for (auto &m : td_msgbox_log()) s += m.text + "\n";
        td_msgbox_clear();
        return s;
    }
};

struct Out {
    pnt p[7];
    pnt m1, m2;
    double width;
};

Out defwidth(char kind, std::vector<pnt> in, double panel = 2.0)
{
    Out o = {};
    for (size_t i = 0; i < in.size() && i < 6; i++) o.p[i + 1] = in[i];
    calc_defwidth(kind, &o.p[1], &o.p[2], &o.p[3], &o.p[4], &o.p[5], &o.p[6], &o.m1, &o.m2, &o.width, panel);
    return o;
}

}  // namespace

TEST_F(CrikWidth, DefaultWidthOfTwoPointKinds)
{
    struct Case {
        const char *what;
        char kind;
        int type, round;
        double pct, panel, base;
        double width;
        pnt tip;
    } cases[] = {
        // 20 ft: 5 ft rounded, doubled across the Full cricket; tip 5 ft out
        {"F normal", 'F', 0, 0, 0.5, 2, 200, 100, {1100, 1050}},
        // whole 4-ft panels: 5 ft to one panel, 6 ft to two
        {"L panels down", 'L', 0, 1, 0.5, 4, 200, 40, {1100, 1040}},
        {"L panels up", 'L', 0, 1, 0.5, 4, 240, 80, {1120, 1080}},
        {"F panels doubled", 'F', 0, 1, 0.5, 4, 200, 80, {1100, 1040}},
        // a rounded 0 falls back to the unrounded width, then to one foot
        {"L under half a foot", 'L', 0, 0, 0.5, 2, 16, 4, {1008, 1004}},
        {"L no panel size", 'L', 0, 1, 0.5, 0, 200, 50, {1100, 1050}},
        {"L nothing", 'L', 0, 0, 0.0, 2, 200, 10, {1100, 1010}},
        {"L not rounded", 'L', 0, 2, 0.5, 2, 220, 55, {1110, 1055}},
        {"Q normal", 'Q', 0, 0, 0.5, 2, 200, 100, {1200, 1100}},
        {"W normal doubled", 'W', 0, 0, 0.5, 2, 200, 200, {1200, 1100}},
        // perpendicular: reaching half the base (F, L) or the base (Q, W)
        // the width halves, and the tip sits tan(asin(w / h)) h out
        {"F perpendicular", 'F', 1, 0, 1.0, 2, 200, 50, {1100, 1000 + 100 * TAN30}},
        {"F perpendicular below", 'F', 1, 0, 0.5, 2, 200, 50, {1100, 1000 + 100 * TAN30}},
        {"L perpendicular", 'L', 1, 0, 1.0, 2, 200, 50, {1100, 1000 + 100 * TAN30}},
        {"Q perpendicular", 'Q', 1, 0, 1.0, 2, 200, 100, {1200, 1000 + 200 * TAN30}},
        {"W perpendicular", 'W', 1, 0, 1.0, 2, 200, 100, {1200, 1000 + 200 * TAN30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        crik_widthtype = c.type, crik_widthround = c.round, crik_widthpercentage = c.pct;
        Out o = defwidth(c.kind, {{1000, 1000}, {1000 + c.base, 1000}}, c.panel);
        EXPECT_NEAR(o.width, c.width, 1e-9);
        EXPECT_PNT(o.p[3], c.tip, 1e-6);
        switch (c.kind) {
        case 'F':
            // the mirror tip; the foot on the base (near-vertical slope)
            EXPECT_PNT(o.p[5], (pnt{c.tip.x, 2000 - c.tip.y}), 1e-6);
            EXPECT_PNT(o.p[4], (pnt{1000 + c.base / 2, 1000}), 1e-3);
            break;
        case 'W': EXPECT_PNT(o.p[4], (pnt{c.tip.x, 2000 - c.tip.y}), 1e-6); break;
        case 'L': EXPECT_PNT(o.p[4], (pnt{1000 + c.base / 2, 1000}), 0.0); break;
        }
        // the markers span the width
        EXPECT_NEAR(ma_dist(&o.m1, &o.m2), c.width, 1e-3);
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(CrikWidth, DefaultWidthOfOtherKinds)
{
    crik_widthtype = 0;
    // Four Sided and Quarter Snub Nosed: a foot rounded down of p2-p4 plus a
    // quarter base, square to the base towards p4's general side
    for (char kind : {'4', 'Z'}) {
        SCOPED_TRACE(kind);
        crik_widthtype = kind == 'Z' ? 1 : 0;
        Out o = defwidth(kind, {{1000, 1000}, {1400, 1000}, {}, {1400, 1300}});
        EXPECT_NEAR(o.width, 400, 1e-9);
        EXPECT_PNT(o.p[3], (pnt{1000, 1400}), 1e-6);
        EXPECT_PNT(o.m2, (pnt{1000, 1000}), 0.0);
        o = defwidth(kind, {{1000, 1000}, {1400, 1000}, {}, {1400, 705}});
        EXPECT_NEAR(o.width, 390, 1e-9);
        EXPECT_PNT(o.p[3], (pnt{1000, 610}), 1e-6);
    }
    crik_widthtype = 0;
    // To Wall: the tip out from the wall's middle, away from the wall
    Out o = defwidth('T', {{1000, 1300}, {1400, 1300}, {}, {1400, 1000}, {1000, 1000}});
    EXPECT_NEAR(o.width, 400, 1e-9);
    EXPECT_PNT(o.p[6], (pnt{1200, 1000}), 0.0);
    EXPECT_PNT(o.p[3], (pnt{1200, 1400}), 1e-6);
    o = defwidth('T', {{1000, 1300}, {1400, 1300}, {}, {1400, 1600}, {1000, 1600}});
    EXPECT_PNT(o.p[3], (pnt{1200, 1200}), 1e-6);
    // V-Shape: half the base in whole feet, turned to p4's side
    o = defwidth('V', {{1000, 1000}, {1400, 1000}, {}, {1200, 1000}});
    EXPECT_NEAR(o.width, 200, 1e-9);
    EXPECT_PNT(o.p[3], (pnt{1000, 1200}), 1e-6);
    EXPECT_PNT(o.p[5], (pnt{1400, 1200}), 1e-6);
    EXPECT_PNT(o.p[6], (pnt{1200, 1000}), 0.0);
    o = defwidth('V', {{1000, 1000}, {1400, 1000}, {}, {1200, 850}});
    EXPECT_PNT(o.p[3], (pnt{1000, 800}), 1e-6);
    EXPECT_PNT(o.p[5], (pnt{1400, 800}), 1e-6);
    EXPECT_PNT(o.p[6], (pnt{1200, 1000}), 1e-6);
    // snub-nosed kinds measure their width between the points they place
    o = defwidth('S', {{1000, 1000}, {1300, 1000}, {}, {1300, 1600}, {1000, 1600}});
    EXPECT_PNT(o.p[3], (pnt{850, 1300}), 1e-6);
    EXPECT_PNT(o.p[6], (pnt{1450, 1300}), 1e-6);
    EXPECT_NEAR(o.width, 600, 1e-6);
    o = defwidth('X', {{1000, 1000}, {1300, 1000}, {}, {1000, 1600}, {1300, 1600}});
    EXPECT_PNT(o.m2, (pnt{1300, 1300}), 0.0);
    EXPECT_PNT(o.p[3], (pnt{850, 1300}), 1e-6);
    EXPECT_NEAR(o.width, 450, 1e-6);
    o = defwidth('Y', {{1000, 1000}, {1300, 1000}, {}, {}, {1150, 1600}});
    double half = std::hypot(150.0, 600.0) / 2;  // beyond the base length
    EXPECT_PNT(o.p[3], (pnt{1150 - half, 1600}), 1e-6);
    EXPECT_PNT(o.p[4], (pnt{1150 + half, 1600}), 1e-6);
    EXPECT_NEAR(o.width, 2 * half, 1e-6);
    EXPECT_EQ(messages(), "");
}

TEST_F(CrikWidth, FourSidedPerpendicularDefault)
{
    crik_widthtype = 1;
    // the diagonal through p4 square to the corner's bisector: 495 to p1,
    // 49 whole feet; the tip then carries the valley 490 from p1
    Out o = defwidth('4', {{1000, 1000}, {1400, 1000}, {}, {1400, 1300}});
    EXPECT_NEAR(o.width, 490, 1e-9);
    EXPECT_PNT(o.p[3], (pnt{1000, 1000 + 655.7833487229744}), 1e-6);
    EXPECT_PNT(o.m2, (pnt{1000, 1000}), 0.0);
    EXPECT_NEAR(ma_dist(&o.m1, &o.m2), 490, 1e-3);
    EXPECT_EQ(messages(), "");
}

TEST_F(CrikWidth, FourSidedAcrossTheValley)
{
    struct Case {
        const char *what;
        pnt p4;
        double w;
        int result;
        const char *message;
        pnt tip;
    } cases[] = {
        {"too large", {1300, 1300}, 424.3, 0, "Sorry, width is too large!\n", {1000, 1300}},
        {"too small", {1300, 1300}, 299.9, 0, "Sorry, width is too small!\n", {1000, 1300}},
        // both roots: the nearer one
        {"both", {1300, 1300}, 350, 1, "", {1000, 1000 + 356.0579846956376}},
        // only the first root
        {"first", {1400, 1100}, 200, 1, "", {1000, 1000 + 207.0367516975993}},
        // only the second: the tip beyond the flat root
        {"second", {1100, 1400}, 300, 1, "", {1000, 1000 + 556.0660171779822}},
        // p4 below the base: the tip goes down
        {"below", {1300, 700}, 350, 1, "", {1000, 1000 - 356.0579846956376}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        pnt p1 = {1000, 1000}, p2 = {1400, 1000}, p3 = {0, 0}, p4 = c.p4;
        EXPECT_EQ(calc_4sided_crikwidth(c.w, &p1, &p2, &p3, &p4), c.result);
        EXPECT_EQ(messages(), c.message);
        EXPECT_PNT(p3, c.tip, 1e-6);
    }
}

namespace {

// A back buffer to draw on and a window-less side question.
class CrikSide : public CrikWidth {
protected:
    int W = 400, H = 300;
    void SetUp() override
    {
        CrikWidth::SetUp();
        view_objects_once();
        td_init();
        // An unanswered dialog of an earlier test ends with a posted quit,
        // which would end the side question at once.
        td_reset_queue();
        backbuffer_only(1, 0);
        screen = 1;
        back_bitmap = pl_create_compatible_bitmap(nullptr, W, H);
        begin_drawing(nullptr);
        surface_fill(back_hdc, W, H, RGB(255, 255, 255));
        end_drawing(nullptr);
        draw_left = 0, draw_top = 0, draw_right = W, draw_bottom = H;
        view_xmax = W, view_ymax = H, view_xmin = 0, view_ymin = 0;
        set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
        td_dialog_clear();
    }
    void TearDown() override
    {
        pl_delete_object(back_bitmap);
        back_bitmap = nullptr;
        backbuffer_only(1, 0);
        CrikWidth::TearDown();
    }
};

std::vector<COLORREF> back_now()
{
    begin_drawing(nullptr);
    std::vector<COLORREF> px = pixels_of(back_hdc, 400, 300);
    end_drawing(nullptr);
    return px;
}

struct Asked {
    int button;  // 0 Yes, 1 No, -1 Esc
    std::string label, prompt;
    bool outline_shown = false;
    std::vector<COLORREF> blank;
};

int answer_side(HWND dlg, int step, void *ctx)
{
    if (step) return 0;
    Asked *a = (Asked *)ctx;
    a->label = td_dlg_text(dlg, STRIP_LABEL);
    a->prompt = prompt_text;
    a->outline_shown = back_now() != a->blank;
    if (a->button < 0) td_key(VK_ESCAPE);
    else td_dlg_press(dlg, STRIP_BUTTON + a->button);
    return 1;
}

ADDCRIKREC state(char kind, pnt p1, pnt p2, double w, pnt p4 = {0, 0})
{
    ADDCRIKREC s = {};
    s.kind = kind;
    s.p1 = p1, s.p2 = p2, s.p4 = p4;
    s.width = w;
    s.step = 5;
    return s;
}

}  // namespace

TEST_F(CrikSide, TypedWidthPerKind)
{
    struct Case {
        const char *what;
        char kind;
        int type;
        double w;
        pnt p4;
        int result;
        const char *message;
        pnt tip;
    } cases[] = {
        {"F normal", 'F', 0, 100, {}, 1, "", {150, 150}},
        {"F perpendicular", 'F', 1, 50, {}, 1, "", {150, 100 + 100 * TAN30}},
        {"F perpendicular too large", 'F', 1, 100, {}, 0, "Sorry, width is too large!\n", {0, 0}},
        {"W normal", 'W', 0, 100, {}, 1, "", {250, 150}},
        {"W perpendicular", 'W', 1, 100, {}, 1, "", {250, 100 + 200 * TAN30}},
        {"W perpendicular too large", 'W', 1, 200, {}, 0, "Sorry, width is too large!\n", {0, 0}},
        {"4 normal", '4', 0, 120, {250, 160}, 1, "", {50, 220}},
        {"4 normal below", '4', 0, 60, {250, 40}, 1, "", {50, 40}},
        {"4 perpendicular too small", '4', 1, 20, {250, 160}, 0, "Sorry, width is too small!\n", {50, 160}},
        {"F zero", 'F', 0, 0, {}, 0, "Sorry, width is too small!\n", {0, 0}},
        {"W negative", 'W', 0, -5, {}, 0, "Sorry, width is too small!\n", {0, 0}},
        {"4 zero", '4', 1, 0, {250, 160}, 0, "Sorry, width is too small!\n", {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        crik_widthtype = c.type;
        ADDCRIKREC s = state(c.kind, {50, 100}, {250, 100}, c.w, c.p4);
        EXPECT_EQ(calc_crikwidth(nullptr, &s), c.result);
        EXPECT_EQ(messages(), c.message);
        EXPECT_PNT(s.p3, c.tip, 1e-6);
        if (c.kind == 'F' && c.result) EXPECT_PNT(s.p4, (pnt{150, 100}), 0.0);
    }
    EXPECT_TRUE(td_dialog_log().empty());
    // To Wall: out from the wall's middle; V off the base: turned to p4
    crik_widthtype = 0;
    ADDCRIKREC s = state('T', {50, 150}, {250, 150}, 80, {250, 100});
    s.p5 = {50, 100};
    EXPECT_EQ(calc_crikwidth(nullptr, &s), 1);
    EXPECT_PNT(s.p6, (pnt{150, 100}), 0.0);
    EXPECT_PNT(s.p3, (pnt{150, 180}), 1e-6);
    s = state('V', {50, 150}, {250, 150}, 60, {150, 120});
    EXPECT_EQ(calc_crikwidth(nullptr, &s), 1);
    EXPECT_PNT(s.p3, (pnt{50, 90}), 1e-6);
    EXPECT_PNT(s.p5, (pnt{250, 90}), 1e-6);
    EXPECT_PNT(s.p6, (pnt{150, 150}), 1e-6);
    EXPECT_TRUE(td_dialog_log().empty());
    EXPECT_EQ(messages(), "");
}

TEST_F(CrikSide, SideQuestionKeepsOrFlipsTheTip)
{
    struct Case {
        const char *what;
        char kind;
        int type;
        double w;
        pnt p4;
        int button, result;
        pnt tip, p5;
    } cases[] = {
        {"L yes", 'L', 0, 40, {}, 0, 1, {150, 140}, {}},
        {"L no", 'L', 0, 40, {}, 1, 1, {150, 60}, {}},
        {"L perpendicular no", 'L', 1, 50, {}, 1, 1, {150, 100 - 100 * TAN30}, {}},
        {"L esc", 'L', 0, 40, {}, -1, 0, {150, 140}, {}},
        {"Q yes", 'Q', 0, 60, {}, 0, 1, {250, 160}, {}},
        {"Q no", 'Q', 0, 60, {}, 1, 1, {250, 40}, {}},
        {"Q perpendicular no", 'Q', 1, 100, {}, 1, 1, {250, 100 - 200 * TAN30}, {}},
        {"flat V yes", 'V', 0, 50, {150, 100}, 0, 1, {50, 150}, {250, 150}},
        {"flat V no", 'V', 0, 50, {150, 100}, 1, 1, {50, 50}, {250, 50}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        crik_widthtype = c.type;
        ADDCRIKREC s = state(c.kind, {50, 100}, {250, 100}, c.w, c.p4);
        Asked a;
        a.button = c.button;
        a.blank = back_now();
        prompt_set("CRICKET TIP");
        td_dialog_queue_answer("CMDLINEDLG", answer_side, &a);
        EXPECT_EQ(calc_crikwidth(nullptr, &s), c.result);
        EXPECT_EQ(a.label, "IS THIS THE CORRECT SIDE?");
        EXPECT_EQ(a.prompt, "");
        EXPECT_TRUE(a.outline_shown);
        // outline and mark are gone again
        EXPECT_EQ(back_now(), a.blank);
        EXPECT_PNT(s.p3, c.tip, 1e-6);
        if (c.kind == 'V') EXPECT_PNT(s.p5, c.p5, 1e-6);
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(CrikWidth, FlipSide)
{
    ADDCRIKREC s = {};
    s.kind = 'L';
    s.p1 = {1000, 1000}, s.p2 = {1200, 1000}, s.p3 = {1100, 1030}, s.p4 = {1100, 1000};
    crik_flipside(&s);
    EXPECT_PNT(s.p3, (pnt{1100, 970}), 1e-6);
    s.kind = 'Q';
    s.p3 = {1200, 1050};
    crik_flipside(&s);
    EXPECT_PNT(s.p3, (pnt{1200, 950}), 1e-6);
    s.kind = 'V';
    s.width = 40;
    s.p3 = {1000, 1040}, s.p5 = {1200, 1040};
    crik_flipside(&s);
    EXPECT_PNT(s.p3, (pnt{1000, 960}), 1e-6);
    EXPECT_PNT(s.p5, (pnt{1200, 960}), 1e-6);
    // other kinds stay
    s.kind = 'F';
    s.p3 = {1, 2};
    crik_flipside(&s);
    EXPECT_PNT(s.p3, (pnt{1, 2}), 0.0);
}
