// Import Plan Image in the running program: the open dialog answered as a
// user would, the file read as CALS or TIFF, the image placed, drawn in the
// view and shown in the viewer, and the readers' warnings and errors.
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/planbracket.h"
#include "import/planimage.h"
#include "import/planimport.h"
#include "import/planplace.h"
#include "import/planwindow.h"
#include "model/secinfo.h"
#include "model/opendlg.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/command.h"
#include "shell/gdiobjs.h"
#include "shell/handles.h"
#include "shell/settings.h"
#include "tests/import/tiff_pbm.h"
#include "tests/support/plnrrun.h"
#include "tests/support/viewrun.h"
#include "view/scroll.h"
#include "view/transform.h"

namespace {

typedef std::vector<std::function<void()>> STEPS;

struct Choice {
    std::string name, scale;
    int press;  // 105 OK, 106 Cancel
};

int answer(HWND dlg, int step, void *ctx)
{
    if (step > 0) return 0;
    Choice *c = (Choice *)ctx;
    pl_set_dlg_item_text(dlg, 101, c->name.c_str());
    pl_set_dlg_item_text(dlg, 204, c->scale.c_str());
    td_dlg_press(dlg, c->press);
    return 0;
}

std::string fx(const std::string &name) { return fixture_path(("planimage/" + name).c_str()); }

void copy_file(const std::string &from, const std::string &to)
{
    FILE *in = std::fopen(from.c_str(), "rb");
    FILE *out = std::fopen(to.c_str(), "wb");
    ASSERT_TRUE(in && out);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, n, out);
    std::fclose(in);
    std::fclose(out);
}

// A program folder whose open dialog starts in a folder of plan files:
// the fixtures under upper-case names and a TIFF that is not one.
std::string prog_with_plans(const char *tag, int extension, int reminder, std::string *prog)
{
    std::string plans = test_tempdir((std::string(tag) + "-plans").c_str());
    copy_file(fx("plan_g4.tif"), plans + "/PLAN.TIF");
    copy_file(fx("multipage.tif"), plans + "/MULTI.TIF");
    copy_file(fx("orient3.tif"), plans + "/TURNED.TIF");
    copy_file(fx("plan.cal"), plans + "/SHEET.CAL");
    FILE *f = std::fopen((plans + "/BROKEN.TIF").c_str(), "wb");
    std::fputs("II*\0not a plan", f);
    std::fclose(f);
    std::string dir = viewrun_progdir(tag,
                                      {"plan_usepath=1", "plan_path=" + plans, "plan_extension=" + std::to_string(extension),
                                       "plan_reminder=" + std::to_string(reminder), "planwindow_show=1"},
                                      prog);
    return dir;
}

// Black pixels of the main window's back store (every other one).
int ink_in_view()
{
    int w = 0, h = 0, n = 0;
    td_backstore_size(hwnd_main, &w, &h);
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) n += (td_pixel(hwnd_main, x, y) & 0xFFFFFF) == 0;
    return n;
}

struct Outcome {
    int loaded = 0, ink = 0, ink_before = 0, viewer = 0, button_off = 1;
    double factor = 0, want_factor = 0;
    std::vector<std::string> messages;
};

Outcome import_one(const char *tag, const char *name, int extension, int reminder)
{
    std::string prog;
    std::string dir = prog_with_plans(tag, extension, reminder, &prog);
    static Choice c;
    c = Choice{name, "0.125", 105};
    static Outcome o;
    o = Outcome{};
    STEPS s = {open_project_step(dir, "ROOF1"), [] {
                   td_msgbox_clear();
                   o.ink_before = ink_in_view();
                   td_dialog_queue_answer("OpenDlg", answer, &c);
                   EXPECT_EQ(td_menu_choose(hwnd_main, CMD_IMPORTPLAN), 1);
               },
               [] {
                   o.loaded = plan_image.loaded;
                   o.factor = plan_image.scalefactor;
                   INFREC info;
                   if (i_get_rec(0, &info)) o.want_factor = 1.0 / (info.scale * 0.125);
                   o.ink = ink_in_view();
                   o.viewer = hwnd_plan && pl_is_window_visible(hwnd_plan);
                   o.button_off = scroll_state.plan_disabled;
                   o.messages = msgbox_texts();
               }};
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    return o;
}

}  // namespace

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
        Outcome o = import_one(("planimp-" + std::string(k.name)).c_str(), k.name, k.extension, 0);
        EXPECT_EQ(o.loaded, k.loaded) << k.name;
        EXPECT_GT(o.ink, o.ink_before + 100) << k.name;
        EXPECT_EQ(o.messages, k.messages) << k.name;
    }
    Outcome b = import_one("planimp-broken", "BROKEN", 1, 1);
    EXPECT_EQ(b.loaded, 0);
    EXPECT_EQ(b.ink, b.ink_before);
    EXPECT_EQ(b.button_off, 1);
    ASSERT_EQ(b.messages.size(), 1u);  // the reader's, and no reminder
    EXPECT_EQ(b.messages[0].rfind("ERROR(", 0), 0u) << b.messages[0];
}

TEST(PlanImportRun, CancelLeavesTheLoadedImage)
{
    std::string prog;
    std::string dir = prog_with_plans("planimp-cancel", 1, 0, &prog);
    static Choice first{"PLAN", "0.125", 105}, cancel{"MULTI", "0.125", 106};
    static int kept = 0;
    STEPS s = {open_project_step(dir, "ROOF1"),
               [] {
                   td_dialog_queue_answer("OpenDlg", answer, &first);
                   td_menu_choose(hwnd_main, CMD_IMPORTPLAN);
               },
               [] {
                   td_dialog_queue_answer("OpenDlg", answer, &cancel);
                   td_menu_choose(hwnd_main, CMD_IMPORTPLAN);
               },
               [] { kept = plan_image.loaded && plan_image.extra_images == 0; }};
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    EXPECT_EQ(kept, 1);
}
