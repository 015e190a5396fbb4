// Fitting areas to the panel grid (Auto and Expand Low/High Areas) and
// resizing them by keys (Manual Expand and Shrink) through the real main
// window. Grid values are worked out here in feet from the section's
// sides: the low grids count from the far side of the section, the high
// grids from the start.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "edit/panelgrid.h"
#include "model/outline.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/message.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/edit/arearun.h"

namespace {

using Feet = std::vector<std::pair<double, double>>;

// Gives the section's name as stored in its record, which the error messages quote in place of the
// file name. It needs the project open, so it is called from within a step.
std::string section_name()
{
    SECREC sec;
    return find_sect("FILE01", &sec, 0) ? sec.name : "";
}

}  // namespace

// With 26 ft and 4 ft panels, lines counted from the far side fall at 26, 22 and so on down to 6
// and 2, while those from the start fall at 0, 4 and 8. So 5 goes to 6 on the low grid and to 4 on
// the high one. With 24 ft nothing is left over and the two grids coincide.
TEST(PanelGrid, LowAndHighGridsDifferByTheRemainder)
{
    // Feet right of the start (x) and up (y); a 4 ft panel.
    struct Case {
        double width;
        int side;
        double from, to;
    } cases[] = {
        {24, GRID_LOWX, 5, 8},  {24, GRID_HIGHX, 5, 4}, {24, GRID_HIGHX, 8, 8}, {26, GRID_LOWX, 5, 6},
        {26, GRID_LOWX, 6, 6},  {26, GRID_HIGHX, 5, 4}, {26, GRID_LOWX, 30, 26}, {26, GRID_HIGHX, -3, 0},
        {24, GRID_LOWY, 3, 4},  {24, GRID_HIGHY, 3, 0}, {24, GRID_LOWY, 16, 16}, {24, GRID_HIGHY, 15.9, 12},
    };
    // A run draws one section, so there is one run per width and the cases for the other width are
    // passed over.
    for (double width : {24.0, 26.0}) {
        AreaEditRun t("panelgrid_snap", width, 16);
        struct Got {
            double ft;
            int changed, again;
        };
        std::vector<Got> got;
        t.step([&] {
            cache_section(0);
            for (const Case &c : cases) {
                if (c.width != width) continue;
                bool x = c.side == GRID_LOWX || c.side == GRID_HIGHX;
                pnt p = x ? t.at(c.from, 0) : t.at(0, c.from);
                double v = x ? p.x : p.y;
                int changed = snap_panelgrid(&v, c.side, 4.0);
                double once = v;
                // Adds the second call's return value to 1 if the value moved, so 0 means that it
                // neither reported a change nor made one.
                int again = snap_panelgrid(&v, c.side, 4.0) + (v != once);
                // Turned back into feet by subtracting from the start, because world x falls to
                // the right and world y falls upward.
                got.push_back({x ? (t.s.x - v) / t.d : (t.s.y - v) / t.d, changed, again});
            }
        });
        EXPECT_EQ(ar_run(t.r), 0);
        // i steps through the results under the same width test that was used to collect them,
        // which keeps result and case together.
        size_t i = 0;
        for (const Case &c : cases) {
            if (c.width != width) continue;
            SCOPED_TRACE(std::to_string(c.width) + " side " + std::to_string(c.side) + " " + std::to_string(c.from));
            ASSERT_LT(i, got.size());
            EXPECT_NEAR(got[i].ft, c.to, 1e-6);
            // The far side comes from the typed outline, a few 1e-9 ft off
            // whole feet: only the start's grids are exact here.
            bool high = c.side == GRID_HIGHX || c.side == GRID_HIGHY;
            if (high || c.to != c.from) {
                EXPECT_EQ(got[i].changed, c.to != c.from ? 1 : 0);
            }
            EXPECT_EQ(got[i].again, 0) << "a grid value stays";
            i++;
        }
    }
}

TEST(PanelGrid, SortRectCornersTakesEveryOrder)
{
    pnt c[4] = {{7, 1}, {2, 1}, {2, 5}, {7, 5}};
    // next_permutation stops after the last order in sequence, so starting from the ascending one
    // is what makes the loop visit all 24.
    int order[4] = {0, 1, 2, 3};
    do {
        // The corners are sorted in place, so a fresh set is built for every order. The expected
        // result is c itself: larger x first at the smaller y, then round the rectangle.
        pnt p[4] = {c[order[0]], c[order[1]], c[order[2]], c[order[3]]};
        sort_rectcorners(&p[0], &p[1], &p[2], &p[3]);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(p[i].x, c[i].x) << order[0] << order[1] << order[2] << order[3];
            EXPECT_EQ(p[i].y, c[i].y) << order[0] << order[1] << order[2] << order[3];
        }
    } while (std::next_permutation(order, order + 4));
}

TEST(PanelGrid, ReplaceKeepsDistinctCornersAndClosesTheArea)
{
    AreaEditRun t("panelgrid_replace");
    t.areas({{{1, 1}}, {{2, 2}, {3, 2}, {3, 3}}, {{5, 5}}}, 45.0);
    t.step([&] {
        pnt a = t.at(4, 4), b = t.at(6, 4);
        // Half the pick tolerance is close enough for two corners to count as one. The four
        // corners given thus come down to two, a and b, one dropped as near and one as equal.
        double near = pick_tol / 2;
        pnt corners[4] = {a, {a.x + near, a.y - near}, b, b};
        // Works on list 2, object 1, the three-point area in the middle. Its neighbours are there
        // to show that the replacement stays within its own records.
        replace_polypnts_unique(2, corners, 1);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    std::vector<pnt> want = t.feet({{1, 1}, {-2, -2}, {4, 4}, {6, 4}, {-2, -2}, {5, 5}, {-2, -2}});
    // The others keep their orientation; the replaced one is closed.
    want[1].y = want[6].y = 45.0;
    expect_points(t.list2(), want);
}

// The right side goes to the low x grid and the left to the high one. For the line from 5 to 10
// that gives 12 and 4, and its height of 3 spreads to 0 and 4. In dot26 the grids differ, so the
// point at 5 gets sides at 6 and 4.
TEST(AutoArea, FitsDotsLinesAndRectanglesToWholeCells)
{
    struct Case {
        const char *name;
        double width;
        Feet area, want;
    } cases[] = {
        // On both x grids: the duplicate corners go, a vertical segment stays.
        {"dot", 24, {{8, 3}}, {{8, 4}, {8, 0}}},
        {"dot26", 26, {{5, 3}}, {{6, 4}, {6, 0}, {4, 0}, {4, 4}}},
        {"ongrid", 24, {{8, 4}}, {{8, 4}}},
        {"line", 24, {{5, 3}, {10, 3}}, {{12, 4}, {12, 0}, {4, 0}, {4, 4}}},
        {"vertical", 24, {{5, 3}, {5, 6}}, {{8, 8}, {8, 0}, {4, 0}, {4, 8}}},
        {"rectangle", 24, {{5, 3}, {10, 3}, {10, 6}, {5, 6}}, {{12, 8}, {12, 0}, {4, 0}, {4, 8}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AreaEditRun t("autoarea_fit", c.width, 16);
        t.scheme(4.0f);
        t.areas({c.area});
        AreaEditRun::Done done;
        std::string before;
        // Taken after the area is written and before the command, so that the undone file can be
        // compared with it byte for byte.
        t.step([&] { before = t.bytes(); });
        t.command(3105);
        t.undo_redo(&done);
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{});
        EXPECT_EQ(done.mode, 0);
        EXPECT_EQ(done.pressed, 0u);
        EXPECT_STREQ(done.label, "&Undo: Auto Low/High Area");
        EXPECT_TRUE(done.undone == before);
        EXPECT_TRUE(done.redone == done.stored);
        Feet want = c.want;
        // The expected area ends in a closed separator. The list is read after the run, so it
        // shows what the redo left.
        want.push_back({-2, -2});
        expect_points(t.list2(), t.feet(want));
    }
}

TEST(AutoArea, RefusalsAndTheScheme)
{
    struct Case {
        const char *name;
        Feet area;
        float panel;  // 0: no scheme file at all, -1 a width of 0
        const char *message;
    } cases[] = {
        {"three", {{1, 1}, {3, 1}, {3, 3}}, 4, "ERROR(adjauto): Area is not a dot, line or rectangle."},
        {"diagonal", {{1, 1}, {3, 2}}, 4, "ERROR(adjauto): Line is not horizontal or vertical."},
        {"skewed", {{1, 1}, {3, 1}, {3, 3}, {1.5, 3.5}}, 4,
         "ERROR(adjauto): Rectangle is not vertical & horizontal."},
        {"noscheme", {{1, 1}}, 0, nullptr},
        {"zerowidth", {{1, 1}}, -1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AreaEditRun t("autoarea_refused");
        // Three set-ups share one number: a positive width writes a usable scheme, a negative one
        // writes a scheme of width 0, and 0 names a scheme that is not there. The last two must
        // give the same message.
        if (c.panel > 0) t.scheme(c.panel);
        else if (c.panel < 0) t.scheme(0.0f);
        else t.step([] {
            SECREC sec;
            INFREC inf;
            find_sect("FILE01", &sec, 0);
            // The whole record is read, one field is changed and the record is written back, so
            // the rest of the section's settings stay as they were.
            i_get_rec(sec.infindex, &inf);
            snprintf(inf.tap_ltr, sizeof inf.tap_ltr, "NONE");
            i_put_rec(sec.infindex, &inf);
        });
        t.areas({c.area});
        // The message names the scheme. The zero-width case still uses T4; only the case without a
        // scheme file has its name replaced by NONE.
        std::string before, name, scheme = c.panel == 0 ? "NONE" : "T4";
        UNDOENTRY *newest = nullptr;
        int mode = -1;
        t.step([&] {
            before = t.bytes();
            newest = undo_newest;
            name = section_name();
        });
        t.command(3105);
        t.step([&] {
            mode = cur_mode;
            EXPECT_EQ(undo_newest, newest);
        });
        EXPECT_EQ(ar_run(t.r), 0);
        // A null message in the table stands for the scheme error, whose text is known only once
        // the section's name has been read.
        std::string want = c.message ? c.message
                                     : "ERROR(adjauto): Can't open section " + name + " letter scheme " + scheme + ".";
        EXPECT_EQ(ar_messages(), std::vector<std::string>{want});
        EXPECT_EQ(mode, 0);
        EXPECT_TRUE(t.bytes() == before);
    }
}

// With repeat on, the command fits the area and then goes back to asking, with no current area,
// even though there is no other to choose.
TEST(AutoArea, RepeatAsksForTheNextAreaEvenWithOnlyOne)
{
    AreaEditRun t("autoarea_repeat");
    t.scheme(4.0f);
    t.areas({{{8, 3}}});
    int mode = -1, area = 0;
    std::string prompt;
    t.step([] { repeat_flags[36] = 1; });
    t.command(3105);
    t.step([&] {
        mode = cur_mode;
        area = cur_area;
        prompt = prompt_text;
        // The values are saved before Esc is posted, since the key would end the mode being
        // checked.
        pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, MODE_AUTOAREA);
    EXPECT_EQ(area, -1);
    EXPECT_EQ(prompt, "SELECT ITEM     (F2 to select from list)");
}

TEST(AreaFitting, AreaCommandsNeedWorkingAngleZero)
{
    // Edge and Dual Adjust, Manual Expand and Shrink, Auto and Expand.
    for (int cmd : {3101, 3109, 3102, 3103, 3105, 3106}) {
        SCOPED_TRACE(cmd);
        AreaEditRun t("areafit_angle");
        t.scheme(4.0f);
        t.areas({{{8, 3}}});
        std::string before;
        int mode = -1;
        t.step([&] {
            // Set only once the section and its area are in place, so that the angle affects the
            // command and not the drawing.
            working_angle = 30.0;
            before = t.bytes();
        });
        t.command(cmd);
        t.step([&] {
            mode = cur_mode;
            // The working angle is a global and is put back to 0 before the next command's run.
            // The mode is read first.
            working_angle = 0.0;
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(),
                  std::vector<std::string>{"Sorry, this option is not available when working angle is non-zero."});
        EXPECT_EQ(mode, 0);
        EXPECT_TRUE(t.bytes() == before);
    }
}

TEST(ExpandAreas, OnePointAreasBecomeLinesAndSquaresOnTwoPanels)
{
    // Origin O at (2, 2) ft, a 4 ft panel: the grid is 8 ft. Offsets in
    // world units from O; x grows to the left and y downward.
    AreaEditRun t("explow_grid");
    t.scheme(4.0f);
    AreaEditRun::Done done;
    std::string before;
    pnt o{};
    double X = 0;
    std::vector<pnt> want;
    t.step([&] {
        o = t.at(2, 2);
        // Two panels of 4 ft make a cell of 8 ft. The positions below are direct offsets from O in
        // world units, because a case such as 0.05 is about closeness in those units and not in
        // feet.
        X = 8 * t.d;
        struct {
            double dx, dy;
            // An axis already on a grid line gets no length. The first two points are on lines
            // both ways and stay points, 0.05 counts as on the line and keeps its value, and a
            // point off both lines becomes a square. The last case, at -3 and -5 ft, must take the
            // cell from -8 to 0 and not the one on the other side of O.
            double sep;
        } objs[] = {{0, 0, 30}, {X, X, 45}, {0.05, 3 * t.d, -2}, {3 * t.d, 2 * X, -2}, {3 * t.d, 5 * t.d, -2},
                    {-3 * t.d, -5 * t.d, -2}};
        for (auto &p : objs) {
            addto_shplist(SHP_AREAS, o.x + p.dx, o.y + p.dy, shp_lastrec(SHP_AREAS), -1);
            addto_shplist(SHP_AREAS, -2.0, p.sep, shp_lastrec(SHP_AREAS), -1);
        }
        // A larger area is left as it is.
        addto_shplist(SHP_AREAS, o.x, o.y, shp_lastrec(SHP_AREAS), -1);
        addto_shplist(SHP_AREAS, o.x + 0.5 * t.d, o.y, shp_lastrec(SHP_AREAS), -1);
        // The larger area has an open separator, -3.0, which must survive. The angles 30 and 45 of
        // the one-point areas, by contrast, are expected to turn into plain separators.
        addto_shplist(SHP_AREAS, -2.0, -3.0, shp_lastrec(SHP_AREAS), -1);
        double x = o.x, y = o.y;
        want = {{x, y}, SEP,
                {x + X, y + X}, SEP,
                {x + 0.05, y}, {x + 0.05, y + X}, SEP,
                {x, y + 2 * X}, {x + X, y + 2 * X}, SEP,
                {x + X, y}, {x, y}, {x, y + X}, {x + X, y + X}, SEP,
                {x, y - X}, {x - X, y - X}, {x - X, y}, {x, y}, SEP,
                {x, y}, {x + 0.5 * t.d, y}, {-2.0, -3.0}};
        before = t.bytes();
    });
    t.command(3106);
    t.undo_redo(&done);
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{});
    EXPECT_STREQ(done.label, "&Undo: Expand Low/High Areas");
    EXPECT_TRUE(done.undone == before);
    EXPECT_TRUE(done.redone == done.stored);
    expect_points(t.list2(), want);
}

TEST(ExpandAreas, AListNotStartingWithAOnePointAreaIsLeftAlone)
{
    // With 0 the scheme is good but the first area has two points, so the command does nothing and
    // says nothing. With 1 the list is suitable but the panel width is 0, and the scheme error
    // must appear.
    for (int zero : {0, 1}) {
        SCOPED_TRACE(zero);
        AreaEditRun t("explow_alone");
        t.scheme(zero ? 0.0f : 4.0f);
        if (zero) t.areas({{{1, 1}}, {{3, 3}}});
        else t.areas({{{1, 1}, {2, 1}}, {{3, 3}}});
        std::string before, name;
        UNDOENTRY *newest = nullptr;
        t.step([&] {
            before = t.bytes();
            newest = undo_newest;
            name = section_name();
        });
        t.command(3106);
        // The newest undo entry must be the same one as before, so a command that changes nothing
        // adds no step.
        t.step([&] { EXPECT_EQ(undo_newest, newest); });
        EXPECT_EQ(ar_run(t.r), 0);
        if (zero)
            EXPECT_EQ(ar_messages(),
                      std::vector<std::string>{"ERROR(explow): Can't open section " + name + " letter scheme T4."});
        else EXPECT_EQ(ar_messages(), std::vector<std::string>{});
        EXPECT_TRUE(t.bytes() == before);
    }
}

// Expanding moves the side that the key points to outward; shrinking moves the opposite side
// inward. In the shrink case four Left keys take the width from 4 to 0 and the fifth does nothing,
// then two Up keys use up the height and the third does nothing, leaving the dot (2, 4).
TEST(ManualArea, KeysResizeTheRectangle)
{
    struct Case {
        const char *name;
        int cmd, snap;
        Feet area;
        std::vector<int> keys;
        Feet want;
        const char *pane;  // after the first key
    } cases[] = {
        {"expand dot", 3102, 12, {{4, 4}}, {VK_LEFT, VK_UP}, {{3, 5}, {4, 5}, {4, 4}, {3, 4}}, "Wid: 1.0000 Ht: 0.0000"},
        {"shrink to line and dot", 3103, 12, {{2, 2}, {6, 2}, {6, 4}, {2, 4}},
         {VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_UP, VK_UP, VK_UP}, {{2, 4}}, "Wid: 3.0000 Ht: 2.0000"},
        {"half foot", 3102, 6, {{4, 4}}, {VK_LEFT}, {{3.5, 4}, {4, 4}}, "Wid: 0.5000 Ht: 0.0000"},
        {"snap off", 3102, 0, {{4, 4}}, {VK_LEFT}, {{3, 4}, {4, 4}}, "Wid: 1.0000 Ht: 0.0000"},
        {"home", 3102, 12, {{4, 4}}, {VK_HOME}, {{3, 5}, {4, 5}, {4, 4}, {3, 4}}, "Wid: 1.0000 Ht: 1.0000"},
        {"page down", 3102, 12, {{4, 4}}, {VK_NEXT}, {{4, 4}, {5, 4}, {5, 3}, {4, 3}}, "Wid: 1.0000 Ht: 1.0000"},
        {"enter at once", 3102, 12, {{6, 2}, {2, 2}, {2, 4}, {6, 4}}, {}, {{2, 4}, {6, 4}, {6, 2}, {2, 2}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AreaEditRun t("manualarea_keys");
        t.areas({c.area});
        std::string prompt, pane, before;
        AreaEditRun::Done done;
        t.step([&] {
            // The snap value sets the step of a key: 12 gives 1 ft, 6 gives half a foot, and 0,
            // with snap off, falls back to 1 ft.
            snapval = c.snap;
            before = t.bytes();
        });
        t.command(c.cmd);
        t.step([&] { prompt = prompt_text; });
        for (size_t i = 0; i < c.keys.size(); i++) {
            // Copied into a variable of its own and captured by value, because the step runs after
            // the loop over the keys has finished.
            int k = c.keys[i];
            t.step([k] { pl_post_message(hwnd_main, WM_KEYDOWN, (WPARAM)k, 0); });
            // Queued right after the first key, so the pane shows the size after one step: in the
            // shrink case 3 by 2, down from 4 by 2.
            if (i == 0) t.step([&] {
                    char buf[64];
                    upcoord_current(buf, sizeof buf);
                    pane = buf;
                });
        }
        t.step([] { pl_post_message(hwnd_main, WM_KEYDOWN, VK_RETURN, 0); });
        t.undo_redo(&done);
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{});
        EXPECT_EQ(prompt, c.cmd == 3102 ? "EXPAND LOW AREA    Arrow Keys    <Enter> Accept    <Esc> Quit"
                                        : "SHRINK LOW AREA    Arrow Keys    <Enter> Accept    <Esc> Quit");
        // The case without keys has no pane text to compare. It shows that Enter alone still
        // rewrites the corners in the standard order, beginning at the upper left.
        if (c.pane[0]) {
            EXPECT_EQ(pane, c.pane);
        }
        EXPECT_EQ(done.mode, 0);
        EXPECT_EQ(done.pressed, 0u);
        EXPECT_STREQ(done.label, c.cmd == 3102 ? "&Undo: Manual Expand Low/High Area" : "&Undo: Manual Shrink Low/High Area");
        EXPECT_TRUE(done.undone == before);
        EXPECT_TRUE(done.redone == done.stored);
        Feet want = c.want;
        want.push_back({-2, -2});
        expect_points(t.list2(), t.feet(want));
    }
}

// Both runs must end with the file unchanged. In the negative one Enter comes first and is
// refused, but the command stays active with its rectangle, and Esc is still needed to leave it.
TEST(ManualArea, EscStoresNothingAndANegativeCornerKeepsTheBand)
{
    for (int negative : {0, 1}) {
        SCOPED_TRACE(negative);
        AreaEditRun t("manualarea_esc");
        std::string before;
        int mode_after_enter = -1, mode = -1;
        t.step([&] {
            // A dot at the drawing's left limit (world x 0.5).
            pnt p = negative ? pnt{0.5, t.at(4, 4).y} : t.at(4, 4);
            addto_shplist(SHP_AREAS, p.x, p.y, shp_lastrec(SHP_AREAS), -1);
            addto_shplist(SHP_AREAS, -2.0, -2.0, shp_lastrec(SHP_AREAS), -1);
            before = t.bytes();
        });
        t.command(3102);
        // Widens the dot to the right, where world x falls. From 0.5 that takes the new side below
        // zero, while from (4, 4) it stays well inside.
        t.step([] { pl_post_message(hwnd_main, WM_KEYDOWN, VK_RIGHT, 0); });
        if (negative) {
            t.step([] { pl_post_message(hwnd_main, WM_KEYDOWN, VK_RETURN, 0); });
            t.step([&] { mode_after_enter = cur_mode; });
        }
        t.step([] { pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0); });
        t.step([&] { mode = cur_mode; });
        EXPECT_EQ(ar_run(t.r), 0);
        if (negative) {
            EXPECT_EQ(ar_messages(), std::vector<std::string>{"Sorry, negative point not accepted."});
            // The mode is sampled between Enter and Esc, since after Esc it is 0 whether the
            // refusal kept the command running or not.
            EXPECT_EQ(mode_after_enter, MODE_MANUALAREA);
        } else {
            EXPECT_EQ(ar_messages(), std::vector<std::string>{});
        }
        EXPECT_EQ(mode, 0);
        EXPECT_TRUE(t.bytes() == before);
    }
}
