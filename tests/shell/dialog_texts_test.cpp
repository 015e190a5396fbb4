// Every dialog of the program shows its texts whole: no label, check box,
// radio button, push button or group title needs more room than its
// control has with the font the dialogs are drawn in.
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/gdiobjs.h"
#include "shell/giline.h"
#include "shell/mainwnd.h"
#include "shell/panes.h"
#include "shell/toolbar.h"
#include "tests/support/plnrrun.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"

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
        // A property-sheet page is measured as a dialog of its own.
        DLGTEMPLATE own = *t;
        if (own.style & WS_CHILD) own.style = (own.style & ~(DWORD)WS_CHILD) | WS_POPUP;
        HWND dlg = pl_create_dialog_indirect(&own, nullptr, quiet_proc, 0);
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

// The bars of the main window show their longest texts whole in the
// interface font: the coordinate panes their widest values, the selector
// bar its label buttons, the toolbar its group titles.
TEST(DialogTexts, BarsShowTheirLongestTextsWhole)
{
    std::string dir = test_tempdir("bartexts");
    struct Case {
        std::string where, text;
        int need, room;
    };
    std::vector<Case> cases;
    run_plnr(dir, {[&] {
        HDC dc = pl_get_dc(hwnd_main);
        HGDIOBJ old = pl_select_object(dc, ui_font);
        auto width = [dc](const std::string &t) {
            SIZE sz{};
            pl_get_text_extent(dc, t.c_str(), (int)t.size(), &sz);
            return (int)sz.cx;
        };
        auto client = [](HWND w) {
            RECT r{};
            pl_get_client_rect(w, &r);
            return (int)r.right;
        };
        const double far = -99999.9999;
        char text[128];
        for (int mode : {0, 1, 3}) {
            upcoord_text(mode, far, mode == 3 ? 359.0 : far, text, sizeof text);
            // the pane writes inside a sunken frame 5 pixels in on each side
            cases.push_back({"upper pane", text, width(text), client(hwnd_upcoord) - 10});
        }
        for (int mode : {0, 1, 2, 3, 4}) {
            lowcoord_text(mode, mode == 2 || mode == 4 ? 359.9999 : far, 359.0, text, sizeof text);
            cases.push_back({"lower pane", text, width(text), client(hwnd_lowcoord) - 10});
        }
        for (int label = 0; label < 2; label++) {
            RECT r = giline_labelrect(label);
            const char *t = label ? "Item:" : "Section:";
            // the same measure as a dialog's push button
            cases.push_back({"selector bar label", t, width(t) + 6, (int)(r.right - r.left)});
        }
        std::vector<std::string> titles(tb_group_title, tb_group_title + TB_GROUPS);
        for (char b = 'A'; b <= 'E'; b++) titles.push_back(std::string("Border ") + b);
        for (const std::string &t : titles)
            // between the tips of the two arrows
            cases.push_back({"toolbar title", t, width(t), client(hwnd_toolbar) - 6});
        pl_select_object(dc, old);
        pl_release_dc(hwnd_main, dc);
    }});
    ASSERT_EQ(cases.size(), 3u + 5u + 2u + TB_GROUPS + 5u);
    for (const Case &c : cases) EXPECT_LE(c.need, c.room) << c.where << ": \"" << c.text << "\"";
}
