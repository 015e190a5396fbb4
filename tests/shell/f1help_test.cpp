// F1 opens the help of the running command from every control of every
// dialog and sheet the menu commands open, and from a message box; help
// requests end with the menu that began them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/command.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/runstate.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

bool is_class(HWND w, const char *cls)
{
    char name[64] = "";
    pl_get_class_name(w, name, sizeof name);
    return std::string(name) == cls;
}

// The controls a user can put the focus on, sheet pages included.
void focusable(HWND parent, std::vector<HWND> &out)
{
    HWND kids[256];
    int n = pl_get_children(parent, kids, 256);
    for (int i = 0; i < n && i < 256; i++) {
        HWND k = kids[i];
        if (!pl_is_window_visible(k) || !pl_is_window_enabled(k)) continue;
        if (is_class(k, "#32770")) {
            focusable(k, out);
            continue;
        }
        if (is_class(k, "STATIC")) continue;
        if (is_class(k, "BUTTON") && (pl_get_window_long(k, GWL_STYLE) & 0xF) == 7) continue;  // group box
        out.push_back(k);
    }
}

struct Sweep {
    struct Open {
        std::vector<HWND> controls;
        int expected = 0;
        size_t before = 0;
        HWND pressed_on = nullptr;
    };
    std::map<HWND, Open> open;
    std::vector<std::string> faults;
    std::map<std::string, int> contexts;  // template or caption -> help context F1 asked for
    int presses = 0;
};
Sweep sweep;

std::string name_of(HWND dlg)
{
    char t[128] = "";
    pl_get_window_text(dlg, t, sizeof t);
    return t;
}

void check_last(HWND dlg, Sweep::Open &o)
{
    if (!o.pressed_on) return;
    const std::vector<int> &req = pl_help_requests();
    char cls[64] = "";
    pl_get_class_name(o.pressed_on, cls, sizeof cls);
    std::string where = name_of(dlg) + ", control " + std::to_string(pl_get_dlg_ctrl_id(o.pressed_on)) + " (" + cls + ")";
    if (req.size() != o.before + 1)
        sweep.faults.push_back(where + ": F1 opened no help");
    else if (req.back() != o.expected)
        sweep.faults.push_back(where + ": help " + std::to_string(req.back()) + " instead of " +
                               std::to_string(o.expected));
    o.pressed_on = nullptr;
}

// Every dialog: the focus on each of its controls in turn, F1 as the
// display delivers it; the settings hub opens each of its dialogs too;
// then Esc.
int f1_everywhere(HWND dlg, int step, void *)
{
    Sweep::Open &o = sweep.open[dlg];
    if (step == 0) {
        o = Sweep::Open{};
        focusable(dlg, o.controls);
        o.expected = help_context;
        sweep.contexts[name_of(dlg)] = help_context;
    }
    check_last(dlg, o);
    size_t i = (size_t)step;
    if (i < o.controls.size()) {
        HWND c = o.controls[i];
        if (!pl_is_window(c) || !pl_is_window_visible(c) || !pl_is_window_enabled(c)) return 1;
        pl_set_focus(c);
        if (pl_get_focus() != c && !pl_is_child(c, pl_get_focus())) return 1;
        o.before = pl_help_requests().size();
        o.pressed_on = c;
        ++sweep.presses;
        td_display_key(dlg, VK_F1);
        return 1;
    }
    if (i == o.controls.size()) {
        if (name_of(dlg) == "Settings")
            for (int id = 101; id <= 119; id++) td_dlg_press(dlg, id);
        td_key(VK_ESCAPE);
        return 1;
    }
    sweep.open.erase(dlg);
    if (pl_is_window(dlg)) pl_send_message(dlg, WM_COMMAND, IDCANCEL, 0);
    return 0;
}

// The menu's commands that run a body (no mode), in menu order.
void body_commands(HMENU m, std::vector<int> &out)
{
    int n = pl_get_menu_item_count(m);
    for (int i = 0; i < n; i++) {
        if (HMENU sub = pl_get_sub_menu(m, i)) {
            body_commands(sub, out);
            continue;
        }
        int id = pl_get_menu_item_id(m, i);
        CMDINFO ci;
        if (id <= 0 || !command_info(id, &ci) || ci.mode >= 0) continue;
        // leaving, the recent projects, help itself and switches open no dialog
        if (id == 1600 || (id > 1600 && id <= 1605) || id == 9000 || id == 9100 || id == 7500) continue;
        out.push_back(id);
    }
}

}  // namespace

TEST(F1Help, EveryControlOfEveryDialogOpensTheHelpOfItsCommand)
{
    std::string dir = test_tempdir("f1everywhere");
    sweep = Sweep{};
    pl_help_clear_requests();
    std::vector<int> cmds;
    std::vector<std::function<void()>> steps;
    steps.push_back(open_project_step(dir, "ROOF1"));
    steps.push_back([&] {
        td_dialog_clear();
        td_dialog_standing_answer("*", f1_everywhere);
        body_commands(pl_get_menu(hwnd_main), cmds);
    });
    for (int k = 0; k < 80; k++)
        steps.push_back([&, k] {
            if ((size_t)k < cmds.size()) td_menu_choose(hwnd_main, (UINT)cmds[(size_t)k]);
        });
    run_plnr(dir, steps);
    td_dialog_standing_answer("*", nullptr);
    ASSERT_LE(cmds.size(), 80u);
    for (const std::string &f : sweep.faults) ADD_FAILURE() << f;
    EXPECT_GT(sweep.presses, 100);
    // the dialogs the report named, each with its command's (or sub-dialog's) help
    const std::map<std::string, int> want = {
        {"Open Project", 50},          {"Save Project As...", 52},     {"Delete Project", 53},
        {"Settings", 408},             {"Attach", 1200},            {"Directories", 1201},
        {"Coordinate Box", 1202},      {"Dimensions Settings", 1204}, {"Plotting Settings", 1210},
        {"Notes Settings", 1208},      {"Ortho", 1209},             {"Time and Date Settings", 1212},
        {"Selection Box Size", 1215},  {"Snap Value", 1216},        {"Void/Interior Sizes", 1217},
        {"Horizontal/Vertical Input", 1206}, {"Report Settings", 1214}, {"Interface Settings", 1207},
        {"Drawing Options", 400},      {"Import DXF Image", 409},   {"Import Plan Image", 412},
        {"Setup Digitizer", 555}};
    for (const auto &w : want) {
        auto it = sweep.contexts.find(w.first);
        if (it == sweep.contexts.end()) {
            ADD_FAILURE() << "no dialog \"" << w.first << "\" opened";
            continue;
        }
        EXPECT_EQ(it->second, w.second) << w.first;
    }
}

// F1 in a message box asks for the help of the command that shows it.
TEST(F1Help, MessageBoxOpensTheHelpOfItsCommand)
{
    std::string dir = test_tempdir("f1msgbox");
    pl_help_clear_requests();
    int answer = 0;
    size_t in_box = 0;
    int shown = 0;
    run_plnr(dir, {[&] {
                       td_msgbox_autoanswer(0);
                       help_context = 54;
                       answer = pl_message_box(hwnd_main, "Back up the project?", "Backup", MB_YESNO);
                       help_context = 0;
                       td_msgbox_autoanswer(1);
                   },
                   // runs inside the box's own loop
                   [&] {
                       shown = td_msgbox_key(VK_F1);
                       in_box = pl_help_requests().size();
                       td_msgbox_press(IDNO);
                   }});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(answer, IDNO);
    ASSERT_EQ(in_box, 1u);
    EXPECT_EQ(pl_help_requests()[0], 54);
}

// F1 held while a menu is open asks for the help of the item it chooses; a
// menu closed without a choice ends the request, so F7 afterwards opens
// Roof Properties, not help, and the next menu works.
TEST(F1Help, AHelpRequestEndsWithTheMenuThatBeganIt)
{
    std::string dir = test_tempdir("f1menuend");
    pl_help_clear_requests();
    std::vector<std::string> dialogs;
    run_plnr(dir, {open_project_step(dir, "ROOF1"),
                   [&] { td_key_down(VK_F1); },
                   [&] {
                       td_dialog_clear();
                       pl_help_clear_requests();
                       // a menu opened with F1 down, then closed without a choice
                       pl_send_message(hwnd_main, WM_INITMENU, (WPARAM)pl_get_menu(hwnd_main), 0);
                       pl_send_message(hwnd_main, WM_ENTERIDLE, MSGF_MENU, 0);
                       pl_send_message(hwnd_main, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
                   },
                   [&] { td_key_up(VK_F1); },
                   [&] {
                       // queued: it goes before the fixture's standing answer and is logged
                       td_dialog_queue_answer("Roof Properties for PROJECT", [](HWND sheet, int, void *) -> int {
                           pl_send_message(sheet, WM_COMMAND, IDCANCEL, 0);
                           return 0;
                       });
                       td_key(VK_F7);
                   },
                   [&] { dialogs = td_dialog_log(); }});
    EXPECT_TRUE(pl_help_requests().empty());
    ASSERT_EQ(dialogs.size(), 1u);  // the Roof Properties sheet
}

namespace {
struct StripF1 {
    std::vector<int> help;  // the requests after each F1
    int dropped = -1;       // the drop-down list open when F1 came
};
StripF1 strip_f1;

// F1 as the display delivers it, then Esc, on the strip of a running mode.
int f1_then_esc(HWND dlg, int step, void *)
{
    if (step == 0) {
        td_display_key(dlg, VK_F1);
        return 1;
    }
    strip_f1.help = pl_help_requests();
    td_key(VK_ESCAPE);
    return 0;
}

int press_cancel(HWND dlg, int, void *id)
{
    td_dlg_press(dlg, (int)(intptr_t)id);
    return 0;
}
}  // namespace

// F1 in the strip a mode shows asks for the help of the running command:
// Set Working Angle, picking, "A" asks for the angle on a strip.
TEST(F1Help, StripOfAModeOpensTheHelpOfTheRunningCommand)
{
    std::string dir = test_tempdir("f1strip");
    strip_f1 = StripF1{};
    int picking = 0;
    std::vector<std::string> dialogs;
    run_plnr(dir, {open_project_step(dir, "ROOF1"),
                   [&] {
                       td_dialog_clear();
                       pl_help_clear_requests();
                       // "Specify Working Angle..." starts picking
                       td_dialog_queue_answer("WORKINGANGLEDLG", press_cancel, (void *)(intptr_t)102);
                       td_menu_choose(hwnd_main, 6918);
                   },
                   [&] {
                       picking = cur_mode != 0;
                       td_dialog_queue_answer("CMDLINEDLG", f1_then_esc);
                       // back in the dialog after the strip: Cancel
                       td_dialog_queue_answer("WORKINGANGLEDLG", press_cancel, (void *)(intptr_t)106);
                       td_key('A');
                   },
                   [&] { dialogs = td_dialog_log(); }});
    EXPECT_EQ(picking, 1);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"WORKINGANGLEDLG", "CMDLINEDLG", "WORKINGANGLEDLG"}));
    EXPECT_EQ(strip_f1.help, std::vector<int>{448});
}

// F1 while a combo box's list is dropped down asks for the help of the
// dialog's command, and the list closes.
TEST(F1Help, OpenDropDownListOpensTheHelpOfTheDialog)
{
    std::string dir = test_tempdir("f1dropdown");
    strip_f1 = StripF1{};
    int closed = -1;
    run_plnr(dir, {open_project_step(dir, "ROOF1"), [&] {
                       td_dialog_clear();
                       pl_help_clear_requests();
                       td_dialog_queue_answer("CommDlg", [](HWND dlg, int step, void *ctx) -> int {
                           HWND format = pl_get_dlg_item(dlg, 102);
                           switch (step) {
                           case 0:
                               pl_set_focus(format);
                               td_key(VK_F4);
                               return 1;
                           case 1:
                               strip_f1.dropped = (int)pl_send_message(format, CB_GETDROPPEDSTATE, 0, 0);
                               td_display_key(dlg, VK_F1);
                               return 1;
                           default:
                               strip_f1.help = pl_help_requests();
                               *(int *)ctx = !pl_send_message(format, CB_GETDROPPEDSTATE, 0, 0);
                               td_dlg_press(dlg, 111);
                               return 0;
                           }
                       }, &closed);
                       td_menu_choose(hwnd_main, 8500);
                   }});
    EXPECT_EQ(strip_f1.dropped, 1);
    EXPECT_EQ(strip_f1.help, std::vector<int>{555});
    EXPECT_EQ(closed, 1);
}
