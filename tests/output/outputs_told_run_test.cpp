// Every output the running program writes says where it went: Export DXF,
// Export Plan and a print on the "PDF file" printer, each chosen in the
// Plot Preview dialog reached from the menu.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "output/plotcmd.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "services/handles.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/viewrun.h"

namespace {

// The entry to choose in the Plot Preview list. The step sets it before opening the dialog, as the
// answer is queued without a context.
int plot_type;
int yes(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 100);
    return 0;
}
// Picks the entry, then presses the button that starts the output.
int export_or_print(HWND dlg, int, void *)
{
    HWND box = pl_get_dlg_item(dlg, 100);
    pl_send_message(box, CB_SETCURSEL, plot_type, 0);
    // Setting the selection by message does not notify the dialog, so the change is sent as if the
    // user had made it.
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(100, CBN_SELCHANGE), (LPARAM)box);
    // Queued before the press, because the prompt opens while the press is still being handled.
    td_dialog_queue_answer("PlotPromptDlg", yes, nullptr);
    td_dlg_press(dlg, 120);
    return 0;
}

}  // namespace

TEST(OutputsToldRun, EachOutputSaysWhereItsFileWent)
{
    std::string prog, dir = viewrun_progdir("outputs-told", {"plot_printer=PDF file,PDF,FILE:"}, &prog);
    const char *was = getenv("HOME");
    // Copied at once, since setenv may invalidate the pointer from getenv.
    std::string oldhome = was ? was : "";
    // The printed document is expected in the home directory, so that is pointed at the test's own
    // directory.
    setenv("HOME", dir.c_str(), 1);
    struct Case {
        int entry;
        std::string file, told;
    } cases[] = {
        {1, dir + "/ROOF1.DXF", "The drawing has been exported to " + dir + "/ROOF1.DXF."},
        {2, dir + "/ROOF1.TIF", "The plan has been exported to " + dir + "/ROOF1.TIF."},
        {0, dir + "/Planora Document.pdf", "The document has been printed to " + dir + "/Planora Document.pdf."},
    };
    std::vector<std::function<void()>> steps = {
        open_project_step(dir, "ROOF1"),
        [] { sectfix_addsection("A", '0', {{300, 150}, {700, 150}, {700, 600}, {300, 600}}); }};
    std::vector<std::vector<std::string>> told(3);
    for (int i = 0; i < 3; i++) {
        // The index is captured by value, because the steps run after this loop has ended.
        steps.push_back([&, i] {
            td_msgbox_clear();
            plot_type = cases[i].entry;
            td_dialog_queue_answer("PlotPreviewDlg", export_or_print, nullptr);
            ASSERT_EQ(td_menu_choose(hwnd_main, 7100), 1);
        });
        // A step of its own, so the messages are read once the menu command has returned.
        steps.push_back([&, i] { told[i] = msgbox_texts(); });
    }
    EXPECT_EQ(run_plnr(prog + "/", steps), 0);
    setenv("HOME", oldhome.c_str(), 1);
    for (int i = 0; i < 3; i++) {
        // Exactly one message per output, so an extra box fails as well.
        EXPECT_EQ(told[i], std::vector<std::string>{cases[i].told}) << cases[i].entry;
        EXPECT_EQ(access(cases[i].file.c_str(), F_OK), 0) << cases[i].file;
    }
}
