// The plot preview in the running program on a project whose two sections
// came from an imported drawing of 150,000 lines, the drawing staying under
// the project as its DXF image.
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/opendlg.h"
#include "output/plotcmd.h"
#include "model/section.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "services/handles.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/viewrun.h"
#include "view/transform.h"
#include "tests/support/dxfanswers.h"

namespace {

// Kept at namespace scope because the import step is a captureless lambda and reads dir while the
// program runs.
std::string dir, prog;

// The corners go round the rectangle in order and flag 70 is 1 (closed), so four vertices give
// four sides.
std::string lwpoly(double x0, double y0, double x1, double y1)
{
    char b[400];
    snprintf(b, sizeof b,
             "  0\nLWPOLYLINE\n  8\nSHAPE\n 70\n1\n 10\n%g\n 20\n%g\n 10\n%g\n 20\n%g\n 10\n%g\n 20\n%g\n"
             " 10\n%g\n 20\n%g\n",
             x0, y0, x1, y0, x1, y1, x0, y1);
    return b;
}

// Two outlines on SHAPE among 150,000 short lines over a 20 x 15 inch plan.
void write_plan(const std::string &path)
{
    std::string s = "  0\nSECTION\n  2\nENTITIES\n";
    s += lwpoly(2, 2, 8, 8) + lwpoly(10, 2, 18, 12);
    char b[200];
    for (int i = 0; i < 150000; i++) {
        // Fills rows of 400: i = 401 starts at (0.05, 0.04), and the last line, i = 149999, starts
        // at (19.95, 14.96) and ends at (19.98, 14.98), just inside the plan.
        double x = (i % 400) * 0.05, y = (i / 400) * 0.04;
        snprintf(b, sizeof b, "  0\nLINE\n  8\n0\n 10\n%g\n 20\n%g\n 11\n%g\n 21\n%g\n", x, y, x + 0.03, y + 0.02);
        s += b;
    }
    s += "  0\nENDSEC\n  0\nEOF\n";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program opens it.
    std::ofstream(path, std::ios::binary) << s;
}

// Filled in by the steps and checked after the run. A dark count left at -1 means no pixels were
// read, and it fails both pixel checks.
struct Seen {
    int sections = 0, underlay = 0;
    int dark_outside = -1, dark_inside = -1;
} seen;

int answer_preview(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 150);
    int w = 0, h = 0;
    if (td_backstore_size(plotpreview_hwnd, &w, &h)) {
        seen.dark_outside = seen.dark_inside = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // The mask drops the top byte, so only pure black counts as dark.
                if ((td_pixel(plotpreview_hwnd, x, y) & 0xFFFFFF) != 0) continue;
                // The bounds are strict: a black pixel exactly on draw_left or another edge counts
                // as outside.
                bool paper = x > draw_left && x < draw_right && y > draw_top && y < draw_bottom;
                (paper ? seen.dark_inside : seen.dark_outside)++;
            }
    }
    td_dlg_press(dlg, 121);
    return 0;
}

}  // namespace

TEST(PlotPreviewRun, SectionsOverADxfImageStayOnThePaper)
{
    dir = viewrun_progdir("plotpreview-dxf", {}, &prog);
    write_plan(dir + "/PLAN.DXF");
    std::vector<std::function<void()>> steps = {open_project_step(dir, "ROOF1")};
    steps.push_back([] {
        import_usepath = 1;
        snprintf(import_path, sizeof import_path, "%s", dir.c_str());
        import_scale = 1.0;
        queue_dxfimport_answers();
        // Cleared here so that the last step sees only messages raised from the import onward.
        td_msgbox_clear();
        ASSERT_EQ(td_menu_choose(hwnd_main, 6910), 1);
    });
    steps.push_back([] {
        seen.sections = sec_livecount() - 1;
        seen.underlay = dxf_shown && dxf_list.head;
        // Queued before the menu command, so the answer is waiting when the dialog opens.
        td_dialog_queue_answer("PlotPreviewDlg", answer_preview);
        ASSERT_EQ(td_menu_choose(hwnd_main, 7100), 1);
    });
    steps.push_back([] { EXPECT_EQ(msgbox_texts(), std::vector<std::string>{}); });
    EXPECT_EQ(run_plnr(prog + "/", steps), 0);
    EXPECT_EQ(seen.sections, 2);
    EXPECT_EQ(seen.underlay, 1);
    EXPECT_GT(seen.dark_inside, 100);
    EXPECT_EQ(seen.dark_outside, 0);
}
