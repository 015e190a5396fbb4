// Dimensions, notes and arrows on the view: the geometry of each kind with
// a pinned text measurer, the three drawing modes, the full redraw over a
// fixture file written by an independent script, and picking.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "shell/drawopts.h"
#include "services/scale.h"
#include "tests/view/annot_support.h"
#include "tests/view/redraw_fixture.h"
#include "tests/view/view_support.h"
#include "view/annot.h"
#include "view/redraw.h"
#include "view/scrolllist.h"

namespace {

// Every text measures half a foot each way (dpsqr 10).
void half_foot(const char *, double *w, double *h) { *w = *h = 5.0; }

std::string num(double v)
{
    char b[32];
    snprintf(b, sizeof b, "%g", std::round(v * 10) / 10 + 0.0);
    return b;
}

// The display list as text: L(x1,y1>x2,y2) and T(text@x,y/angle).
std::vector<std::string> recorded(const SCROLLENT *from = nullptr)
{
    std::vector<std::string> out;
    for (const SCROLLENT *e = from ? from : scroll_head; e; e = e->next) {
        if (e->kind == SCROLL_LINE) {
            const SCROLL_LINEREC *l = (const SCROLL_LINEREC *)e->data;
            out.push_back("L(" + num(l->p1.x) + "," + num(l->p1.y) + ">" + num(l->p2.x) + "," + num(l->p2.y) + ")");
        } else if (e->kind == SCROLL_STRPROP) {
            const SCROLL_STRPROPREC *t = (const SCROLL_STRPROPREC *)e->data;
            out.push_back(std::string("T(") + t->text + "@" + num(t->anchor.x) + "," + num(t->anchor.y) + "/" +
                          std::to_string(t->angle) + ")");
        } else {
            out.push_back("?");
        }
    }
    return out;
}

std::string kinds(const std::vector<std::string> &v)
{
    std::string s;
    for (const std::string &x : v) s += x[0] == 'T' ? x.substr(0, x.find('@')) + ") " : "L ";
    return s;
}

class AnnotDraw : public ViewDrawing {
protected:
    void SetUp() override
    {
        ViewDrawing::SetUp();
        dpsqr = 10;
        dimen_textsize = note_textsize = 1;
        dimen_arrowtype = 0;
        annot_measure_hook = half_foot;
        set_scrollrecording(1);
        font = create_dimenfont(0);
    }
    void TearDown() override
    {
        free_dimenfont(font);
        annot_measure_hook = nullptr;
        set_scrollrecording(0);
        free_scrolllist();
        ViewDrawing::TearDown();
    }
    std::vector<std::string> dim(pnt p1, pnt p2, const char *text, int mode = DRAWMODE_DRAW)
    {
        free_scrolllist();
        draw_dimension(font, &p1, &p2, text, mode);
        return recorded();
    }
    LOGFONT *font = nullptr;
};

}  // namespace

TEST_F(AnnotDraw, ShortDimensionPutsTextAndArrowsOutside)
{
    // 3 ft with 0.5 ft of text: g = 1.25 ft, less than two feet.
    std::vector<std::string> got = dim({200, 100}, {230, 100}, "3'");
    std::vector<std::string> want = {
        // extensions beyond each end
        "L(240,100>250,100)", "L(190,100>180,100)",
        // heads with their tips on the ends, pointing in
        "L(230,100>240,95)", "L(240,95>240,105)", "L(240,105>230,100)",
        "L(200,100>190,95)", "L(190,95>190,105)", "L(190,105>200,100)",
        // the text two feet beyond the end with the smaller x
        "T(3'@180,102.5/0)",
        // end marks across the line
        "L(230,90>230,110)", "L(200,90>200,110)",
    };
    EXPECT_EQ(got, want);
}

TEST_F(AnnotDraw, LongDimensionCentresTheTextWithHeadsOutward)
{
    std::vector<std::string> got = dim({100, 150}, {300, 150}, "20'");
    std::vector<std::string> want = {
        "L(290,150>202.5,150)", "L(110,150>197.5,150)",
        "L(300,150>290,145)", "L(290,145>290,155)", "L(290,155>300,150)",
        "L(100,150>110,145)", "L(110,145>110,155)", "L(110,155>100,150)",
        "T(20'@202.5,152.5/0)",
        "L(300,140>300,160)", "L(100,140>100,160)",
    };
    EXPECT_EQ(got, want);
    dimen_arrowtype = 1;  // ticks: the line reaches the ends, marks at 45 degrees
    got = dim({100, 150}, {300, 150}, "20'");
    EXPECT_EQ(got[0], "L(300,150>202.5,150)");
    EXPECT_EQ(got[1], "L(100,150>197.5,150)");
    EXPECT_EQ(got.size(), 5u);
    EXPECT_EQ(got[3], "L(292.9,142.9>307.1,157.1)");
}

TEST_F(AnnotDraw, EitherPointOrderRendersTheSamePixels)
{
    annot_measure_hook = nullptr;  // the real font this time
    struct Case {
        pnt a, b;
    } cases[] = {{{100, 150}, {300, 150}}, {{200, 100}, {230, 100}}, {{120, 60}, {330, 240}}, {{200, 50}, {200, 250}}};
    for (int type : {0, 1})
        for (const Case &c : cases) {
            dimen_arrowtype = type;
            surface_fill(back_hdc, W, H, RGB(255, 255, 255));
            draw_dimension(font, &c.a, &c.b, "12' 6\"", DRAWMODE_DRAW);
            std::vector<COLORREF> one = back();
            surface_fill(back_hdc, W, H, RGB(255, 255, 255));
            draw_dimension(font, &c.b, &c.a, "12' 6\"", DRAWMODE_DRAW);
            EXPECT_TRUE(back() == one) << c.a.x << "," << c.a.y;
            EXPECT_TRUE(std::count(one.begin(), one.end(), RGB(0, 0, 0)) > 100);
        }
}

TEST_F(AnnotDraw, VerticalDimensionTextReadsUpward)
{
    std::vector<std::string> got = dim({200, 50}, {200, 250}, "20'");
    ASSERT_EQ(got.size(), 11u);
    // A is the lower end on the screen (larger y); the text runs up from it,
    // its foot half a text height right of the line.
    EXPECT_EQ(got[8], "T(20'@197.5,152.5/900)");
}

TEST_F(AnnotDraw, ArrowHasBarbsAtItsHeadAndZeroLengthKeepsThem)
{
    free_scrolllist();
    pnt head = {200, 100}, tail = {200, 200};
    draw_arrow(&head, &tail, DRAWMODE_DRAW);
    std::vector<std::string> got = recorded();
    // The shaft points up the screen: barbs go back down at 30 degrees.
    std::vector<std::string> want = {"L(205,108.7>200,100)", "L(195,108.7>200,100)", "L(200,100>200,200)"};
    EXPECT_EQ(got, want);
    free_scrolllist();
    surface_fill(back_hdc, W, H, RGB(255, 255, 255));
    draw_arrow(&head, &head, DRAWMODE_DRAW);
    got = recorded();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], "L(200,100>200,100)");
    std::vector<COLORREF> px = back();
    EXPECT_GT(std::count(px.begin(), px.end(), RGB(0, 0, 0)), 10);
}

TEST_F(AnnotDraw, EraseUndoesDrawAndXorTwiceUndoesItself)
{
    annot_measure_hook = nullptr;
    LOGFONT *nfont = create_dimenfont(1);
    DIMREC note = {};
    note.kind = ANNOT_NOTE;
    note.x1 = 300, note.y1 = 200;
    set_noteangle(&note, 30);
    snprintf(note.text, sizeof note.text, "ROOF DRAIN");
    pnt a = {120, 60}, b = {330, 240}, head = {100, 100}, tail = {50, 250};
    auto all = [&](int mode) {
        draw_dimension(font, &a, &b, "12' 6\"", mode);
        draw_note(nfont, &note, mode);
        draw_arrow(&head, &tail, mode);
    };
    std::vector<COLORREF> white = back();
    all(DRAWMODE_DRAW);
    EXPECT_FALSE(back() == white);
    all(DRAWMODE_ERASE);
    EXPECT_TRUE(back() == white);
    noise(back_hdc, W, H, 7);
    std::vector<COLORREF> noisy = back();
    COLORREF text = scr_settextcolor(RGB(1, 2, 3));
    UINT align = scr_settextalign(TA_TOP | TA_LEFT);
    all(DRAWMODE_XOR);
    EXPECT_FALSE(back() == noisy);
    all(DRAWMODE_XOR);
    EXPECT_TRUE(back() == noisy);
    // The contexts keep what they had.
    EXPECT_EQ(scr_settextcolor(text) & 0xFFFFFF, RGB(1, 2, 3));
    EXPECT_EQ(scr_settextalign(align), (UINT)(TA_TOP | TA_LEFT));
    EXPECT_EQ(scr_xormode(0), 0);
    free_dimenfont(nfont);
}

TEST_F(AnnotDraw, XorRecordsDimensionLinesButNoText)
{
    std::vector<std::string> got = dim({100, 150}, {300, 150}, "20'", DRAWMODE_XOR);
    EXPECT_EQ(got.size(), 10u);
    for (const std::string &e : got) EXPECT_EQ(e[0], 'L');
    free_scrolllist();
    DIMREC note = {};
    note.x1 = 200, note.y1 = 100;
    set_noteangle(&note, 0);
    snprintf(note.text, sizeof note.text, "N");
    draw_note(font, &note, DRAWMODE_XOR);
    EXPECT_EQ(scroll_head, nullptr);  // the rectangle only, unrecorded
    draw_note(font, &note, DRAWMODE_DRAW);
    EXPECT_EQ(recorded(), std::vector<std::string>{"T(N@200,100/0)"});
}

namespace {

class AnnotRedraw : public FixtureRedraw {
protected:
    void SetUp() override
    {
        FixtureRedraw::SetUp();
        store_forget_reports();
        annot_measure_hook = half_foot;
        dimen_arrowtype = 0;
        dimen_textsize = note_textsize = 1;
    }
    void TearDown() override
    {
        annot_measure_hook = nullptr;
        FixtureRedraw::TearDown();
    }
    // The entries the annotations added to a full redraw.
    std::vector<std::string> annotations()
    {
        show_notes = show_dimensions = show_arrows = 0;
        request_redraw(0, 0);
        int plain = scrolllist_count();
        show_notes = show_dimensions = show_arrows = 1;
        request_redraw(0, 0);
        const SCROLLENT *e = scroll_head;
        for (int i = 0; i < plain && e; i++) e = e->next;
        return e ? recorded(e) : std::vector<std::string>{};
    }
};

}  // namespace

TEST_F(AnnotRedraw, FullRedrawRecordsExactlyTheLiveRecordsInSlotOrder)
{
    dimen_fixture();
    std::vector<std::string> got = annotations();
    // Notes, then dimensions (slots 0 and 2, not the deleted 1), then arrows.
    EXPECT_EQ(kinds(got), "T(NOTE) "
                          "L L L L L L L L T(20' 0\") L L "
                          "L L L L L L L L T(10' 0\") L L "
                          "L L L ");
    EXPECT_EQ(got[0], "T(NOTE@250,260/0)");
    EXPECT_EQ(got.back(), "L(100,150>50,250)");
    EXPECT_EQ(got[9], "T(20' 0\"@202.5,52.5/0)");
    EXPECT_TRUE(td_msgbox_log().empty());
    // Switched off by the drawing options, nothing of them is drawn.
    show_notes = show_arrows = 0;
    request_redraw(0, 0);
    show_dimensions = 0;
    std::vector<std::string> dims_only;
    for (const std::string &e : recorded())
        if (e[0] == 'T' && e.find('"') != std::string::npos) dims_only.push_back(e.substr(0, e.find('@')));
    EXPECT_EQ(dims_only, (std::vector<std::string>{"T(20' 0\"", "T(10' 0\""}));
}

TEST_F(AnnotRedraw, DamagedRecordsDrawWithoutHangingOrCrashing)
{
    dimen_fixture(true);
    std::vector<std::string> got = annotations();
    EXPECT_EQ(kinds(got), "T(NNNNNNNNNNNNNNNNNNNNNNN) "
                          "L L L L L L L L T(20' 0\") L L "
                          "L L L L L L L L T(10' 0\") L L "
                          "L L L ");
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(AnnotRedraw, ProjectWithoutTheFileGetsAnEmptyOne)
{
    EXPECT_TRUE(annotations().empty());
    EXPECT_EQ(read_file_bytes(dimen_path()), "");
}

TEST_F(AnnotRedraw, PickingFindsShaftsAndRotatedNoteRectangles)
{
    dimen_fixture();
    int saved_box = selectboxsize;
    selectboxsize = 0;  // a box four pixels each way
    // A rotated note in slot 1, in place of the deleted dimension: its text
    // runs up the screen from (60, 200), 40 long and 10 high in world units.
    annot_measure_hook = [](const char *, double *w, double *h) {
        *w = 40;
        *h = 10;
    };
    ASSERT_GE(d_open(), 0);
    DIMREC note = {};
    note.kind = ANNOT_NOTE;
    note.state = DIM_LIVE;
    note.x1 = 60, note.y1 = 200;
    set_noteangle(&note, 90);
    snprintf(note.text, sizeof note.text, "UP");
    ASSERT_EQ(d_put_rec(1, &note), 0);
    auto px = [&](double x, double y, int *ix, int *iy) { worldtoscreen(x, y, ix, iy); };
    int x, y;
    DIMREC out;
    struct Case {
        const char *what;
        int (*pick)(int, int, DIMREC *);
        double wx, wy;
        int hit, slot;
    } cases[] = {
        {"dimension line", pick_dimension, 200, 52, 1, 0},
        {"deleted slot's line", pick_dimension, 200, 80, 0, -1},
        {"vertical dimension", pick_dimension, 378, 170, 1, 2},
        {"arrow shaft", pick_arrow, 75, 200, 1, 4},
        {"arrow barb", pick_arrow, 100 - 8.7, 150 - 5, 0, -1},
        {"note along its text", pick_note, 65, 170, 1, 1},
        {"note where unrotated text would be", pick_note, 30, 195, 0, -1},
        {"note anchored at angle 0", pick_note, 240, 258, 1, 3},
    };
    for (const Case &c : cases) {
        px(c.wx, c.wy, &x, &y);
        out.index = -1;
        EXPECT_EQ(c.pick(x, y, &out), c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(out.index, c.slot) << c.what;
        }
    }
    d_cls();
    selectboxsize = saved_box;
}
