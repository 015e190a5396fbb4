// The Inspect commands driven through the whole program's loop, over a
// section whose outline holds both kinds of arc marker, a repeated point
// and a point a hair right of the first one, with two items, two drains and
// a cricket.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/records.h"
#include "model/shapefile.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "modes/toolbar.h"
#include "tests/support/backstore.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/viewrun.h"
#include "view/inspect.h"
#include "view/pickmodes.h"

namespace {

// Each entry is one step of a scripted run. A message posted in one step is handled before the
// next step checks it, so a command and the checks of its result sit in separate steps.
typedef std::vector<std::function<void()>> STEPS;

std::string prog;
// The back store as it was before a command drew its marker. It lives at file scope because the
// steps run after the function that built them has returned, and several of them compare against
// it.
std::vector<COLORREF> before;

// dpsqr is 12.5 in a new project: 1000 units are 80 feet.
const std::vector<pnt> OUTLINE = {
    {1000, 1000}, {2000, 1000},
    {-2.0, 2.0}, {2000, 1500},  // arc turning one way, its centre
    {2000, 2000}, {2000, 2000},  // a zero-length edge
    {-3.0, 3.0}, {1500, 2000},  // the other marker form and turn
    {1000.0125, 2000},           // 0.001 ft right of the first point
};

// Builds the opening steps but runs none of them. With objects false the section has its outline
// alone, so the drain and cricket lists stay empty.
STEPS setup(const char *tag, bool objects = true)
{
    std::string dir = viewrun_progdir(tag, {"snapval=12"}, &prog);
    STEPS s;
    s.push_back(open_project_step(dir, "ROOF1"));
    s.push_back([objects] {
        sectfix_addsection("A", '0', OUTLINE);
        if (objects) {
            // 17 is the item id that item_name looks up later, and -2.0 is the second value on the
            // ring's MARKER line. The cricket's -56.0 shows up in the same place and decides its
            // type name.
            sectfix_addobject(SHP_AREAS, {{1100, 1100}, {1200, 1100}, {1200, 1200}, {1100, 1200}}, 17, -2.0);
            sectfix_addobject(SHP_AREAS, {{1300, 1100}, {1400, 1100}, {1400, 1200}}, 17, -2.0);
            sectfix_addobject(SHP_DRAINS, {{1500, 1200}}, 0, -2.0);
            sectfix_addobject(SHP_DRAINS, {{1600, 1200}}, 0, -2.0);
            sectfix_addobject(SHP_CRICKETS, {{1100, 1700}, {1300, 1700}, {1200, 1800}}, 0, -56.0);
        }
        // The section list is refilled once the section exists, and only then is A picked by name.
        giline_fillsections();
        show_pickedsection("A");
    });
    return s;
}

int run(const STEPS &steps) { return run_plnr(prog + "/", steps); }

// def starts zeroed, so the name is an empty string unless the lookup fills it in.
std::string item_name(int16_t id)
{
    ITEMDEF def{};
    find_itemdef(id, &def);
    return def.name;
}

// One key per line, each line checked and the marker with it: a point is
// marked, a separator or the box line is not.
void walk(STEPS &s, int command, std::vector<std::pair<std::string, bool>> lines)
{
    // The picture is taken before the command is posted, so that a later difference can be put
    // down to the marker.
    s.push_back([command] {
        before = backstore_of(hwnd_main);
        pl_post_message(hwnd_main, WM_COMMAND, command, 0);
    });
    for (size_t i = 0; i < lines.size(); i++) {
        // lines is copied into each step because walk's own parameter is gone by the time the step
        // runs.
        s.push_back([lines, i] {
            std::string want = lines[i].first;
            // The item's name is looked up while the program runs, and the placeholder's six
            // characters give way to it.
            size_t at = want.find("%NAME%");
            if (at != std::string::npos) want.replace(at, 6, item_name(17));
            EXPECT_EQ(cur_mode, MODE_INSPECT) << i;
            EXPECT_EQ(prompt_text, want) << i;
            // On a separator the back store must equal the old picture exactly, which also shows
            // that the previous point's marker was taken off again.
            EXPECT_EQ(backstore_of(hwnd_main) != before, lines[i].second) << "marker at line " << i;
            // N goes to the next line. Sent on the last line it ends the mode, which the closing
            // step checks, so eight lines take eight keys.
            td_key('N');
        });
    }
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_STREQ(prompt_text, "");
        EXPECT_EQ(backstore_of(hwnd_main), before);
        EXPECT_FALSE(toolbar_busy);
    });
}

}  // namespace

// Offsets count from (1000,1000) with the sign turned: x 2000 gives (1000 - 2000) / 12.5 = -80.00.
// Length and angle belong to the edge arriving from the previous point, and an arc's centre counts
// as a point here.
TEST(InspectRun, RoofSectionLinesArcsAndTheBox)
{
    STEPS s = setup("insp-outline");
    // The box covers the arcs as well as the points: the first has radius 500 about (2000,1500)
    // and reaches x = 2500, while the second bends inward and leaves the largest y at 2000. The
    // last point's offset of -0.001 ft must read 0.00, without a minus sign.
    walk(s, 6400,
         {
             {"ROOF POINT (0.00,0.00) <1000.00,1000.00> 80.00' @ 90.00\xB0", true},
             {"ROOF POINT (-80.00,0.00) <2000.00,1000.00> 80.00' @ 180.00\xB0", true},
             {"ROOF ARC CONCLOCK (-80.00,-40.00) <2000.00,1500.00> 40.00' @ 270.00\xB0", true},
             {"ROOF POINT (-80.00,-80.00) <2000.00,2000.00> 40.00' @ 270.00\xB0", true},
             {"ROOF POINT (-80.00,-80.00) <2000.00,2000.00> 0.00' @ 0.00\xB0", true},
             {"ROOF ARC CLOCK (-40.00,-80.00) <1500.00,2000.00> 40.00' @ 0.00\xB0", true},
             {"ROOF POINT (0.00,-80.00) <1000.01,2000.00> 40.00' @ 0.00\xB0", true},
             {"MIN <1000.00,1000.00> MAX <2500.00,2000.00>", false},
         });
    // The steps execute inside this call; until here they were only collected.
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(InspectRun, ItemsAreNumberedFromZero)
{
    STEPS s = setup("insp-items");
    // A ring's first point is measured from its own last point. For item 1 that is (1400,1200) to
    // (1300,1100), 8 ft each way, so 11.31 ft at 45 degrees. The walk passes item 0's separator
    // before it reaches item 1.
    walk(s, 6402,
         {
             {"ITEM 0: POINT (-8.00,-8.00) <1100.00,1100.00> 8.00' @ 90.00\xB0", true},
             {"ITEM 0: POINT (-16.00,-8.00) <1200.00,1100.00> 8.00' @ 180.00\xB0", true},
             {"ITEM 0: POINT (-16.00,-16.00) <1200.00,1200.00> 8.00' @ 270.00\xB0", true},
             {"ITEM 0: POINT (-8.00,-16.00) <1100.00,1200.00> 8.00' @ 0.00\xB0", true},
             {"ITEM 0: MARKER <-2.00,-2.00> %NAME%", false},
             {"ITEM 1: POINT (-24.00,-8.00) <1300.00,1100.00> 11.31' @ 45.00\xB0", true},
             {"ITEM 1: POINT (-32.00,-8.00) <1400.00,1100.00> 8.00' @ 180.00\xB0", true},
             {"ITEM 1: POINT (-32.00,-16.00) <1400.00,1200.00> 8.00' @ 270.00\xB0", true},
             {"ITEM 1: MARKER <-2.00,-2.00> %NAME%", false},
         });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(InspectRun, DrainsAndCrickets)
{
    STEPS s = setup("insp-drains");
    // A drain is a single point without an edge, so length and angle stay zero even for the second
    // one, which lies 8 ft from the first.
    walk(s, 6401,
         {
             {"DRAIN POINT (-40.00,-16.00) <1500.00,1200.00> 0.00' @ 0.00\xB0", true},
             {"DRAIN POINT (-48.00,-16.00) <1600.00,1200.00> 0.00' @ 0.00\xB0", true},
         });
    // A second walk fits in the same run because the first one ends its mode, and this one takes a
    // new picture before its command.
    walk(s, 6403,
         {
             {"CRICKET 0: POINT (-8.00,-56.00) <1100.00,1700.00> 11.31' @ 45.00\xB0", true},
             {"CRICKET 0: POINT (-24.00,-56.00) <1300.00,1700.00> 16.00' @ 180.00\xB0", true},
             {"CRICKET 0: POINT (-16.00,-64.00) <1200.00,1800.00> 11.31' @ 315.00\xB0", true},
             {"CRICKET 0: MARKER <-2.00,-56.00> Tandem Full", false},
         });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(InspectRun, ClicksJumpToThePickedPointAndEscapeEnds)
{
    STEPS s = setup("insp-pick");
    s.push_back([] {
        before = backstore_of(hwnd_main);
        pl_post_message(hwnd_main, WM_COMMAND, 6400, 0);
    });
    s.push_back([] {
        EXPECT_TRUE(toolbar_ispressed(1, 0));
        click_world({2000, 1500}, 1, -1);  // the first arc's centre
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ROOF ARC CONCLOCK (-80.00,-40.00) <2000.00,1500.00> 40.00' @ 270.00\xB0");
        click_world({2400, 2600});  // no point: the next one
    });
    // The walk stood on the arc's centre, the third line, so a click on empty ground brings the
    // fourth.
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ROOF POINT (-80.00,-80.00) <2000.00,2000.00> 40.00' @ 270.00\xB0");
        click_world({1000, 1000});
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ROOF POINT (0.00,0.00) <1000.00,1000.00> 80.00' @ 90.00\xB0");
        // The marker must be showing here, or the comparison after Escape would prove nothing.
        EXPECT_NE(backstore_of(hwnd_main), before);
        td_key(VK_ESCAPE);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(backstore_of(hwnd_main), before);
        EXPECT_FALSE(toolbar_ispressed(1, 0));
        // Items: a click on the second item's point takes its number.
        pl_post_message(hwnd_main, WM_COMMAND, 6402, 0);
    });
    // The command starts on item 0, so this pick jumps over a separator into the next ring.
    s.push_back([] { click_world({1400, 1100}); });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ITEM 1: POINT (-32.00,-8.00) <1400.00,1100.00> 8.00' @ 180.00\xB0");
        // A left click at this same spot went on to the next point; a right click ends the mode.
        POINT p = world_pixel({2400, 2600});
        td_right_click(hwnd_main, p.x, p.y);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(backstore_of(hwnd_main), before);
        EXPECT_FALSE(toolbar_ispressed(1, 1));
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(InspectRun, MissingListsProjectAndMemory)
{
    STEPS s = setup("insp-fail", false);
    s.push_back([] {
        before = backstore_of(hwnd_main);
        pl_post_message(hwnd_main, WM_COMMAND, 6401, 0);  // no drains
    });
    // An empty list ends the command quietly: no mode, no pressed button, nothing left disabled
    // and, as the next step checks, no message box.
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_FALSE(toolbar_ispressed(1, 8));
        EXPECT_EQ(giline_disabled, 0);
        pl_post_message(hwnd_main, WM_COMMAND, 6403, 0);  // no crickets
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
        // At 0 the next allocation of a mode's state fails, and -1 lifts the limit again.
        mode_allocs_left = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 6400, 0);
    });
    s.push_back([] {
        mode_allocs_left = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 6919, 0);
    });
    s.push_back([] {
        mode_allocs_left = -1;
        EXPECT_EQ(cur_mode, 0);
        EXPECT_FALSE(toolbar_busy);
        EXPECT_FALSE(toolbar_ispressed(1, 0));
        EXPECT_FALSE(toolbar_ispressed(1, 2));
        EXPECT_EQ(backstore_of(hwnd_main), before);
    });
    EXPECT_EQ(run(s), 0);
    // Set once more outside the steps, because the limit is a global that would otherwise carry
    // over into later tests if the run stopped early.
    mode_allocs_left = -1;
    EXPECT_EQ(msgbox_texts(), (std::vector<std::string>{"ERROR(mp_inspect): Could not allocate memory!",
                                                         "ERROR(mp_inspectedgeprops): Could not allocate memory!"}));
}

TEST(InspectRun, NoProject)
{
    // The program directory is made but no step opens a project, so both commands must refuse,
    // each with its own message box.
    viewrun_progdir("insp-noproj", {}, &prog);
    STEPS s;
    s.push_back([] { pl_post_message(hwnd_main, WM_COMMAND, 6400, 0); });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        pl_post_message(hwnd_main, WM_COMMAND, 6919, 0);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_FALSE(toolbar_busy);
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>(2, "No Project is Currently Open."));
}

// A tandem type's code is the plain type's code less 50: Full is -6 and Tandem Full is -56. Codes
// in the gaps (-3, -53), fractions (-56.5) and positive values get the unknown name, so nothing is
// rounded to a neighbour.
TEST(InspectNames, CricketTypesBySeparatorCode)
{
    struct Case {
        double code;
        const char *name;
    } cases[] = {
        {-2.0, "Quarter"},          {-4.0, "Long"},
        {-5.0, "Wide"},             {-6.0, "Full"},
        {-7.0, "Four Sided"},       {-10.0, "Full Snub"},
        {-11.0, "Wide Snub"},       {-12.0, "Quarter Snub"},
        {-13.0, "Long Snub"},       {-52.0, "Tandem Quarter"},
        {-54.0, "Tandem Long"},     {-55.0, "Tandem Wide"},
        {-56.0, "Tandem Full"},     {-57.0, "Tandem Four Sided"},
        {-60.0, "Tandem Full Snub"}, {-61.0, "Tandem Wide Snub"},
        {-62.0, "Tandem Quarter Snub"}, {-63.0, "Tandem Long Snub"},
        {-3.0, "UNKNOWN CRICKET TYPE"}, {-53.0, "UNKNOWN CRICKET TYPE"},
        {-56.5, "UNKNOWN CRICKET TYPE"}, {2.0, "UNKNOWN CRICKET TYPE"},
    };
    for (const Case &c : cases) EXPECT_STREQ(inspect_crikname(c.code), c.name) << c.code;
}
