/*
 * Stocks a temporary folder with plan files, points the program's open dialog at it through
 * settings, answers that dialog, and reads the saved plan keys back. The keys come from the
 * project's file on disk, not from the program's variables.
 */
#include "tests/import/planrun.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "tests/support/testenv.h"
#include "tests/support/viewrun.h"

int answer_plandlg(HWND dlg, int step, void *ctx)
{
    // Later steps do nothing, so the fields are not filled again.
    if (step > 0) return 0;
    PlanChoice *c = (PlanChoice *)ctx;
    pl_set_dlg_item_text(dlg, 101, c->name.c_str());
    pl_set_dlg_item_text(dlg, 204, c->scale.c_str());
    td_dlg_press(dlg, c->press);
    return 0;
}

std::string plan_fixture(const std::string &name) { return fixture_path(("planimage/" + name).c_str()); }

void copy_file(const std::string &from, const std::string &to)
{
    FILE *in = std::fopen(from.c_str(), "rb");
    FILE *out = std::fopen(to.c_str(), "wb");
    // A fatal assertion returns from the enclosing function, so this one has to return void.
    ASSERT_TRUE(in && out);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, n, out);
    std::fclose(in);
    std::fclose(out);
}

std::string prog_with_plans(const char *tag, int extension, int reminder, std::string *prog)
{
    std::string plans = test_tempdir((std::string(tag) + "-plans").c_str());
    copy_file(plan_fixture("plan_g4.tif"), plans + "/PLAN.TIF");
    copy_file(plan_fixture("multipage.tif"), plans + "/MULTI.TIF");
    copy_file(plan_fixture("orient3.tif"), plans + "/TURNED.TIF");
    copy_file(plan_fixture("plan.cal"), plans + "/SHEET.CAL");
    FILE *f = std::fopen((plans + "/BROKEN.TIF").c_str(), "wb");
    std::fputs("II*\0not a plan", f);
    std::fclose(f);
    return viewrun_progdir(tag,
                           {"plan_usepath=1", "plan_path=" + plans, "plan_extension=" + std::to_string(extension),
                            "plan_reminder=" + std::to_string(reminder), "planwindow_show=1"},
                           prog);
}

std::vector<std::pair<std::string, std::string>> plan_keys(const std::string &dir, const char *project)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::string path = dir + "/" + project + ".DIR/SETTINGS.G80";
    FILE *f = std::fopen(path.c_str(), "rb");
    // A missing file gives the same empty list as one without plan keys.
    if (!f) return out;
    char rec[290];
    // A short record at the end stops the loop and is dropped.
    while (std::fread(rec, 1, sizeof rec, f) == sizeof rec) {
        // A 34-byte name, then a 256-byte value: 34 + 256 = 290. The strnlen bounds allow a field
        // filled to its end without a NUL.
        std::string name(rec, strnlen(rec, 34)), value(rec + 34, strnlen(rec + 34, 256));
        // Searching back from position 0 can match only a prefix.
        if (name.rfind("plan_", 0) == 0) out.push_back({name, value});
    }
    std::fclose(f);
    return out;
}
