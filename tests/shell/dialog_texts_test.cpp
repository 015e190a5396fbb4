// Every dialog of the program shows its texts whole: no label, check box,
// radio button, push button or group title needs more room than its
// control has with the font the dialogs are drawn in.
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "tests/support/qtapp.h"

namespace {

std::vector<std::string> dialog_names()
{
    std::vector<std::string> names;
    std::vector<PL_DIRENT> files;
    std::string dir = std::string(PLNR_SOURCE_DIR) + "/resources";
    pl_list_dir(dir.c_str(), "*.rc", &files);
    const std::regex line("^dialog\\s+(\\S+)");
    for (const PL_DIRENT &f : files) {
        std::ifstream in(dir + "/" + f.name);
        std::string text;
        std::smatch m;
        while (std::getline(in, text))
            if (std::regex_search(text, m, line)) names.push_back(m[1]);
    }
    return names;
}

intptr_t quiet_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

TEST(DialogTexts, EveryControlShowsItsTextWhole)
{
    ensure_gui_app();
    td_init();
    std::vector<std::string> names = dialog_names();
    ASSERT_GT(names.size(), 10u);
    for (const std::string &name : names) {
        const DLGTEMPLATE *t = pl_find_dialog_template(name.c_str());
        ASSERT_TRUE(t) << name;
        HWND dlg = pl_create_dialog_indirect(t, nullptr, quiet_proc, 0);
        ASSERT_TRUE(dlg) << name;
        HWND kids[256];
        int n = pl_get_children(dlg, kids, 256);
        for (int i = 0; i < n && i < 256; i++) {
            // Controls the template hides stay hidden by design.
            if (!(pl_get_window_long(kids[i], GWL_STYLE) & WS_VISIBLE)) continue;
            char text[256] = "";
            pl_get_window_text(kids[i], text, sizeof text);
            EXPECT_TRUE(td_control_text_fits(kids[i])) << name << ": \"" << text << "\"";
        }
        pl_destroy_window(dlg);
    }
}
