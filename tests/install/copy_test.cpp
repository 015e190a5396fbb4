// The copy engine with the overwrite question answered by the driver.
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "install/copy.h"
#include "install/product.h"
#include "platform/dialog_driver.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "tests/install/install_testutil.h"
#include "tests/support/writefault.h"

namespace {

// Holds what one question box showed. answer() fills it by position from control 100, control 105
// and the window caption, so the field order must stay as it is.
struct Asked {
    std::string question, description, caption;
};

// The script and the record of one run of copy_component. The number of entries in asked decides
// which entry of buttons is pressed next, so a fresh object is needed for each run that starts at
// its first button. The queued answers hold a pointer to it, so it must outlive them.
struct Answers {
    std::vector<int> buttons;  // pressed in turn
    std::vector<Asked> asked;
};

// Records the box's texts, then presses the scripted button. The index is taken after the push, so
// the first box uses buttons[0]. With {103, 102} the first question gets No, the second Yes to
// All, and a third would fall back to 101, which is Yes.
int answer(HWND dlg, int step, void *ctx)
{
    Answers *a = (Answers *)ctx;
    // Only step 0 acts. A later step for the same box would otherwise add a second entry to asked
    // and use up the button meant for the next question.
    if (step > 0) return 0;
    char caption[128];
    pl_get_window_text(dlg, caption, sizeof caption);
    a->asked.push_back({td_dlg_text(dlg, 100), td_dlg_text(dlg, 105), caption});
    size_t i = a->asked.size() - 1;
    td_dlg_press(dlg, i < a->buttons.size() ? a->buttons[i] : 101);
    return 1;
}

// Queues one driver answer per expected question.
void expect_questions(Answers *a, int n)
{
    // The answers share one context, so the questions land in a->asked in the order the boxes
    // open. An answer that no box takes stays queued until td_dialog_clear.
    for (int i = 0; i < n; i++) td_dialog_queue_answer("ConfirmDlg", answer, a);
}

// Gives the permission bits alone, or -1 when stat fails, so a missing file can't match an
// expected mode such as 0644.
int mode_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (int)(st.st_mode & 0777) : -1;
}

// Runs two components into one folder. The first is told No and then Yes to All, the second has to
// ask again from the start.
TEST(InstallCopy, SampleFilesAskAndYesToAllHoldsForTheComponentOnly)
{
    std::string dir = inst_setup("copysamples");
    std::string samples = dir + "/SAMPLE AUXILIARY FILES", tutorials = dir + "/TUTORIAL PROJECTS";
    std::string inst = dir + "/home/PLNR";
    for (const char *f : {"A.B80", "DEFAULT.I80", "PLNR.INI", "PLNR.MAT"}) inst_write(samples + "/" + f, "new");
    inst_write(tutorials + "/DEMO.DIR/FILE00.S80", "new");
    inst_write(tutorials + "/README.TXT", "new");
    // README.TXT is put in the target now although the samples don't hold it. It is there to
    // collide with the tutorials' copy in the second run.
    for (const char *f : {"A.B80", "DEFAULT.I80", "PLNR.INI", "PLNR.MAT", "README.TXT"})
        inst_write(inst + "/" + f, "old");
    inst_write(inst + "/DEMO.DIR/FILE00.S80", "old");
    td_dialog_clear();
    Answers a;
    a.buttons = {103, 102};  // No for A.B80, Yes to All for the rest
    expect_questions(&a, 2);
    ASSERT_EQ(copy_component(nullptr, samples.c_str(), inst.c_str(), 1, 1), 1);
    // This must be an ASSERT, because the lines below index asked[0] and asked[1]. Exactly two
    // entries also prove that PLNR.INI and PLNR.MAT were replaced without a question after the 102
    // given for DEFAULT.I80.
    ASSERT_EQ(a.asked.size(), 2u);
    EXPECT_EQ(a.asked[0].question, "WARNING: File A.B80 already exists.  Overwrite?");
    EXPECT_EQ(a.asked[0].description, "DESCRIPTION: Border.");
    EXPECT_EQ(a.asked[0].caption, "Planora Installation");
    EXPECT_EQ(a.asked[1].question, "WARNING: File DEFAULT.I80 already exists.  Overwrite?");
    EXPECT_EQ(a.asked[1].description, "DESCRIPTION: Default Project Template.");
    EXPECT_EQ(inst_read(inst + "/A.B80"), "old");
    for (const char *f : {"DEFAULT.I80", "PLNR.INI", "PLNR.MAT"}) EXPECT_EQ(inst_read(inst + "/" + f), "new") << f;
    // The tutorials that follow ask again.
    Answers b;
    // Yes for DEMO, No for README.TXT. Had the earlier Yes to All carried over, b.asked would be
    // empty and README.TXT would read "new".
    b.buttons = {101, 103};
    expect_questions(&b, 2);
    copy_component(nullptr, tutorials.c_str(), inst.c_str(), 1, 1);
    ASSERT_EQ(b.asked.size(), 2u);
    // A folder named DEMO.DIR is asked about once as the project DEMO, without its suffix, and not
    // file by file.
    EXPECT_EQ(b.asked[0].question, "WARNING: Project DEMO already exists.  Overwrite?");
    EXPECT_EQ(b.asked[0].description, "DESCRIPTION: Planora Project.");
    EXPECT_EQ(b.asked[1].question, "WARNING: File README.TXT already exists.  Overwrite?");
    EXPECT_EQ(b.asked[1].description, "");
    EXPECT_EQ(inst_read(inst + "/DEMO.DIR/FILE00.S80"), "new");
    EXPECT_EQ(inst_read(inst + "/README.TXT"), "old");
    EXPECT_TRUE(td_msgbox_log().empty());
}

// Pairs names that have a description with near neighbours that have none: E.B80 against F.B80,
// and HDRNOTE5.TXT against HDRNOTE6.TXT. The lower-case plnr.mat shows that case doesn't matter,
// and an unmatched name must give an empty string.
TEST(InstallCopy, SettingsQuestionNamesItsDescription)
{
    const struct {
        const char *name;
        int project;
        const char *desc;
    } cases[] = {
        {"PLNR.INI", 0, "DESCRIPTION: Settings."},      {"plnr.mat", 0, "DESCRIPTION: Materials."},
        {"TAPERED.I80", 0, "DESCRIPTION: Default Project Template."},
        {"DEFMULT.H80", 0, "DESCRIPTION: Default Header Layout."},
        {"E.B80", 0, "DESCRIPTION: Border."},            {"F.B80", 0, ""},
        {"HDRNOTE5.TXT", 0, "DESCRIPTION: Default Header Note."},
        {"HDRNOTE6.TXT", 0, ""},                         {"MATERIAL.M80", 0, ""},
        {"DEMO", 1, "DESCRIPTION: Planora Project."},
    };
    inst_setup("desc");
    for (const auto &c : cases) {
        char out[128];
        overwrite_description(c.name, c.project, out, sizeof out);
        EXPECT_STREQ(out, c.desc) << c.name;
    }
}

// Answers No and then Yes for the same project. No must leave it untouched. Yes removes the old
// loose files FILE07.R80 and RPT.TXT, which the medium lacks, but leaves the subfolder OLDSUB and
// its file.
TEST(InstallCopy, ExistingProjectOnYesHoldsExactlyTheMediumsFiles)
{
    std::string dir = inst_setup("copyproj");
    std::string tutorials = dir + "/TUTORIAL PROJECTS", inst = dir + "/PLNR";
    inst_write(tutorials + "/DEMO.DIR/FILE00.S80", "new s");
    inst_write(tutorials + "/DEMO.DIR/FILE01.R80", "new r");
    inst_write(tutorials + "/DEMO.DIR/PLANS/plan.tif", "new plan");
    inst_write(inst + "/DEMO.DIR/FILE00.S80", "old s");
    inst_write(inst + "/DEMO.DIR/FILE07.R80", "old section");
    inst_write(inst + "/DEMO.DIR/RPT.TXT", "old report");
    inst_write(inst + "/DEMO.DIR/OLDSUB/keep.txt", "kept");
    // The snapshot holds names only, so a file rewritten in place would not show in it. That is
    // why the content of FILE00.S80 is read separately after the No.
    const std::string before = inst_tree(inst);

    Answers no;
    no.buttons = {103};
    expect_questions(&no, 1);
    copy_component(nullptr, tutorials.c_str(), inst.c_str(), 1, 1);
    EXPECT_EQ(no.asked.size(), 1u);
    EXPECT_EQ(inst_tree(inst), before);
    EXPECT_EQ(inst_read(inst + "/DEMO.DIR/FILE00.S80"), "old s");

    Answers yes;
    yes.buttons = {101};
    expect_questions(&yes, 2);  // one more queued than asked: none inside the project
    copy_component(nullptr, tutorials.c_str(), inst.c_str(), 1, 1);
    EXPECT_EQ(yes.asked.size(), 1u);
    // Drops the unused second answer. It points at the local yes, which is gone once this test
    // returns, and a later ConfirmDlg could otherwise pick it up.
    td_dialog_clear();
    EXPECT_EQ(inst_tree(inst), "DEMO.DIR/\nDEMO.DIR/FILE00.S80\nDEMO.DIR/FILE01.R80\nDEMO.DIR/OLDSUB/\n"
                               "DEMO.DIR/OLDSUB/keep.txt\nDEMO.DIR/PLANS/\nDEMO.DIR/PLANS/plan.tif\n");
    EXPECT_EQ(inst_read(inst + "/DEMO.DIR/FILE00.S80"), "new s");
    EXPECT_EQ(inst_read(inst + "/DEMO.DIR/OLDSUB/keep.txt"), "kept");
}

// The fourth argument of copy_component asks for writable copies and the fifth for questions. Here
// questions are off, so the existing plnr must be replaced without any dialog.
TEST(InstallCopy, ProgramOverwritesSilentlyAndMakesCopiesWritable)
{
    std::string dir = inst_setup("copyprog");
    std::string prog = dir + "/PROGRAM", inst = dir + "/PLNR";
    inst_write(prog + "/plnr", "new program");
    inst_write(prog + "/planora.png", "icon");
    chmod((prog + "/plnr").c_str(), 0555);
    chmod((prog + "/planora.png").c_str(), 0444);
    inst_write(inst + "/plnr", "old program");
    // The old target is read-only as well, so the copy has to replace a file that its own mode
    // forbids writing.
    chmod((inst + "/plnr").c_str(), 0555);
    td_dialog_clear();
    ASSERT_EQ(copy_component(nullptr, prog.c_str(), inst.c_str(), 1, 0), 1);
    EXPECT_TRUE(td_dialog_log().empty());
    EXPECT_EQ(inst_read(inst + "/plnr"), "new program");
    // Only the owner's write bit is added to the medium's mode: 0555 becomes 0755 and 0444 becomes
    // 0644, so the execute bits survive.
    EXPECT_EQ(mode_of(inst + "/plnr"), 0755);
    EXPECT_EQ(mode_of(inst + "/planora.png"), 0644);
    // Without clearing, the medium's modes are kept.
    ASSERT_EQ(copy_component(nullptr, prog.c_str(), (dir + "/RO").c_str(), 0, 0), 1);
    EXPECT_EQ(mode_of(dir + "/RO/planora.png"), 0444);
    EXPECT_TRUE(td_msgbox_log().empty());
}

// Lets one of two files fail and checks that the other still arrives, that the failed one keeps
// its old bytes and that a single box reports the count.
TEST(InstallCopy, FailedCopyKeepsTheOldFileAndWarnsOnceWithTheCount)
{
    std::string dir = inst_setup("copyfail");
    std::string prog = dir + "/PROGRAM", inst = dir + "/PLNR";
    inst_write(prog + "/plnr", std::string(200000, 'n'));
    inst_write(prog + "/DATA.TXT", std::string(100, 'd'));
    inst_write(inst + "/plnr", "old program");
    inst_write(inst + "/DATA.TXT", "old data");
    // The limit lies between the two sizes: plnr with 200000 bytes can't be written in full, while
    // DATA.TXT has only 100. Keep the sizes on either side of it, or the count of 1 in the warning
    // no longer holds.
    wf_disk_full_after(1000);
    copy_component(nullptr, prog.c_str(), inst.c_str(), 1, 0);
    // Lifted before anything else is written, since the simulated full disk would otherwise still
    // be in force for the files of later tests.
    wf_clear();
    // The old bytes survive, so the target must not be emptied or partly overwritten before the
    // new content is complete.
    EXPECT_EQ(inst_read(inst + "/plnr"), "old program");
    EXPECT_EQ(inst_read(inst + "/DATA.TXT"), std::string(100, 'd'));
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "WARNING: 1 files could not be installed.");
    EXPECT_EQ(td_msgbox_log()[0].caption, "Planora Installation");
    // No temporary is left behind.
    EXPECT_EQ(inst_tree(inst), "DATA.TXT\nplnr\n");
}

// Return values of make_folder: 1 for a new folder and for one already there, 0 when the parent is
// missing or when a plain file has the name.
TEST(InstallCopy, MakeFolderMakesOneLevelOnly)
{
    std::string dir = inst_setup("mkfolder");
    EXPECT_EQ(make_folder((dir + "/ONE").c_str()), 1);
    EXPECT_EQ(make_folder((dir + "/ONE").c_str()), 1);
    EXPECT_EQ(make_folder((dir + "/TWO/THREE").c_str()), 0);
    inst_write(dir + "/FILE", "x");
    EXPECT_EQ(make_folder((dir + "/FILE").c_str()), 0);
    // An existing folder without write permission is accepted and repaired: the owner's write bit
    // turns 0555 into 0755.
    chmod((dir + "/ONE").c_str(), 0555);
    EXPECT_EQ(make_folder((dir + "/ONE").c_str()), 1);
    EXPECT_EQ(mode_of(dir + "/ONE"), 0755);
    // Neither the source nor the target's parent exists, so copy_tree has to report 0.
    EXPECT_EQ(copy_tree((dir + "/NOWHERE").c_str(), (dir + "/TWO/THREE").c_str(), 1, 0), 0);
}

// The medium's files are everyone's to read; the copies are the installer's
// own, a project's private as the program keeps them, the rest as on the
// medium.
TEST(InstallCopy, ProjectFoldersAreCopiedPrivate)
{
    std::string dir = inst_setup("copyprivate");
    std::string samples = dir + "/SAMPLES", tutorials = dir + "/TUTORIALS", inst = dir + "/PLNR";
    inst_write(samples + "/DEFMULT.H80", "header");
    inst_write(tutorials + "/DEMO.DIR/FILE00.S80", "sections");
    inst_write(tutorials + "/DEMO.DIR/PLANS/plan.tif", "plan");
    inst_write(tutorials + "/NOTES/READ.TXT", "notes");
    for (const char *f : {"/SAMPLES", "/TUTORIALS", "/TUTORIALS/DEMO.DIR", "/TUTORIALS/DEMO.DIR/PLANS", "/TUTORIALS/NOTES"})
        chmod((dir + f).c_str(), 0755);
    for (const char *f : {"/SAMPLES/DEFMULT.H80", "/TUTORIALS/DEMO.DIR/FILE00.S80", "/TUTORIALS/DEMO.DIR/PLANS/plan.tif",
                          "/TUTORIALS/NOTES/READ.TXT"})
        chmod((dir + f).c_str(), 0644);
    // Pins the mask so that the expected modes don't depend on the shell that runs the tests. It
    // is restored right after the copies because it belongs to the whole process.
    mode_t mask = umask(022);
    EXPECT_EQ(copy_component(nullptr, samples.c_str(), inst.c_str(), 1, 1), 1);
    EXPECT_EQ(copy_component(nullptr, tutorials.c_str(), inst.c_str(), 1, 1), 1);
    umask(mask);
    // Privacy reaches every level of a project: DEMO.DIR and PLANS go from 0755 to 0700, and their
    // files from 0644 to 0600. NOTES is a plain folder and DEFMULT.H80 a loose file, so both keep
    // the medium's modes.
    const struct {
        const char *path;
        int mode;
    } want[] = {{"DEFMULT.H80", 0644},       {"DEMO.DIR", 0700},       {"DEMO.DIR/FILE00.S80", 0600},
                {"DEMO.DIR/PLANS", 0700},    {"DEMO.DIR/PLANS/plan.tif", 0600}, {"NOTES", 0755},
                {"NOTES/READ.TXT", 0644}};
    for (const auto &w : want) EXPECT_EQ(mode_of(inst + "/" + w.path), w.mode) << w.path;
    EXPECT_EQ(inst_read(inst + "/DEMO.DIR/PLANS/plan.tif"), "plan");
    EXPECT_TRUE(td_msgbox_log().empty());
}

// A folder that is there but that this user may not write in is no install
// folder: make_folder refuses it, and a copy into it counts every file it
// would have held. Run as another user (root's tests set one up), on a
// folder of root's with its usual modes.
TEST(InstallCopy, FolderThisUserCannotWriteIsRefusedAndItsFilesCounted)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a part as another user";
    std::string dir = inst_setup("copyforeign");
    // The other user must be able to pass through the temporary folder to reach anything below it.
    // The source folders are opened up further down for the same reason.
    chmod(dir.c_str(), 0755);
    std::string theirs = dir + "/ROOTS", own = dir + "/OWN", src = dir + "/TUTORIALS";
    mkdir(theirs.c_str(), 0755);
    mkdir(own.c_str(), 0755);
    inst_write(src + "/DEMO.DIR/FILE00.S80", "a");
    inst_write(src + "/DEMO.DIR/PLANS/plan.tif", "b");
    inst_write(src + "/README.TXT", "c");
    for (const char *f : {"", "/DEMO.DIR", "/DEMO.DIR/PLANS"}) chmod((src + f).c_str(), 0755);
    for (const char *f : {"/DEMO.DIR/FILE00.S80", "/DEMO.DIR/PLANS/plan.tif", "/README.TXT"})
        chmod((src + f).c_str(), 0644);
    const uid_t nobody = 65534;
    // Only OWN changes hands. ROOTS stays root's with mode 0755, so the child may look into it but
    // not write.
    ASSERT_EQ(chown(own.c_str(), nobody, nobody), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // A gtest failure recorded in the child would be lost with its memory, so each check sets one
    // bit and the parent reads them from the exit status. _exit leaves without running the exit
    // handlers or flushing the buffers inherited from the parent.
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(100);
        int bits = 0;
        if (make_folder(theirs.c_str()) == 0) bits |= 1;
        if (make_folder(own.c_str()) == 1) bits |= 2;
        // copy_failures is a global running count, so it is zeroed before each copy. The first
        // copy must then count exactly 3: FILE00.S80, plan.tif and README.TXT, including the two
        // in subfolders that could not be made.
        copy_failures = 0;
        if (copy_tree(src.c_str(), theirs.c_str(), 1, 0) == 0 && copy_failures == 3) bits |= 4;
        copy_failures = 0;
        if (copy_tree(src.c_str(), own.c_str(), 1, 0) == 1 && copy_failures == 0) bits |= 8;
        _exit(bits);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    int bits = WEXITSTATUS(status);
    // The four checks add up to at most 15, so 100 can't be a result of theirs. It must be ruled
    // out before the bits are tested, since 100 contains the bit 4 and would pass that check.
    ASSERT_NE(bits, 100) << "could not become another user";
    EXPECT_TRUE(bits & 1) << "a folder of root's was taken as an install folder";
    EXPECT_TRUE(bits & 2) << "the user's own folder was refused";
    EXPECT_TRUE(bits & 4) << "a copy into root's folder did not count its 3 files";
    EXPECT_TRUE(bits & 8) << "a copy into the user's own folder failed";
    EXPECT_EQ(inst_tree(theirs), "");
    EXPECT_EQ(inst_tree(own), "DEMO.DIR/\nDEMO.DIR/FILE00.S80\nDEMO.DIR/PLANS/\nDEMO.DIR/PLANS/plan.tif\nREADME.TXT\n");
}

}  // namespace

namespace {

// On a real display with real keys (tests/scripts/install_xvfb.sh):
// Alt+A answers Yes to All, Esc answers No.
TEST(InstallCopy, RealDisplayConfirmKeys)
{
    const char *env = std::getenv("PLNR_REAL_KEYS");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_KEYS=1 on an X display with xdotool";
    std::string dir = inst_setup("copykeys");
    std::string samples = dir + "/SAMPLES", tutorials = dir + "/TUTORIALS", inst = dir + "/PLNR";
    for (const char *f : {"A.B80", "PLNR.INI", "PLNR.MAT"}) {
        inst_write(samples + "/" + f, "new");
        inst_write(inst + "/" + f, "old");
    }
    inst_write(tutorials + "/DEMO.DIR/FILE00.S80", "new");
    inst_write(inst + "/DEMO.DIR/FILE00.S80", "old");
    // The functions handed to the driver are captureless lambdas, which can use only statics from
    // this scope. Statics keep their values when the test is repeated in one process, hence the
    // explicit resets.
    static int waited;
    waited = 0;
    // Returning 1 keeps the loop waiting and 0 ends it. At 10 ms a call, 500 calls give about 5
    // seconds, shared by both copies because waited is not reset between them.
    td_set_idle_hook([]() -> int {
        // the display's events arrive while the loop waits
        if (++waited > 500) return 0;
        usleep(10000);
        return 1;
    });
    static const char *keys;
    static std::vector<std::string> asked;
    asked.clear();
    // Presses no button itself and returns 0, so the box can only be answered by the key that
    // arrives from the display.
    TD_DIALOG_FN press = [](HWND dlg, int step, void *) -> int {
        if (step == 0) {
            asked.push_back(td_dlg_text(dlg, 100));
            pl_set_active_window(dlg);
            // The command runs in the background so that the dialog's loop can go on and receive
            // the key after the 0.3 seconds. The status 0 therefore only says that the shell
            // started it, not that xdotool worked.
            std::string cmd = std::string("sleep 0.3; xdotool key ") + keys + " &";
            EXPECT_EQ(std::system(cmd.c_str()), 0);
        }
        return 0;
    };
    keys = "alt+a";
    td_dialog_queue_answer("ConfirmDlg", press);
    copy_component(nullptr, samples.c_str(), inst.c_str(), 1, 1);
    keys = "Escape";
    td_dialog_queue_answer("ConfirmDlg", press);
    copy_component(nullptr, tutorials.c_str(), inst.c_str(), 1, 1);
    td_set_idle_hook(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"WARNING: File A.B80 already exists.  Overwrite?",
                                               "WARNING: Project DEMO already exists.  Overwrite?"}));
    // One Alt+A must cover all three files although only A.B80 was asked about, while Esc leaves
    // the project as it was.
    for (const char *f : {"A.B80", "PLNR.INI", "PLNR.MAT"}) EXPECT_EQ(inst_read(inst + "/" + f), "new") << f;
    EXPECT_EQ(inst_read(inst + "/DEMO.DIR/FILE00.S80"), "old");
}

}  // namespace
