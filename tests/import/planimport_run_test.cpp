// Import Plan Image in the running program: the open dialog answered as a
// user would, the file read as CALS or TIFF, the image placed, drawn in the
// view and shown in the viewer, and the readers' warnings and errors.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/opendlg.h"
#include "import/plandraw.h"
#include "import/planbracket.h"
#include "import/planimage.h"
#include "import/planimport.h"
#include "import/planplace.h"
#include "import/planwindow.h"
#include "model/secinfo.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/command.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/import/planrun.h"
#include "tests/import/tiff_pbm.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"
#include "tests/support/viewrun.h"
#include "view/scroll.h"
#include "view/transform.h"

namespace {

// Drives the plan image import in the running program and checks what a user would see: the placed
// image, the ink in the view, the viewer window, the message boxes and the settings kept for the
// project. A test prepares a program folder with prog_with_plans, lists its actions as STEPS and
// hands them to run_plnr, which must return 0. Within a step the dialog's answer is queued before
// the menu command that opens the dialog, and the effect of the import is read in a later step.
// The step lambdas written here capture nothing, so what they share with the test lies in static
// variables.
typedef std::vector<std::function<void()>> STEPS;

// Black pixels of the main window's back store (every other one).
int ink_in_view()
{
    int w = 0, h = 0, n = 0;
    td_backstore_size(hwnd_main, &w, &h);
    // Steps of two on both axes sample a quarter of the pixels: a store of 800 x 600 gives 400 x
    // 300 samples. The mask drops the top byte, so a pixel counts when its three colour bytes are
    // all zero; dark grey does not.
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) n += (td_pixel(hwnd_main, x, y) & 0xFFFFFF) == 0;
    return n;
}

// What one import left behind. The defaults describe a run in which nothing was loaded or shown,
// with the button off, so a reading step that never ran cannot pass for a successful import.
struct Outcome {
    int loaded = 0, ink = 0, ink_before = 0, viewer = 0, button_off = 1;
    double factor = 0, want_factor = 0;
    std::vector<std::string> messages;
    std::string name;
};

// file_as, when given: the TIFF plan also lies among the plans under that name.
Outcome import_one(const char *tag, const char *name, int extension, int reminder, const char *file_as = nullptr)
{
    std::string prog;
    std::string dir = prog_with_plans(tag, extension, reminder, &prog);
    // The copy goes into the folder that plan_path names in the program's settings, so
    // prog_with_plans must have filled prog first.
    if (file_as) copy_file(plan_fixture("plan_g4.tif"), ini_value(prog, "plan_path") + "/" + file_as);
    static PlanChoice c;
    // Assigned apart from the declaration, because the initialiser of a static runs on the first
    // call only, and one test calls this function several times with other names.
    c = PlanChoice{name, "0.125", 105};
    static Outcome o;
    o = Outcome{};
    STEPS s = {open_project_step(dir, "ROOF1"), [] {
                   td_msgbox_clear();
                   // Measured with the project open and the image not yet imported, so the
                   // drawing's own black pixels can be set against the later count.
                   o.ink_before = ink_in_view();
                   td_dialog_queue_answer("OpenDlg", answer_plandlg, &c);
                   EXPECT_EQ(td_menu_choose(hwnd_main, CMD_IMPORTPLAN), 1);
               },
               [] {
                   o.loaded = plan_image.loaded;
                   o.factor = plan_image.scalefactor;
                   INFREC info;
                   // World factor for an image drawn at 0.125 in/ft: a project scale of 8 gives 1
                   // / (8 * 0.125) = 1, a scale of 4 gives 2. If the record cannot be read,
                   // want_factor stays 0 and the comparison with a real factor fails.
                   if (i_get_rec(0, &info)) o.want_factor = 1.0 / (info.scale * 0.125);
                   o.ink = ink_in_view();
                   // The handle is tested first, so a viewer that was never created counts as not
                   // visible and no call is made on a null window.
                   o.viewer = hwnd_plan && pl_is_window_visible(hwnd_plan);
                   o.button_off = scroll_state.plan_disabled;
                   o.messages = msgbox_texts();
                   o.name = plan_image.name;
               }};
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    // Returned by value: the caller's copy stays as it is when the next call resets the static
    // one.
    return o;
}

}  // namespace

// With the reminder setting on, its text must be the one message of a good import. The ink has to
// grow by more than 100 samples, so a few changed pixels are not taken for a drawn plan.
TEST(PlanImportRun, ATiffIsPlacedDrawnAndShownWithTheReminder)
{
    Outcome o = import_one("planimp-tiff", "plan", 1, 1);
    EXPECT_EQ(o.loaded, 1);
    EXPECT_DOUBLE_EQ(o.factor, o.want_factor);
    EXPECT_GT(o.ink, o.ink_before + 100);
    EXPECT_EQ(o.viewer, 1);
    EXPECT_EQ(o.button_off, 0);
    EXPECT_EQ(o.messages, std::vector<std::string>{"REMINDER: Don't forget to verify plan image scale!"});
}

// A plan file named outside ASCII is listed as the code page shows it and
// read from the file the entry stands for.
TEST(PlanImportRun, APlanNamedOutsideAsciiIsChosenByItsShownName)
{
    // The choice carries the single code page byte E4, while the file on disk carries the two
    // UTF-8 bytes C3 A4 for the same letter. The list entry has its ASCII letters in capitals and
    // no extension; the file name keeps its own case.
    Outcome o = import_one("planimp-utf8", "PL\xE4N", 1, 0, "Pl\xC3\xA4n.TIF");
    EXPECT_EQ(o.loaded, 1);
    EXPECT_EQ(o.messages, std::vector<std::string>{});
    // Must hold before the next line, where a shorter name would make size() - 10 wrap round. The
    // expected ending is 10 bytes long, since the letter outside ASCII takes two.
    ASSERT_GE(o.name.size(), 10u);
    EXPECT_EQ(o.name.substr(o.name.size() - 10), "/Pl\xC3\xA4n.TIF");
}

TEST(PlanImportRun, WarningsCalsAndBrokenFiles)
{
    struct Case {
        const char *name;
        int extension, loaded;
        std::vector<std::string> messages;
    } cases[] = {
        {"MULTI", 1, 1, {"WARNING: Plan consists of more than one image; only one was imported."}},
        {"TURNED", 1, 1, {"WARNING: Plan may not be shown at proper orientation."}},
        {"SHEET", 5, 1, {}},
    };
    for (const Case &k : cases) {
        // The tag is built from the plan's name, so the cases do not share one.
        Outcome o = import_one(("planimp-" + std::string(k.name)).c_str(), k.name, k.extension, 0);
        EXPECT_EQ(o.loaded, k.loaded) << k.name;
        EXPECT_GT(o.ink, o.ink_before + 100) << k.name;
        EXPECT_EQ(o.messages, k.messages) << k.name;
    }
    // The reminder is switched on here so that its absence means something: a failed read must end
    // with the reader's error alone, leave the view's ink exactly as it was and keep the button
    // disabled.
    Outcome b = import_one("planimp-broken", "BROKEN", 1, 1);
    EXPECT_EQ(b.loaded, 0);
    EXPECT_EQ(b.ink, b.ink_before);
    EXPECT_EQ(b.button_off, 1);
    ASSERT_EQ(b.messages.size(), 1u);  // the reader's, and no reminder
    // rfind with position 0 looks at the start of the text only, so this is a test for the prefix;
    // the rest of the message is free to differ.
    EXPECT_EQ(b.messages[0].rfind("ERROR(", 0), 0u) << b.messages[0];
}

TEST(PlanImportRun, CancelLeavesTheLoadedImage)
{
    std::string prog;
    std::string dir = prog_with_plans("planimp-cancel", 1, 0, &prog);
    // The two choices differ in the button as well as the plan: 105 imports, 106 cancels.
    // Cancelling on MULTI and not on PLAN makes a wrongly accepted choice visible.
    static PlanChoice first{"PLAN", "0.125", 105}, cancel{"MULTI", "0.125", 106};
    static int kept = 0;
    STEPS s = {open_project_step(dir, "ROOF1"),
               [] {
                   td_dialog_queue_answer("OpenDlg", answer_plandlg, &first);
                   td_menu_choose(hwnd_main, CMD_IMPORTPLAN);
               },
               [] {
                   td_dialog_queue_answer("OpenDlg", answer_plandlg, &cancel);
                   td_menu_choose(hwnd_main, CMD_IMPORTPLAN);
               },
               [] { kept = plan_image.loaded && plan_image.extra_images == 0; }};
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    EXPECT_EQ(kept, 1);
}

namespace {

// Values copied out while the program runs, for checks made after it has ended. The zeros differ
// from each value the test expects, so a skipped step shows up as a failure.
struct Reopened {
    int loaded = 0;
    double factor = 0, offx = 0, offy = 0, xmin = 0, ymin = 0;
    std::vector<std::string> messages;
};

}  // namespace

// Changes the factor and offsets in memory, opens ROOF2 so that ROOF1 is closed and its keys are
// written, then opens ROOF1 again and compares. In between, ROOF2 must show no image, which proves
// that the later values come from the settings and not from memory left over.
TEST(PlanImportRun, ThePlacementIsKeptWithTheProject)
{
    std::string prog;
    static std::string dir;
    dir = prog_with_plans("planimp-keep", 1, 0, &prog);
    static PlanChoice c{"PLAN", "0.125", 105};
    static Reopened r;
    r = Reopened{};
    STEPS s = {open_project_step(dir, "ROOF1"),
               [] {
                   td_dialog_queue_answer("OpenDlg", answer_plandlg, &c);
                   td_menu_choose(hwnd_main, CMD_IMPORTPLAN);
               },
               [] {
                   // As a re-scale and a move leave it.
                   plan_image.scalefactor = 0.0123456;
                   // Both offsets fit exactly in the four decimals the settings keep, so they can
                   // be compared for equality after the round trip.
                   plan_place.offx = 12.5;
                   plan_place.offy = -3.25;
                   place_planimage();
               },
               open_project_step(dir, "ROOF2"),
               [] { EXPECT_EQ(plan_image.loaded, 0); },
               open_project_step(dir, "ROOF1"),
               [] {
                   r.loaded = plan_image.loaded;
                   r.factor = plan_image.scalefactor;
                   r.offx = plan_place.offx;
                   r.offy = plan_place.offy;
                   r.xmin = plan_place.xmin;
                   r.ymin = plan_place.ymin;
               }};
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    auto keys = plan_keys(dir, "ROOF1");
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].first, "plan_name");
    EXPECT_EQ(keys[0].second.substr(keys[0].second.size() - 9), "/PLAN.TIF");
    EXPECT_EQ(keys[1], (std::pair<std::string, std::string>{"plan_rotation", "0"}));
    EXPECT_EQ(keys[2].first, "plan_scalefactor");
    // Exact equality on purpose: the factor has to be written with enough digits to read back as
    // the same double. Four decimals, as the offsets get, would turn it into 0.0123.
    EXPECT_EQ(std::strtod(keys[2].second.c_str(), nullptr), 0.0123456);
    EXPECT_EQ(keys[3], (std::pair<std::string, std::string>{"plan_offsetx", "12.5000"}));
    EXPECT_EQ(keys[4], (std::pair<std::string, std::string>{"plan_offsety", "-3.2500"}));
    EXPECT_EQ(r.loaded, 1);
    EXPECT_EQ(r.factor, 0.0123456);
    EXPECT_EQ(r.offx, 12.5);
    EXPECT_EQ(r.offy, -3.25);
    // An image starts at (100, 100) and the offsets are added: 100 + 12.5 = 112.5 and 100 - 3.25 =
    // 96.75.
    EXPECT_DOUBLE_EQ(r.xmin, 112.5);
    EXPECT_DOUBLE_EQ(r.ymin, 96.75);
}

TEST(PlanImportRun, KeysSurviveWhenNothingIsImportedOrTheFileIsGone)
{
    std::string prog;
    static std::string dir;
    dir = prog_with_plans("planimp-survive", 1, 0, &prog);
    static PlanChoice c{"PLAN", "0.125", 105};
    // Three readings of ROOF1's keys, each taken after ROOF2 was opened in its place: after the
    // import, after a visit with re-import off, and after a visit with the file deleted. The last
    // two must equal the first, or closing a project without an image would wipe what was
    // remembered.
    static std::vector<std::pair<std::string, std::string>> stored, after_off, after_gone;
    static std::vector<std::string> gone_messages;
    // Starts at -1 because the expected value is 0; a step that never ran would otherwise pass.
    static int gone_loaded = -1;
    STEPS s = {open_project_step(dir, "ROOF1"),
               [] {
                   td_dialog_queue_answer("OpenDlg", answer_plandlg, &c);
                   td_menu_choose(hwnd_main, CMD_IMPORTPLAN);
               },
               open_project_step(dir, "ROOF2"), [] { stored = plan_keys(dir, "ROOF1"); },
               // Re-import switched off: the project opens without its image.
               [] { auto_importplan = 0; }, open_project_step(dir, "ROOF1"),
               [] { EXPECT_EQ(plan_image.loaded, 0); }, open_project_step(dir, "ROOF2"),
               [] {
                   after_off = plan_keys(dir, "ROOF1");
                   auto_importplan = 1;
                   // The first key holds the full path of the plan, so this deletes the very file
                   // the project will ask for. Messages are cleared afterwards, which leaves the
                   // coming open as the sole source of the one error expected.
                   std::remove(stored[0].second.c_str());
                   td_msgbox_clear();
               },
               open_project_step(dir, "ROOF1"),
               [] {
                   gone_loaded = plan_image.loaded;
                   gone_messages = msgbox_texts();
               },
               open_project_step(dir, "ROOF2"), [] { after_gone = plan_keys(dir, "ROOF1"); }};
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(after_off, stored);
    EXPECT_EQ(gone_loaded, 0);
    ASSERT_EQ(gone_messages.size(), 1u);
    EXPECT_EQ(gone_messages[0].rfind("ERROR(", 0), 0u) << gone_messages[0];
    EXPECT_EQ(after_gone, stored);
}

// A path of 256 to 259 characters is more than the settings keep: the
// image is not remembered, and neither is the one remembered before.
TEST(PlanImportRun, APathTooLongToRememberForgetsThePlanRememberedBefore)
{
    std::string prog;
    static std::string dir, deep;
    dir = prog_with_plans("planimp-long", 1, 0, &prog);
    // A folder whose PLAN.TIF has a path of 257 characters.
    deep = test_tempdir("planimp-longpath");
    while (248 - deep.size() > 42) deep += "/" + std::string(40, 'D');
    deep += "/" + std::string(248 - deep.size() - 1, 'D');
    ASSERT_EQ(system(("mkdir -p '" + deep + "'").c_str()), 0);
    ASSERT_EQ((deep + "/PLAN.TIF").size(), 257u);
    copy_file(plan_fixture("plan_g4.tif"), deep + "/PLAN.TIF");
    static PlanChoice c{"PLAN", "0.125", 105};
    static int first_back = 0, long_loaded = 0, back_after = -1;
    static std::vector<std::string> closing;
    auto import_plan = [] {
        td_dialog_queue_answer("OpenDlg", answer_plandlg, &c);
        td_menu_choose(hwnd_main, CMD_IMPORTPLAN);
    };
    // The first close and reopen prove that the short path is remembered. Without that, finding no
    // image at the end could also mean that nothing had ever been stored.
    STEPS s = {open_project_step(dir, "ROOF1"), import_plan, open_project_step(dir, "ROOF2"),
               open_project_step(dir, "ROOF1"),
               [] {
                   first_back = plan_image.loaded;
                   // Points the running program at the deep folder, so the same choice of PLAN now
                   // yields the file with the long path.
                   snprintf(plan_path, sizeof plan_path, "%s", deep.c_str());
               },
               import_plan,
               [] {
                   long_loaded = plan_image.loaded && std::string(plan_image.name) == deep + "/PLAN.TIF";
                   // Cleared after the import, so that closing holds just what the program says
                   // while it leaves ROOF1 for ROOF2.
                   td_msgbox_clear();
               },
               open_project_step(dir, "ROOF2"), [] { closing = msgbox_texts(); }, open_project_step(dir, "ROOF1"),
               [] { back_after = plan_image.loaded; }};
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    EXPECT_EQ(first_back, 1);
    EXPECT_EQ(long_loaded, 1);
    EXPECT_EQ(closing, std::vector<std::string>{"WARNING: The plan image's path is too long to remember; it will not be "
                                                "imported with the project."});
    EXPECT_EQ(back_after, 0);
    auto keys = plan_keys(dir, "ROOF1");
    // The five keys are still there, but reset: neither the short path stored before nor any part
    // of the long one may remain.
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, std::string>>{{"plan_name", ""},
                                                                       {"plan_rotation", "0"},
                                                                       {"plan_scalefactor", "1.0000"},
                                                                       {"plan_offsetx", "0.0000"},
                                                                       {"plan_offsety", "0.0000"}}));
}

namespace {

// The view frames the image: its extents with 3.2 ft around them, as the
// view's proportions and lower bounds make them.
void expect_view_frames_plan(const char *when)
{
    // Feet into world units: with a dpsqr of 12.5 the margin is 3.2 * 12.5 = 40 units on each
    // side.
    double m = 3.2 * dpsqr;
    double x1 = plan_place.xmax + m, y1 = plan_place.ymax + m, x0 = plan_place.xmin - m, y0 = plan_place.ymin - m;
    // fixaspect changes the four bounds in place, in the order xmax, ymax, xmin, ymin. The
    // expected view is thus what the program's own rule makes of the extents, not the bare extents
    // plus the margin.
    ASSERT_EQ(fixaspect(&x1, &y1, &x0, &y0), 1);
    // The tolerance follows the size of the view, a billionth of its width, so it suits large and
    // small plans alike.
    double e = 1e-9 * (x1 - x0);
    EXPECT_NEAR(view_xmin, x0, e) << when;
    EXPECT_NEAR(view_xmax, x1, e) << when;
    EXPECT_NEAR(view_ymin, y0, e) << when;
    EXPECT_NEAR(view_ymax, y1, e) << when;
}

}  // namespace

// Two separate runs on one program folder. The first imports the plan and moves it with two
// clicks; the second starts the program afresh, so the placement can come from the settings alone.
TEST(PlanImportRun, AMovedImageIsFramedWhenTheProjectIsOpenedAgain)
{
    std::string prog;
    static std::string dir;
    dir = prog_with_plans("planimp-moved", 1, 0, &prog);
    static PlanChoice c{"PLAN", "0.125", 105};
    static PLANPLACE moved;
    STEPS first = {open_project_step(dir, "ROOF1"),
                   [] {
                       td_dialog_queue_answer("OpenDlg", answer_plandlg, &c);
                       ASSERT_EQ(td_menu_choose(hwnd_main, CMD_IMPORTPLAN), 1);
                   },
                   [] {
                       expect_view_frames_plan("after the import");
                       // Move Plan Image: the image's middle dropped a third
                       // of the view further left and down.
                       pointsnap_on = 0;
                       ASSERT_EQ(td_menu_choose(hwnd_main, 6914), 1);
                   },
                   [] {
                       click_world(pnt{(plan_place.xmin + plan_place.xmax) / 2, (plan_place.ymin + plan_place.ymax) / 2});
                   },
                   [] {
                       // World x grows to the left and y downwards across the image, so adding to
                       // both coordinates moves it left and down.
                       pnt to{(plan_place.xmin + plan_place.xmax) / 2 + (view_xmax - view_xmin) / 3,
                              (plan_place.ymin + plan_place.ymax) / 2 + (view_ymax - view_ymin) / 3};
                       click_world(to);
                   },
                   [] {
                       moved = plan_place;
                       EXPECT_GT(moved.offx, 0.0);
                       EXPECT_GT(moved.offy, 0.0);
                       EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
                   }};
    ASSERT_EQ(run_plnr(prog + "/", first), 0);
    // The offsets as the settings file keeps them: four decimals.
    auto keys = plan_keys(dir, "ROOF1");
    ASSERT_EQ(keys.size(), 5u);
    char x[64], y[64];
    snprintf(x, sizeof x, "%.4f", moved.offx);
    snprintf(y, sizeof y, "%.4f", moved.offy);
    EXPECT_EQ(keys[3], (std::pair<std::string, std::string>{"plan_offsetx", x}));
    EXPECT_EQ(keys[4], (std::pair<std::string, std::string>{"plan_offsety", y}));
    // Started again on the project: the moved image, and the view on it.
    STEPS again = {open_project_step(dir, "ROOF1"), [] {
                       EXPECT_EQ(plan_image.loaded, 1);
                       // The stored offsets are rounded to four decimals, an error of up to
                       // 0.00005, hence 1e-4 and not equality with the unrounded placement.
                       EXPECT_NEAR(plan_place.xmin, moved.xmin, 1e-4);
                       EXPECT_NEAR(plan_place.ymin, moved.ymin, 1e-4);
                       expect_view_frames_plan("after the open");
                   }};
    EXPECT_EQ(run_plnr(prog + "/", again), 0);
}

// Import Plan Image of a file of a few hundred bytes declaring 32766 x
// 131064 pixels without data: loaded, placed and drawn (view, world map,
// viewer) at the cost of its tiles, one pixel of each.
TEST(PlanImportRun, AHugeDeclaredPictureWithoutDataIsImportedAtTheCostOfItsTiles)
{
    std::string prog;
    std::string dir = prog_with_plans("planimp-huge", 1, 0, &prog);
    std::string plans = ini_value(prog, "plan_path");
    std::vector<uint8_t> bytes = declared_huge_tiff();
    FILE *f = std::fopen((plans + "/EMPTY.TIF").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    static PlanChoice c{"EMPTY", "0.125", 105};
    static uint64_t drawn;
    static int tiles;
    STEPS s = {open_project_step(dir, "ROOF1"),
               [] {
                   td_msgbox_clear();
                   // Holds the counter's starting value for now; a later step replaces it with the
                   // difference, so drawing done before the import is not charged to it.
                   drawn = plan_drawn_pixels;
                   td_dialog_queue_answer("OpenDlg", answer_plandlg, &c);
                   ASSERT_EQ(td_menu_choose(hwnd_main, CMD_IMPORTPLAN), 1);
               },
               [] {
                   EXPECT_EQ(plan_image.loaded, 1);
                   EXPECT_EQ(plan_image.width, 32766);
                   EXPECT_EQ(plan_image.height, 131064);
                   EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
                   tiles = 0;
                   for (const PLANTILE *p = plan_image.tiles; p; p = p->next) tiles++;
                   drawn = plan_drawn_pixels - drawn;
               }};
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    // Tiles are up to 512 pixels a side: 32766 columns need 64 of them and 131064 rows need 256,
    // together 16384.
    EXPECT_EQ(tiles, 64 * 256);
    // every draw of the whole image (view, back buffer, world map) reads a
    // pixel of each tile: a few draws' worth, not the declared rows
    EXPECT_GT(drawn, 0u);
    // Allows 8 * 16384 = 131072 pixels, against about 4.3 billion declared. The lower bound above
    // makes sure that the image was drawn at all.
    EXPECT_LE(drawn, 8u * (uint64_t)tiles);
}
