// The project search walk over trees written by tests/project/search_tree.py:
// the criteria, nested projects, link loops, the status texts and the step
// function driven with an "event pending" answer of the test's own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "project/search.h"
#include "platform/testdrv.h"
#include "tests/support/freshstate.h"
#include "tests/support/testenv.h"

namespace {

// Runs the generator script to write a tree and returns its root. The first word of args is the
// kind of tree; the root goes in behind it and the rest follows, so "random 7 300" becomes "random
// <root> 7 300". Without a space, as in "fixed", the whole of args is the kind and nothing follows
// the root.
std::string tree(const char *tag, const std::string &args)
{
    std::string root = test_tempdir(tag) + "/tree";
    std::string cmd = "python3 " PLNR_SOURCE_DIR "/tests/project/search_tree.py " + args.substr(0, args.find(' ')) +
                      " " + root + (args.find(' ') == std::string::npos ? "" : args.substr(args.find(' ')));
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return root;
}

// One row of search settings. The flags stand in the order name, header values, header notes,
// comments, sub-folders, so {"zephyr", 0, 0, 1, 0, 0} looks in the header notes of the top folder
// only.
struct Criteria {
    const char *text;
    int name, hdrvals, hdrnotes, comments, subdirs;
};

// Copies the row into the globals the search works from, so it has to come before start_search().
void set_criteria(const std::string &root, const Criteria &c)
{
    snprintf(search_string, sizeof search_string, "%s", c.text);
    snprintf(search_path, sizeof search_path, "%s", root.c_str());
    search_doname = c.name, search_dohdrvals = c.hdrvals, search_dohdrnotes = c.hdrnotes;
    search_doprojcomments = c.comments, search_dosubdirs = c.subdirs;
}

// The two answers to "is an event pending?". With never a single search_steps() call runs the walk
// to its end; with always it hands back control after one unit of work.
int never() { return 0; }
int always() { return 1; }

// A whole search without interruption; the paths found relative to root.
std::vector<std::string> run(const std::string &root)
{
    start_search();
    search_steps(never);
    EXPECT_EQ(ret_searching(), 0);
    std::vector<std::string> rel;
    // Cuts the root and one separator, so root must be given without a trailing one: root +
    // "/sub/Delta" becomes "sub/Delta".
    for (const std::string &p : search_results()) rel.push_back(p.substr(root.size() + 1));
    return rel;
}

using V = std::vector<std::string>;

class Search : public ::testing::Test {
protected:
    void SetUp() override { fresh_state(); }
    void TearDown() override
    {
        // The search state is global. A test left early by a failed ASSERT may still have a walk
        // running, which must not reach the next test.
        if (ret_searching()) stop_search();
        EXPECT_TRUE(td_msgbox_log().empty());
    }
};

}  // namespace

TEST_F(Search, TextContainsIgnoresCase)
{
    EXPECT_EQ(text_contains("Main Street", "street"), 1);
    EXPECT_EQ(text_contains("Main Street", "MAIN S"), 1);
    EXPECT_EQ(text_contains("Main", "Mains"), 0);
    EXPECT_EQ(text_contains("aab", "ab"), 1);  // a failed start is retried one on
    // An empty text and an empty word both count as no match, and so does a file that cannot be
    // opened.
    EXPECT_EQ(text_contains("", "a"), 0);
    EXPECT_EQ(text_contains("a", ""), 0);
    EXPECT_EQ(file_contains("/nonexistent/file", "a"), 0);
}

TEST_F(Search, CriteriaFindTheProjectsThatHoldTheText)
{
    std::string root = tree("search-fixed", "fixed");
    struct Case {
        Criteria c;
        V found;
        const char *status;
    } cases[] = {
        // only in the fifth header note: found with the notes on only
        {{"zephyr", 1, 1, 0, 1, 1}, {}, "Done searching.  0 projects found."},
        {{"zephyr", 0, 0, 1, 0, 0}, {"ALPHA"}, "Done searching.  1 project found."},
        // characters 30-32 of a header value; a dead record is passed over
        {{"qrs", 0, 1, 0, 0, 0}, {"beta"}, "Done searching.  1 project found."},
        {{"DEAD", 1, 1, 1, 1, 1}, {}, "Done searching.  0 projects found."},
        // the name without its extension
        {{"ALPH", 1, 0, 0, 0, 0}, {"ALPHA"}, "Done searching.  1 project found."},
        {{".DIR", 1, 0, 0, 0, 1}, {}, "Done searching.  0 projects found."},
        // comments; sub-folders only when asked; never inside a project
        {{"bluebird", 0, 0, 0, 1, 0}, {}, "Done searching.  0 projects found."},
        {{"bluebird", 0, 0, 0, 1, 1}, {"sub/Delta"}, "Done searching.  1 project found."},
        {{"a", 1, 1, 1, 1, 1}, {"ALPHA", "GAMMA", "beta", "sub/Delta"}, "Done searching.  4 projects found."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.c.text);
        set_criteria(root, c.c);
        // The comparison includes the order of the results: in the last case the upper case names
        // come before "beta", and the project in the sub-folder comes last.
        EXPECT_EQ(run(root), c.found);
        EXPECT_STREQ(search_status(), c.status);
    }
}

TEST_F(Search, TrailingSeparatorsAndMissingFolders)
{
    std::string root = tree("search-trail", "fixed");
    // Two separators too many must not show up in the results: the path found is still root +
    // "/ALPHA".
    set_criteria(root + "//", {"zephyr", 0, 0, 1, 0, 0});
    start_search();
    search_steps(never);
    ASSERT_EQ(search_results().size(), 1u);
    EXPECT_EQ(search_results()[0], root + "/ALPHA");
    // A folder that does not exist ends like a search without matches, and TearDown() checks that
    // no message box came up.
    set_criteria(root + "/nothing", {"zephyr", 1, 1, 1, 1, 1});
    start_search();
    search_steps(never);
    EXPECT_STREQ(search_status(), "Done searching.  0 projects found.");
}

TEST_F(Search, StepsStopWhenAnEventWaitsAndResume)
{
    std::string root = tree("search-steps", "fixed");
    set_criteria(root, {"a", 1, 1, 1, 1, 1});
    // The uninterrupted run is the reference for the one made in single steps.
    V whole = run(root);
    start_search();
    int calls = 0;
    while (ret_searching()) {
        ASSERT_EQ(search_steps(always), 1);
        // The bound turns a walk that does not end into a failure instead of a hang.
        ASSERT_LT(++calls, 1000);
    }
    V rel;
    for (const std::string &p : search_results()) rel.push_back(p.substr(root.size() + 1));
    EXPECT_EQ(rel, whole);
    // one unit per criterion and entry: more than the projects and folders
    EXPECT_GE(calls, 10);
    EXPECT_EQ(search_steps(always), 0);  // nothing runs
}

TEST_F(Search, StopKeepsTheResultsAndCounts)
{
    std::string root = tree("search-stop", "fixed");
    set_criteria(root, {"a", 1, 1, 1, 1, 1});
    start_search();
    // Single units let the loop stop right at the second match, before the walk can add more.
    do
        ASSERT_EQ(search_steps(always), 1);
    while (search_count() < 2);
    stop_search();
    EXPECT_EQ(ret_searching(), 0);
    EXPECT_EQ(search_results().size(), 2u);
    EXPECT_STREQ(search_status(), "Search stopped.  2 projects found.");
    // A new start must drop the two earlier results, or the count below would not be 1.
    start_search();
    do
        search_steps(always);
    while (search_count() < 1);
    stop_search();
    EXPECT_STREQ(search_status(), "Search stopped.  1 project found.");
}

TEST_F(Search, StatusShowsTheFolderCutAtFifty)
{
    std::string root = tree("search-status", "fixed");
    // a short link to the tree, so that the length can be set exactly
    char link[64];
    snprintf(link, sizeof link, "/tmp/plsr%d", (int)getpid());
    // symlink() fails if the name is already there, for instance from a run that broke off under
    // the same process number.
    unlink(link);
    ASSERT_EQ(symlink(root.c_str(), link), 0);
    std::string base = link;
    // Lengths on both sides of the limit: 50 is still shown whole, while 51 loses its last
    // character and gets the "~".
    for (int len : {49, 50, 51, 60}) {
        SCOPED_TRACE(len);
        // "Searching " is 10 characters
        std::string folder = base + "/" + std::string(len - 10 - base.size() - 1, 'x');
        set_criteria(folder, {"a", 1, 1, 1, 1, 0});
        start_search();
        // One unit is enough to put the folder into the status; the search is still running, hence
        // the stop at the end of the loop.
        search_steps(always);
        std::string text = "Searching " + folder;
        ASSERT_EQ((int)text.size(), len);
        std::string expect = len <= 50 ? text + "..." : text.substr(0, 50) + "~...";
        EXPECT_EQ(search_status(), expect);
        stop_search();
    }
    unlink(link);
}

TEST_F(Search, RandomTreeAgreesWithFindAndGrep)
{
    std::string root = tree("search-random", "random 7 300");
    for (const char *word : {"oak", "FIR", "ash"}) {
        SCOPED_TRACE(word);
        // Header values stay off because the shell command below does not look at them.
        set_criteria(root, {word, 1, 0, 1, 1, 1});
        V got = run(root);
        for (std::string &p : got) p = root + "/" + p;
        // Byte order, the same as that of sort under LC_ALL=C, so the two lists can be compared
        // directly.
        std::sort(got.begin(), got.end());
        // project folders not inside other projects; the name without its
        // extension, or the notes and comments, hold the word
        std::string cmd = "find '" + root + "' -type d -iname '*.dir' -prune -print | while read d; do "
                          "b=$(basename \"$d\"); if printf '%s' \"${b%.*}\" | grep -qi -- '" + word + "' || "
                          "grep -qil -- '" + word + "' \"$d\"/HDRNOTE?.TXT \"$d\"/COMMENTS.TXT 2>/dev/null; then "
                          "echo \"${d%.*}\"; fi; done | LC_ALL=C sort";
        FILE *f = popen(cmd.c_str(), "r");
        ASSERT_TRUE(f);
        V want;
        char line[1024];
        while (fgets(line, sizeof line, f)) {
            line[strcspn(line, "\n")] = '\0';
            want.push_back(line);
        }
        pclose(f);
        EXPECT_EQ(got, want);
        // Two empty lists would agree as well, so the word has to occur somewhere.
        EXPECT_FALSE(want.empty());
    }
}

// "ProjSearchDlg" through the dialog's message loop and the test driver; its
// owner does on the idle notification what the main window does.
#include "import/opendlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/settings.h"

namespace {

// Advances the search when the dialog's message loop reports that it is idle. Other messages, and
// idle ones while no search is running, get the default handling.
LRESULT idle_owner(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ENTERIDLE && wp == MSGF_DIALOGBOX && is_searchdlg((HWND)lp) && ret_searching()) {
        dosearch();
        return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

// Filled in while the dialog is open and checked once searchdlg_run() has returned.
struct DlgRun {
    std::string stopping_button, stopped_status, done_status, searching_status;
    int listed = 0;
};

// Drives the dialog through start, stop, restart and choice. Returning 1 asks to be called again
// with the next step; 0 ends the script.
int drive_search(HWND dlg, int step, void *ctx)
{
    DlgRun *r = (DlgRun *)ctx;
    switch (step) {
    case 0:
        // one unit of work per idle notification
        search_pendinghook = always;
        pl_set_dlg_item_text(dlg, 100, "bluebird");
        td_dlg_press(dlg, 110);
        // the press itself queues nothing: a message as a click would bring
        pl_post_message(dlg, WM_NULL, 0, 0);
        return 1;
    case 1:
        r->stopping_button = td_dlg_text(dlg, 110);
        r->searching_status = td_dlg_text(dlg, 109);
        // Button 110 both starts and stops: this second press ends the running search, and the
        // third, in the next step, starts a new one.
        td_dlg_press(dlg, 110);
        r->stopped_status = td_dlg_text(dlg, 109);
        return 1;
    case 2:
        // Without the test's hook the walk is no longer held to one unit per notification and can
        // finish before the next step reads the status.
        search_pendinghook = nullptr;
        td_dlg_press(dlg, 110);
        pl_post_message(dlg, WM_NULL, 0, 0);
        return 1;
    case 3:
        r->done_status = td_dlg_text(dlg, 109);
        r->listed = (int)pl_send_dlg_item_message(dlg, 108, LB_GETCOUNT, 0, 0);
        td_dlg_press(dlg, 111);  // nothing selected: stays open
        pl_send_dlg_item_message(dlg, 108, LB_SETCURSEL, 0, 0);
        td_dlg_press(dlg, 111);
        return 0;
    }
    return 0;
}

}  // namespace

TEST_F(Search, DialogSearchesStopsAndOpensTheChosenProject)
{
    std::string root = tree("search-dialog", "fixed");
    set_criteria(root + "/", {"x", 0, 0, 0, 1, 1});
    td_init();
    // A window class is registered once per process, so a repeated run of this test must not do it
    // again.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = idle_owner;
        wc.lpszClassName = "PLNRTEST:SEARCHOWNER";
        pl_register_class(&wc);
        registered = true;
    }
    HWND owner = pl_create_window(0, "PLNRTEST:SEARCHOWNER", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                  200, nullptr, nullptr, nullptr);
    DlgRun r;
    td_dialog_queue_answer("ProjSearchDlg", drive_search, &r);
    EXPECT_EQ(searchdlg_run(owner), 1);
    // The hook is global; it is cleared here too in case the script ended before its third step.
    search_pendinghook = nullptr;
    EXPECT_EQ(r.stopping_button, "&Stop");
    EXPECT_EQ(r.searching_status.rfind("Searching ", 0), 0u) << r.searching_status;
    EXPECT_EQ(r.stopped_status, "Search stopped.  0 projects found.");
    EXPECT_EQ(r.done_status, "Done searching.  1 project found.");
    EXPECT_EQ(r.listed, 1);
    // the text typed, the folder without its trailing separator
    EXPECT_STREQ(search_string, "bluebird");
    EXPECT_EQ(std::string(search_path), root);
    // The choice is split for the caller: the folder with its trailing separator, and the project
    // name without its extension.
    EXPECT_EQ(std::string(sel_dir), root + "/sub/");
    EXPECT_STREQ(sel_name, "Delta");
    EXPECT_FALSE(is_searchdlg(owner));
    pl_destroy_window(owner);
    // Handles what destroying the window left in the queue, so that later tests start with none of
    // it.
    td_run_until_idle();
}
