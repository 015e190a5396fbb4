// The project the drawing benchmarks generate is a project the program
// could have made: the store's own checks find nothing wrong with it when
// it is read again, and every section has its shape file.
#include <cstdio>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/testdrv.h"
#include "services/msgbox.h"
#include "tests/bench/genproject.h"
#include "tests/bench/realproject.h"

namespace {

struct ViewKeep {
    double xmax = view_xmax, ymax = view_ymax, xmin = view_xmin, ymin = view_ymin;
    int l = draw_left, t = draw_top, r = draw_right, b = draw_bottom;
    ~ViewKeep()
    {
        view_xmax = xmax, view_ymax = ymax, view_xmin = xmin, view_ymin = ymin;
        draw_left = l, draw_top = t, draw_right = r, draw_bottom = b;
        sectfix_closeproject();
    }
};

int shape_files(const std::string &folder)
{
    int n = 0;
    if (DIR *d = opendir(folder.c_str())) {
        while (dirent *e = readdir(d)) {
            size_t len = strlen(e->d_name);
            if (len > 4 && strcasecmp(e->d_name + len - 4, ".R80") == 0) n++;
        }
        closedir(d);
    }
    return n;
}

// The section and information lists read from the files again, as an open
// reads them, with their damage checks.
void reread_lists()
{
    close_storefile(0);
    int fd = i_open();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(readin_inf(fd), 1);
    rec_close(fd);
    fd = s_open();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(readin_sec(fd), 1);
    rec_close(fd);
    open_storefile("FILE00", 0, 0);
}

std::string project_folder()
{
    char path[STORE_PATHLEN];
    return proj_filepath("", path, sizeof path) ? path : "";
}

TEST(GenProject, ReadAgainItIsWholeWithEverySectionFile)
{
    ViewKeep keep;
    const int n = 12;
    build_project(n, 800, 600);
    EXPECT_EQ(project_fault(n), "");
    reread_lists();
    EXPECT_TRUE(td_msgbox_log().empty()) << sectfix_messages();
    EXPECT_EQ(project_fault(n), "");
    EXPECT_EQ(sec_livecount(), n + 1);
    EXPECT_EQ(shape_files(project_folder()), n + 1);
    // Each section under the root, side by side, with its box.
    SECREC root, rec;
    s_get_rec(0, &root);
    int kids = 0;
    for (int at = root.child; at != -1 && kids <= n; at = rec.next, kids++) {
        ASSERT_EQ(s_get_rec(at, &rec), SECREC_SIZE);
        EXPECT_EQ(rec.kind, SECT_REGULAR);
        EXPECT_LT(rec.xmin, rec.xmax);
    }
    EXPECT_EQ(kids, n);
}

// The program opens a generated project without a word: the saved view,
// the lists and every file are as an open reads them.
TEST(GenProject, TheProgramOpensItWithoutAMessage)
{
    ViewKeep keep;
    const int n = 12;
    build_project(n, 800, 600);
    std::string dir = proj_dir;
    sectfix_closeproject();
    td_msgbox_clear();
    REALPROJECT p{dir, dir + "ROOF1.DIR"};
    ASSERT_EQ(real_open(p), 1) << sectfix_messages();
    EXPECT_TRUE(td_msgbox_log().empty()) << sectfix_messages();
    EXPECT_LE(view_xmin, 100);
    EXPECT_GE(view_xmax, 100.0 * COLS);
    EXPECT_EQ(real_check(n), "");
    real_close();
}

// Past the numbers the program hands out, sections still get their files.
TEST(GenProject, PastTheNumberedFilesEverySectionHasItsFile)
{
    ViewKeep keep;
    const int n = 503;
    build_project(n, 800, 600);
    reread_lists();
    EXPECT_EQ(project_fault(n), "");
    EXPECT_EQ(shape_files(project_folder()), n + 1);
}

// The check itself sees what the old generator left: sections without
// their files, a wrong count, a message raised.
TEST(GenProject, TheCheckFindsWhatIsWrong)
{
    ViewKeep keep;
    const int n = 3;
    build_project(n, 800, 600);
    EXPECT_EQ(project_fault(n), "");
    EXPECT_NE(project_fault(n + 1), "");
    error_box("ERROR(f_append_rec): No shape file is open.");
    EXPECT_NE(project_fault(n).find("message box"), std::string::npos);
    td_msgbox_clear();
    unlink((project_folder() + "/FILE02.R80").c_str());
    EXPECT_NE(project_fault(n).find("FILE02.R80"), std::string::npos);
}

// The project of the display script that times keys on a large project:
// ROOF1 made new under the projects folder PLNR_GENPROJECT names by the
// program's own open, PLNR_GENPROJECT_N generated sections (500: the
// program's limit) added, its saved view showing them all, and closed.
TEST(GenProject, DISABLED_MadeForTheDisplay)
{
    const char *dir = getenv("PLNR_GENPROJECT");
    if (!dir || !*dir) GTEST_SKIP() << "PLNR_GENPROJECT names no projects folder";
    const char *count = getenv("PLNR_GENPROJECT_N");
    const int n = count && *count ? atoi(count) : 500;
    ViewKeep keep;
    REALPROJECT p = real_setup("genproject-display");
    p.dir = std::string(dir) + "/";
    ASSERT_EQ(real_open(p), 1) << sectfix_messages();
    INFREC inf;
    if (i_get_rec(0, &inf) == INFREC_SIZE) newsect_inf = inf;
    for (int i = 0; i < n; i++) ASSERT_TRUE(gen_section(i)) << "section " << i << " " << sectfix_messages();
    enter_sect(1, "FILE00");
    sect_stack_top = -1;
    ASSERT_TRUE(gen_saveview(100.0 * COLS + 200, 100.0 * ((n + COLS - 1) / COLS) + 200));
    EXPECT_EQ(project_fault(n), "");
    EXPECT_EQ(real_check(n), "");
    real_close();
}

}  // namespace
