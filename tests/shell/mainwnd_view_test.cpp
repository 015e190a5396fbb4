/*
 * Checks the rectangle that reset_viewtosection leaves in view_xmin to view_ymax for a section,
 * for the root with a plan image, and for the root with or without child sections. Each test
 * builds a scratch project with new_project, writes boxes or a saved view into the store, resets
 * the view, compares the four edges and calls end_project. The project state is global, so
 * cur_section must name the file to be framed before the reset.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "import/planimage.h"
#include "import/planplace.h"
#include "model/project.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/testdrv.h"
#include "shell/mainwnd.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

namespace {

// A new project in a scratch folder, the root current.
void new_project(const char *tag)
{
    std::string dir = test_tempdir(tag);
    // A buffer left by an earlier test is used again, so a second project allocates nothing here.
    if (!sh_abv) sh_abv = (unsigned char *)malloc(SH_ABV_SIZE);
    if (!cr_abv) cr_abv = (unsigned char *)malloc(CR_ABV_SIZE);
    td_init();
    td_msgbox_autoanswer(1);
    mkdir((dir + "/PROG").c_str(), 0700);
    mkdir((dir + "/ROOF1.DIR").c_str(), 0700);
    // Both folders are stored with a trailing slash, while proj_name and cur_section are bare
    // names.
    std::snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", dir.c_str());
    std::snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
    std::snprintf(proj_name, sizeof proj_name, "ROOF1");
    std::snprintf(cur_section, sizeof cur_section, "FILE00");
    proj_open = 1;
    open_storefile("FILE00", 0, 0);
    i_crt();
    s_crt();
    // The expected margins are computed as 3.2 * 800.0 in the tests, so this value has to change
    // together with them.
    dpsqr = 800.0;
    // A square drawing rectangle keeps the aspect correction out of the way.
    draw_left = 0;
    draw_top = 0;
    draw_right = 400;
    draw_bottom = 400;
}

void end_project()
{
    close_storefile(0);
    free_seclist();
    proj_open = 0;
}

// Gives the section of that file a box.
void set_box(const char *file, double xmin, double ymin, double xmax, double ymax)
{
    SECREC r;
    // A failed assertion returns from this helper but not from the test that called it.
    ASSERT_EQ(find_sect(file, &r, 0), 1);
    r.xmin = xmin;
    r.ymin = ymin;
    r.xmax = xmax;
    r.ymax = ymax;
    // The box was changed in a local record and counts only once it is written back under its
    // index.
    s_put_rec(r.index, &r);
}

void expect_view(double xmin, double ymin, double xmax, double ymax)
{
    EXPECT_DOUBLE_EQ(view_xmin, xmin);
    EXPECT_DOUBLE_EQ(view_ymin, ymin);
    EXPECT_DOUBLE_EQ(view_xmax, xmax);
    EXPECT_DOUBLE_EQ(view_ymax, ymax);
}

}  // namespace

TEST(MainWindowView, CurrentSectionIsFramedWithItsMargin)
{
    new_project("view-section");
    ASSERT_EQ(create_section("north", '0'), 1);
    // create_section leaves the new section current, so cur_section is its file here, no longer
    // FILE00.
    set_box(cur_section, 11000, 11000, 15000, 15000);
    reset_viewtosection(SIZE_RESTORED);
    // The margin is 2560, so 11000 to 15000 becomes 8440 to 17560 on both axes.
    double m = 3.2 * 800.0;
    expect_view(11000 - m, 11000 - m, 15000 + m, 15000 + m);
    end_project();
}

// A project of only a plan image: a resize frames the image as its
// placement did, not the saved view; with sections, the image counts with
// them as a DXF image does.
TEST(MainWindowView, RootFramesAPlanImageLikeItsPlacement)
{
    new_project("view-plan");
    // Index 0 is the upper corner and index 1 the lower one. This view must lose against the
    // image.
    f_put_view(0, 9000, 8000);
    f_put_view(1, 2000, 1000);
    // end_project does not put the plan image globals back, so the test keeps them and restores
    // them itself.
    PLANPLACE kept = plan_place;
    int was = plan_image.loaded;
    plan_image.loaded = 1;
    plan_place.xmin = 30000, plan_place.ymin = 20000, plan_place.xmax = 40000, plan_place.ymax = 24000;
    reset_viewtosection(SIZE_MINIMIZED);
    double m = 3.2 * 800.0;
    expect_view(30000 - m, 20000 - m, 40000 + m, 24000 + m);
    ASSERT_EQ(create_section("A", '0'), 1);
    SECREC a, root;
    ASSERT_EQ(find_sect(cur_section, &a, 0), 1);
    // The -1 ends the chain of siblings, and root.child below makes this section its head.
    a.xmin = 1000, a.ymin = 3000, a.xmax = 2000, a.ymax = 4000, a.next = -1;
    s_put_rec(a.index, &a);
    ASSERT_EQ(s_first_rec(&root), 1);
    root.child = a.index;
    s_put_rec(root.index, &root);
    // Creating the section moved cur_section away from the root, which has to be current again to
    // be framed.
    std::snprintf(cur_section, sizeof cur_section, "FILE00");
    reset_viewtosection(SIZE_MINIMIZED);
    // The lower corner comes from the section and the upper one from the image, so neither box
    // alone would pass.
    expect_view(1000 - m, 3000 - m, 40000 + m, 24000 + m);
    plan_image.loaded = was;
    plan_place = kept;
    end_project();
}

TEST(MainWindowView, RootFramesAllItsChildrenOrItsSavedView)
{
    new_project("view-root");
    // Only the root: the view saved in its shape file.
    f_put_view(0, 9000, 8000);
    f_put_view(1, 2000, 1000);
    reset_viewtosection(SIZE_MINIMIZED);
    // The saved corners come back unchanged, without the margin that boxes get.
    expect_view(2000, 1000, 9000, 8000);

    // Two children of the root: their boxes together.
    ASSERT_EQ(create_section("A", '0'), 1);
    SECREC a;
    ASSERT_EQ(find_sect(cur_section, &a, 0), 1);
    ASSERT_EQ(create_section("B", '0'), 1);
    SECREC b;
    ASSERT_EQ(find_sect(cur_section, &b, 0), 1);
    // A points to B through next and B ends the chain, so the root reaches both from its one child
    // link.
    a.xmin = 1000, a.ymin = 3000, a.xmax = 2000, a.ymax = 4000, a.next = b.index;
    b.xmin = 6000, b.ymin = 500, b.xmax = 7000, b.ymax = 1500, b.next = -1;
    s_put_rec(a.index, &a);
    s_put_rec(b.index, &b);
    SECREC root;
    ASSERT_EQ(s_first_rec(&root), 1);
    root.next = -1;
    root.child = a.index;
    s_put_rec(root.index, &root);
    std::snprintf(cur_section, sizeof cur_section, "FILE00");
    reset_viewtosection(SIZE_MINIMIZED);
    double m = 3.2 * 800.0;
    // In x the range runs from A's 1000 to B's 7000, in y from B's 500 to A's 4000.
    expect_view(1000 - m, 500 - m, 7000 + m, 4000 + m);
    end_project();
}
