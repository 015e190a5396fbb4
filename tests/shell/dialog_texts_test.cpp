// Every dialog of the program shows its texts whole: no label, check box,
// radio button, push button or group title needs more room than its
// control has with the font the dialogs are drawn in.
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/propsheet.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "shell/command.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "services/spreadsheet.h"
#include "modes/panes.h"
#include "modes/toolbar.h"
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

namespace {

struct Tour {
    std::vector<std::string> faults;
    std::vector<std::string> seen;
};
Tour *tour;

std::string window_text(HWND w)
{
    char text[256] = "";
    pl_get_window_text(w, text, sizeof text);
    return text;
}

// Every shown control of one dialog or sheet page, as filled by its own
// procedure: texts whole, and the control inside the dialog.
void check_controls(HWND dlg, const std::string &where)
{
    RECT inside{};
    pl_get_client_rect(dlg, &inside);
    HWND kids[256];
    int n = pl_get_children(dlg, kids, 256);
    for (int i = 0; i < n && i < 256; i++) {
        if (!pl_is_window_visible(kids[i]) || pl_get_parent(kids[i]) != dlg) continue;
        char cls[64] = "";
        pl_get_class_name(kids[i], cls, sizeof cls);
        std::string text = window_text(kids[i]);
        if (text.empty()) text = std::string(cls) + " " + std::to_string(pl_get_dlg_ctrl_id(kids[i]));
        if (!td_control_text_fits(kids[i])) tour->faults.push_back(where + ": \"" + text + "\" does not fit");
        RECT r{};
        pl_get_window_rect(kids[i], &r);
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        pl_screen_to_client(dlg, &tl);
        pl_screen_to_client(dlg, &br);
        if (tl.x < inside.left || tl.y < inside.top || br.x > inside.right || br.y > inside.bottom)
            tour->faults.push_back(where + ": control \"" + text + "\" lies outside the dialog " + std::to_string(tl.x) + "," + std::to_string(tl.y) + "-" + std::to_string(br.x) + "," + std::to_string(br.y) + " in " + std::to_string(inside.right) + "x" + std::to_string(inside.bottom));
        if (std::string(cls) != "PLNR:SPREADSHEET") continue;
        const SSDATA *d = (const SSDATA *)pl_get_window_long(kids[i], SSWW_DATA);
        if (!d) continue;
        HDC dc = pl_get_dc(kids[i]);
        HGDIOBJ old = pl_select_object(dc, ui_font);  // the header's font
        for (int c = 0; c < d->ncols; c++) {
            SIZE sz{};
            pl_get_text_extent(dc, d->cols[c].title, -1, &sz);
            if (d->cols[c].pixwidth > 0 && sz.cx + 4 > d->cols[c].pixwidth)
                tour->faults.push_back(where + ": column title \"" + d->cols[c].title + "\" does not fit");
        }
        pl_select_object(dc, old);
        pl_release_dc(kids[i], dc);
    }
}

int check_and_cancel(HWND dlg, int step, void *)
{
    if (step > 0) return 0;
    std::string name = window_text(dlg);
    tour->seen.push_back(name);
    std::vector<std::string> tabs = td_sheet_titles(dlg);
    if (tabs.empty()) {
        check_controls(dlg, name);
        // The settings hub: each of its dialogs in turn.
        if (HWND first = pl_get_dlg_item(dlg, 101); first && name == "Settings")
            for (int id = 101; id <= 119; id++) td_dlg_press(dlg, id);
        pl_send_message(dlg, WM_COMMAND, IDCANCEL, 0);
    } else {
        check_controls(dlg, name);
        for (size_t i = 0; i < tabs.size(); i++) {
            td_sheet_select(dlg, (int)i);
            if (HWND page = td_sheet_page(dlg)) check_controls(page, name + " / " + tabs[i]);
        }
        pl_send_message(dlg, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    }
    return 0;
}

}  // namespace

// The dialogs as their own procedures fill them: combo entries, list lines,
// grid column titles and tab titles whole, every control inside its dialog.
TEST(DialogTexts, EveryDialogOfTheMenusShowsItsFilledTextsWhole)
{
    std::string dir = test_tempdir("dt");
    Tour t;
    tour = &t;
    td_dialog_standing_answer("*", check_and_cancel);
    HMENU menu = pl_load_menu("MainMenu");
    std::vector<int> cmds;
    std::function<void(HMENU)> walk = [&](HMENU m) {
        for (int i = 0, n = pl_get_menu_item_count(m); i < n; i++) {
            if (HMENU sub = pl_get_sub_menu(m, i)) walk(sub);
            else if (int id = pl_get_menu_item_id(m, i); id > 0) cmds.push_back(id);
        }
    };
    walk(menu);
    pl_destroy_menu(menu);
    std::vector<std::function<void()>> steps{open_project_step(dir, "TOUR")};
    for (int cmd : cmds) {
        if (cmd == CMD_EXIT || cmd == CMD_DELETEPROJECT) continue;
        steps.push_back([cmd] {
            pl_send_message(hwnd_main, WM_COMMAND, (WPARAM)cmd, 0);
            if (cur_mode) mode_end();
        });
    }
    td_msgbox_autoanswer(1);
    run_plnr(dir, steps);
    td_dialog_standing_answer("*", nullptr);
    tour = nullptr;
    EXPECT_GT(t.seen.size(), 30u);
    for (const std::string &f : t.faults) ADD_FAILURE() << f;
}
