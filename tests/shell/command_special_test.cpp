// The main menu and accelerators as the main window holds them, and the
// commands with paths of their own.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

#include "estimate/ltrmanager.h"
#include "estimate/roofprops.h"
#include "estimate/secsummsheet.h"
#include "estimate/setuplists.h"
#include "estimate/templates.h"
#include "estimate/title.h"
#include "import/planimage.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projopen.h"
#include "output/device.h"
#include "platform/cursor.h"
#include "platform/dialog_driver.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/command.h"
#include "modes/modes.h"
#include "tests/support/modes_standin.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "tests/support/standin_log.h"
#include "modes/toolbar.h"
#include "tests/support/command_fixture.h"
#include "tests/support/testenv.h"

namespace {

// The menu as listed for the program, one item a line.
const char *const expected_menu = R"(
popup "&File"
  1000 "&Open Project..."
  1100 "&Save Project"
  1200 "Sa&ve Project As..."
  1300 "&Delete Project..."
  1400 "&Backup Project..."
  -
  1450 "Sea&rch For Project..."
  -
  1500 "&Printer Setup..."
  -
  1600 "E&xit"
popup "&Add"
  2000 "&Roof Section..."
  popup "Items &1"
    2800 "New &Drain..."
    2801 "&Existing Drain..."
    2802 "Sc&upper..."
    2803 "Down or Vent &Pipe..."
    2804 "&Gas Vent..."
    2805 "&Hot Stack..."
    2806 "&Sleeve..."
    2807 "P&itch Pan..."
    2808 "R&oof Breather..."
    2809 "&Antenna..."
    2810 "Sa&tellite Dish..."
    2811 "&Lightning Rod..."
    2812 "Roof A&nchor..."
    2813 "Ladde&r..."
  popup "Items &2"
    2814 "&Unit on Curb..."
    2815 "&Curb..."
    2816 "Roo&f Hatch..."
    2817 "S&moke Hatch..."
    2818 "S&kylight..."
    2819 "Chimne&y..."
    2820 "&Paver..."
    2821 "&Walkway..."
    2822 "Expansion &Joint..."
    2823 "C&ontrol Joint..."
    2824 "Unit on &Sleepers..."
  2900 "&User-Defined Item..."
popup "&Change"
  popup "&Roof Section"
    3000 "&Point Adjust..."
    3001 "&Add Point..."
    3002 "R&emove Point..."
    -
    3700 "E&dge Properties..."
    -
    3003 "Mo&ve..."
    3004 "&Rotate..."
    -
    3005 "Sp&lit..."
    -
    3008 "&Copy..."
    3009 "&Mirror..."
    -
    3010 "Re&name..."
    3011 "Change &Type..."
    3012 "C&hange Multiple Types..."
    -
    3013 "Add Se&quence of Voids/Interiors..."
    -
    3400 "&Stretch..."
  popup "&Item"
    3100 "&Point Adjust..."
    3107 "Add Poin&t..."
    3108 "&Remove Point..."
    -
    3104 "&Move..."
    -
    3110 "&Copy"
  -
  3500 "&Undo"
  3600 "R&edo"
popup "&Erase"
  4000 "Current &Roof Section..."
  4500 "&Multiple Roof Sections..."
  4100 "&Item..."
  4400 "A&ll..."
popup "&Project"
  5000 "&Title..."
  popup "&Header"
    5100 "Edit &Values..."
    5103 "Edit &Notes..."
    5101 "Edit &Layout..."
    -
    5102 "&Reset to Default Layout..."
  5200 "&Roof Properties...\tF7"
  5300 "&Copy Roof Properties..."
  5600 "&List Roof Sections..."
popup "&View"
  6000 "&Drawing Options...\tF5"
  6100 "&Zoom..."
  6200 "Zoom &Current...\tF6"
  6300 "&Unzoom...\tF4"
  6700 "&Window Adjust..."
  -
  popup "&Inspect"
    6400 "Roof &Section..."
    6402 "&Items..."
    6919 "&Edge Properties..."
  popup "Dimensi&ons"
    6500 "Add &Horizontal Dimension..."
    6501 "Add &Vertical Dimension..."
    6502 "Add &Sloped Dimension..."
    6505 "&Auto Dimension..."
    6503 "&Delete Dimension..."
    6504 "&Change Dimension Text..."
  popup "&Notes"
    6600 "&Add Note..."
    6601 "&Delete Note..."
    6602 "&Change Note..."
  popup "&Arrows"
    6915 "&Add Arrow..."
    6916 "&Delete Arrow..."
  popup "&Help Lines"
    6650 "&Add Help Line..."
    6651 "&Delete Help Line..."
  6917 "Help &Grid Properties..."
  6404 "&Measure Distance..."
  -
  6800 "&Settings...\tAlt+S"
  -
  6910 "Import D&XF Image..."
  6911 "Mo&ve DXF Image..."
  -
  6912 "Import &Plan Image..."
  6914 "Move P&lan Image..."
  6913 "Plan Image P&roperties..."
  -
  6918 "Set Wor&king Angle..."
popup "&Output"
  7000 "&Reports..."
  -
  7100 "&Plot...\tCtrl+P"
  -
  7500 "&To Clipboard"
popup "&Setup"
  8100 "&Materials..."
  8150 "Standard &Items..."
  8151 "&User-Defined Items..."
  8152 "&Edge Types..."
  8153 "Ed&ge Properties..."
  -
  popup "Default &Header"
    8201 "Edit &Notes..."
    8200 "Edit &Layout..."
  popup "&Borders"
    8700 "Set Current &Working Border..."
    -
    8701 "&Add Line to Border..."
    8702 "&Delete Line from Border..."
    8703 "&Point Adjust Line in Border..."
    8704 "&Move Line in Border..."
    -
    8705 "Move &Header in Plot Size..."
  8300 "Default &Project Templates..."
  8400 "Company &Name..."
  8500 "&Digitizer..."
  8600 "&Colors..."
popup "&Help"
  9000 "Table of &Contents...\tF1"
  9100 "&Smart Mouse"
  9200 "&About Planora..."
)";

// Copies the tail of the toolbar log starting at index from. The index must not be past the end of
// toolbar_events, since the iterator would then be invalid; an index equal to the size gives an
// empty list and 0 gives the whole log.
std::vector<std::string> events_since(size_t from)
{
    return std::vector<std::string>(toolbar_events.begin() + from, toolbar_events.end());
}

}  // namespace

TEST_F(ShellWindow, MenuOfTheMainWindowIsTheListedTree)
{
    // The raw string opens with a line break right after its bracket, so one is put in front of
    // the dumped tree to match. Comparison is on the whole text: ids, labels, ampersands,
    // separators and indentation all count. Since a raw string keeps escapes as written, each \t
    // in the listing is a backslash and a t, and the dump has to show a tab that way.
    EXPECT_EQ("\n" + td_menu_tree(pl_get_menu(main)), std::string(expected_menu));
}

TEST_F(ShellWindow, AcceleratorTableHasTheSeventeenKeys)
{
    // Each entry is modifier, virtual key and command number, so {FCONTROL, 'Z', 3500} means
    // Ctrl+Z sends 3500, the Undo item of the menu. A set is used because the order of the keys in
    // the resource does not matter.
    std::set<std::tuple<int, int, int>> want = {
        {FCONTROL, 'A', 11004}, {FCONTROL, 'D', 11008}, {FCONTROL, 'O', 11005}, {FCONTROL, 'P', 7100},
        {FCONTROL, 'R', 11007}, {FCONTROL, 'S', 11006}, {FALT, 'S', 11003},     {0, VK_F12, 11010},
        {0, VK_F3, 11009},      {0, VK_F4, 6300},       {0, VK_F5, 6000},       {0, VK_F6, 6200},
        {0, VK_F7, 5200},       {0, VK_F8, 11000},      {0, VK_F9, 11001},      {FCONTROL, 'Y', 3600},
        {FCONTROL, 'Z', 3500}};
    HACCEL a = pl_load_accelerators("AccelTable");
    ASSERT_TRUE(a);
    // The buffer has room for more than the 17 keys expected, so an added key shows up as a larger
    // count instead of being cut off.
    ACCEL e[32];
    int n = pl_copy_accelerator_table(a, e, 32);
    // The count is checked apart from the contents because putting the entries in a set would hide
    // a doubled one.
    ASSERT_EQ(n, 17);
    std::set<std::tuple<int, int, int>> got;
    for (int i = 0; i < n; i++) {
        // With FVIRTKEY set the key field is a virtual key code and not a character, which is what
        // lets 'A' and VK_F3 be compared in the same way.
        EXPECT_TRUE(e[i].fVirt & FVIRTKEY);
        // Only the modifier bits are kept. FVIRTKEY itself is masked off, so a plain function key
        // compares as 0.
        got.insert({e[i].fVirt & (FCONTROL | FALT | FSHIFT), e[i].key, e[i].cmd});
    }
    EXPECT_EQ(got, want);
}

namespace {
// Answers the open dialog by naming the project ROOF1. The text has to be in the field before
// button 105 is pressed, as the press is what makes the dialog read it.
int type_roof1_ok(HWND dlg, int, void *)
{
    pl_set_dlg_item_text(dlg, 101, "ROOF1");
    td_dlg_press(dlg, 105);
    return 0;
}
int press_cancel(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 106);
    return 0;
}
}  // namespace

TEST_F(ShellWindow, OpenProjectThatCreatesANewProjectOpensRoofProperties)
{
    LoggingMap map;
    // The open dialog answers OK with a new project's folder chosen.
    std::string dir = test_tempdir("newproj");
    // The project path settings are globals, so they are saved here and put back as soon as the
    // command returns; otherwise later tests would look for projects in this temporary folder.
    int usepath = projects_usepath;
    std::string path = projects_path;
    projects_usepath = 1;
    snprintf(projects_path, sizeof projects_path, "%s", dir.c_str());
    td_dialog_clear();
    td_dialog_queue_answer("OpenDlg", type_roof1_ok);
    // Static, so that the lambda below can write to it without a capture and the value is still
    // there after the dialog has closed.
    static int sheet_help = 0;
    td_dialog_queue_answer("Roof Properties for PROJECT", [](HWND sheet, int, void *) -> int {
        sheet_help = help_context;
        td_dlg_press(sheet, IDOK);
        return 0;
    });
    // Both answers are queued before this call because the two dialogs open and close inside it.
    command(1000);
    projects_usepath = usepath;
    snprintf(projects_path, sizeof projects_path, "%s", path.c_str());
    EXPECT_EQ(td_dialog_log(), (std::vector<std::string>{"OpenDlg", "Roof Properties for PROJECT"}));
    // 352 is the help id the command table gives to Roof Properties (5200), so the sheet shows its
    // own help even when Open Project is what brought it up.
    EXPECT_EQ(sheet_help, 352);
    // The title dialog, then the sheet, each between the tool windows' bracket.
    std::vector<std::string> want = {"map disabled", "map enabled", "map disabled", "map enabled"};
    std::vector<std::string> got = standin_names();
    // Drops every logged name other than the two map entries. What is left keeps its order, so the
    // comparison proves two complete pairs, one after the other, and not two nested ones.
    got.erase(std::remove_if(got.begin(), got.end(),
                             [&](const std::string &n) {
                                 return std::find(want.begin(), want.end(), n) == want.end();
                             }),
              got.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(proj_open, 1);
    EXPECT_EQ(help_context, 0);
    // Closing the project and giving up its lock are separate calls. Both are made so that the
    // cancelled run below does not start with this project still held.
    close_project();
    unlock_project(&lock_handle, lock_name);

    // Cancelled: nothing more than the dialog.
    standin_clear();
    // The logs of the first run are emptied, since the checks below want exactly one dialog and no
    // other logged call.
    td_dialog_clear();
    td_dialog_queue_answer("OpenDlg", press_cancel);
    command(1000);
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"OpenDlg"});
    EXPECT_TRUE(standin_names().empty());
}

// The copy that goes on to Move is run through the real loop in tests/edit.
TEST_F(ShellWindow, CopyRoofSectionRefusedReleasesItsButton)
{
    // Only the flag is set and no roof section is made here, so the command gets past the check
    // for an open project with nothing prepared for it to copy.
    proj_open = 1;
    command(3008);
    // The command table lists no mode for 3008, so a refused copy must leave none running. With no
    // mode there is no mode_end to let the button up either, and the command has to do that
    // itself.
    EXPECT_EQ(cur_mode, 0);
    EXPECT_EQ(help_context, 0);
    // The number is recorded even though the copy was refused.
    EXPECT_EQ(last_cmdid, 3008);
    // Group 4, page 1 and button 7 are the values in the table row of 3008. The exact list also
    // proves that the button goes up once and that nothing follows.
    std::vector<std::string> want = {"group 4", "press 1 7", "release 1 7"};
    EXPECT_EQ(toolbar_events, want);
}

TEST_F(ShellWindow, UserDefinedItemThatStartedNothingReleasesItsButton)
{
    // The started case is run through the loop with the item tests.
    for (int open : {0, 1}) {
        SCOPED_TRACE(open);
        // Runs once without and once with a project. Both runs end in a message, but a different
        // one, so the text tells which check stopped the command.
        proj_open = open;
        td_msgbox_clear();
        help_context = 0;
        toolbar_events.clear();
        command(2900);
        EXPECT_EQ(help_context, 0);
        EXPECT_EQ(toolbar_events.back(), "release 1 11");
        // An assertion that stops the test, because the next line reads the first message and the
        // log must not be empty.
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_EQ(td_msgbox_log()[0].text, open ? "Sorry, there are no User-Defined Items to add."
                                                 : "No Project is Currently Open.");
    }
    proj_open = 0;
}

TEST_F(ShellWindow, SmartMouseTogglesItsCheckMark)
{
    HMENU bar = pl_get_menu(main);
    // Three toggles are an odd number and would leave the setting flipped, so its first value is
    // kept and put back at the end.
    int before = smartmouse;
    for (int i = 0; i < 3; i++) {
        // The state is read afresh in each round, so the test works from either starting state.
        // Starting unchecked, the rounds give checked, unchecked and checked, with smartmouse at
        // 1, 0 and 1.
        int checked = pl_get_menu_state(bar, 9100, MF_BYCOMMAND) & MF_CHECKED;
        command(9100);
        EXPECT_EQ(pl_get_menu_state(bar, 9100, MF_BYCOMMAND) & MF_CHECKED, checked ? 0 : (int)MF_CHECKED);
        EXPECT_EQ(smartmouse, checked ? 0 : 1);
    }
    smartmouse = before;
}

TEST_F(ShellWindow, ExitClosesTheMainWindow)
{
    command(1600);
    // Messages still waiting are handled before the window is looked at, so the test does not
    // depend on the close being finished inside the command.
    td_run_until_idle();
    EXPECT_FALSE(pl_is_window(main));
}

TEST_F(ShellWindow, UndoKeyDuringARunningModeDoesNothing)
{
    proj_open = 1;
    command(2000);
    // Mode 40 is what the table lists for 2000. If it had not started, the checks below would say
    // nothing about commands during a mode, so the test stops here.
    ASSERT_EQ(cur_mode, 40);
    standin_clear();
    td_dialog_clear();
    // The accelerators are tried first: Ctrl+Z is 3500, Ctrl+Y is 3600 and F7 is 5200. The direct
    // calls after them cover the route that does not go through the keyboard.
    td_key('Z', TD_CTRL);
    td_key('Y', TD_CTRL);
    td_key(VK_F7);
    td_run_until_idle();
    command(3500);
    command(1100);
    command(6100);
    // Undo and Redo would have answered "Nothing to undo!" / "Nothing to redo!".
    EXPECT_TRUE(td_msgbox_log().empty());
    // Searching backwards from position 0 can only match at the start, so this is a test for the
    // prefix and catches the sheet whatever project name follows.
    for (const std::string &name : td_dialog_log()) EXPECT_EQ(name.rfind("Roof Properties", 0), std::string::npos);
    EXPECT_FALSE(standin_seen("save_cmd"));
    // Zoom (6100) would have moved to mode 12. The mode, the help id and the last command all
    // still belong to 2000, so a refused command must not record itself before it is turned away.
    EXPECT_EQ(cur_mode, 40);
    EXPECT_EQ(help_context, 100);
    EXPECT_EQ(last_cmdid, 2000);
    mode_end();

    td_msgbox_clear();
    // The same key is sent again once the mode is over. Now its message appears, which proves that
    // the running mode held it back and not a missing key.
    td_key('Z', TD_CTRL);
    td_run_until_idle();
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "Nothing to undo!");
}

TEST_F(ShellWindow, SettingsDuringAModeKeepTheModesHelp)
{
    // The hub shows its own help id while it is open.
    int seen = -1;
    // Writes through ctx to the caller's variable, as the help id can only be seen while the
    // dialog is open. Button 99 then closes it.
    auto close = [](HWND dlg, int, void *ctx) {
        *(int *)ctx = help_context;
        td_dlg_press(dlg, 99);
        return 0;
    };
    td_dialog_clear();
    proj_open = 1;
    command(2000);
    td_dialog_queue_answer("SettingsDlg", close, &seen);
    // Unlike Undo or Save, Settings is let through while a mode runs.
    command(6800);
    EXPECT_EQ(seen, 408);
    // The help id goes back to 100, that of the running mode, and not to 0 as it does when no mode
    // is active.
    EXPECT_EQ(help_context, 100);
    td_dialog_queue_answer("SettingsDlg", close, &seen);
    // Alt+S arrives as 11003, a different number from the menu's 6800, so the way back to the
    // mode's help is checked for both.
    td_key('S', TD_ALT);
    td_run_until_idle();
    EXPECT_EQ(help_context, 100);
    mode_end();
    td_dialog_queue_answer("SettingsDlg", close, &seen);
    command(6800);
    EXPECT_EQ(help_context, 0);
    // Three entries show that each call really opened the dialog. Without this the help checks
    // would also pass if the command had done nothing.
    EXPECT_EQ(td_dialog_log(), (std::vector<std::string>{"SettingsDlg", "SettingsDlg", "SettingsDlg"}));
}

TEST_F(ShellWindow, PointSnapKeyDuringAddRoofSwitchesTheCursor)
{
    // These settings are fixed so that the expected cursor has a known name; a box size of 3 goes
    // with SelectCursor3 below.
    selectboxsize = 3;
    screen = 1;
    dichromatic_cursor = 0;
    proj_open = 1;
    command(2000);
    EXPECT_EQ((HCURSOR)pl_get_class_long(main, GCLP_HCURSOR), pl_load_cursor("CrossCursor"));
    // Ctrl+A (11004) switches point snap on and F3 (11009) switches it off again, so two numbers
    // share one toggle. Each press must also change the toolbar button and the window's cursor.
    td_key('A', TD_CTRL);
    td_run_until_idle();
    EXPECT_EQ(pointsnap_on, 1);
    EXPECT_EQ(toolbar_events.back(), "press 0 3");
    EXPECT_EQ((HCURSOR)pl_get_class_long(main, GCLP_HCURSOR), pl_load_cursor("SelectCursor3"));
    td_key(VK_F3);
    td_run_until_idle();
    EXPECT_EQ(pointsnap_on, 0);
    EXPECT_EQ(toolbar_events.back(), "release 0 3");
    EXPECT_EQ((HCURSOR)pl_get_class_long(main, GCLP_HCURSOR), pl_load_cursor("CrossCursor"));
    // Ortho is tested in the same way with Ctrl+O (11005) and F12 (11010). Its button is 1 on page
    // 0.
    td_key('O', TD_CTRL);
    td_run_until_idle();
    EXPECT_EQ(ortho_on, 1);
    EXPECT_EQ(toolbar_events.back(), "press 0 1");
    td_key(VK_F12);
    td_run_until_idle();
    EXPECT_EQ(ortho_on, 0);
    EXPECT_EQ(toolbar_events.back(), "release 0 1");
    EXPECT_EQ(cur_mode, 40);
}

TEST_F(ShellWindow, SnapDialogPutsBackTheHelpId)
{
    int seen = -1;
    td_dialog_clear();
    td_dialog_queue_answer(
        "SnapDlg",
        [](HWND dlg, int, void *ctx) {
            *(int *)ctx = help_context;
            td_dlg_press(dlg, 102);
            return 0;
        },
        &seen);
    // 77 is no help id of the command table, so ending with either 0 or the dialog's own 1003
    // would show that the old value had not been put back.
    help_context = 77;
    command(11006);
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"SnapDlg"});
    EXPECT_EQ(seen, 1003);
    EXPECT_EQ(events_since(0), (std::vector<std::string>{"press 0 2", "release 0 2"}));
    EXPECT_EQ(help_context, 77);
}

TEST_F(ShellWindow, ReferencePointKeyIsIgnoredWhereItCannotRun)
{
    proj_open = 1;
    struct Case {
        const char *what;
        int cmd;  // command started first, 0 none
        int *flag;
    };
    // A case starts a command, sets a flag by hand, or does both. The flags are set directly so
    // that each condition is tested by itself, without the steps that normally lead to it.
    const Case cases[] = {{"window adjust", 6700, nullptr},
                          {"plan-image scale", 6913, nullptr},
                          {"border mode", 0, &border_mode},
                          {"select mode", 2000, &selectmode_on},
                          {"reference point running", 0, &refmode_on}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Plan Image Properties runs while its two points are measured.
        if (c.cmd == 6913) {
            // The command needs a loaded image, and button 109 is pressed to go on to the
            // measuring, which leaves the mode running for the key to meet.
            plan_image.loaded = 1;
            td_dialog_queue_answer("PlanPropsDlg", [](HWND dlg, int, void *) {
                td_dlg_press(dlg, 109);
                return 0;
            });
        }
        if (c.cmd) command(c.cmd);
        if (c.flag) *c.flag = 1;
        // Taken after the setup, so it is 0 in the cases that only set a flag. The toolbar log is
        // emptied at the same point, or the button pressed by the setup would count as a reaction
        // to the key.
        int mode = cur_mode;
        toolbar_events.clear();
        td_key('R', TD_CTRL);
        td_run_until_idle();
        EXPECT_EQ(cur_mode, mode);
        EXPECT_TRUE(toolbar_events.empty());
        // Flag, mode and image are all undone in every round, so that one case cannot be what
        // blocks the key in the next.
        if (c.flag) *c.flag = 0;
        if (cur_mode) mode_end();
        plan_image.loaded = 0;
    }
}

TEST_F(ShellWindow, KeyboardOnlyCommandsNeedTheSelectorBar)
{
    // without the bar F8 and F9 do nothing (tests with the bar: giline_test)
    HWND focus = pl_get_focus();
    td_key(VK_F8);
    td_key(VK_F9);
    td_run_until_idle();
    // F8 and F9 send 11000 and 11001, whose work is to move the keyboard focus, so an unchanged
    // focus means they did nothing.
    EXPECT_EQ(pl_get_focus(), focus);
}

TEST_F(ShellWindow, HelpOnAMenuItemOpensItsPageInsteadOfTheCommand)
{
    help_map(9200);
    std::string page;
    EXPECT_TRUE(pl_help_shown(&page));
    EXPECT_EQ(page, "plnr/program.html");
    // As a command 6100 would start mode 12. The mode staying 0 shows that asking for help does
    // not run it.
    help_map(6100);
    EXPECT_EQ(cur_mode, 0);
    EXPECT_TRUE(pl_help_shown(&page));
    // 11004 has help id 0 in the command table, and the page shown for it is the index.
    help_map(11004);
    EXPECT_TRUE(pl_help_shown(&page));
    EXPECT_EQ(page, "plnr/index.html");
    // Help is closed again so that the page does not stay open after the test.
    pl_help_quit(main, "plnr.hlp");
}
