// The copies a drawing keeps of the sections' files at the largest project
// the program makes: an edit inside one section drops that section's copy
// alone, so the redraw after it reads that one section's file besides what
// a redraw with nothing changed reads.
#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>
#include <map>
#include <string>

#include "model/commitmark.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "tests/bench/genproject.h"
#include "tests/view/view_support.h"
#include "view/redraw.h"
#include "view/scrolllist.h"

namespace {

std::map<std::string, int> reads;
void count_reads(int op, int fd)
{
    if (op != STORE_IO_READ) return;
    const char *path = rec_path(fd);
    const char *base = strrchr(path, '/');
    base = base ? base + 1 : path;
    // The sections' shape files; the annotations' file is another matter.
    size_t len = strlen(base);
    if (len > 4 && strcasecmp(base + len - 4, ".R80") == 0) reads[base]++;
}

// What the test changes of the view's state, put back for the tests after.
struct ViewKeep {
    double xmax = view_xmax, ymax = view_ymax, xmin = view_xmin, ymin = view_ymin;
    int l = draw_left, t = draw_top, r = draw_right, b = draw_bottom, open = proj_open;
    ~ViewKeep()
    {
        store_io_hook = nullptr;
        free_scrolllist();
        if (back_bitmap) pl_delete_object(back_bitmap);
        back_bitmap = nullptr;
        backbuffer_only(1, 0);
        sectfix_closeproject();
        proj_open = open;
        view_xmax = xmax, view_ymax = ymax, view_xmin = xmin, view_ymin = ymin;
        draw_left = l, draw_top = t, draw_right = r, draw_bottom = b;
        set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    }
};

TEST(RedrawKept, AnEditInOneSectionOf500ReadsThatSectionAlone)
{
    ViewKeep keep;
    const int n = 500 - 1;  // with the root, the most a project holds
    const int W = 800, H = 600;
    view_objects_once();
    td_msgbox_autoanswer(1);
    backbuffer_only(1, 0);
    back_bitmap = pl_create_compatible_bitmap(nullptr, W, H);
    build_project(n, W, H);
    ASSERT_EQ(project_fault(n), "");
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    proj_open = 1;
    request_redraw(0, 0);
    reads.clear();
    store_io_hook = count_reads;
    request_redraw(0, 0);
    // With nothing changed no section's file is read: only the root's, which
    // is open while the drawing starts and entered once more by its walk.
    std::map<std::string, int> unchanged = reads;
    EXPECT_LE(unchanged.size(), 1u);
    EXPECT_EQ(unchanged.count("FILE250.R80"), 0u);

    // A point of one section moved, in one change, as an edit makes it.
    const char *file = "FILE250";
    ASSERT_TRUE(enter_sect(1, file));
    COMMITFILE files[] = {{"FILE250.R80", COMMIT_RECORDS}};
    ASSERT_TRUE(commit_begin("Move Point", files, 1));
    SHPREC r;
    int head = f_ret_head(SHP_OUTLINE);
    ASSERT_GE(f_get_rec(SHP_OUTLINE, head, &r), 0);
    r.x -= 2;
    ASSERT_TRUE(f_put_rec(SHP_OUTLINE, head, &r));
    ASSERT_TRUE(commit_end());
    enter_sect(1, "FILE00");
    sect_stack_top = -1;
    set_fullredraw(1);
    reads.clear();
    request_redraw(0, 0);
    store_io_hook = nullptr;
    std::map<std::string, int> want = unchanged;
    want["FILE250.R80"] = 1;
    EXPECT_EQ(reads, want);
    EXPECT_TRUE(td_msgbox_log().empty());
}

}  // namespace
