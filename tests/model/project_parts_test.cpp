/*
 * Checks the parts around a project on disk: header record files, project settings, folder and
 * drive lists, the recent projects menu, save-as and the view of a new project. Tests that touch
 * the disk work in a folder from proj_scratch and often compare raw bytes, so the file layout is
 * fixed as well as the round trip. Names are stored as they are on disk but shown in the program's
 * code page. Much state is global, such as hdr_lastindex, proj_name, plot_size and the drawing
 * rectangle, so tests set it before the calls that read it.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "model/folderlist.h"
#include "model/header.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "project/projopen.h"
#include "model/projsettings.h"
#include "model/section.h"
#include "output/device.h"
#include "output/hdrdefault.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/settings.h"
#include "tests/support/project_testutil.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

namespace {

// The aliases below give four suite names to one fixture. Its teardown also runs after a failed
// ASSERT, so a project left open by one test is shut down before the next.
struct ProjectParts : ::testing::Test {
    void TearDown() override { proj_shutdown(); }
};
using HeaderFile = ProjectParts;
using ProjectSettings = ProjectParts;
using FolderList = ProjectParts;
using RecentMenu = ProjectParts;

// Binary mode keeps line ends as given. An older file is replaced, and the folder must already
// exist.
void put_file(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

LRESULT plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return pl_def_window_proc(h, m, w, l); }

}  // namespace

TEST_F(HeaderFile, RecordLayoutAndWalk)
{
    std::string dir = proj_scratch("hdrfile");
    std::string path = dir + "T.H80";
    // A missing file is created empty.
    ASSERT_GE(h_open(path.c_str()), 0);
    // The last index is -1 when there are no records, which is stored as the two bytes ff ff.
    EXPECT_EQ(hdr_lastindex, -1);
    HDRREC r;
    EXPECT_EQ(h_first_rec(&r), -1);
    EXPECT_EQ(h_get_rec(-1, &r), -1);
    h_cls();
    EXPECT_EQ(read_file_bytes(path), std::string("\xff\xff", 2));

    // Records 0 and 2 skipped: the walk visits 1 and 3.
    ASSERT_GE(h_open(path.c_str()), 0);
    for (int i = 0; i < 4; i++) {
        memset(&r, 0, sizeof r);
        r.index = (int16_t)i;
        r.cont = (i % 2 == 0) ? '1' : '0';
        snprintf(r.name, sizeof r.name, "N%d", i);
        // Four different bytes, so that a wrong byte order shows in the file.
        r.res56 = 0x11223344;
        r.namex[4] = 48000;
        r.valy[0] = -5;
        snprintf(r.font[2], 32, "Arial");
        // The last byte of the record, at offset 400 + 39 = 439; it shows that the full 440 bytes
        // are written.
        r.res400[39] = 0xAB;
        ASSERT_EQ(h_put_rec(i, &r), HDRREC_SIZE);
    }
    // Set by hand before closing; the closed file then begins with this number.
    hdr_lastindex = 3;
    h_cls();
    std::string b = read_file_bytes(path);
    // Two bytes for the last index, then four records of 440 bytes: 1762 in all.
    ASSERT_EQ(b.size(), 2u + 4 * 440);
    // The explicit length is needed because the second byte is zero and would otherwise end the
    // string.
    EXPECT_EQ(b.substr(0, 2), std::string("\x03\x00", 2));
    // Record 1 begins at 2 + 440 = 442; the offsets below count from there.
    const char *r1 = b.data() + 2 + 440;
    EXPECT_EQ(r1[0], 1);
    EXPECT_EQ(r1[2], '0');
    EXPECT_STREQ(r1 + 3, "N1");
    EXPECT_EQ(std::string(r1 + 56, 4), "\x44\x33\x22\x11");
    // namex starts at 80 with four bytes an entry, so entry 4 is at 96. 48000 is 0xBB80, stored
    // low byte first.
    EXPECT_EQ(std::string(r1 + 80 + 16, 4), std::string("\x80\xbb\x00\x00", 4));  // 48000
    EXPECT_EQ(std::string(r1 + 140, 4), "\xfb\xff\xff\xff");
    // Fonts take 32 bytes each from 240, so font 2 is at 304.
    EXPECT_STREQ(r1 + 240 + 64, "Arial");
    EXPECT_EQ((unsigned char)r1[439], 0xAB);

    ASSERT_GE(h_open(path.c_str()), 0);
    EXPECT_EQ(hdr_lastindex, 3);
    // The 0 means that a record was found; it is not the index, which is 1 here.
    ASSERT_EQ(h_first_rec(&r), 0);
    EXPECT_STREQ(r.name, "N1");
    ASSERT_EQ(h_next_rec(&r), 0);
    EXPECT_STREQ(r.name, "N3");
    EXPECT_EQ(r.res56, 0x11223344);
    EXPECT_EQ(h_next_rec(&r), -1);
    h_cls();
}

TEST_F(HeaderFile, FirstOpenOfMissingDefaultsMatchesThePublishedLayout)
{
    proj_scratch("hdrdefault");
    // With 1 as last argument the file lies in the program folder, as DEFMULT.H80; with 0, as in
    // the copy test below, it is MULT.H80 in the project's folder.
    ASSERT_GE(open_storefile("DEFMULT", 4, 1), 0);
    ASSERT_EQ(hdr_lastindex, -1);
    ASSERT_EQ(create_defheader(), 1);
    // Closed first, so that the script reads a finished file.
    close_storefile(4);
    std::string cmd = "/usr/bin/python3 '" + std::string(PLNR_SOURCE_DIR) + "/tests/model/hdr_default.py' '" +
                      std::string(prog_dir) + "DEFMULT.H80'";
    // The script's exit status is the verdict; system() gives 0 only if it ran and ended with 0.
    EXPECT_EQ(system(cmd.c_str()), 0);
}

// A default header of the thirteen records and one record marked '1'.
void defaults_with_dead_record()
{
    // The default records take indexes 0 to 12, so the two added by hand are 13 and 14.
    ASSERT_GE(open_storefile("DEFMULT", 4, 1), 0);
    ASSERT_EQ(create_defheader(), 1);
    HDRREC r;
    default_hdrrec(0, &r);
    r.index = 13;
    r.cont = '1';
    snprintf(r.name, sizeof r.name, "Gone");
    h_put_rec(13, &r);
    // A live record after the dead one shows that copying does not stop at the mark.
    default_hdrrec(0, &r);
    r.index = 14;
    // The doubled percent sign is for snprintf; the stored name is %SCALE.
    snprintf(r.name, sizeof r.name, "%%SCALE");
    h_put_rec(14, &r);
    hdr_lastindex = 14;
    close_storefile(4);
}

TEST_F(HeaderFile, DefaultHeaderCopiedWholeAfterExistingRecords)
{
    std::string dir = proj_scratch("hdrcopy");
    // The project folder and proj_name have to be in place before the project's header file can be
    // opened.
    mkdir((dir + "ROOF1.DIR").c_str(), 0700);
    snprintf(proj_name, sizeof proj_name, "ROOF1");
    defaults_with_dead_record();
    std::string defaults = read_file_bytes(std::string(prog_dir) + "DEFMULT.H80");
    // Onto an empty header: the default indexes.
    ASSERT_GE(open_storefile("ROOF1", 4, 0), 0);
    ASSERT_EQ(hdr_lastindex, -1);
    ASSERT_EQ(copy_defheader(), 1);
    EXPECT_EQ(hdr_lastindex, 14);
    close_storefile(4);
    EXPECT_EQ(read_file_bytes(dir + "ROOF1.DIR/MULT.H80"), defaults);
    // Onto a header of L + 1 = 15 records: appended from 15 on.
    ASSERT_GE(open_storefile("ROOF1", 4, 0), 0);
    ASSERT_EQ(copy_defheader(), 1);
    // 15 records were there and 15 are added, so the last index is 14 + 15 = 29.
    EXPECT_EQ(hdr_lastindex, 29);
    HDRREC r;
    for (int i = 0; i < 15; i++) {
        SCOPED_TRACE(i);
        ASSERT_EQ(h_get_rec(15 + i, &r), HDRREC_SIZE);
        // The stored index is renumbered to the new place while the mark in cont is kept, so the
        // dead record 13 arrives as 28, still marked.
        EXPECT_EQ(r.index, 15 + i);
        EXPECT_EQ(r.cont, i == 13 ? '1' : '0');
    }
    // Default record 3 arrives at 15 + 3 = 18.
    ASSERT_EQ(h_get_rec(18, &r), HDRREC_SIZE);
    EXPECT_STREQ(r.name, "Drawing Area:");
    EXPECT_EQ(r.valx[2], 24000);
    EXPECT_EQ(r.valy[4], 36000);
    ASSERT_EQ(h_get_rec(28, &r), HDRREC_SIZE);
    EXPECT_STREQ(r.name, "Gone");
    EXPECT_EQ(h_get_rec(30, &r), -1);
    close_storefile(4);
    std::string proj = read_file_bytes(dir + "ROOF1.DIR/MULT.H80");
    ASSERT_EQ(proj.size(), 2u + 30 * 440);
    // Low byte first; the casts keep bytes above 127 from turning negative where char is signed.
    EXPECT_EQ((unsigned char)proj[0] | ((unsigned char)proj[1] << 8), 29);
    // The defaults themselves are untouched.
    EXPECT_EQ(read_file_bytes(std::string(prog_dir) + "DEFMULT.H80"), defaults);
}

// The plot size picks one column of the record: the first corner comes from namex and namey, the
// second from valx and valy, with text size and font from the same column. Only column 2 is
// changed here, so sizes 0 and 4 must show the defaults.
TEST_F(HeaderFile, DrawingAreaOfThePlotSize)
{
    HDRREC r;
    default_hdrrec(3, &r);
    r.show[2] = 'y';
    r.namex[2] = 100, r.namey[2] = 200;
    r.size[2] = 14;
    snprintf(r.font[2], sizeof r.font[2], "Arial");
    // plot_size is shared by the whole program, so its value is put back at the end.
    const int keep = plot_size;
    const struct {
        int size;
        char shown;
        int32_t x1, y1, x2, y2, textsize;
        const char *font;
    } cases[] = {{0, 'N', 0, 0, 11000, 8500, 9, ""}, {2, 'y', 100, 200, 24000, 18000, 14, "Arial"},
                 {4, 'N', 0, 0, 48000, 36000, 9, ""}};
    for (const auto &c : cases) {
        plot_size = c.size;
        DRAWAREA a;
        pl_getdrawarea(&a, &r);
        EXPECT_EQ(a.shown, c.shown);
        EXPECT_EQ(a.x1, c.x1);
        EXPECT_EQ(a.y1, c.y1);
        EXPECT_EQ(a.x2, c.x2);
        EXPECT_EQ(a.y2, c.y2);
        EXPECT_EQ(a.size, c.textsize);
        EXPECT_STREQ(a.font, c.font);
    }
    plot_size = keep;
}

TEST_F(HeaderFile, FailedNoteCopyIsReportedAndLeavesNoFile)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    std::string dir = proj_scratch("hdrnotes");
    mkdir((dir + "ROOF1.DIR").c_str(), 0700);
    snprintf(proj_name, sizeof proj_name, "ROOF1");
    // Only note 3 exists in the program folder, and exactly one message is expected: notes that
    // are absent are not reported as failures.
    put_file(std::string(prog_dir) + "HDRNOTE3.TXT", "three\r\n");
    // Without write permission no file can be created in the folder.
    chmod((dir + "ROOF1.DIR").c_str(), 0500);
    EXPECT_EQ(copy_defhdrnotes(), 0);
    // Write permission comes back before the retry, which must then succeed without further
    // preparation.
    chmod((dir + "ROOF1.DIR").c_str(), 0700);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(copy_defhdrnotes): Could not copy HDRNOTE3.TXT.");
    EXPECT_EQ(folder_snapshot(dir + "ROOF1.DIR").size(), 0u);
    EXPECT_EQ(copy_defhdrnotes(), 1);
    EXPECT_EQ(read_file_bytes(dir + "ROOF1.DIR/HDRNOTE3.TXT"), "three\r\n");
}

TEST_F(ProjectSettings, NamesValuesAndFile)
{
    std::string dir = proj_scratch("projset");
    char buf[300];
    int iv;
    double dv;
    // No project open: defaults, and nothing written.
    EXPECT_EQ(projset_getstr("plan_name", buf, "none", 259), 0);
    EXPECT_STREQ(buf, "none");
    EXPECT_EQ(projset_putstr("plan_name", "x"), 0);
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    std::string file = dir + "ROOF1.DIR/SETTINGS.G80";
    EXPECT_EQ(projset_getint("plan_rotation", &iv, 7), 0);
    EXPECT_EQ(iv, 7);
    EXPECT_EQ(read_file_bytes(file), "");  // a read creates nothing
    // Names match whatever their case, so these three writes make two records: the third replaces
    // the value of the first.
    ASSERT_EQ(projset_putstr("plan_name", "a.tif"), 1);
    ASSERT_EQ(projset_putreal("plan_scalefactor", 1.5), 1);
    ASSERT_EQ(projset_putstr("PLAN_NAME", "b.tif"), 1);
    std::string b = read_file_bytes(file);
    ASSERT_EQ(b.size(), 2u * 290);
    EXPECT_STREQ(b.data(), "plan_name");  // the first spelling stays
    // A record is 290 bytes, with the name at 0 and the value as text at 34.
    EXPECT_STREQ(b.data() + 34, "b.tif");
    EXPECT_STREQ(b.data() + 290 + 34, "1.5000");
    EXPECT_EQ(projset_getreal("Plan_ScaleFactor", &dv, 0), 1);
    EXPECT_DOUBLE_EQ(dv, 1.5);
    // The last argument limits the characters copied, so b.tif becomes b.t.
    EXPECT_EQ(projset_getstr("plan_name", buf, "", 3), 1);
    EXPECT_STREQ(buf, "b.t");
    ASSERT_EQ(projset_putint("plan_rotation", -90), 1);
    EXPECT_EQ(projset_getint("plan_rotation", &iv, 0), 1);
    EXPECT_EQ(iv, -90);
    // A real that four decimals would change is stored in full.
    ASSERT_EQ(projset_putreal("plan_offsetx", 0.0123456), 1);
    EXPECT_EQ(projset_getreal("plan_offsetx", &dv, 0), 1);
    EXPECT_EQ(dv, 0.0123456);
}

TEST_F(FolderList, TextHelpers)
{
    char b[64];
    // With add 1 the text ends in one slash, even if it was empty; with 0 all trailing slashes go.
    struct { const char *in; int add; const char *out; } slash[] = {
        {"/a/b", 1, "/a/b/"}, {"/a/b/", 1, "/a/b/"}, {"", 1, "/"}, {"/a/b///", 0, "/a/b"},
    };
    for (auto &c : slash) {
        snprintf(b, sizeof b, "%s", c.in);
        set_trailslash(b, sizeof b, c.add);
        EXPECT_STREQ(b, c.out) << c.in;
    }
    snprintf(b, sizeof b, "  ROOF 1  ");
    trim_blanks(b);
    EXPECT_STREQ(b, "ROOF 1");
    strcpy_max("abcdef", b, 3);
    EXPECT_STREQ(b, "abc");
    // Counts the forward slashes of the path, whatever the name says.
    EXPECT_EQ(count_backslashes("/a/b/"), 3);
    EXPECT_EQ(has_trailslash("/a/"), 1);
    EXPECT_EQ(has_trailslash(""), 0);
    // Only the last two folders are kept, in capitals, behind an ellipsis. A path of one folder,
    // or the root, has nothing to leave out.
    EXPECT_EQ(shorten_path_text("/a/b/c/d/"), "/.../C/D/");
    EXPECT_EQ(shorten_path_text("/jobs/"), "/JOBS/");
    EXPECT_EQ(shorten_path_text("/"), "/");
}

// A folder named outside ASCII (UTF-8 on disk) shows in the program's code
// page, upper-cased in its ASCII letters only, and is entered by that name.
TEST_F(FolderList, NamesOutsideAsciiShowInTheProgramsCodePage)
{
    std::string dir = proj_scratch("folderutf8");
    // The two UTF-8 bytes C3 BC stand for one letter, FC in the code page, which keeps its small
    // form.
    const std::string stored = "Projekte J\xC3\xBCrgen", shown = "PROJEKTE J\xFCRGEN";
    mkdir((dir + stored).c_str(), 0700);
    mkdir((dir + stored + "/ROOF1.DIR").c_str(), 0700);
    EXPECT_EQ(folder_dirlist(dir), (std::vector<std::string>{"[..]", "[PROG]", "[" + shown + "]"}));
    std::string f = dir;
    // The step takes the entry as the list shows it, brackets included, and has to find the stored
    // folder behind it.
    ASSERT_EQ(dir_step(&f, "[" + shown + "]"), 1);
    EXPECT_EQ(f, dir + stored + "/");  // opened by the name as it is stored
    EXPECT_EQ(folder_filelist(f, 0, nullptr), std::vector<std::string>{"ROOF1"});
    EXPECT_EQ(shorten_path_text("/a/" + stored + "/"), "/.../A/" + shown + "/");
    EXPECT_EQ(upper_name("\xE9t\xE9"), "\xE9T\xE9");
}

// Projects, DXF files and plans named outside ASCII are listed in the code
// page ('?' where it has no place) and stand for the names as they are
// stored, entry for entry.
TEST_F(FolderList, FileListShowsNamesOutsideAsciiAndKeepsTheirStoredNames)
{
    std::string dir = proj_scratch("filelistutf8");
    // The literal is split because the c of "cher" is a hex digit and would be read as part of the
    // escape. The last name is one character of three bytes, so it shows as a single '?'.
    const char *const dirs[] = {"D\xC3\xA4" "cher.DIR", "Roof1.DIR", "\xE5\xB1\x8B.DIR"};
    for (const char *d : dirs) mkdir((dir + d).c_str(), 0700);
    for (const char *f : {"Pl\xC3\xA4n.dxf", "B\xFC" "ro.dxf"}) {
        FILE *fp = fopen((dir + f).c_str(), "w");
        ASSERT_TRUE(fp);
        fclose(fp);
    }
    // Filled in step with the returned list, so that a shown name leads to its file by position.
    std::vector<std::string> stored;
    EXPECT_EQ(folder_filelist(dir, 0, nullptr, &stored),
              (std::vector<std::string>{"D\xE4" "CHER", "ROOF1", "?"}));
    EXPECT_EQ(stored, (std::vector<std::string>{"D\xC3\xA4" "cher", "Roof1", "\xE5\xB1\x8B"}));
    // A name that is no UTF-8 shows its bytes as the code page reads them
    // and is kept as it is.
    EXPECT_EQ(folder_filelist(dir, 1, nullptr, &stored), (std::vector<std::string>{"B?RO", "PL\xE4N"}));
    EXPECT_EQ(stored, (std::vector<std::string>{"B\xFC" "ro", "Pl\xC3\xA4n"}));
}

// A home folder named outside ASCII is a drive of its own, shown in the
// code page; its root stays the folder as it is named.
TEST_F(FolderList, DriveOfAHomeNamedOutsideAsciiShowsInTheCodePage)
{
    std::string home = proj_scratch("drivehome") + "J\xC3\xBCrgen M\xC3\xBCller";
    mkdir(home.c_str(), 0700);
    const char *was = getenv("HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards was only tells
    // whether HOME was set.
    std::string old = was ? was : "";
    setenv("HOME", home.c_str(), 1);
    std::vector<std::string> roots;
    int sel = -1;
    auto drives = folder_drivelist(home + "/x", &roots, &sel);
    // HOME is restored before the assertions, since a failing ASSERT leaves the test at once.
    if (was) setenv("HOME", old.c_str(), 1);
    else unsetenv("HOME");
    ASSERT_GE(sel, 0);
    EXPECT_EQ(roots[(size_t)sel], home + "/");
    EXPECT_EQ(drives[(size_t)sel], pl_shown_name(home + "/") + " (J\xFCrgen M\xFCller)");
}

TEST_F(FolderList, ListsAndSteps)
{
    std::string dir = proj_scratch("folderlist");
    // The parent comes before Jobs/Sub because mkdir makes one level only.
    for (const char *d : {"Jobs", "ROOF1.DIR", "kv.und", ".hidden", "Jobs/Sub"}) mkdir((dir + d).c_str(), 0700);
    put_file(dir + "plan.TIF", "");
    put_file(dir + "plan2.tiff", "");
    put_file(dir + "x.dxf", "");
    // Project folders, the .und folder and hidden folders are left out; PROG comes from the
    // scratch setup.
    EXPECT_EQ(folder_dirlist(dir), (std::vector<std::string>{"[..]", "[JOBS]", "[PROG]"}));
    // The root has no parent to step up to.
    EXPECT_EQ(folder_dirlist("/").front() == "[..]", false);
    EXPECT_EQ(folder_filelist(dir, 0, nullptr), std::vector<std::string>{"ROOF1"});
    EXPECT_EQ(folder_filelist(dir, 1, nullptr), std::vector<std::string>{"X"});
    // The extension is compared as a whole, so tiff does not find plan.TIF and TIF does not find
    // plan2.tiff.
    EXPECT_EQ(folder_filelist(dir, 2, "tiff"), std::vector<std::string>{"PLAN2"});
    EXPECT_EQ(folder_filelist(dir, 2, "TIF"), std::vector<std::string>{"PLAN"});
    std::string f = dir;
    ASSERT_EQ(dir_step(&f, "[JOBS]"), 1);
    EXPECT_EQ(f, dir + "Jobs/");  // the folder as it exists
    ASSERT_EQ(dir_step(&f, "[..]"), 1);
    EXPECT_EQ(f, dir);
    std::vector<std::string> roots;
    int sel = -1;
    auto drives = folder_drivelist(dir, &roots, &sel);
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(roots[0], "/");
    // The selected drive must be one whose root begins the folder's path.
    EXPECT_EQ(dir.compare(0, roots[sel].size(), roots[sel]), 0);
}

TEST_F(RecentMenu, ItemsSeparatorAndAmpersands)
{
    std::string dir = proj_scratch("recentmenu");
    td_init();
    // The static flag keeps a repeated run in the same process from registering the class twice.
    static int registered = 0;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "T:PROJ";
        ASSERT_TRUE(pl_register_class(&wc));
        registered = 1;
    }
    HMENU bar = pl_create_menu();
    HMENU file = pl_create_popup_menu();
    pl_append_menu(file, MF_STRING, 1000, "&Open...");
    pl_append_menu(file, MF_SEPARATOR, 0, nullptr);
    pl_append_menu(file, MF_STRING, 1600, "E&xit");
    pl_append_menu(bar, MF_POPUP, (uintptr_t)file, "&File");
    HWND w = pl_create_window(0, "T:PROJ", "PLANORA", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, bar, nullptr);
    ASSERT_TRUE(w);
    // The entry at index 1 becomes menu item 1601 with the key &1, and index 2 becomes 1602.
    snprintf(recent_projects[1], sizeof recent_projects[1], "%sOLD", dir.c_str());
    // A folder named outside ASCII shows in the program's code page.
    snprintf(recent_projects[2], sizeof recent_projects[2], "%sJ\xC3\xBCrgen/ROOF", dir.c_str());
    build_recentmenu(w);
    std::string base = td_menu_tree(file);
    EXPECT_NE(base.find("1601 \"&1 " + dir + "OLD\""), std::string::npos) << base;
    EXPECT_NE(base.find("1602 \"&2 " + dir + "J\xFCrgen/ROOF\""), std::string::npos) << base;
    // Removal takes the name as stored, not as shown in the menu.
    remove_recent((dir + "J\xC3\xBCrgen/ROOF").c_str());
    mkdir((dir + "R&D").c_str(), 0700);
    ASSERT_EQ(proj_open_named(dir + "R&D/", "A&B"), 1) << proj_messages();
    std::string tree = td_menu_tree(file);
    // The project just opened moves to the top and OLD drops to second place. A single & would
    // mark a shortcut letter, so those in names are doubled.
    EXPECT_NE(tree.find("1601 \"&1 " + dir + "R&&D/A&&B\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("1602 \"&2 " + dir + "OLD\""), std::string::npos) << tree;
    remove_recent((dir + "OLD").c_str());
    remove_recent((dir + "R&D/A&B").c_str());
    tree = td_menu_tree(file);
    // Back to the menu as it was, separator included.
    EXPECT_EQ(pl_get_menu_item_count(file), 3) << tree;
    pl_destroy_window(w);
}

TEST_F(FolderList, ProjectsFolderFromSettings)
{
    std::string dir = proj_scratch("projectsdir");
    mkdir((dir + "Jobs").c_str(), 0700);
    struct { int use; std::string path, want; } cases[] = {
        {1, dir + "Jobs", dir + "Jobs/"},
        {1, dir + "JOBS/", dir + "Jobs/"},  // found whatever its case, kept as it is
        {1, dir + "missing", std::string(prog_dir)},
        {0, dir + "Jobs", std::string(prog_dir)},
    };
    // The path counts only if it is switched on and the folder exists; otherwise the program
    // folder is used.
    for (auto &c : cases) {
        projects_usepath = c.use;
        snprintf(projects_path, sizeof projects_path, "%s", c.path.c_str());
        set_projectsdir();
        EXPECT_EQ(std::string(proj_dir), c.want) << c.path;
    }
    // Reset, since these settings are global and outlive the test.
    projects_usepath = 0;
    projects_path[0] = '\0';
}

TEST_F(FolderList, SaveAsCopiesOneLinkFileUnderTheNewName)
{
    std::string dir = proj_scratch("saveaslinks");
    mkdir((dir + "A.DIR").c_str(), 0700);
    mkdir((dir + "A.DIR/SUB").c_str(), 0700);
    put_file(dir + "A.DIR/A.PLK", read_file_bytes(fixture_path("project/ROOF1.PLK")));
    // A second link file, which must not be copied; only the one named after the project is, as
    // NEW.PLK.
    put_file(dir + "A.DIR/b.plk", "second");
    put_file(dir + "A.DIR/FILE00.S80", std::string(300000, 'x'));
    // An existing target is emptied first.
    mkdir((dir + "NEW.DIR").c_str(), 0700);
    put_file(dir + "NEW.DIR/STALE.TXT", "old");
    ASSERT_EQ(saveas((dir + "A.DIR").c_str(), (dir + "NEW.DIR").c_str(), "NEW"), 1);
    auto snap = folder_snapshot(dir + "NEW.DIR");
    // Just the link file and FILE00.S80: the stale file, the second link file and the sub-folder
    // are missing.
    ASSERT_EQ(snap.size(), 2u);
    EXPECT_EQ(snap["NEW.PLK"], read_file_bytes(fixture_path("project/ROOF1.PLK")));
    EXPECT_EQ(snap["FILE00.S80"].size(), 300000u);
    struct stat st;
    EXPECT_NE(stat((dir + "NEW.DIR/SUB").c_str(), &st), 0);  // sub-folders are not copied
    // The link file a new project gets is the same text.
    ASSERT_EQ(create_linkfile(dir.c_str(), "NEW"), 1);
    mkdir((dir + "C.DIR").c_str(), 0700);
    ASSERT_EQ(create_linkfile(dir.c_str(), "C"), 1);
    EXPECT_EQ(read_file_bytes(dir + "C.DIR/C.PLK"), read_file_bytes(fixture_path("project/ROOF1.PLK")));
}

TEST_F(HeaderFile, UnopenableFileIsNotRecreated)
{
    std::string dir = proj_scratch("hdrunopen");
    // Something that exists but cannot be opened for writing.
    mkdir((dir + "BUSY.H80").c_str(), 0700);
    EXPECT_EQ(h_open((dir + "BUSY.H80").c_str()), -1);
    EXPECT_EQ(proj_messages(), "Planora: ERROR(h_open): Could not open " + dir + "BUSY.H80.\n");
    // A failed open must leave no descriptor behind.
    EXPECT_EQ(hdr_fd, -1);
    // Its path named outside ASCII is said in the code page.
    mkdir((dir + "J\xC3\xBC").c_str(), 0700);
    mkdir((dir + "J\xC3\xBC/BUSY.H80").c_str(), 0700);
    // Emptied so that the next comparison sees only the second message.
    td_msgbox_clear();
    EXPECT_EQ(h_open((dir + "J\xC3\xBC/BUSY.H80").c_str()), -1);
    EXPECT_EQ(proj_messages(), "Planora: ERROR(h_open): Could not open " + dir + "J\xFC/BUSY.H80.\n");
}

TEST_F(ProjectSettings, NewProjectViewMatchesTheDrawingRectangle)
{
    std::string dir = proj_scratch("projview");
    int saved[4] = {draw_left, draw_top, draw_right, draw_bottom};
    // Set before the project is opened, because the view of a new project is fitted to this
    // rectangle.
    draw_left = draw_top = 0;
    draw_right = 1200;
    draw_bottom = 500;
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1) << proj_messages();
    // The globals are put back at once, since the checks below need only the view.
    draw_left = saved[0], draw_top = saved[1], draw_right = saved[2], draw_bottom = saved[3];
    EXPECT_EQ(proj_messages(), "");
    // The view has the rectangle's proportions, so lengths have the same scale both ways. At least
    // 2880 by 2400 must fit; a height of 2400 needs a width of 2400 * 1200 / 500 = 5760, so here
    // the height decides.
    EXPECT_NEAR((view_ymax - view_ymin) / (view_xmax - view_xmin), 500.0 / 1200.0, 1e-9);
    EXPECT_GE(view_xmax - view_xmin, 0.8 * 3600 - 1e-9);
    EXPECT_GE(view_ymax - view_ymin, 0.8 * 3000 - 1e-9);
    // What is stored is what the view shows.
    std::string r = read_file_bytes(dir + "ROOF1.DIR/FILE00.R80");
    double v[4];
    // Four doubles from byte 256 on, in the order xmax, ymax, xmin, ymin. They are copied out
    // because the string's bytes need not be aligned for a double.
    memcpy(v, r.data() + 256, sizeof v);
    EXPECT_DOUBLE_EQ(v[0], view_xmax);
    EXPECT_DOUBLE_EQ(v[1], view_ymax);
    EXPECT_DOUBLE_EQ(v[2], view_xmin);
    EXPECT_DOUBLE_EQ(v[3], view_ymin);
}
