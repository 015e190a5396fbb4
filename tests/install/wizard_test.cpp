// The wizard's pages, driver and install steps, with every page answered
// through the test driver by its template name.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "install/browse.h"
#include "install/pages.h"
#include "install/statuspanel.h"
#include "install/product.h"
#include "install/findcopies.h"
#include "install/wizard.h"
#include "model/folderlist.h"
#include "model/project.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "tests/install/install_testutil.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

// One page's answer: what it finds and does, then the button it presses.
struct Answer {
    std::string tmpl;
    // The control pressed once act is done; 0 presses nothing.
    int button;
    // May be empty for a page that only needs its button pressed.
    std::function<void(HWND)> act;
};

std::vector<Answer> *script;
// Template names of the pages answered, in the order they opened, a page opened twice standing
// twice. Tests compare it with the pages they expect; queue() empties it.
std::vector<std::string> shown;

// Does all its work at step 0 and returns 0 from then on. The name is recorded before act runs, so
// a page counts as shown even if its checks fail, and the button comes last because it may close
// the page that act still reads.
int answer_page(HWND dlg, int step, void *ctx)
{
    if (step > 0) return 0;
    Answer *a = (Answer *)ctx;
    shown.push_back(a->tmpl);
    if (a->act) a->act(dlg);
    if (a->button) td_dlg_press(dlg, a->button);
    return 1;
}

// The driver is handed the address of each element, not a copy. The vector must therefore outlive
// the run and must not grow once queued; tests that change an answer do so before this call.
void queue(std::vector<Answer> &answers)
{
    script = &answers;
    shown.clear();
    td_dialog_clear();
    for (Answer &a : answers) td_dialog_queue_answer(a.tmpl.c_str(), answer_page, &a);
}

// A copy of the staged medium, a home and XDG folders of the test's own,
// and a stand-in opener on the PATH that records what it was asked to open.
struct Env {
    std::string dir, medium, home, opened, roots_dir;
    std::vector<PL_VOLUME> roots;
    // Name and earlier value of each variable; "\x01" marks one that was not set, as distinct from
    // one set to nothing.
    std::vector<std::pair<std::string, std::string>> saved;
    explicit Env(const char *tag)
    {
        dir = inst_setup(tag);
        medium = dir + "/medium";
        // A copy, because tests delete or rewrite files on the medium, such as "VERSION.TXT" and
        // the "PROGRAM" folder, and the staged one serves the other tests too.
        std::string cmd = "cp -r '" + std::string(PLNR_MEDIUM_DIR) + "' '" + medium + "'";
        EXPECT_EQ(system(cmd.c_str()), 0);
        // media_dir ends in a slash and is set before the product information is read, since that
        // comes from the medium.
        snprintf(media_dir, sizeof media_dir, "%s/", medium.c_str());
        read_productinfo();
        home = dir + "/home";
        mkdir(home.c_str(), 0755);
        opened = dir + "/opened.txt";
        inst_write(dir + "/bin/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + opened + "'\n");
        chmod((dir + "/bin/xdg-open").c_str(), 0755);
        const char *path = getenv("PATH");
        for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "PATH"}) {
            const char *old = getenv(v);
            saved.push_back({v, old ? old : std::string("\x01")});
        }
        // The earlier values have all been saved by now. From here on the installer sees only
        // folders below dir.
        setenv("HOME", home.c_str(), 1);
        // The XDG folders lie beside the home folder, not in it, so tests can take an empty tree
        // of home as proof that nothing was installed there.
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        // The test's bin folder comes first so that its xdg-open wins; the old PATH stays behind
        // it because the tests still need cp, rm and the shell.
        setenv("PATH", (dir + "/bin:" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        // The search walks a small tree of its own, not the machine.
        roots_dir = dir + "/disk";
        inst_write(roots_dir + "/old/plnr", "old");
        roots = {{roots_dir + "/", "", PL_VOL_FIXED}};
        // The search is given the address of roots, which is why the destructor takes it back
        // before the member goes away.
        search_set_volumes(&roots);
        // These belong to the installer and keep their values from one test to the next in the
        // same process, so each test starts them anew.
        version_text[0] = '\0';
        install_type = 0;
        search_count = 0;
    }
    ~Env()
    {
        // Comes before anything else is undone: the search must not keep pointing at roots once
        // this object is gone.
        search_set_volumes(nullptr);
        for (auto &s : saved) {
            if (s.second == "\x01")
                unsetenv(s.first.c_str());
            else
                setenv(s.first.c_str(), s.second.c_str(), 1);
        }
    }
    std::string desktop() const { return dir + "/config"; }
};

int enabled(HWND dlg, int id) { return pl_is_window_enabled(pl_get_dlg_item(dlg, id)); }
int visible(HWND dlg, int id) { return pl_is_window_visible(pl_get_dlg_item(dlg, id)); }

std::vector<std::string> list_lines(HWND dlg, int id)
{
    std::vector<std::string> out;
    int n = (int)pl_send_dlg_item_message(dlg, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        // LB_GETTEXT is told no length, so an entry has to be shorter than this buffer.
        char text[400];
        pl_send_dlg_item_message(dlg, id, LB_GETTEXT, i, (LPARAM)text);
        out.push_back(text);
    }
    return out;
}

TEST(InstallWizard, BackAndNextFollowThePageOrder)
{
    Env env("wizorder");
    std::string typed;
    // Goes back from the search page with 109 and from the folder page with 150, forward with 110,
    // and leaves from the overview with 104. The search count is still 0 on both visits to the
    // search page, so it is Next on that page that starts the search, not its opening.
    std::vector<Answer> answers = {
        {"WelcomeDlg", 110, nullptr},
        {"SearchDlg", 109, [](HWND) { EXPECT_EQ(search_count, 0); }},
        {"WelcomeDlg", 110, nullptr},
        {"SearchDlg", 110, [](HWND) { EXPECT_EQ(search_count, 0); }},
        {"InstallTypeDlg", 110,
         [](HWND d) {
             EXPECT_GT(search_count, 0);
             EXPECT_FALSE(enabled(d, 1053));
         }},
        {"InstallFolderDlg", 150,
         [&](HWND d) {
             // The page proposes a folder in the user's home and lists the copy the search found
             // on the test's own small disk.
             EXPECT_EQ(td_dlg_text(d, 106), env.home + "/PLNR");
             EXPECT_EQ(list_lines(d, 108), (std::vector<std::string>{env.roots_dir + "/old"}));
             // Typed and then left by Back: the next visit must propose the default again, which
             // the value kept in typed shows.
             pl_set_dlg_item_text(d, 106, "/somewhere/Else");
         }},
        {"InstallTypeDlg", 110, nullptr},
        {"InstallFolderDlg", 110, [&](HWND d) { typed = td_dlg_text(d, 106); }},
        {"InstallOverviewDlg", 104, nullptr},
    };
    queue(answers);
    EXPECT_EQ(run_wizard(nullptr), 0);
    // As many pages opened as were queued, those visited twice counted twice.
    EXPECT_EQ(shown.size(), answers.size());
    EXPECT_EQ(typed, env.home + "/PLNR");
    EXPECT_EQ(inst_tree(env.home), "");
    EXPECT_TRUE(td_msgbox_log().empty());
}

// A folder typed in the code page is installed to under its file system
// name (UTF-8) and shown in the overview as typed.
TEST(InstallWizard, AFolderNamedOutsideAsciiIsTakenAsTheFileSystemNamesIt)
{
    Env env("wiznames");
    // Static so that the answer can fill it without a capture; cleared by hand because it would
    // otherwise keep its lines if the test is repeated.
    static std::vector<std::string> overview;
    overview.clear();
    std::vector<Answer> answers = {
        {"WelcomeDlg", 110, nullptr},
        {"SearchDlg", 110, nullptr},
        {"InstallTypeDlg", 110, nullptr},
        {"InstallFolderDlg", 110, [](HWND d) { pl_set_dlg_item_text(d, 106, "/opt/Pl\xE4nora"); }},
        {"InstallOverviewDlg", 104, [](HWND d) { overview = list_lines(d, 100); }},
    };
    queue(answers);
    EXPECT_EQ(run_wizard(nullptr), 0);
    // The single byte E4 typed on the page becomes the two bytes C3 A4 in install_dir. The folder
    // is set when the page is left, so it holds even though the overview is cancelled.
    EXPECT_STREQ(install_dir, "/opt/Pl\xC3\xA4nora");
    // The overview turns the name back to the code page and indents it by five spaces.
    EXPECT_NE(std::find(overview.begin(), overview.end(), "     /opt/Pl\xE4nora"), overview.end());
}

TEST(InstallWizard, CustomGoesThroughComponentsAndNewAndUpdateSkipIt)
{
    const struct {
        int type;
        std::vector<std::string> pages;
    } cases[] = {
        {0, {"WelcomeDlg", "SearchDlg", "InstallTypeDlg", "InstallFolderDlg", "InstallOverviewDlg"}},
        {1, {"WelcomeDlg", "SearchDlg", "InstallTypeDlg", "InstallFolderDlg", "InstallOverviewDlg"}},
        {2,
         {"WelcomeDlg", "SearchDlg", "InstallTypeDlg", "InstallFolderDlg", "InstallComponentsDlg",
          "InstallOverviewDlg", "InstallComponentsDlg", "InstallFolderDlg"}},
    };
    for (const auto &c : cases) {
        Env env("wizcustom");
        // The type buttons have the ids 100, 101 and 102, so adding the type to 100 gives the one
        // to press: type 2 presses 102, Custom.
        int type = c.type;
        std::vector<Answer> answers = {
            {"WelcomeDlg", 110, nullptr},
            {"SearchDlg", 110, nullptr},
            {"InstallTypeDlg", 110, [type](HWND d) { td_dlg_press(d, 100 + type); }},
            {"InstallFolderDlg", 110, nullptr},
        };
        // Only Custom has the components page, so its run also checks the way back: from the
        // overview with 102, from the components with 150, then Cancel on the folder page. That
        // makes the eight pages of its list, two of them seen twice.
        if (type == 2) {
            answers.push_back({"InstallComponentsDlg", 110, nullptr});
            answers.push_back({"InstallOverviewDlg", 102, nullptr});
            answers.push_back({"InstallComponentsDlg", 150, nullptr});
            answers.push_back({"InstallFolderDlg", 112, nullptr});
        } else {
            answers.push_back({"InstallOverviewDlg", 104, nullptr});
        }
        queue(answers);
        EXPECT_EQ(run_wizard(nullptr), 0);
        EXPECT_EQ(shown, c.pages) << type;
        // The choice stays in install_type although the run was cancelled.
        EXPECT_EQ(install_type, type);
        EXPECT_EQ(inst_tree(env.home), "");
    }
}

TEST(InstallWizard, CancelOnAnyPageWritesNothing)
{
    // The Cancel button does not have the same id on each page, so every page is paired with its
    // own.
    const struct {
        const char *tmpl;
        int cancel;
    } pages[] = {{"WelcomeDlg", 104},       {"SearchDlg", 104},
                 {"InstallTypeDlg", 106},   {"InstallFolderDlg", 112},
                 {"InstallComponentsDlg", 112}, {"InstallOverviewDlg", 104}};
    for (const auto &p : pages) {
        Env env("wizcancel");
        // Custom is picked on the type page, as otherwise the components page would not come up
        // and could not be cancelled.
        std::vector<Answer> all = {{"WelcomeDlg", 110, nullptr},
                                   {"SearchDlg", 110, nullptr},
                                   {"InstallTypeDlg", 110, [](HWND d) { td_dlg_press(d, 102); }},
                                   {"InstallFolderDlg", 110, nullptr},
                                   {"InstallComponentsDlg", 110, nullptr},
                                   {"InstallOverviewDlg", 110, nullptr}};
        // Takes the full run up to the page in question and swaps that page's button for Cancel.
        // For the type page that leaves three answers, the last pressing 106 after its act has
        // chosen Custom.
        std::vector<Answer> answers;
        for (Answer &a : all) {
            answers.push_back(a);
            if (a.tmpl == p.tmpl) {
                answers.back().button = p.cancel;
                break;
            }
        }
        queue(answers);
        EXPECT_EQ(run_wizard(nullptr), 0) << p.tmpl;
        // The last page shown is the cancelled one, so the wizard neither went on nor stopped
        // early.
        EXPECT_EQ(shown.back(), p.tmpl);
        EXPECT_EQ(inst_tree(env.home), "") << p.tmpl;
    }
}

TEST(InstallPages, TextsFollowNameAndVersion)
{
    Env env("wiztexts");
    std::vector<Answer> answers = {
        {"WelcomeDlg", 110,
         [](HWND d) {
             EXPECT_EQ(td_dlg_text(d, 200), "Welcome to the Planora installation wizard.");
             EXPECT_EQ(td_dlg_text(d, 201), "This wizard will install Planora 1.0 on your computer.");
             char caption[64];
             pl_get_window_text(d, caption, sizeof caption);
             EXPECT_STREQ(caption, "Planora Installation");
         }},
        {"SearchDlg", 110,
         [](HWND d) {
             EXPECT_EQ(td_dlg_text(d, 200),
                       "Your computer will now be searched for currently installed versions of Planora.");
         }},
        {"InstallTypeDlg", 110,
         [](HWND d) {
             EXPECT_EQ(td_dlg_text(d, 400), "Installs Planora for the first time.");
             // One row per type: the first three numbers are for controls 600 to 602, the last
             // three for 500 to 502. Each position shows exactly one of its two controls, the 600
             // one for the chosen type. Custom, {0, 0, 1, 1, 1, 0}, shows 602, 500 and 501.
             const int rows[][6] = {{1, 0, 0, 0, 1, 1}, {0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 1, 0}};
             auto frames = [d](const int *want) {
                 for (int r = 0; r < 3; r++) {
                     EXPECT_EQ(visible(d, 600 + r), want[r]) << r;
                     EXPECT_EQ(visible(d, 500 + r), want[3 + r]) << r;
                 }
             };
             // Nothing has been pressed yet, so this checks that the page opens with the first
             // type chosen.
             frames(rows[0]);
             td_dlg_press(d, 102);
             frames(rows[2]);
             td_dlg_press(d, 101);
             frames(rows[1]);
         }},
        {"InstallFolderDlg", 110,
         [](HWND d) { EXPECT_EQ(td_dlg_text(d, 200), "F&olders Planora Is Currently Installed In:"); }},
        {"InstallOverviewDlg", 104,
         [&](HWND d) {
             EXPECT_EQ(list_lines(d, 100), (std::vector<std::string>{"", "Install Folder:", "", "     " + env.home +
                                                                     "/PLNR", "", "Components To Install:", "",
                                                                     "     Planora 1.0"}));
         }},
    };
    queue(answers);
    EXPECT_EQ(run_wizard(nullptr), 0);
    EXPECT_EQ(shown.size(), answers.size());

    // Without "VERSION.TXT" the texts leave it out.
    remove((env.medium + "/VERSION.TXT").c_str());
    // The second run starts with the "1.0" of the first still in version_text. It must be emptied
    // when the file is gone, not just left alone.
    std::vector<Answer> plain = {
        {"WelcomeDlg", 104,
         [](HWND d) { EXPECT_EQ(td_dlg_text(d, 201), "This wizard will install Planora on your computer."); }}};
    queue(plain);
    EXPECT_EQ(run_wizard(nullptr), 0);
    EXPECT_STREQ(version_text, "");
}

TEST(InstallPages, ComponentsEnablingAndTheirTexts)
{
    Env env("wizcomp");
    // The page is run by itself, without run_wizard, so what the wizard would have set up before
    // it has to be put in place by hand.
    strcpy(version_text, "1.0");
    // Custom: everything off but the program.
    install_type = 2;
    set_typedefaults();
    // Set after set_typedefaults, so that both shortcuts start out wanted whatever the defaults of
    // the type are.
    task_desktop = task_startmenu = 1;
    std::vector<Answer> answers = {
        {"InstallComponentsDlg", 112, [](HWND d) {
             EXPECT_EQ(td_dlg_text(d, 100), "&Planora 1.0");
             EXPECT_TRUE(enabled(d, 103));
             EXPECT_TRUE(enabled(d, 110));
             td_dlg_press(d, 100);  // the program off: shortcuts off and greyed
             EXPECT_FALSE(enabled(d, 103));
             EXPECT_FALSE(enabled(d, 104));
             // Greying alone would not do: a shortcut box left checked would still ask for a
             // launcher to a program that is not installed.
             EXPECT_EQ(pl_is_dlg_button_checked(d, 103), BST_UNCHECKED);
             EXPECT_FALSE(enabled(d, 110));  // no component left
             for (int id : {150, 111, 112}) EXPECT_TRUE(enabled(d, id)) << id;
             // Any one component is enough for Next, but the shortcuts hang on the program alone
             // and stay greyed.
             td_dlg_press(d, 101);
             EXPECT_TRUE(enabled(d, 110));
             EXPECT_FALSE(enabled(d, 103));
         }}};
    queue(answers);
    run_page("InstallComponentsDlg", InstallComponentsDlgProc);

    // Without "PROGRAM" on the medium the program and shortcut boxes stay
    // greyed, samples checked or not.
    std::string cmd = "rm -rf '" + env.medium + "/PROGRAM'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    // Both are wanted before the page opens, so the page itself has to drop the program when it
    // finds none on the medium.
    inst_program = inst_samples = 1;
    std::vector<Answer> noprog = {{"InstallComponentsDlg", 110, [](HWND d) {
                                       EXPECT_FALSE(enabled(d, 100));
                                       EXPECT_EQ(pl_is_dlg_button_checked(d, 100), BST_UNCHECKED);
                                       EXPECT_FALSE(enabled(d, 103));
                                       EXPECT_FALSE(enabled(d, 104));
                                       EXPECT_TRUE(enabled(d, 101));
                                       // Checks the tutorials box; that inst_tutorials is 1
                                       // afterwards shows that Next carries the boxes into the
                                       // installer's variables.
                                       td_dlg_press(d, 102);
                                       EXPECT_FALSE(enabled(d, 103));
                                   }}};
    queue(noprog);
    EXPECT_EQ(run_page("InstallComponentsDlg", InstallComponentsDlgProc), PAGE_NEXT);
    EXPECT_EQ(inst_program, 0);
    // Cleared although it was 1 before the page, so the later steps will not try to copy a program
    // the medium lacks.
    EXPECT_EQ(task_desktop, 0);
    EXPECT_EQ(inst_tutorials, 1);
}

TEST(InstallPages, BlankFolderDisablesNextAndTheOverviewOfAnUpdate)
{
    Env env("wizfolder");
    install_type = 1;
    set_typedefaults();
    strcpy(version_text, "1.0");
    std::vector<Answer> answers = {
        {"InstallFolderDlg", 110,
         [](HWND d) {
             EXPECT_TRUE(enabled(d, 110));
             // Blanks alone count as no folder. The button follows each change of the text,
             // without the page being left.
             pl_set_dlg_item_text(d, 106, "   ");
             EXPECT_FALSE(enabled(d, 110));
             // The blanks around the name and the slash at its end are removed when the page is
             // left: install_dir becomes "/opt/Planora".
             pl_set_dlg_item_text(d, 106, "  /opt/Planora/  ");
             EXPECT_TRUE(enabled(d, 110));
         }},
        {"InstallOverviewDlg", 104,
         [](HWND d) {
             EXPECT_EQ(list_lines(d, 100), (std::vector<std::string>{"", "Install Folder:", "", "     /opt/Planora", "",
                                                                     "Components To Install:", "",
                                                                     "     Planora 1.0"}));
         }},
        {"FinishDlg", 104,
         [](HWND d) {
             EXPECT_EQ(td_dlg_text(d, 200), "The Planora installation wizard has successfully completed.");
             EXPECT_EQ(td_dlg_text(d, 201), "Tasks that will be completed upon finish:");
             // An update makes no launchers, so the guide is the one task listed.
             EXPECT_EQ(td_dlg_text(d, 202), "1) Viewing of Quick Start Guide.");
         }},
    };
    queue(answers);
    EXPECT_EQ(run_page("InstallFolderDlg", InstallFolderDlgProc), PAGE_NEXT);
    EXPECT_STREQ(install_dir, "/opt/Planora");
    // The three pages are run one by one and pass their results on through the installer's
    // variables: the folder stored by the first is the one this page lists.
    EXPECT_EQ(run_page("InstallOverviewDlg", InstallOverviewDlgProc), PAGE_CANCEL);
    EXPECT_EQ(run_page("FinishDlg", FinishDlgProc, 1), PAGE_CANCEL);
}

// The folder-list entries from the first volume's root down to a folder.
std::vector<std::string> entries_down_to(const std::string &folder)
{
    std::vector<std::string> walk;
    // Without the leading slash, "/tmp/Ab" is cut into "[TMP]" and "[AB]", the capitals and
    // brackets being those of the browser's list.
    std::string rel = folder.substr(1);
    // The last part has no slash after it, so its end is set to the size, and at then passes the
    // size and ends the loop: for "tmp/Ab", 0, 4, 7. A folder given with a slash at its end would
    // add an empty "[]".
    for (size_t at = 0; at <= rel.size();) {
        size_t slash = rel.find('/', at);
        if (slash == std::string::npos) slash = rel.size();
        walk.push_back("[" + upper_name(rel.substr(at, slash - at)) + "]");
        at = slash + 1;
    }
    return walk;
}

TEST(InstallBrowser, WalksFoldersAndReturnsTheOneShown)
{
    Env env("browse");
    std::string top = env.dir + "/Tree";
    // The comma puts both calls in the loop's body. The file in each folder also brings about the
    // parents that mkdir does not make, such as "Sub One" above "deeper".
    for (const char *d : {"/Sub One/deeper", "/PROJ.DIR", "/.hidden", "/Other"}) mkdir((top + d).c_str(), 0755),
        inst_write(top + d + "/x", "");
    // Static because the answer below captures nothing, and cleared by hand for the same test run
    // again.
    static std::vector<std::string> at_root, at_top, after_same, walk;
    static std::string shown_top;
    at_root.clear(), at_top.clear(), after_same.clear(), shown_top.clear();
    walk = entries_down_to(top);
    td_dialog_clear();
    // One Enter on an entry per step, each handled before the next step.
    td_dialog_queue_answer("InstallBrowserDlg", [](HWND d, int step, void *) -> int {
        if (step == 0) at_root = list_lines(d, 102);
        if (step < (int)walk.size()) {
            // Starting at -1 searches the list from the top. The match is on the whole entry, so a
            // folder whose name only begins alike is not taken.
            int i = (int)pl_send_dlg_item_message(d, 102, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)walk[step].c_str());
            EXPECT_GE(i, 0) << walk[step];
            pl_send_dlg_item_message(d, 102, LB_SETCURSEL, i, 0);
            // The key goes to the control with the focus, so the list has to have it for Enter to
            // open the selected entry.
            pl_set_focus(pl_get_dlg_item(d, 102));
            td_key(VK_RETURN);
            return 1;
        }
        // Reached at the step after the last part of the path, when the list shows the contents of
        // the Tree folder.
        at_top = list_lines(d, 102);
        shown_top = td_dlg_text(d, 101);
        // The same drive again changes nothing.
        HWND combo = pl_get_dlg_item(d, 103);
        int sel = (int)pl_send_message(combo, CB_GETCURSEL, 0, 0);
        pl_send_message(combo, CB_SETCURSEL, sel, 0);
        // Setting the selection from code sends no CBN_SELCHANGE, so the notice a user's choice
        // would cause is sent by hand.
        pl_send_message(d, WM_COMMAND, MAKEWPARAM(103, CBN_SELCHANGE), (LPARAM)combo);
        after_same = list_lines(d, 102);
        td_dlg_press(d, 110);
        return 0;
    });
    char out[INST_PATHLEN] = "unchanged";
    ASSERT_EQ(browse_folder(nullptr, out), 1);
    // The folder comes back in its real spelling, although the list showed it in capitals, and
    // without the slash that the label has at its end.
    EXPECT_EQ(std::string(out), top);
    EXPECT_TRUE(std::find(at_root.begin(), at_root.end(), "[..]") == at_root.end());
    // The project folder and the hidden one are left out, the rest is sorted, and "deeper" is
    // missing because only one level is listed.
    EXPECT_EQ(at_top, (std::vector<std::string>{"[..]", "[OTHER]", "[SUB ONE]"}));
    EXPECT_EQ(after_same, at_top);
    EXPECT_EQ(shown_top, shorten_path_text(top + "/"));

    std::vector<Answer> cancel = {{"InstallBrowserDlg", 112, nullptr}};
    queue(cancel);
    // Refilled, since the first call wrote a folder into it; Cancel must leave the caller's buffer
    // as it was.
    strcpy(out, "unchanged");
    EXPECT_EQ(browse_folder(nullptr, out), 0);
    EXPECT_STREQ(out, "unchanged");
}

// Two folders whose names the code page cannot show look alike in the
// list ("[??]"); each entry is entered, and returned, as itself.
TEST(InstallBrowser, FoldersShownAlikeAreEachEnteredAsThemselves)
{
    Env env("browsealike");
    static std::string top;
    top = env.dir + "/Tree";
    // Each name is two characters of three UTF-8 bytes, and each character is shown as one
    // question mark.
    for (const char *d : {"/\xE5\xB1\x8B\xE6\xA0\xB9", "/\xE5\xBB\xBA\xE7\x89\xA9"}) mkdir((top + d).c_str(), 0755),
        inst_write(top + d + "/x", "");
    static std::vector<std::string> walk;
    walk = entries_down_to(top);
    // Static so that the answer can read it without a capture; the loop runs the browser once for
    // each of the two entries.
    static int pick;
    std::vector<std::string> chosen;
    for (pick = 0; pick < 2; pick++) {
        td_dialog_queue_answer("InstallBrowserDlg", [](HWND d, int step, void *) -> int {
            // Down to the tree an entry an Enter, then into the picked "[??]".
            std::string want = step < (int)walk.size() ? walk[step] : "[??]";
            // One Enter for each part of the path and one more for the picked folder. The step
            // after that presses the button that returns it.
            if (step <= (int)walk.size()) {
                int i = (int)pl_send_dlg_item_message(d, 102, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)want.c_str());
                if (step == (int)walk.size()) i += pick;
                pl_send_dlg_item_message(d, 102, LB_SETCURSEL, i, 0);
                pl_set_focus(pl_get_dlg_item(d, 102));
                td_key(VK_RETURN);
                return 1;
            }
            td_dlg_press(d, 110);
            return 0;
        });
        char out[INST_PATHLEN] = "";
        ASSERT_EQ(browse_folder(nullptr, out), 1);
        chosen.push_back(out);
    }
    // Which of the two comes first in the list does not matter here, only that both came back and
    // neither came back twice.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<std::string>{top + "/\xE5\xB1\x8B\xE6\xA0\xB9", top + "/\xE5\xBB\xBA\xE7\x89\xA9"}));
}

TEST(InstallReadme, LongLinesSplitFormFeedsDroppedMissingFileSaid)
{
    Env env("readme");
    std::string line150(150, 'x');
    // The letters run from a to z over and over, so a character lost or doubled where the line is
    // cut would show.
    for (int i = 0; i < 150; i++) line150[i] = (char)('a' + i % 26);
    inst_write(env.medium + "/README.TXT", line150 + "\r\n\fPAGE TWO\n\nend\n");
    std::vector<std::string> lines;
    std::vector<Answer> answers = {{"ViewTxtDlg", 110, [&](HWND d) { lines = list_lines(d, 100); }}};
    queue(answers);
    view_readme(nullptr);
    // The 150 characters become 99 and 51. The CR and the form feed are gone, while the empty line
    // is kept as an entry of its own.
    EXPECT_EQ(lines, (std::vector<std::string>{line150.substr(0, 99), line150.substr(99), "PAGE TWO", "", "end"}));

    remove((env.medium + "/README.TXT").c_str());
    queue(answers);
    view_readme(nullptr);
    // The viewer still opens when the file is missing, with the message as its only entry.
    EXPECT_EQ(lines, (std::vector<std::string>{"The README.TXT file could not be opened."}));
}

// A line ends at LF or at CR LF, one end either way: lines at, one under
// and one over the 99 characters an entry holds come out as the file has
// them, with no empty entry after a line that fills the buffer.
TEST(InstallReadme, LineEndsAtTheBuffersEdgeMakeNoEmptyEntries)
{
    Env env("readmeedge");
    auto text = [](size_t n, char c) { return std::string(n, c); };
    std::vector<Answer> answers;
    std::vector<std::string> lines;
    for (const char *end : {"\n", "\r\n"})
        for (size_t n : {97u, 98u, 99u, 100u, 198u, 199u}) {
            // The last line has no line end, so the same lengths are tried both before a line end
            // and at the end of the file.
            inst_write(env.medium + "/README.TXT", text(n, 'a') + end + "b" + end + end + text(n, 'c'));
            answers = {{"ViewTxtDlg", 110, [&](HWND d) { lines = list_lines(d, 100); }}};
            queue(answers);
            view_readme(nullptr);
            std::vector<std::string> want;
            // Builds the entries expected for a line of n characters: 100 gives 99 and 1, 198
            // gives 99 and 99 with nothing after them, 199 gives 99, 99 and 1.
            auto pieces = [&](char c) {
                for (size_t at = 0; at < n; at += 99) want.push_back(text(std::min<size_t>(99, n - at), c));
            };
            pieces('a');
            want.push_back("b");
            want.push_back("");
            pieces('c');
            EXPECT_EQ(lines, want) << n << " characters, " << (end[0] == '\r' ? "CR LF" : "LF");
        }
}

// The medium's README in the viewer: every line is within reach, whole in
// view or by the list's horizontal bar, which its template asks for.
TEST(InstallReadme, EveryLineOfTheMediumsReadmeIsWithinReach)
{
    Env env("readmewidth");
    std::vector<std::string> lines;
    // Stays at -1 if the page never opened, which fails the check below just as a cut line does.
    int fits = -1;
    std::vector<Answer> answers = {{"ViewTxtDlg", 110, [&](HWND d) {
                                        lines = list_lines(d, 100);
                                        fits = td_control_text_fits(td_dlg_item(d, 100));
                                    }}};
    queue(answers);
    view_readme(nullptr);
    size_t widest = 0;
    for (const std::string &l : lines) widest = std::max(widest, l.size());
    // Makes sure the file really has a wide line, since with short ones only the check of the
    // width would prove nothing.
    EXPECT_GE(widest, 75u);
    EXPECT_EQ(fits, 1) << "a line of " << widest << " characters is cut at the list's edge";
}

// Every page of a whole run, the type chosen on its page.
std::vector<Answer> full_run(int type, const std::string &folder)
{
    // The answers run after this function has returned, so the type and the folder are captured by
    // value.
    std::vector<Answer> a = {
        {"WelcomeDlg", 110, nullptr},
        {"SearchDlg", 110, nullptr},
        {"InstallTypeDlg", 110, [type](HWND d) { td_dlg_press(d, 100 + type); }},
        {"InstallFolderDlg", 110, [folder](HWND d) { pl_set_dlg_item_text(d, 106, folder.c_str()); }},
        {"InstallOverviewDlg", 110, nullptr},
    };
    // A new install shows the README before the Finish page, an update does not: seven pages
    // against six.
    if (type == 0) a.push_back({"ViewTxtDlg", 110, nullptr});
    a.push_back({"FinishDlg", 110, nullptr});
    return a;
}

int validates(const std::string &file)
{
    return system(("desktop-file-validate '" + file + "' >/dev/null 2>&1").c_str()) == 0;
}

TEST(InstallRun, NewInstallLeavesProgramFilesProjectsLaunchersAndOpensTheGuide)
{
    Env env("runnew");
    std::string inst = env.home + "/PLNR";
    std::vector<Answer> answers = full_run(0, inst);
    queue(answers);
    // argv holds pointers to writable characters and ends with a null pointer, as main would get
    // it, so the name is an array and not a literal.
    char arg0[] = "install";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(install_main(1, argv, env.medium.c_str()), 0);
    EXPECT_EQ(shown.size(), answers.size());
    std::string tree = inst_tree(inst);
    for (const char *f : {"plnr", "planora.png", "PLNR.MAT", "PLNR.INI", "DEFMULT.H80", "DEFAULT.I80", "HDRNOTE1.TXT",
                          "DEMO.DIR/FILE00.S80", "WAREHSE.DIR/FILE00.S80", "POSTINFO.PDF"})
        EXPECT_NE(tree.find(std::string(f) + "\n"), std::string::npos) << f;
    struct stat st;
    ASSERT_EQ(stat((inst + "/plnr").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    std::string desk = env.home + "/Desktop/Planora.desktop";
    // The menu launcher goes below XDG_DATA_HOME, which lies outside the home folder here; the
    // desktop one goes below HOME.
    std::string menu = env.dir + "/data/applications/Planora/Planora.desktop";
    EXPECT_FALSE(inst_read(desk).empty());
    EXPECT_FALSE(inst_read(menu).empty());
    if (system("command -v desktop-file-validate >/dev/null") == 0) {
        EXPECT_TRUE(validates(desk));
        EXPECT_TRUE(validates(menu));
    }
    // The whole record is compared: the guide was opened once, from the install folder and not
    // from the medium, and nothing else was opened.
    EXPECT_EQ(inst_read(env.opened), inst + "/POSTINFO.PDF\n");
    // The text after << is evaluated only when the check fails, so the first message is not looked
    // up in an empty log.
    EXPECT_TRUE(td_msgbox_log().empty()) << td_msgbox_log()[0].text;
    // Nothing is left of the lock.
    EXPECT_FALSE(pl_file_exists(install_lockpath()));

    // The installed program, started in the install folder, finds its data
    // files and opens a tutorial project without a message.
    std::vector<std::string> seen;
    td_msgbox_clear();
    run_plnr(inst, {open_project_step(inst, "DEMO"), [&] {
                        seen = msgbox_texts();
                        EXPECT_TRUE(proj_open);
                        EXPECT_EQ(sec_count(), 2);
                    }});
    EXPECT_TRUE(seen.empty()) << seen[0];
}

// A file that could not be installed is said once with the count, and the
// Finish page says the install left files behind rather than that it
// succeeded.
TEST(InstallRun, FilesLeftBehindAreSaidOnTheFinishPage)
{
    Env env("runleft");
    std::string inst = env.home + "/PLNR";
    // A name too long for the install folder's paths cannot be copied.
    std::string longname = std::string(240, 'N') + ".TXT";
    // The name has 244 characters, short enough for a file on the medium but too long once the
    // install folder and the project's folder stand before it.
    inst_write(env.medium + "/TUTORIAL PROJECTS/DEMO.DIR/" + longname, "x");
    std::vector<Answer> answers = full_run(0, inst);
    std::string finish;
    // Changed before queue() is called. The button stays 110, so the page is still finished after
    // its text has been read.
    answers.back().act = [&](HWND d) { finish = td_dlg_text(d, 200); };
    queue(answers);
    char arg0[] = "install";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(install_main(1, argv, env.medium.c_str()), 0);
    EXPECT_EQ(shown.size(), answers.size());
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "WARNING: 1 files could not be installed.");
    EXPECT_EQ(finish, "The Planora installation wizard has completed, but 1 files could not be installed.");
    // One file that fails does not stop the copy: the rest of the same project is there.
    EXPECT_NE(inst_tree(inst).find("DEMO.DIR/FILE00.S80\n"), std::string::npos);
}

// The guide the Finish page promised, when it cannot be copied, is said
// rather than left unopened without a word.
TEST(InstallRun, AGuideThatCannotBeCopiedIsSaid)
{
    Env env("runguide");
    std::string inst = env.home + "/PLNR";
    std::vector<Answer> answers = full_run(0, inst);
    // Writing starts to fail only while the Finish page is up. By then the other files are in
    // place, so the count of 1 in the message is the guide alone.
    answers.back().act = [](HWND) { wf_refuse_all(ENOSPC); };
    queue(answers);
    char arg0[] = "install";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(install_main(1, argv, env.medium.c_str()), 0);
    // Lifted as soon as the installer returns, so that the refusal does not reach later writes.
    wf_clear();
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "WARNING: 1 files could not be installed.");
    EXPECT_FALSE(pl_file_exists(inst + "/POSTINFO.PDF"));
    // A guide that was not copied must not be handed to the opener either.
    EXPECT_EQ(inst_read(env.opened), "");
}

TEST(InstallRun, UpdateCopiesOnlyTheProgram)
{
    Env env("runupdate");
    std::string inst = env.home + "/PLNR";
    std::vector<Answer> answers = full_run(1, inst);
    queue(answers);
    char arg0[] = "install";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(install_main(1, argv, env.medium.c_str()), 0);
    // The whole tree is compared, not searched, so any sample, project or guide an update copied
    // would fail here.
    EXPECT_EQ(inst_tree(inst), "planora.png\nplnr\n");
    // Seen from the home folder, there is no Desktop folder either: an update makes no launcher
    // there.
    EXPECT_EQ(inst_tree(env.home), "PLNR/\nPLNR/planora.png\nPLNR/plnr\n");
    EXPECT_EQ(inst_read(env.opened), "");
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST(InstallRun, UncreatableFolderWarnsAndCopiesNothing)
{
    Env env("runfail");
    // Neither "no" nor "such" exists, and the installer does not make missing parents. The empty
    // tree further down shows that it leaves none behind either.
    std::string inst = env.home + "/no/such/PLNR";
    std::vector<Answer> answers = full_run(0, inst);
    // The run ends after the overview, so the answers for the README and Finish pages are taken
    // off again. Seven less two are the five pages counted at the end.
    answers.pop_back();
    answers.pop_back();
    queue(answers);
    char arg0[] = "install";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(install_main(1, argv, env.medium.c_str()), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "WARNING: Install Folder could not be created.");
    EXPECT_EQ(td_msgbox_log()[0].caption, "Planora Installation");
    EXPECT_EQ(inst_tree(env.home), "");
    EXPECT_EQ(td_dialog_log().size(), 5u);
}

TEST(InstallRun, SecondCopyIsRefusedAndAMissingProductSaysSo)
{
    Env env("runtwice");
    int fd = -1;
    // The test holds the installer's lock itself and so plays the first copy; install_main must
    // then stop before any page opens.
    ASSERT_EQ(pl_lock_file(install_lockpath(), &fd), 1);
    td_dialog_clear();
    char arg0[] = "install";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(install_main(1, argv, env.medium.c_str()), 0);
    pl_unlock_file(fd, install_lockpath(), 1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "Planora Installation is already running.");
    EXPECT_EQ(td_msgbox_log()[0].caption, "Planora Installation");
    EXPECT_TRUE(td_dialog_log().empty());

    td_msgbox_clear();
    remove((env.medium + "/PRODUCT.TXT").c_str());
    // The lock was given back above; otherwise this call would stop at the message about a running
    // copy and never look for the product.
    EXPECT_EQ(install_main(1, argv, env.medium.c_str()), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR: Product information not found.");
    // With no product information there is no name to put in the caption, so it is the bare
    // "Install".
    EXPECT_EQ(td_msgbox_log()[0].caption, "Install");
}

}  // namespace

namespace {

TEST(InstallRun, HelpButtonAndF1OpenThePagesHelpAndExitClosesIt)
{
    Env env("runhelp");
    // The 25 letters are more than the wizard keeps of a version: the welcome text ends at S, the
    // 19th.
    inst_write(env.medium + "/VERSION.TXT", "ABCDEFGHIJKLMNOPQRSTUVWXY\r\n");
    static std::vector<std::string> pages;
    static std::string welcome;
    pages.clear();
    td_dialog_clear();
    td_dialog_queue_answer("WelcomeDlg", [](HWND d, int step, void *) -> int {
        std::string page;
        if (step == 0) {
            welcome = td_dlg_text(d, 201);
            // The key needs a control of the page to go to. Returning 1 ends the step, so that F1
            // is handled before the next step asks which help page is shown.
            pl_set_focus(pl_get_dlg_item(d, 110));
            td_key(VK_F1);
            return 1;
        }
        if (step == 1) {
            pl_help_shown(&page);
            pages.push_back(page);
            // The help is closed between the two checks; left open, its page would still be the
            // one F1 brought up and the Help button would prove nothing.
            pl_help_quit(nullptr, "INSTALL.HLP");
            td_dlg_press(d, 102);
            pl_help_shown(&page);
            pages.push_back(page);
            td_dlg_press(d, 110);
            return 1;
        }
        return 0;
    });
    td_dialog_queue_answer("SearchDlg", [](HWND d, int step, void *) -> int {
        if (step == 0) {
            // Pressed while the help still shows the welcome page, so the help has to change over
            // to the page in front.
            td_key(VK_F1);
            return 1;
        }
        std::string page;
        pl_help_shown(&page);
        pages.push_back(page);
        td_dlg_press(d, 104);
        return 0;
    });
    char arg0[] = "install";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(install_main(1, argv, env.medium.c_str()), 0);
    EXPECT_EQ(welcome, "This wizard will install Planora ABCDEFGHIJKLMNOPQRS on your computer.");
    EXPECT_EQ(pages, (std::vector<std::string>{"install/welcome.html", "install/welcome.html", "install/search.html"}));
    // The help was still open when the wizard was cancelled, so it is the installer's own exit
    // that closed it.
    EXPECT_EQ(pl_help_shown(nullptr), 0);
    EXPECT_EQ(inst_tree(env.home), "");
}

}  // namespace

namespace {

// On a real display with real keys (tests/scripts/install_xvfb.sh): a
// Custom install walked through every page by keys, the folder browser
// entered by Alt+W, descended by Enter and left by Esc.
struct KeyPage {
    const char *tmpl;
    // Key names as xdotool takes them, parted by blanks. Null marks the folder page, which has an
    // answer function of its own.
    const char *keys;
};

// Keys typed where the display's focus is, as a user types them: a window
// that does not take the focus when it opens does not get them.
void type_keys(const char *keys)
{
    // Runs in the background so that this call returns at once and the dialog's loop can take the
    // keys. The pause gives the window time to open. The exit code therefore says only that the
    // shell started, not that the keys arrived.
    std::string cmd = std::string("(sleep 0.6; xdotool key --delay 80 ") + keys + ") &";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

void send_keys(HWND dlg, const char *keys)
{
    // The window named by its title gets the display's focus first.
    char title[64];
    pl_get_window_text(dlg, title, sizeof title);
    pl_set_active_window(dlg);
    // The title is matched from end to end, and tail takes the last window found if several bear
    // it.
    std::string cmd = std::string("(sleep 0.4; w=$(xdotool search --onlyvisible --name '^") + title +
                      "$' | tail -1); xdotool windowfocus $w; sleep 0.2; xdotool key --delay 80 " + keys + ") &";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// The browser answered by real keys: Enter on the first entry descends,
// Esc once the list shows the folder below.
struct BrowserKeys {
    // What the browser showed when it opened and after it first changed; after stays empty until
    // then.
    std::string first, after;
    // Set when Esc is sent, and read by folder_page_answer as the sign to go on.
    bool left = false;
    void clear() { *this = BrowserKeys(); }
} browser_keys;

std::string browser_state(HWND d)
{
    // The folder label and the number of entries in one string. Entering a folder changes the
    // label even if both folders hold equally many entries.
    return td_dlg_text(d, 101) + "|" + std::to_string(pl_send_dlg_item_message(d, 102, LB_GETCOUNT, 0, 0));
}

// With ctx set the keys are typed without focusing the browser first.
int browser_answer(HWND d, int step, void *ctx)
{
    if (step == 0) {
        browser_keys.first = browser_state(d);
        if (ctx) type_keys("Return");
        else send_keys(d, "Return");
        return 1;
    }
    std::string now = browser_state(d);
    // True once at most: after is filled right away, so Esc is sent a single time however often
    // the step comes round.
    if (browser_keys.after.empty() && now != browser_keys.first) {
        browser_keys.after = now;
        browser_keys.left = true;
        if (ctx) type_keys("Escape");
        else send_keys(d, "Escape");
    }
    // Waits a hundredth of a second per step for the display. After 1000 steps, about ten seconds,
    // the answer gives up, so a lost key does not hang the test.
    usleep(10000);
    return step < 1000;
}

// The Install Folder page: Alt+W opens the browser; once it is gone, Alt+N
// goes on. (Not Enter: the mnemonic's click left the focus on Browse, and
// Enter presses the focused button, opening the browser again.)
int folder_page_answer(HWND dlg, int step, void *)
{
    // Keeps Alt+N from being sent again at each later step; set back at step 0 for the next time
    // the page opens.
    static bool went_on;
    if (step == 0) {
        went_on = false;
        shown.push_back("InstallFolderDlg");
        send_keys(dlg, "alt+w");
        return 1;
    }
    // The browser has its own answer function, so the word that it was left comes through
    // browser_keys.
    if (!went_on && browser_keys.left) {
        went_on = true;
        send_keys(dlg, "alt+n");
    }
    usleep(10000);
    return step < 1500;
}

int key_answer(HWND dlg, int step, void *ctx)
{
    // Points into the test's static table of pages, which is why the keys can still be read at any
    // step.
    const KeyPage *p = (const KeyPage *)ctx;
    if (step == 0) {
        shown.push_back(p->tmpl);
        send_keys(dlg, p->keys);
        return 1;
    }
    usleep(10000);
    return step < 1500;
}

TEST(InstallRun, RealDisplayKeysThroughEveryPage)
{
    const char *env_keys = std::getenv("PLNR_REAL_KEYS");
    // A variable set to nothing counts as not set, and the test is skipped, not failed, where
    // there is no display to type on.
    if (!env_keys || !*env_keys) GTEST_SKIP() << "set PLNR_REAL_KEYS=1 on an X display with xdotool";
    Env env("runkeys");
    std::string inst = env.home + "/PLNR";
    static const KeyPage pages[] = {
        {"WelcomeDlg", "Return"},
        {"SearchDlg", "Return"},
        {"InstallTypeDlg", "alt+m Return"},
        {"InstallFolderDlg", nullptr},
        {"InstallComponentsDlg", "alt+x alt+w Return"},
        {"InstallOverviewDlg", "Return"},
        {"ViewTxtDlg", "Return"},
        {"FinishDlg", "Return"},
    };
    // This test does not go through queue(), so the record of pages and the answers left over are
    // cleared here.
    shown.clear();
    td_dialog_clear();
    browser_keys.clear();
    for (const KeyPage &p : pages)
        td_dialog_queue_answer(p.tmpl, p.keys ? key_answer : folder_page_answer, (void *)&p);
    // typed as a user types them, the browser having opened over the page
    td_dialog_queue_answer("InstallBrowserDlg", browser_answer, (void *)1);
    // Counts the idle turns: 3000 of a hundredth of a second each are about thirty seconds of
    // waiting in the whole run, after which the hook returns 0.
    static int waited;
    waited = 0;
    td_set_idle_hook([]() -> int {
        // the display's events arrive while the loop waits
        if (++waited > 3000) return 0;
        usleep(10000);
        return 1;
    });
    char arg0[] = "install";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(install_main(1, argv, env.medium.c_str()), 0);
    // Taken off before the checks, so that later tests do not wait for a display.
    td_set_idle_hook(nullptr);
    std::vector<std::string> want;
    // The folder browser is missing from this list because its answer does not record itself in
    // shown.
    for (const KeyPage &p : pages) want.push_back(p.tmpl);
    EXPECT_EQ(shown, want);
    EXPECT_TRUE(browser_keys.left) << browser_keys.first;
    // Alt+M on the type page chose Custom; had the key been lost, the type would still be 0.
    EXPECT_EQ(install_type, 2);
    // Program and samples, the README shown; no tutorials, no launchers.
    std::string tree = inst_tree(inst);
    EXPECT_NE(tree.find("plnr\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("PLNR.MAT\n"), std::string::npos) << tree;
    // Samples and the README were picked by Alt+X and Alt+W; the tutorials box was left alone, so
    // no project folder may appear.
    EXPECT_EQ(tree.find("DEMO.DIR"), std::string::npos) << tree;
    EXPECT_EQ(inst_tree(env.home + "/Desktop"), "");
    EXPECT_TRUE(td_msgbox_log().empty());
}

}  // namespace

namespace {

// On a real display: Enter descends into the selected folder, Esc leaves.
TEST(InstallBrowser, RealDisplayKeys)
{
    const char *env_keys = std::getenv("PLNR_REAL_KEYS");
    if (!env_keys || !*env_keys) GTEST_SKIP() << "set PLNR_REAL_KEYS=1 on an X display with xdotool";
    Env env("browsekeys");
    // The state may still be that of the walk through the pages, where left is already true.
    browser_keys.clear();
    td_dialog_clear();
    // With a null context the browser is given the focus by its title before each key, unlike in
    // the walk through the wizard.
    td_dialog_queue_answer("InstallBrowserDlg", browser_answer, nullptr);
    char out[INST_PATHLEN] = "unchanged";
    EXPECT_EQ(browse_folder(nullptr, out), 0);
    // Esc counts as Cancel even after a folder was entered, so the caller's buffer is untouched.
    EXPECT_STREQ(out, "unchanged");
    EXPECT_TRUE(browser_keys.left) << browser_keys.first;
}

}  // namespace
