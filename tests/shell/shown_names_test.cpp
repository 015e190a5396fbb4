// A project under a folder named outside ASCII (UTF-8 on disk): the title
// bar and Open Project's "Directory:" line show the name in the program's
// code page, upper case in its ASCII letters only.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/services/handles.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {
std::string dir_line;
int read_dir_line(HWND dlg, int, void *)
{
    dir_line = td_dlg_text(dlg, 107);
    td_dlg_press(dlg, IDCANCEL);
    return 0;
}
}  // namespace

TEST(ShownNames, AFolderNamedOutsideAsciiShowsInTheTitleAndTheDirectoryLine)
{
    std::string base = test_tempdir("shownnames");
    std::string folder = base + "/Projekte J\xC3\xBCrgen";
    std::string prog = base + "/PROG";
    mkdir(folder.c_str(), 0700);
    mkdir(prog.c_str(), 0700);
    write_ini(prog, {"[SETTINGS]", "window_show=0", "projects_usepath=1", "projects_path=" + folder});
    std::string title;
    dir_line.clear();
    run_plnr(prog + "/", {open_project_step(folder, "ROOF1"),
                          [&] {
                              char buf[600] = "";
                              pl_get_window_text(hwnd_main, buf, sizeof buf);
                              title = buf;
                              td_dialog_queue_answer("OpenDlg", read_dir_line, nullptr);
                              td_menu_choose(hwnd_main, 1000);
                          }});
    const std::string shown = "PROJEKTE J\xFCRGEN";
    EXPECT_NE(title.find("    Project [/"), std::string::npos) << title;
    EXPECT_NE(title.find("/" + shown + "/ROOF1]"), std::string::npos) << title;
    ASSERT_GT(dir_line.size(), shown.size() + 2) << dir_line;
    EXPECT_EQ(dir_line.substr(dir_line.size() - shown.size() - 2), "/" + shown + "/") << dir_line;
    struct stat st;
    EXPECT_EQ(stat((folder + "/ROOF1.DIR").c_str(), &st), 0);  // the project where the folder is
}
