// The quick menu, the user's shortcuts and the command-name list they offer.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/timedate.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/cmdnames.h"
#include "services/ini.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "services/progdir.h"
#include "shell/quickmenu.h"
#include "shell/quickmenudlg.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "shell/shortcuts.h"
#include "tests/support/freshstate.h"
#include "tests/support/plnrrun.h"
#include "tests/support/qtapp.h"
#include "tests/support/standin_log.h"
#include "tests/support/testenv.h"

namespace {

// prog_dir in a fresh folder holding these settings lines, for one test.
struct ProgFolder {
    // Member initialisers run before the constructor body, so this holds the folder that was set
    // before the test changed it.
    std::string saved = prog_dir, dir;
    // Without lines no settings file is written, which is how a test starts from the program's
    // defaults.
    explicit ProgFolder(const char *tag, const std::vector<std::string> &lines = {})
    {
        fresh_state();
        dir = test_tempdir(tag);
        if (!lines.empty()) write_ini(dir, lines);
        snprintf(prog_dir, sizeof prog_dir, "%s/", dir.c_str());
    }
    // The menu, the shortcut table and the names are globals. Dropping them here lets each pass of
    // a loop over cases start without the tables of the one before.
    ~ProgFolder()
    {
        snprintf(prog_dir, sizeof prog_dir, "%s", saved.c_str());
        destroy_quickmenu();
        destroy_shortcuts();
        free_cmdnames();
    }
    // The default of -99 tells a missing key from -1, which is a stored separator.
    int qm(const char *key) const
    {
        char path[400];
        ini_path(path, sizeof path);
        return profile_getint(path, "QUICKMENU", key, -99);
    }
    std::string sc(const char *key) const
    {
        char path[400], buf[100];
        ini_path(path, sizeof path);
        profile_getstring(path, "SHORTCUTS", key, "", buf, sizeof buf);
        return buf;
    }
};

// Splits at newlines. A last line without a newline is kept, a newline at the very end adds no
// empty line, and an empty tree gives an empty list.
std::vector<std::string> lines_of(const std::string &tree)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < tree.size()) {
        size_t end = tree.find('\n', at);
        if (end == std::string::npos) end = tree.size();
        out.push_back(tree.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The order matters: a string without a comma between two good ones must be skipped, while the
// null entry must end the reading before the last string.
const char *FAKE_STRINGS[] = {"Alpha,1", "no comma here", "Beta,22", nullptr, "After the gap,3"};

// Stands in for the string resources, with id 20000 as entry 0. A return of 0 means that the id
// has no string.
int fake_strings(unsigned id, char *buf, int max)
{
    unsigned i = id - 20000;
    // The range test comes first because it guards the array read. An id below 20000 wraps to a
    // huge unsigned index and is refused here too.
    if (i >= sizeof FAKE_STRINGS / sizeof FAKE_STRINGS[0] || !FAKE_STRINGS[i]) return 0;
    snprintf(buf, (size_t)max, "%s", FAKE_STRINGS[i]);
    return (int)strlen(buf);
}

std::vector<std::string> list_lines(HWND list)
{
    std::vector<std::string> out;
    int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        // LB_GETTEXT is not told the buffer size, so each line has to fit in these 200 bytes with
        // its closing zero.
        char buf[200] = "";
        pl_send_message(list, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
        out.push_back(buf);
    }
    return out;
}

void click_line(HWND list, int line, bool twice = false)
{
    // A line scrolled out of sight has its rectangle outside the visible list, where a click would
    // miss it, so it is brought into view before the rectangle is asked for.
    pl_send_message(list, LB_SETTOPINDEX, (WPARAM)line, 0);
    RECT r;
    pl_send_message(list, LB_GETITEMRECT, (WPARAM)line, (LPARAM)&r);
    if (twice)
        td_double_click(list, r.left + 5, (r.top + r.bottom) / 2);
    else
        td_click(list, r.left + 5, (r.top + r.bottom) / 2);
}

// A dialog driven step by step: the lines of one list box when it opens and
// before it ends, then the finishing button (IDCANCEL: Esc).
struct DlgScript {
    // Control id of the list box whose lines are recorded.
    int list = 100;
    // One entry is run per step, so a later act sees the dialog after the earlier ones have taken
    // effect.
    std::vector<std::function<void(HWND)>> acts;
    int finish = IDOK;
    std::vector<std::string> at_open, at_end;
    // checked stays -1 if the dialog never opened, so a test can tell that from an unticked box.
    int focus = 0, checked = -1;
    std::string key_box;
};

// Runs a DlgScript, passed as ctx, which must outlive the dialog. Returning 1 asks for another
// step and 0 ends the script. With three acts, steps 0 to 2 run them and step 3 records the end
// state and finishes.
int script_answer(HWND dlg, int step, void *ctx)
{
    DlgScript *s = (DlgScript *)ctx;
    // Recorded before the first act, which runs in this same step and may change the lines or the
    // focus.
    if (step == 0) {
        s->at_open = list_lines(td_dlg_item(dlg, s->list));
        s->focus = pl_get_dlg_ctrl_id(pl_get_focus());
        // 109 is the previous-command box of the quick menu dialog; the shortcuts tests do not
        // look at this value.
        s->checked = pl_is_dlg_button_checked(dlg, 109);
    }
    if ((size_t)step < s->acts.size()) {
        s->acts[(size_t)step](dlg);
        return 1;
    }
    // The controls have to be read before the finishing key or button, which closes the dialog.
    s->at_end = list_lines(td_dlg_item(dlg, s->list));
    // 101 is the key box in the shortcuts dialog but a list in the quick menu dialog, whose tests
    // leave key_box alone.
    s->key_box = td_dlg_text(dlg, 101);
    if (s->finish == IDCANCEL)
        td_key(VK_ESCAPE);
    else
        td_dlg_press(dlg, s->finish);
    return 0;
}

// Gives the index of a command in cmd_names, which the tests use as its line in the dialogs'
// command list. It frees the names again, so it is called before the dialog runs and not from
// within an act.
int line_of(int cmd)
{
    load_cmdnames();
    int k = find_cmdname(cmd);
    free_cmdnames();
    return k;
}

}  // namespace

TEST(CommandNames, ReadUpToTheFirstMissingIdSkippingStringsWithoutAComma)
{
    load_cmdnames_from(fake_strings);
    // Three strings stand before the gap and one of them has no comma, which leaves two.
    ASSERT_EQ(cmd_names.size(), 2u);
    EXPECT_STREQ(cmd_names[0].name, "Alpha");
    EXPECT_EQ(cmd_names[0].cmd, 1);
    EXPECT_STREQ(cmd_names[1].name, "Beta");
    EXPECT_EQ(cmd_names[1].cmd, 22);
    // Command 3 stands behind the gap, so finding it would mean that reading went on too far.
    EXPECT_EQ(find_cmdname(3), -1);
    // Loaded over the fake names without freeing them first: the count and the first entry show
    // that loading replaces the list and does not add to it.
    load_cmdnames();
    ASSERT_EQ(cmd_names.size(), 120u);
    EXPECT_STREQ(cmd_names.front().name, "Open Project...");
    EXPECT_EQ(cmd_names.front().cmd, 1000);
    EXPECT_STREQ(cmd_names.back().name, "About Planora...");
    EXPECT_EQ(cmd_names.back().cmd, 9200);
    EXPECT_EQ(cmd_names[(size_t)find_cmdname(3700)].key, 0);
    free_cmdnames();
    EXPECT_TRUE(cmd_names.empty());
}

TEST(QuickMenu, FreshSettingsGetTheDefaultMenuWritten)
{
    ProgFolder p("qm-fresh");
    ASSERT_EQ(build_quickmenu(1), 1);
    // Separators count as entries: five commands and two separators make seven.
    EXPECT_EQ(p.qm("numquickmenuids"), 7);
    const int want[] = {2000, -1, 5200, 3700, -1, 3500, 3600};
    for (int i = 0; i < 7; i++) EXPECT_EQ(p.qm(("qm_" + std::to_string(i)).c_str()), want[i]) << i;
    EXPECT_EQ(p.qm("isprevcmd"), 1);
    // The flags follow from the default entries 3500 and 3600, which are Undo and Redo.
    EXPECT_EQ(quickmenu_hasundo, 1);
    EXPECT_EQ(quickmenu_hasredo, 1);
    // Building the menu loads the names for its texts and must not leave them behind.
    EXPECT_TRUE(cmd_names.empty());
}

// Each case: settings lines, the menu tree expected (empty: no menu).
struct BuildCase {
    // Printed with each failed check to tell which case of the loop it belongs to.
    const char *what;
    std::vector<std::string> ini;
    // One string per menu line as td_menu_tree writes it: the command number and the quoted text,
    // or a dash for a separator.
    std::vector<std::string> tree;
};

TEST(QuickMenu, BuildsFromTheSettings)
{
    // In the mnemonics case 2000 takes A, 2800 takes d because A is gone, 2801 takes E because A
    // and d are gone, and 6404 takes M. The line for the previous command gets none. In the last
    // case isprevcmd=0 still holds although the entries are replaced, so no 666 line comes first.
    const BuildCase cases[] = {
        {"a number that is no command is a separator",
         {"[QUICKMENU]", "numquickmenuids=3", "qm_0=2000", "qm_1=4242", "qm_2=5200", "isprevcmd=0"},
         {"2000 \"&Add Roof Section...\"", "-", "5200 \"&Roof Properties...\""}},
        {"nothing to show", {"[QUICKMENU]", "numquickmenuids=0", "isprevcmd=0"}, {}},
        {"only the previous command",
         {"[QUICKMENU]", "numquickmenuids=0", "isprevcmd=1"},
         {"666 \"Previous Command:\""}},
        {"mnemonics go to the first letter not used before; Undo keeps its name",
         {"[QUICKMENU]", "numquickmenuids=5", "qm_0=2000", "qm_1=2800", "qm_2=3500", "qm_3=2801", "qm_4=6404",
          "isprevcmd=1"},
         {"666 \"Previous Command:\"", "-", "2000 \"&Add Roof Section...\"", "2800 \"A&dd New Drain...\"",
          "3500 \"Undo\"", "2801 \"Add &Existing Drain...\"", "6404 \"&Measure Distance...\""}},
        {"a count below zero writes the defaults",
         {"[QUICKMENU]", "numquickmenuids=-3", "isprevcmd=0"},
         {"2000 \"&Add Roof Section...\"", "-", "5200 \"&Roof Properties...\"", "3700 \"&Edge Properties...\"", "-",
          "3500 \"Undo\"", "3600 \"Redo\""}},
    };
    for (const BuildCase &c : cases) {
        // Made anew inside the loop, so its destructor drops the menu of one case before the next
        // is built.
        ProgFolder p("qm-build", c.ini);
        int built = build_quickmenu(1);
        EXPECT_EQ(built, c.tree.empty() ? 0 : 1) << c.what;
        if (!built) {
            EXPECT_EQ(quick_menu, nullptr) << c.what;
            // With no menu built, showing it must report 0 and open nothing, even without a
            // window.
            EXPECT_EQ(show_quickmenu(nullptr, POINT{0, 0}), 0) << c.what;
            continue;
        }
        EXPECT_EQ(lines_of(td_menu_tree(quick_menu)), c.tree) << c.what;
    }
}

TEST(QuickMenu, MoreThanAHundredEntriesCountAsAHundred)
{
    // No qm_ keys are stored, yet each missing entry still takes a line. isprevcmd=0 keeps the
    // previous-command line and its separator from raising the count above 100.
    std::vector<std::string> ini = {"[QUICKMENU]", "numquickmenuids=150", "isprevcmd=0"};
    ProgFolder p("qm-many", ini);
    build_quickmenu(1);
    EXPECT_EQ(pl_get_menu_item_count(quick_menu), 100);
}

// The whole program: a right click in the drawing, then Add Roof Section
// from the menu and its previous-command line.
TEST(QuickMenu, RightClickOpensItWithTheUndoTextsAndRunsTheChoice)
{
    ensure_gui_app();
    std::string dir = test_tempdir("qm-run");
    std::vector<std::string> trees;
    int mode_after = -1;
    // The popup log is shared between tests, and the exact number of menus is checked below.
    td_popup_clear();
    run_plnr(dir, {open_project_step(dir, "ROOF1"),
                   [&] {
                       // The choice is queued before the click because the click opens the menu,
                       // which then takes its answer from the queue.
                       td_popup_queue_choice(2000);
                       td_right_click(hwnd_main, 300, 300);
                   },
                   [&] {
                       // Read before Esc, which ends the mode that the choice started.
                       mode_after = cur_mode;
                       td_key(VK_ESCAPE);
                   },
                   [&] {
                       // A choice of 0 closes the menu without a command, so this step just
                       // records how the menu looks after Add Roof Section has run.
                       td_popup_queue_choice(0);
                       td_right_click(hwnd_main, 300, 300);
                   },
                   [&] {
                       // By now 2000 stands in the menu twice, as the previous command and as its
                       // own entry.
                       td_popup_queue_choice(2000);
                       td_right_click(hwnd_main, 300, 300);
                   },
                   [&] {
                       trees = td_popup_log();
                       td_key(VK_ESCAPE);
                   }});
    // The folder started without settings, so the 7 was written while the program ran.
    EXPECT_EQ(ini_value(dir, "numquickmenuids"), "7");
    EXPECT_EQ(mode_after, MODE_ADDROOF);
    ASSERT_EQ(trees.size(), 3u);
    // Until a command has run, the first line carries the placeholder number 666 and the text
    // (Nothing).
    EXPECT_EQ(lines_of(trees[0]),
              (std::vector<std::string>{"666 \"Previous Command: (Nothing)\"", "-", "2000 \"&Add Roof Section...\"", "-",
                                        "5200 \"&Roof Properties...\"", "3700 \"&Edge Properties...\"", "-",
                                        "3500 \"Undo: (Nothing)\"", "3600 \"Redo: (Nothing)\""}));
    // Once a command has run, the line carries that command's own number, so choosing it repeats
    // the command.
    EXPECT_EQ(lines_of(trees[1])[0], "2000 \"Previous Command: Add Roof Section...\"");
}

TEST(Shortcuts, EntriesAreCheckedAndJoinTheResourceTable)
{
    // In the first case % is refused as a key, 4242 is no command and "Q," has no number, so one
    // of the four entries is left. In the last case the count is huge but one entry is stored, and
    // just that one may appear.
    struct Case {
        const char *what;
        std::vector<std::string> ini;
        std::vector<ACCEL> added;
    } cases[] = {
        {"bad keys ignored, lower case taken as upper",
         {"[SHORTCUTS]", "numshortcuts=4", "sc_0=%,1000", "sc_1=k,1000", "sc_2=7,4242", "sc_3=Q,"},
         {{FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL, 'K', 1000}}},
        {"a count below zero reads as none", {"[SHORTCUTS]", "numshortcuts=-5", "sc_0=K,1000"}, {}},
        {"a huge count is capped", {"[SHORTCUTS]", "numshortcuts=99999999", "sc_0=9,6000"},
         {{FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL, '9', 6000}}},
    };
    for (const Case &c : cases) {
        ProgFolder p("sc-read", c.ini);
        // create_shortcuts joins its entries to the table loaded here, so this call has to come
        // first.
        load_acceltable();
        HACCEL res = pl_load_accelerators("AccelTable");
        // Asking with a null buffer returns the number of entries. Taking it from the resource
        // keeps the test right when the program's own shortcuts change.
        int base = pl_copy_accelerator_table(res, nullptr, 0);
        pl_destroy_accelerator_table(res);
        create_shortcuts(1);
        ASSERT_TRUE(accel_combined) << c.what;
        std::vector<ACCEL> all((size_t)pl_copy_accelerator_table(accel_combined, nullptr, 0));
        pl_copy_accelerator_table(accel_combined, all.data(), (int)all.size());
        ASSERT_EQ(all.size(), base + c.added.size()) << c.what;
        // The user's entries stand behind those of the resource, so the first one is at index
        // base.
        for (size_t i = 0; i < c.added.size(); i++) {
            EXPECT_EQ(all[base + i].fVirt, c.added[i].fVirt) << c.what;
            EXPECT_EQ(all[base + i].key, c.added[i].key) << c.what;
            EXPECT_EQ(all[base + i].cmd, c.added[i].cmd) << c.what;
        }
        EXPECT_TRUE(cmd_names.empty());
    }
}

TEST(Shortcuts, ATableThatCannotBeBuiltLeavesTheResourceTable)
{
    ProgFolder p("sc-alloc", {"[SHORTCUTS]", "numshortcuts=1", "sc_0=K,1000"});
    load_acceltable();
    // With 0 allocations left the next one fails; -1 lifts the limit again, so it is set back
    // before anything else runs.
    shortcuts_allocs_left = 0;
    create_shortcuts(1);
    shortcuts_allocs_left = -1;
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"ERROR(create_shortcuts): Could not create shortcuts!"});
    HACCEL res = pl_load_accelerators("AccelTable");
    ASSERT_TRUE(accel_combined);
    // After the failure the combined table has the size of the resource table, so the built-in
    // shortcuts are still there.
    EXPECT_EQ(pl_copy_accelerator_table(accel_combined, nullptr, 0), pl_copy_accelerator_table(res, nullptr, 0));
    pl_destroy_accelerator_table(res);
    destroy_shortcuts();
    create_shortcuts(1);  // the kept resource table still builds
    EXPECT_TRUE(accel_combined);
}

TEST(Shortcuts, ReportHasTheHeaderAndOneCrLfLinePerKey)
{
    // The entries are stored as K and then 2, while the report below lists 2 before K: it does not
    // follow the stored order.
    ProgFolder p("sc-print", {"[SHORTCUTS]", "numshortcuts=2", "sc_0=K,6000", "sc_1=2,1000"});
    snprintf(cmpnyname, sizeof cmpnyname, "ACME ROOFING");
    snprintf(tdformat_report, sizeof tdformat_report, "yyyy/MM/dd HH:mm.ss");
    timedate_testclock = 1700000000;  // 2023-11-14 22:13:20 UTC
    // The report shows local time, so the zone is fixed along with the clock; tzset makes the C
    // library take the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    // Printed on the PDF printer, which writes into the home folder.
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", p.dir.c_str(), 1);
    snprintf(report_printer, sizeof report_printer, "PDF file,PDF,FILE:");
    EXPECT_EQ(print_shortcuts(), 1);
    setenv("HOME", home.c_str(), 1);
    timedate_testclock = 0;
    // Each header line is 79 wide like the rule below it. The first is 24 blanks, a field of 31, 5
    // blanks and 19 for the date. The 12 letters of the company leave 19 blanks in its field, 9
    // before and 10 after. The second is 30 + 18 + 31.
    std::string want = std::string(24, ' ') + std::string(9, ' ') + "ACME ROOFING" + std::string(10, ' ') +
                       std::string(5, ' ') + "2023/11/14 22:13.20\r\n" + std::string(30, ' ') +
                       "KEYBOARD SHORTCUTS" + std::string(31, ' ') + "\r\n" + std::string(79, '-') + "\r\n\r\n" +
                       "Ctrl+Shift+2     Open Project...\r\nCtrl+Shift+K     Drawing Options...\r\n\f";
    EXPECT_EQ(read_file_bytes(p.dir + "/pr_short.txt"), want);
    std::string pdf = p.dir + "/Planora Document.pdf";
    EXPECT_EQ(read_file_bytes(pdf).compare(0, 5, "%PDF-"), 0);
    // The printed text is checked just where pdftotext is installed; elsewhere the file signature
    // above has to do.
    if (std::system("command -v pdftotext >/dev/null") == 0) {
        ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + p.dir + "/printed.txt'").c_str()), 0);
        std::string printed = read_file_bytes(p.dir + "/printed.txt");
        EXPECT_NE(printed.find("KEYBOARD SHORTCUTS"), std::string::npos);
        EXPECT_NE(printed.find("Ctrl+Shift+K     Drawing Options..."), std::string::npos);
    }
    // A folder that does not exist makes opening the report file fail. The destructor of p still
    // puts the right folder back, as it uses its own copy.
    snprintf(prog_dir, sizeof prog_dir, "%s/missing/", p.dir.c_str());
    // Clears earlier messages so that the comparison below sees the new error alone.
    td_msgbox_clear();
    EXPECT_EQ(print_shortcuts(), 0);
    EXPECT_EQ(msgbox_texts(),
              std::vector<std::string>{"ERROR(print_shortcuts): Could not open shortcuts information report file."});
}


TEST(QuickMenuDialog, EditsTheEntriesAndOkStoresThem)
{
    ProgFolder p("qmdlg");
    // Looked up before the dialog opens, since line_of frees the shared names when it is done.
    int settings = line_of(6800), measure = line_of(6404);
    DlgScript s;
    // Here 100 lists the commands on offer and 101 the entries of the menu, which is the list to
    // record. 107 is OK.
    s.list = 101;
    s.finish = 107;
    s.acts = {
        [&](HWND dlg) { click_line(td_dlg_item(dlg, 101), 2); },  // Roof Properties
        [&](HWND dlg) { click_line(td_dlg_item(dlg, 100), settings); },
        [&](HWND dlg) {
            td_dlg_press(dlg, 102);  // after Roof Properties
            td_dlg_press(dlg, 102);  // already there: not again
        },
        [&](HWND dlg) { click_line(td_dlg_item(dlg, 100), measure, true); },  // after Settings
        [&](HWND dlg) {
            td_dlg_press(dlg, 104);  // a separator after Measure Distance
            td_dlg_press(dlg, 105);  // moved up above Measure and Settings
            td_dlg_press(dlg, 105);
        },
        [&](HWND dlg) { click_line(td_dlg_item(dlg, 101), 0, true); },  // Add Roof Section goes
        [&](HWND dlg) {
            td_dlg_press(dlg, 103);  // and the separator after it
            td_dlg_press(dlg, 106);  // Roof Properties one down
            td_dlg_press(dlg, 109);  // no previous command
        },
    };
    // The answer is queued first because quickmenudlg_run returns only when the dialog has ended.
    td_dialog_queue_answer("QUICKMENUDLG", script_answer, &s);
    EXPECT_EQ(quickmenudlg_run(nullptr), 1);
    EXPECT_EQ(s.at_open, (std::vector<std::string>{"Add Roof Section...", "MENUBREAK", "Roof Properties...",
                                                   "Edge Properties...", "MENUBREAK", "Undo", "Redo"}));
    EXPECT_EQ(s.focus, 100);
    EXPECT_EQ(s.checked, 1);
    EXPECT_EQ(s.at_end, (std::vector<std::string>{"MENUBREAK", "Roof Properties...", "Settings...", "Measure Distance...",
                                                  "Edge Properties...", "MENUBREAK", "Undo", "Redo"}));
    // Same order as at_end, with MENUBREAK stored as -1.
    const int want[] = {-1, 5200, 6800, 6404, 3700, -1, 3500, 3600};
    EXPECT_EQ(p.qm("numquickmenuids"), 8);
    for (int i = 0; i < 8; i++) EXPECT_EQ(p.qm(("qm_" + std::to_string(i)).c_str()), want[i]) << i;
    EXPECT_EQ(p.qm("isprevcmd"), 0);
    ASSERT_TRUE(quick_menu);  // rebuilt at once
    // Without the previous-command line, menu positions equal entry numbers, so position 2 is
    // Settings.
    EXPECT_EQ(pl_get_menu_item_id(quick_menu, 2), 6800);
    EXPECT_TRUE(cmd_names.empty());
    EXPECT_TRUE(msgbox_texts().empty());
}

TEST(QuickMenuDialog, CancelAndEscapeStoreNothing)
{
    // 108 is the Cancel button; IDCANCEL makes the script press Esc.
    for (int finish : {108, (int)IDCANCEL}) {
        // 77 is no command and shows as a separator. Finding 77 in the file afterwards proves that
        // the entries were not written back.
        ProgFolder p("qmdlg-cancel", {"[QUICKMENU]", "numquickmenuids=2", "qm_0=2000", "qm_1=77", "isprevcmd=1"});
        DlgScript s;
        s.list = 101;
        s.finish = finish;
        s.acts = {[](HWND dlg) { td_dlg_press(dlg, 104); }, [](HWND dlg) { td_dlg_press(dlg, 109); }};
        td_dialog_queue_answer("QUICKMENUDLG", script_answer, &s);
        EXPECT_EQ(quickmenudlg_run(nullptr), 0);
        EXPECT_EQ(s.at_open, (std::vector<std::string>{"Add Roof Section...", "MENUBREAK"}));
        // The added separator is in the list, so there really was a change to throw away.
        EXPECT_EQ(s.at_end.size(), 3u);
        EXPECT_EQ(p.qm("numquickmenuids"), 2);
        EXPECT_EQ(p.qm("qm_1"), 77);
        EXPECT_EQ(p.qm("isprevcmd"), 1);
        EXPECT_TRUE(cmd_names.empty());
    }
}

TEST(QuickMenuDialog, AHundredEntriesTakeNoMore)
{
    // Starts exactly at the limit, so the first addition is already one too many.
    std::vector<std::string> ini = {"[QUICKMENU]", "numquickmenuids=100", "isprevcmd=1"};
    ProgFolder p("qmdlg-full", ini);
    DlgScript s;
    s.list = 101;
    s.finish = 107;
    // Adding a command and adding a separator are separate buttons, and each has to refuse with
    // its own message.
    s.acts = {[](HWND dlg) { click_line(td_dlg_item(dlg, 100), 3); },
              [](HWND dlg) {
                  td_dlg_press(dlg, 102);
                  td_dlg_press(dlg, 104);
              }};
    td_dialog_queue_answer("QUICKMENUDLG", script_answer, &s);
    EXPECT_EQ(quickmenudlg_run(nullptr), 1);
    EXPECT_EQ(s.at_end.size(), 100u);
    EXPECT_EQ(msgbox_texts(), (std::vector<std::string>{"Sorry, only 100 Quick Menu commands allowed.",
                                                        "Sorry, only 100 Quick Menu commands allowed."}));
    EXPECT_EQ(p.qm("numquickmenuids"), 100);
}


TEST(ShortcutsDialog, TypedKeysGoToTheSelectedCommandAndOkKeepsTheFirstOfEach)
{
    // Both entries name command 6000, so one of the two keys has to give way when the dialog
    // opens.
    ProgFolder p("scdlg", {"[SHORTCUTS]", "numshortcuts=2", "sc_0=Z,6000", "sc_1=X,6000"});
    int open = line_of(1000), save = line_of(1100), draw = line_of(6000), about = line_of(9200);
    load_acceltable();
    DlgScript s;
    s.finish = 102;
    // Save Project gets K first, then Open Project, then About, whose Q is replaced. OK keeps K
    // for Open Project, which stands first in the list though it was not typed first.
    s.acts = {
        [&](HWND dlg) { click_line(td_dlg_item(dlg, 100), save); },
        [&](HWND) { td_type("k"); },  // on the list: the key box, not a search
        [&](HWND dlg) { click_line(td_dlg_item(dlg, 100), open); },
        [&](HWND) { td_type("K"); },
        [&](HWND dlg) { click_line(td_dlg_item(dlg, 100), about); },
        [&](HWND) { td_type("q"); },
        [&](HWND dlg) { click_line(td_dlg_item(dlg, 100), about); },
        [&](HWND dlg) {
            pl_set_focus(td_dlg_item(dlg, 101));
            pl_set_dlg_item_text(dlg, 101, "");
            td_type("%");  // refused by the key box
        },
        [&](HWND) { td_type("k"); },  // a third K
    };
    td_dialog_queue_answer("SHORTCUTSDLG", script_answer, &s);
    EXPECT_EQ(shortcutsdlg_run(nullptr), 1);
    EXPECT_EQ(s.focus, 100);
    // The key and the name are separated by a tab, which stays even when a command has no key.
    EXPECT_EQ(s.at_open[(size_t)draw], "[Ctrl+Shift+X]\tDrawing Options...");  // the later entry wins
    EXPECT_EQ(s.at_open[(size_t)open], "\tOpen Project...");
    EXPECT_EQ(s.at_end[(size_t)open], "[Ctrl+Shift+K]\tOpen Project...");
    EXPECT_EQ(s.at_end[(size_t)save], "[Ctrl+Shift+K]\tSave Project");
    EXPECT_EQ(s.at_end[(size_t)about], "[Ctrl+Shift+K]\tAbout Planora...");
    EXPECT_EQ(s.key_box, "K");
    // Two commands lose their K, yet the warning comes once for the key.
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"WARNING: Ctrl-Shift-K was only assigned to one command."});
    // Stored in the order of the command list, so K for 1000 comes before X for 6000, and the lost
    // Z leaves no entry.
    EXPECT_EQ(p.sc("numshortcuts"), "2");
    EXPECT_EQ(p.sc("sc_0"), "K,1000");
    EXPECT_EQ(p.sc("sc_1"), "X,6000");
    // The table is rebuilt at once.
    std::vector<ACCEL> all((size_t)pl_copy_accelerator_table(accel_combined, nullptr, 0));
    pl_copy_accelerator_table(accel_combined, all.data(), (int)all.size());
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2].key, 'K');
    EXPECT_EQ(all[all.size() - 2].cmd, 1000);
    EXPECT_EQ(all.back().key, 'X');
    EXPECT_TRUE(cmd_names.empty());
}

TEST(ShortcutsDialog, ClearAllCancelAndPrint)
{
    ProgFolder p("scdlg2", {"[SHORTCUTS]", "numshortcuts=1", "sc_0=Z,6000"});
    int draw = line_of(6000);
    // 104 is the Cancel button and IDCANCEL means Esc. Both run against the same settings, so a
    // stored change from the first pass would show in the second.
    for (int finish : {104, (int)IDCANCEL}) {
        DlgScript s;
        s.finish = finish;
        s.acts = {[&](HWND dlg) { click_line(td_dlg_item(dlg, 100), draw); },
                  [&](HWND dlg) { td_dlg_press(dlg, 105); }};
        td_dialog_queue_answer("SHORTCUTSDLG", script_answer, &s);
        EXPECT_EQ(shortcutsdlg_run(nullptr), 0);
        // Button 105 has emptied the list on screen, while the file checked below still holds Z.
        EXPECT_EQ(s.at_end[(size_t)draw], "\tDrawing Options...");
        EXPECT_EQ(s.key_box, "");
        EXPECT_EQ(p.sc("sc_0"), "Z,6000");
    }
    DlgScript s;
    // 103 prints and makes the dialog return 1. The report showing Z also confirms that the two
    // cancelled clears left the shortcut in place.
    s.finish = 103;
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", p.dir.c_str(), 1);
    snprintf(report_printer, sizeof report_printer, "PDF file,PDF,FILE:");
    td_dialog_queue_answer("SHORTCUTSDLG", script_answer, &s);
    EXPECT_EQ(shortcutsdlg_run(nullptr), 1);
    setenv("HOME", home.c_str(), 1);
    EXPECT_NE(read_file_bytes(p.dir + "/pr_short.txt").find("Ctrl+Shift+Z     Drawing Options...\r\n\f"),
              std::string::npos);
    EXPECT_EQ(read_file_bytes(p.dir + "/Planora Document.pdf").compare(0, 5, "%PDF-"), 0);  // printed
}

// The whole program: Ctrl+Shift+K through its message loop, idle and while
// a command runs.
TEST(Shortcuts, CtrlShiftKeyRunsItsCommandOnlyWhenNoModeRuns)
{
    ensure_gui_app();
    std::string dir = test_tempdir("sc-run");
    write_ini(dir, {"[SHORTCUTS]", "numshortcuts=1", "sc_0=K,6000"});
    // The dialog log is shared between tests, and the openings of DrawDlg are counted from here.
    td_dialog_clear();
    int drawdlg_idle = 0, drawdlg_busy = 0, mode_busy = -1;
    // Counts the openings since the log was cleared, not those since the last step.
    auto count = [] {
        int n = 0;
        for (const std::string &d : td_dialog_log()) n += d == "DrawDlg";
        return n;
    };
    // Closes the dialog at its first step; returning 0 asks for no further one.
    auto cancel = [](HWND, int, void *) {
        td_key(VK_ESCAPE);
        return 0;
    };
    run_plnr(dir, {open_project_step(dir, "ROOF1"),
                   [&] {
                       // One answer is queued for the one opening that is expected; the second key
                       // press must not need another.
                       td_dialog_queue_answer("DrawDlg", cancel);
                       td_key('K', TD_CTRL | TD_SHIFT);
                   },
                   [&] {
                       drawdlg_idle = count();
                       // Starts Add Roof Section and leaves it running, so the next key press
                       // meets a busy program.
                       td_menu_choose(hwnd_main, 2000);
                   },
                   [&] { td_key('K', TD_CTRL | TD_SHIFT); },
                   [&] {
                       // Taken along with the count to prove that the mode was still running when
                       // the key was ignored.
                       mode_busy = cur_mode;
                       drawdlg_busy = count();
                       td_key(VK_ESCAPE);
                   }});
    EXPECT_EQ(drawdlg_idle, 1);
    EXPECT_EQ(mode_busy, MODE_ADDROOF);
    // Still 1, the opening from the idle step: the key pressed during the mode added none.
    EXPECT_EQ(drawdlg_busy, 1);
    td_dialog_clear();
}
