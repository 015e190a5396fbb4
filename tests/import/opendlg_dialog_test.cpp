// The open dialog and the folder browser, answered through the test driver.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "import/opendlg.h"
#include "model/folderlist.h"
#include "model/project.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/settings.h"
#include "tests/support/freshstate.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"

namespace {
// Runs the open dialog and the folder browser to their end through callbacks queued with the test
// driver. A test queues a callback under the dialog's name and then makes the run call, during
// which the callback reads the controls into a struct on the test's stack, acts on them and
// presses a button. The test then compares that struct, the return value and the globals sel_name
// and sel_dir. The fixture makes a small folder tree and points projects_path at it. Queuing has
// to come before the run call, since the callback works on the dialog while it is open.
struct Seen {
    std::string caption, namelabel, name, path, typed;
    std::vector<std::string> names, folders;
    int press = 105;
    bool enter_on_list = false;  // step into the folder list's first sub-folder first
    int enter_index = 1;         // the entry stepped into
    std::vector<int> visible;    // ids checked for visibility, in order
    std::vector<int> shown;
};

// Serves combo boxes and list boxes alike: both take an index and a buffer in their text message,
// so the caller passes just the two message numbers. The text messages are given no buffer size,
// so entries must stay under 300 bytes. An error count of -1 gives an empty result.
std::vector<std::string> items(HWND ctl, UINT count, UINT text)
{
    std::vector<std::string> out;
    int n = (int)pl_send_message(ctl, count, 0, 0);
    for (int i = 0; i < n; i++) {
        char buf[300] = "";
        pl_send_message(ctl, text, i, (LPARAM)buf);
        out.push_back(buf);
    }
    return out;
}

// Takes the dialog's state before anything is typed, so name holds what the dialog itself put
// there. shown gets a 1 or 0 for each id in visible, in the same order.
void read(HWND dlg, Seen *s)
{
    char buf[300] = "";
    pl_get_window_text(dlg, buf, sizeof buf);
    s->caption = buf;
    s->namelabel = td_dlg_text(dlg, 100);
    s->name = td_dlg_text(dlg, 101);
    s->path = td_dlg_text(dlg, 107);
    s->names = items(td_dlg_item(dlg, 101), CB_GETCOUNT, CB_GETLBTEXT);
    s->folders = items(td_dlg_item(dlg, 104), LB_GETCOUNT, LB_GETTEXT);
    s->shown.clear();
    for (int id : s->visible) s->shown.push_back(pl_is_window_visible(td_dlg_item(dlg, id)) ? 1 : 0);
}

// Returning 1 keeps the dialog open and asks for another call with the next step; 0 means the
// callback is done. With enter_on_list the first call just steps into the folder, so read()
// describes the folder arrived in, not the starting one.
int answer(HWND dlg, int step, void *ctx)
{
    Seen *s = (Seen *)ctx;
    if (s->enter_on_list && step == 0) {
        HWND list = td_dlg_item(dlg, 104);
        // The Return key goes to the focused control; on the folder list it means a step into the
        // folder instead of accepting the name.
        pl_set_focus(list);
        pl_send_message(list, LB_SETCURSEL, s->enter_index, 0);  // entry 0 is "[..]"
        td_key(VK_RETURN);
        return 1;
    }
    read(dlg, s);
    // An empty typed leaves the dialog's own starting name in the box.
    if (!s->typed.empty()) pl_set_dlg_item_text(dlg, 101, s->typed.c_str());
    td_dlg_press(dlg, s->press);
    return 0;
}

// The dialogs read and change globals, so the path settings are saved in SetUp and put back in
// TearDown, and proj_open is cleared for the test that sets it.
struct OpenDlgTest : ::testing::Test {
    std::string dir;
    int usepath = 0;
    std::string path;
    void SetUp() override
    {
        fresh_state();
        dir = test_tempdir("opendlg");
        // SUB has to come before SUB/DEEP.DIR, because mkdir makes no parents. The names ending in
        // .DIR are listed as projects without that ending.
        for (const char *d : {"ROOF1.DIR", "ROOF2.DIR", "SUB", "SUB/DEEP.DIR", "KV.UND"})
            mkdir((dir + "/" + d).c_str(), 0755);
        usepath = projects_usepath;
        path = projects_path;
        projects_usepath = 1;
        snprintf(projects_path, sizeof projects_path, "%s", dir.c_str());
    }
    void TearDown() override
    {
        projects_usepath = usepath;
        snprintf(projects_path, sizeof projects_path, "%s", path.c_str());
        proj_open = 0;
    }
    int run(int mode, Seen *s)
    {
        td_dialog_queue_answer("OpenDlg", answer, s);
        return opendlg_run(nullptr, mode);
    }
};
}  // namespace

TEST_F(OpenDlgTest, OpensAListedProjectWithItsFoldersAndPath)
{
    Seen s;
    s.typed = "ROOF2";
    // Of these ids just the last, 150, is expected to be visible in open mode, hence the seven
    // zeros and a one below.
    s.visible = {201, 202, 204, 300, 301, 400, 401, 150};
    ASSERT_EQ(run(OPENDLG_OPEN, &s), 1);
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"OpenDlg"});
    EXPECT_EQ(s.caption, "Open Project");
    EXPECT_EQ(s.namelabel, "Project &Name:");
    EXPECT_EQ(s.name, "");
    EXPECT_EQ(s.names, (std::vector<std::string>{"ROOF1", "ROOF2"}));
    // Project folders and the undo folder are not folders to browse.
    EXPECT_EQ(s.folders, (std::vector<std::string>{"[..]", "[SUB]"}));
    EXPECT_EQ(s.shown, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_STREQ(sel_name, "ROOF2");
    EXPECT_EQ(std::string(sel_dir), dir + "/");
}

TEST_F(OpenDlgTest, CancelEndsWithNothingChosen)
{
    Seen s;
    s.typed = "ROOF1";
    s.press = 106;
    EXPECT_EQ(run(OPENDLG_OPEN, &s), 0);
}

TEST_F(OpenDlgTest, OpenTakesANewNameButDeleteOnlyAListedOne)
{
    // A blank name is refused even where a new one is allowed. Deleting matches without regard to
    // case, so "roof1" finds ROOF1 while "NOPE" ends with 0.
    struct Case {
        int mode;
        const char *typed;
        int result;
    } cases[] = {
        {OPENDLG_OPEN, "NEWROOF", 1}, {OPENDLG_OPEN, "  ", 0},       {OPENDLG_DELETE, "NOPE", 0},
        {OPENDLG_DELETE, "roof1", 1}, {OPENDLG_SAVEAS, "COPY1", 1},
    };
    for (const Case &c : cases) {
        Seen s;
        s.typed = c.typed;
        EXPECT_EQ(run(c.mode, &s), c.result) << c.mode << " " << c.typed;
        if (c.mode == OPENDLG_DELETE) {
            EXPECT_EQ(s.caption, "Delete Project");
        }
    }
}

TEST_F(OpenDlgTest, SaveAsStartsWithTheOpenProjectsName)
{
    // These two globals are enough to pass for an open project; no project files are needed.
    proj_open = 1;
    snprintf(proj_name, PROJ_PATHLEN, "ROOF1");
    Seen s;
    s.press = 106;
    run(OPENDLG_SAVEAS, &s);
    EXPECT_EQ(s.caption, "Save Project As...");
    EXPECT_EQ(s.name, "ROOF1");
}

// A folder line too long for its label even shortened shows fewer
// folders, then the end of the last name: never a cut text, always the
// end of the path.
TEST_F(OpenDlgTest, TheFolderLineShortensFurtherToFitItsLabel)
{
    // The literal is split after \xA4 because the "c" of "cher" is a hex digit and would be read
    // as part of the escape. The 60 x's make a last name too long to show whole, and the short a/b
    // is still shortened because the test folder's own path stands before it.
    for (std::string sub : {std::string("J\xC3\xBCrgen M\xC3\xBCller Architekten/D\xC3\xA4" "cher und Fassaden 2027"),
                            "J\xC3\xBCrgen/" + std::string(60, 'x'), std::string("a/b")}) {
        std::string folder = dir + "/" + sub;
        // Makes the parents one level at a time. For "a/b" the first pass names the test folder
        // itself, which already exists and fails harmlessly, the next makes "a", and the mkdir
        // after the loop makes "a/b".
        for (size_t at = dir.size() + 1; at != std::string::npos; at = folder.find('/', at + 1))
            mkdir(folder.substr(0, at).c_str(), 0755);
        mkdir(folder.c_str(), 0755);
        snprintf(projects_path, sizeof projects_path, "%s", folder.c_str());
        Seen s;
        s.press = 106;
        // Carries the Seen and the measurement through the single context pointer; -1 would show
        // that the callback never ran.
        struct Fit {
            Seen *s;
            int fits;
        } fit{&s, -1};
        td_dialog_queue_answer("OpenDlg", [](HWND dlg, int step, void *ctx) -> int {
            ((Fit *)ctx)->fits = td_control_text_fits(td_dlg_item(dlg, 107));
            return answer(dlg, step, ((Fit *)ctx)->s);
        }, &fit);
        opendlg_run(nullptr, OPENDLG_OPEN);
        // The path in the form the dialog displays, so the comparison below is with shown text,
        // not with the folder's real name.
        std::string whole = shown_upper_name(folder + "/");
        EXPECT_EQ(fit.fits, 1) << s.path;
        ASSERT_GE(s.path.size(), 5u);
        EXPECT_EQ(s.path.compare(0, 4, "/..."), 0) << s.path;
        // Skips the leading "/..." and compares the rest with an equally long tail of the full
        // path: for "/.../SUB/", 9 characters, the last 5, "/SUB/", must match.
        EXPECT_EQ(whole.compare(whole.size() - (s.path.size() - 4), std::string::npos, s.path, 4), 0) << s.path;
    }
}

TEST_F(OpenDlgTest, OkOnTheFolderListStepsIntoTheFolder)
{
    Seen s;
    s.enter_on_list = true;
    // Typed on the second call, after the step, so the name is looked up in SUB.
    s.typed = "DEEP";
    ASSERT_EQ(run(OPENDLG_OPEN, &s), 1);
    EXPECT_EQ(s.names, std::vector<std::string>{"DEEP"});
    EXPECT_EQ(s.folders, std::vector<std::string>{"[..]"});
    EXPECT_EQ(std::string(sel_dir), dir + "/SUB/");
    // as the rule shortens it, or further where the label is too narrow for that
    EXPECT_TRUE(s.path == shorten_path_text(dir + "/SUB/") || s.path == "/.../SUB/") << s.path;
    EXPECT_STREQ(sel_name, "DEEP");
}

// Two folders whose names the code page cannot show look alike in the
// list; each entry steps into its own folder.
TEST_F(OpenDlgTest, FoldersShownAlikeAreEachEnteredAsThemselves)
{
    const std::string roof = "/\xE5\xB1\x8B\xE6\xA0\xB9", building = "/\xE5\xBB\xBA\xE7\x89\xA9";
    // Each folder holds a project of its own, A or B, so the name list tells which one was really
    // entered.
    for (const std::string &d : {roof, roof + "/A.DIR", building, building + "/B.DIR"})
        mkdir((dir + d).c_str(), 0755);
    std::vector<std::string> dirs, names;
    // Entries 1 and 2 are expected to be the two look-alikes, ahead of SUB. Which of them comes
    // first is not assumed, so the results are sorted before comparing.
    for (int i : {1, 2}) {
        Seen s;
        s.enter_on_list = true;
        s.enter_index = i;
        // Leaving with 106 still keeps sel_dir at the folder stepped into, which is what is
        // collected here.
        s.press = 106;
        run(OPENDLG_OPEN, &s);
        dirs.push_back(sel_dir);
        names.push_back(s.names.empty() ? "" : s.names[0]);
        if (i == 1) {
            EXPECT_EQ(s.folders.size(), 1u);  // inside: only "[..]"
        }
    }
    std::sort(dirs.begin(), dirs.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dirs, (std::vector<std::string>{dir + roof + "/", dir + building + "/"}));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

namespace {
int pick_index;
// Chooses entry pick_index of the name box, as a click in its list does.
int pick_name(HWND dlg, int, void *)
{
    HWND box = td_dlg_item(dlg, 101);
    pl_send_message(box, CB_SETCURSEL, pick_index, 0);
    // CB_SETCURSEL sends no notification of its own, so the dialog would not learn of the choice
    // without this message.
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), (LPARAM)box);
    td_dlg_press(dlg, 105);
    return 0;
}
}  // namespace

// Two projects whose names the code page cannot show are listed alike; the
// one chosen is the one opened.
TEST_F(OpenDlgTest, ProjectsShownAlikeOpenTheOneChosen)
{
    for (const char *d : {"/\xE5\xB1\x8B.DIR", "/\xE5\xAE\xB6.DIR"}) mkdir((dir + d).c_str(), 0755);
    std::vector<std::string> chosen;
    for (int i : {0, 1}) {
        pick_index = i;
        td_dialog_queue_answer("OpenDlg", pick_name, nullptr);
        // Delete mode accepts just listed names, so a result of 1 means the entry was traced back
        // to a real project. The run reports the choice and removes nothing, so both folders are
        // still there for the second pass.
        ASSERT_EQ(opendlg_run(nullptr, OPENDLG_DELETE), 1);
        chosen.push_back(sel_name);
    }
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<std::string>{"\xE5\xAE\xB6", "\xE5\xB1\x8B"}));
}

namespace {
struct PlanSeen {
    std::string label;
    std::vector<std::string> types, before, after;
    int widened = 0;
};

// Reads the name list on both sides of the type change. The messages are sent, not posted, so the
// list is already refilled when after is read.
int choose_tiff(HWND dlg, int step, void *ctx)
{
    PlanSeen *s = (PlanSeen *)ctx;
    if (step > 0) return 0;
    s->label = td_dlg_text(dlg, 200);
    s->types = items(td_dlg_item(dlg, 202), CB_GETCOUNT, CB_GETLBTEXT);
    s->before = items(td_dlg_item(dlg, 101), CB_GETCOUNT, CB_GETLBTEXT);
    RECT r;
    pl_get_client_rect(dlg, &r);
    s->widened = r.right - r.left;
    // The user picks "TIFF Document (*.TIFF)".
    HWND box = td_dlg_item(dlg, 202);
    pl_send_message(box, CB_SETCURSEL, 2, 0);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(202, CBN_SELCHANGE), (LPARAM)box);
    s->after = items(td_dlg_item(dlg, 101), CB_GETCOUNT, CB_GETLBTEXT);
    td_dlg_press(dlg, 106);
    return 0;
}
}  // namespace

TEST_F(OpenDlgTest, PlanImagesListOnlyTheChosenTypesExtension)
{
    // One file per case: A.TIF is listed at the start, B.tiff after the change despite its lower
    // case, and C.PLN in neither list.
    for (const char *f : {"A.TIF", "B.tiff", "C.PLN"}) {
        FILE *fp = fopen((dir + "/" + f).c_str(), "wb");
        ASSERT_TRUE(fp);
        fclose(fp);
    }
    int ext = plan_extension, usep = plan_usepath;
    plan_extension = 1;
    plan_usepath = 0;
    PlanSeen s;
    td_dialog_queue_answer("OpenDlg", choose_tiff, &s);
    EXPECT_EQ(opendlg_run(nullptr, OPENDLG_PLAN), 0);
    EXPECT_EQ(s.label, "File&s of Type:");
    ASSERT_EQ(s.types.size(), 7u);
    EXPECT_EQ(s.types[2], "TIFF Document (*.TIFF)");
    EXPECT_EQ(s.before, std::vector<std::string>{"A"});
    EXPECT_EQ(s.after, std::vector<std::string>{"B"});
    // plan_extension counts from 1 while the combo box counts from 0, so entry 2 is stored as 3.
    // It is kept although the dialog was left with 106.
    EXPECT_EQ(plan_extension, 3);
    // 281 dialog units are far less than the plan dialog's width plus 150 pixels.
    EXPECT_GT(s.widened, 150 + 281);
    plan_extension = ext;
    plan_usepath = usep;
}

namespace {
struct BrowseSeen {
    std::string label;
    std::vector<std::string> folders;
    int focus = 0;
    bool step = false;
};

// Reads the controls at step 0 alone, so after a step into a folder the struct still describes the
// starting one. The second call then just presses button 1.
int browse(HWND dlg, int step, void *ctx)
{
    BrowseSeen *s = (BrowseSeen *)ctx;
    if (step == 0) {
        s->label = td_dlg_text(dlg, 103);
        s->folders = items(td_dlg_item(dlg, 110), LB_GETCOUNT, LB_GETTEXT);
        s->focus = pl_get_dlg_ctrl_id(pl_get_focus());
        if (s->step) {
            pl_send_message(td_dlg_item(dlg, 110), LB_SETCURSEL, 1, 0);
            td_key(VK_RETURN);  // the folder list has the focus: a step
            return 1;
        }
    }
    td_dlg_press(dlg, 1);
    return 0;
}
}  // namespace

TEST_F(OpenDlgTest, FolderBrowserStartsInTheProjectsFolderAndSteps)
{
    BrowseSeen s;
    td_dialog_queue_answer("DirBrowserDlg", browse, &s);
    ASSERT_EQ(dirbrowser_run(nullptr, "Projects"), 1);
    EXPECT_EQ(s.label, "Projects &Directory:");
    EXPECT_EQ(s.folders, (std::vector<std::string>{"[..]", "[SUB]"}));
    EXPECT_EQ(s.focus, 110);
    // The browser leaves sel_dir without a closing slash, unlike the open dialog, which ends it
    // with one.
    EXPECT_EQ(std::string(sel_dir), dir);

    BrowseSeen t;
    t.step = true;
    td_dialog_queue_answer("DirBrowserDlg", browse, &t);
    ASSERT_EQ(dirbrowser_run(nullptr, "Plot"), 1);
    EXPECT_EQ(std::string(sel_dir), dir + "/SUB");

    BrowseSeen c;
    // The comma expression presses button 2 and then returns 0, so the run ends with nothing
    // chosen.
    td_dialog_queue_answer("DirBrowserDlg", [](HWND dlg, int, void *) { return td_dlg_press(dlg, 2), 0; }, &c);
    EXPECT_EQ(dirbrowser_run(nullptr, "Plot"), 0);
}
