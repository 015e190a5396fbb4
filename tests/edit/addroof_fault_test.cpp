// Add Roof Section's commit and its Undo with faults injected into the
// writes: killed at each write in turn, and a full disk. The project is
// opened again after each fault: it holds the earlier sections and not the
// new one, or the new one whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "edit/addroof.h"
#include "model/commitmark.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "tests/edit/fault_support.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

std::vector<pnt> square(double x, double y, double s) { return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}; }

// The outline the commit stores: n points on a circle.
std::vector<pnt> circle(int n)
{
    std::vector<pnt> p;
    for (int i = 0; i < n; i++)
        p.push_back({6000 + 800 * std::cos(i * 2 * M_PI / n), 6000 + 800 * std::sin(i * 2 * M_PI / n)});
    return p;
}

struct Fixture : FaultProject {
    std::map<std::string, std::string> pristine;
    std::vector<pnt> pts;
    ADDROOFSTATE st{};

    // The new section as Add Roof Section stores it.
    void commit()
    {
        INFREC inf;
        if (i_get_rec(0, &inf) == INFREC_SIZE) newsect_inf = inf;
        st.pts = pts.data();
        st.count = (int)pts.size() - 1;
        edgeprops_default(&st.defedge);
        addroof_commit(nullptr, &st);
    }
    // Opens the project again as the next run of the program would; the
    // messages that gave.
    std::string reopen_messages()
    {
        td_msgbox_clear();
        open();
        close();
        return fp_messages();
    }
};

int press_name(HWND dlg, int, void *)
{
    pl_set_dlg_item_text(dlg, 100, "NEW");
    td_dlg_press(dlg, 106);
    return 0;
}

// A project with two sections (and more when asked) beside a projects
// folder of its own (inside mounted when given); the AddRoofDlg choices
// name the new section "NEW".
void make_fixture(Fixture *f, const char *tag, int npts, const std::string &projects = "", int more = 0)
{
    fp_setup(f, tag, projects);
    f->open();
    sectfix_addsection("A", '0', square(1000, 1000, 500));
    sectfix_addsection("B", '0', square(2000, 1000, 500));
    for (int i = 0; i < more; i++)
        sectfix_addsection(("M" + std::to_string(i)).c_str(), '0',
                           square(1000 + 600 * (i % 10), 2000 + 600 * (i / 10), 500));
    f->close();
    f->pristine = wf_folder(f->proj);
    td_dialog_queue_answer("AddRoofDlg", press_name, nullptr);
    ASSERT_EQ(pl_dialog_box("AddRoofDlg", nullptr, AddRoofDlgProc, 0), 1);
    f->pts = circle(npts);
    f->pts.push_back(f->pts[0]);  // the rubber point
}

}  // namespace

// In a project of 3 sections and of 43: the section list is journaled by
// the records the change overwrites, in the middle of a larger list too.
TEST(AddRoofFault, KilledAtEachWriteLeavesAllOrNothing)
{
    for (int more : {0, 40}) {
        SCOPED_TRACE(more);
        Fixture f;
        make_fixture(&f, more ? "arkillmany" : "arkill", 6, "", more);
        auto open = [&f] { f.open(); };
        // The whole change, once, for reference.
        ASSERT_EQ(wf_child(open, [&f] { f.commit(); }, 0), 0);
        auto complete = wf_folder(f.proj);
        std::string made = more ? "FILE43.R80" : "FILE03.R80";
        ASSERT_EQ(complete.count(made), 1u);
        ASSERT_NE(complete, f.pristine);
        auto commit = [&f] { f.commit(); };
        auto reopen = [&f] { return f.reopen_messages(); };
        FPKILLS k = fp_kill_each_write(f, f.pristine, f.pristine, complete, open, commit, reopen, 500, "add roof");
        EXPECT_TRUE(k.ended);
        // The commit writes a few dozen times, most of them under the marker.
        EXPECT_GT(k.kills, 20);
        EXPECT_GT(k.recovered, 10);
    }
}

TEST(AddRoofFault, UndoAndRedoKilledAtEachWriteLeaveOneStateOrTheOther)
{
    Fixture f;
    make_fixture(&f, "arundokill", 5);
    auto added = [&f] {
        f.open();
        f.commit();
    };
    ASSERT_EQ(wf_child(added, [] {}, 0), 0);
    auto complete = wf_folder(f.proj);
    wf_put_folder(f.proj, f.pristine);
    ASSERT_EQ(wf_child(added, [] { undo_cmd(); }, 0), 0);
    auto undone = wf_folder(f.proj);
    ASSERT_EQ(undone.count("FILE03.R80"), 0u);
    ASSERT_EQ(undone["FILE00.S80"], f.pristine["FILE00.S80"]);
    struct Case {
        const char *what;
        std::function<void()> setup, act;
        std::map<std::string, std::string> *from, *to;
    } cases[] = {
        {"undo", added, [] { undo_cmd(); }, &complete, &undone},
        {"redo", [&] { added(); undo_cmd(); }, [] { redo_cmd(); }, &undone, &complete},
    };
    auto reopen = [&f] { return f.reopen_messages(); };
    for (auto &c : cases) {
        FPKILLS k = fp_kill_each_write(f, f.pristine, *c.from, *c.to, c.setup, c.act, reopen, 300, c.what);
        EXPECT_TRUE(k.ended) << c.what;
        EXPECT_GT(k.kills, 3) << c.what;
    }
}

namespace {

// One commit on a disk that holds budget more bytes (hook) or is really
// that full (tmpfs): stored whole, or refused with "disk full" and the
// project as it was, in its files and in memory.
void expect_whole_or_refused(Fixture &f, const std::function<void()> &fill, const std::function<void()> &unfill,
                             int *refused, const std::string &what)
{
    wf_put_folder(f.proj, f.pristine);
    f.open();
    int before = sec_count();
    td_msgbox_clear();
    fill();
    f.commit();
    unfill();
    std::string msgs = fp_messages();
    int added = sec_count() == before + 1;
    if (!added) {
        (*refused)++;
        EXPECT_EQ(sec_count(), before) << what;
        EXPECT_NE(msgs.find("disk full"), std::string::npos) << what << ": " << msgs;
        EXPECT_STREQ(cur_section, "FILE00") << what;
    } else if (!msgs.empty()) {
        // Stored, without its undo step when a snapshot did not fit.
        EXPECT_NE(msgs.find("to the undo folder (disk full)"), std::string::npos) << what << ": " << msgs;
    }
    f.close();
    auto now = wf_folder(f.proj);
    if (added) EXPECT_EQ(now.count("FILE03.R80"), 1u) << what;
    else EXPECT_EQ(now, f.pristine) << what;
}

}  // namespace

TEST(AddRoofFault, FullDiskThroughTheWriteHook)
{
    Fixture f;
    make_fixture(&f, "arfullhook", 40);
    int refused = 0;
    for (long budget : {0L, 200L, 900L, 2000L, 3000L, 5000L, 8000L, 12000L, 200000L}) {
        expect_whole_or_refused(
            f, [budget] { wf_disk_full_after(budget); }, [] { wf_clear(); }, &refused,
            "budget " + std::to_string(budget));
    }
    EXPECT_GE(refused, 4);
    EXPECT_LT(refused, 9);
}

TEST(AddRoofFault, FullDiskOnASmallFileSystem)
{
    std::string mnt = test_tempdir("arfullmnt");
    if (geteuid() != 0 || !wf_mount_tmpfs(mnt, 1 << 20))
        GTEST_SKIP() << "no mount rights: the full disk is tested through the write hook only";
    Fixture f;
    make_fixture(&f, "arfullfs", 150, mnt);
    int refused = 0;
    std::string filler = mnt + "/FILLER";
    for (int pages = 1; pages <= 14; pages++) {
        auto fill = [&] {
            // Full to the last page, then the pages asked for freed again.
            FILE *out = fopen(filler.c_str(), "wb");
            std::string block(4096, 'x');
            while (fwrite(block.data(), 1, block.size(), out) == block.size() && fflush(out) == 0) {
            }
            fclose(out);
            struct stat st;
            stat(filler.c_str(), &st);
            truncate(filler.c_str(), st.st_size > pages * 4096 ? st.st_size - pages * 4096 : 0);
        };
        expect_whole_or_refused(f, fill, [&] { unlink(filler.c_str()); }, &refused,
                                "free pages " + std::to_string(pages));
    }
    wf_unmount(mnt);
    EXPECT_GE(refused, 2);
    EXPECT_LT(refused, 14);
}
