// The section guards, the automatic names and the right-angle corner, on
// small projects made with the store's own functions.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "edit/addroof.h"
#include "edit/sectguards.h"
#include "model/section.h"
#include "platform/testdrv.h"
#include "modes/giline.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"
#include "view/transform.h"

namespace {

// The name and existence tests vary only the names, so their sections all share this one outline.
const std::vector<pnt> SQUARE = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};

void add_named(const std::vector<std::string> &names)
{
    for (const std::string &n : names) sectfix_addsection(n.c_str(), '0', SQUARE);
}

std::string next_name()
{
    // If the call writes nothing, the "?" comes back and matches no expected name, so the caller's
    // comparison fails as well as the check here.
    char out[32] = "?";
    EXPECT_EQ(next_section_name(out), 1);
    return out;
}

}  // namespace

TEST(SectGuards, NextAutomaticName)
{
    struct Case {
        const char *name;
        int numbers;
        std::vector<std::string> existing;
        const char *deleted;
        const char *want;
    } cases[] = {
        {"empty letters", 0, {}, nullptr, "A"},
        {"gap in numbers", 1, {"1", "2", "4"}, nullptr, "3"},
        {"first free letter", 0, {"A", "B", "D"}, nullptr, "C"},
        {"deleted comes back", 0, {"A", "B"}, "A", "A"},
        {"blanks are trimmed", 0, {" A ", "b"}, nullptr, "C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sectfix_newproject("guards_names");
        // 0 asks for letters and 1 for numbers. With 1, 2 and 4 taken the answer is 3, the first
        // gap, and not 5.
        autoname_type = c.numbers;
        add_named(c.existing);
        if (c.deleted) {
            // The deletion goes by the record's file, so the section is first looked up by its
            // name. After A is deleted, A is offered again although B still exists, so a deleted
            // record must not count as a taken name.
            SECREC rec;
            ASSERT_TRUE(ret_sect(c.deleted, &rec));
            s_del_rec(rec.file);
        }
        EXPECT_EQ(next_name(), c.want);
    }
    // The setting is global to the process, so it goes back to letters for the tests that follow.
    autoname_type = 0;
}

TEST(SectGuards, TwoLetterNamesFollowTheAlphabet)
{
    sectfix_newproject("guards_letters");
    autoname_type = 0;
    std::vector<std::string> az;
    // All 26 single letters have to be taken before a name of two letters comes up.
    for (char c = 'A'; c <= 'Z'; c++) az.push_back(std::string(1, c));
    add_named(az);
    EXPECT_EQ(next_name(), "AA");
    add_named({"AA", "AB"});
    EXPECT_EQ(next_name(), "AC");
}

TEST(SectGuards, SectionExistsIgnoresCase)
{
    sectfix_newproject("guards_exists");
    add_named({"North"});
    // Only North was added, so PROJECT is found as the section a new project already has.
    EXPECT_EQ(section_exists("PROJECT"), 1);
    EXPECT_EQ(section_exists("NORTH"), 1);
    EXPECT_EQ(section_exists("SOUTH"), 0);
}

TEST(SectGuards, CurrentSectionNeeded)
{
    struct Case {
        int sections;
        int result;
        const char *message;
    } cases[] = {{0, 0, "Select a Roof Section First.\n"}, {1, 1, ""}, {2, 0, "Select a Roof Section First.\n"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sections);
        sectfix_newproject("guards_current");
        // A view for the redraw that follows a change of section.
        view_xmin = 0, view_ymin = 0, view_xmax = 1000, view_ymax = 800;
        // The view of 1000 by 800 units falls on 500 by 400 pixels, 2 units to the pixel both
        // ways.
        draw_left = 0, draw_top = 0, draw_right = 500, draw_bottom = 400;
        set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
        for (int i = 0; i < c.sections; i++)
            sectfix_addsection(i ? "B" : "A", '0', {{100.0 + i * 300, 100}, {200.0 + i * 300, 100}, {200, 200}});
        sectfix_enter("FILE00");
        // With PROJECT current no roof section is chosen yet. The guard can then settle on a
        // section by itself only if there is exactly one. With none or two it has to refuse with
        // the message.
        giline_setsection("PROJECT");
        // Cleared after the setup, so that only messages of the guard itself are compared.
        td_msgbox_clear();
        EXPECT_EQ(need_current_section(), c.result);
        EXPECT_EQ(sectfix_messages(), c.message);
        if (c.sections == 1) {
            // The lone section was made current, and the reference point moved to its first point,
            // (100, 100).
            EXPECT_STREQ(cur_section, "FILE01");
            EXPECT_EQ(refpnt.x, 100.0);
            EXPECT_EQ(refpnt.y, 100.0);
        }
    }
}

// The corner is where the perpendicular to the first edge at its start meets the perpendicular to
// the last edge at its end. For the two edges these are x = 400 and y = 50, giving (400, 50). The
// negative case solves to (-105, 215). In the crossing case the corner (400, 20) joins the start
// along x = 400, through the edge at y 50. With parallel ends the lines x = 400 and x = 350 never
// meet.
TEST(RightCorner, CornerOnlyWhereItCloses)
{
    struct Case {
        const char *name;
        std::vector<pnt> pts;
        int mode;
        int ok;
        pnt corner;
    } cases[] = {
        {"two edges", {{400, 100}, {300, 100}, {300, 50}}, 0, 1, {400, 50}},
        {"too few", {{400, 100}, {300, 100}}, 0, 0, {}},
        // The corner of these two edges would lie left of x 0.
        {"negative corner", {{10, 100}, {20, 110}, {30, 200}}, 0, 0, {}},
        // The corner's edge to the start crosses the middle of the outline.
        {"crossing",
         {{400, 100}, {300, 100}, {300, 50}, {500, 50}, {500, 20}},
         0,
         0,
         {}},
        {"parallel ends", {{400, 100}, {300, 100}, {300, 50}, {350, 50}}, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pnt out{-1, -1};
        EXPECT_EQ(calc_rightcorner(c.pts.data(), (int)c.pts.size(), &out, c.mode), c.ok);
        if (c.ok) {
            EXPECT_NEAR(out.x, c.corner.x, 1e-6);
            EXPECT_NEAR(out.y, c.corner.y, 1e-6);
        }
    }
    // Point tables of polygon items stop at 100 points, outlines at 200.
    std::vector<pnt> many(150, pnt{300, 300});
    // The ends repeat the "two edges" case, whose corner is good, so only the number of points can
    // be the reason for the refusal.
    many[0] = {400, 100};
    many[1] = {300, 100};
    many[149] = {300, 50};
    // The points between run straight down x = 300, from y 99.33 to 50.67, and so add no crossing.
    for (int i = 2; i < 149; i++) many[i] = {300, 100 - (double)i / 3.0};
    pnt out;
    EXPECT_EQ(calc_rightcorner(many.data(), 150, &out, 1), 0);
}
