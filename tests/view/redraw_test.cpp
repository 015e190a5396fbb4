// Full redraw of a fixture project, the display list it records, replays
// that read no file, and stopping a long drawing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/commitmark.h"
#include "model/multisect.h"
#include "model/recfile.h"
#include "output/device.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/window.h"
#include "modes/strips.h"
#include "tests/view/redraw_fixture.h"
#include "tests/view/view_support.h"
#include "view/redraw.h"
#include "import/dxfimage.h"
#include "view/scrolllist.h"

namespace {

int open_storefile_count = 0;
void count_opens(const char *, int) { open_storefile_count++; }

// Low-level reads and syncs per file name.
std::map<std::string, int> reads;
int syncs = 0;
void count_io(int op, int fd)
{
    const char *path = rec_path(fd);
    const char *base = strrchr(path, '/');
    if (op == STORE_IO_READ) reads[base ? base + 1 : path]++;
    if (op == STORE_IO_SYNC) syncs++;
}

// One letter per entry, texts spelled out: "L" line, "C" circle, "A" arc,
// "Q" triangle or rectangle, "P" point, "T(text)" texts.
std::vector<std::string> entries()
{
    std::vector<std::string> out;
    for (const SCROLLENT *e = scroll_head; e; e = e->next) {
        switch (e->kind) {
        case SCROLL_LINE: out.push_back("L"); break;
        case SCROLL_CIRCLE: out.push_back("C"); break;
        case SCROLL_ARC: out.push_back("A"); break;
        case SCROLL_TRIQUAD: out.push_back("Q"); break;
        case SCROLL_POINT: out.push_back("P"); break;
        case SCROLL_STRNORMAL: out.push_back(std::string("T(") + ((SCROLL_STRNORMALREC *)e->data)->text + ")"); break;
        default: out.push_back("?"); break;
        }
    }
    return out;
}

// The file of the list's last live section but the root ("" without one).
std::string last_section_file()
{
    std::string file;
    for (const SEC_LIST *n = sec_list; n; n = n->next)
        if (!(n->rec.flags & SEC_DELETED) && strcasecmp(n->rec.file, "FILE00") != 0) file = n->rec.file;
    return file;
}

std::string joined(const std::vector<std::string> &v)
{
    std::string s;
    for (auto &x : v) s += x + " ";
    return s;
}

class Redraw : public FixtureRedraw {
protected:
    void SetUp() override
    {
        FixtureRedraw::SetUp();
        open_storefile_hook = count_opens;
    }
    void TearDown() override
    {
        open_storefile_hook = nullptr;
        FixtureRedraw::TearDown();
    }
    // The colour of palette index i appears within a pixel of (x, y).
    bool near(int x, int y, int colour)
    {
        begin_drawing(nullptr);
        bool hit = false;
        for (int dy = -1; dy <= 1 && !hit; dy++)
            for (int dx = -1; dx <= 1 && !hit; dx++) hit = at(x + dx, y + dy) == ret_colorref(colour);
        draw_hdc = nullptr;
        end_drawing(nullptr);
        return hit;
    }
    // The picture as a binary PPM for looking at.
    void save(const char *name)
    {
        begin_drawing(nullptr);
        std::vector<COLORREF> v = back();
        draw_hdc = nullptr;
        end_drawing(nullptr);
        // PLNR_KEEP_PICTURES names a folder that keeps the picture.
        const char *keep = getenv("PLNR_KEEP_PICTURES");
        std::string path = (keep ? std::string(keep) : test_tempdir("redraw-picture")) + "/" + name;
        FILE *f = fopen(path.c_str(), "wb");
        if (!f) return;
        fprintf(f, "P6 %d %d 255\n", W, H);
        for (COLORREF c : v) {
            unsigned char rgb[3] = {(unsigned char)(c & 0xFF), (unsigned char)((c >> 8) & 0xFF),
                                    (unsigned char)((c >> 16) & 0xFF)};
            fwrite(rgb, 1, 3, f);
        }
        fclose(f);
    }
};

// The stop question: the strip's texts, then a press of one of its buttons.
struct StopSeen {
    int button = 0;
    std::vector<std::string> texts;
    bool still_open = false;
};

int stop_answer(HWND dlg, int step, void *ctx)
{
    StopSeen *s = (StopSeen *)ctx;
    if (step > 0) {
        s->still_open = true;
        return 0;
    }
    HWND kids[10];
    int n = pl_get_children(dlg, kids, 10);
    for (int i = 0; i < n && i < 10; i++) {
        char buf[100];
        pl_get_window_text(kids[i], buf, sizeof buf);
        s->texts.push_back(buf);
    }
    td_dlg_press(dlg, STRIP_BUTTON + s->button);
    return 1;
}

}  // namespace

TEST_F(Redraw, FullRedrawDrawsEveryObjectWhereItBelongs)
{
    request_redraw(0, 0);
    save("fixture.ppm");
    // Main outline: pixel (W - x, y) of world (x, y).
    EXPECT_TRUE(near(200, 50, FX_PAR));   // top edge, upper type 1
    EXPECT_TRUE(near(350, 150, FX_GS));   // left edge on screen, type 2
    EXPECT_TRUE(near(200, 250, FX_NONE)); // bottom edge, no type
    // Interior and void outlines have no upper type.
    EXPECT_TRUE(near(140, 80, FX_NONE));
    EXPECT_TRUE(near(285, 140, FX_NONE));
    // The drain: circle of radius 10 and arms to 15.
    EXPECT_TRUE(near(190, 200, FX_DRAIN));
    EXPECT_TRUE(near(200, 186, FX_DRAIN));
    EXPECT_TRUE(near(214, 200, FX_DRAIN));
    // The rotated skylight: its outline, and no diagonals through the centre.
    EXPECT_TRUE(near(110, 190, FX_SKY));
    EXPECT_EQ(px(100, 200), ret_colorref(1));
    // The expansion joint: dashes of 10 with gaps of 10 on x = 100, solid
    // lines 5 to each side.
    EXPECT_TRUE(near(300, 185, FX_EJ));
    EXPECT_EQ(px(300, 195), ret_colorref(1));
    EXPECT_TRUE(near(295, 195, FX_EJ));
    EXPECT_TRUE(near(305, 195, FX_EJ));
    // The low area's chain and the cricket's closed figure in their classes.
    EXPECT_TRUE(near(240, 160, FX_LOWAREA));
    EXPECT_TRUE(near(230, 175, FX_LOWAREA));
    EXPECT_TRUE(near(155, 235, FX_CRICKET));
    EXPECT_TRUE(near(162, 225, FX_CRICKET));
    // The void's curb is never drawn.
    EXPECT_EQ(px(285, 90), ret_colorref(1));
    EXPECT_EQ(px(265, 130), ret_colorref(1));
    EXPECT_EQ(px(305, 130), ret_colorref(1));
    EXPECT_EQ(get_fullredraw(), 0);
    EXPECT_STREQ(cur_section, "FILE00");
}

TEST_F(Redraw, DisplayListHoldsTheWalkInOrder)
{
    request_redraw(0, 0);
    std::vector<std::string> got = entries();
    std::vector<std::string> want = {
        // INNER: four edges, the first labelled with its lower type only.
        "L", "T(, GS)", "L", "L", "L", "T(INNER)",
        // HOLE, a void: outline and name, no items.
        "L", "L", "L", "L", "T(HOLE)",
        // MAIN: outline with labels, the low area, the skylight, the joint
        // (dashes and the two side lines), the cricket, the drain, the name.
        "L", "T(PAR)", "L", "T(GS)", "L", "L",
        "L", "L", "L", "T(0 Unknown)",
        "L", "L", "L", "L", "T(1 SKY)",
        "L", "L", "L", "L", "L", "T(2 EJ)",
        "L", "L", "L",
        "C", "L", "L", "L", "L",
        "T(MAIN)",
    };
    EXPECT_EQ(joined(got), joined(want));
}

// Item labels by the two settings: number and abbreviation, either, or none.
TEST_F(Redraw, ItemLabelsFollowTheirSettings)
{
    struct Case {
        int abbrev, number;
        const char *labels;
    } cases[] = {
        {1, 1, "T(0 Unknown) T(1 SKY) T(2 EJ) "},
        {1, 0, "T(Unknown) T(SKY) T(EJ) "},
        {0, 1, "T(0) T(1) T(2) "},
        {0, 0, ""},
    };
    for (const Case &c : cases) {
        show_itemabbrev = c.abbrev;
        show_itemlabel = c.number;
        request_redraw(0, 0);
        std::string labels;
        for (const std::string &e : entries())
            if (e.rfind("T(", 0) == 0 && e != "T(, GS)" && e != "T(PAR)" && e != "T(GS)" && e != "T(INNER)" &&
                e != "T(HOLE)" && e != "T(MAIN)")
                labels += e + " ";
        EXPECT_EQ(labels, c.labels) << c.abbrev << c.number;
    }
    show_itemabbrev = show_itemlabel = 1;
}

TEST_F(Redraw, SecondRedrawReplaysWithoutOpeningAFile)
{
    request_redraw(0, 0);
    std::vector<COLORREF> first = back();
    begin_drawing(nullptr);
    std::vector<COLORREF> full = back();
    draw_hdc = nullptr;
    end_drawing(nullptr);
    int n = scrolllist_count();
    open_storefile_count = 0;
    // Scribble over the view so that the replay has to paint it again.
    begin_drawing(nullptr);
    surface_fill(back_hdc, W, H, RGB(1, 2, 3));
    draw_hdc = nullptr;
    end_drawing(nullptr);
    redraw_view(0);
    EXPECT_EQ(open_storefile_count, 0);
    EXPECT_EQ(scrolllist_count(), n);
    begin_drawing(nullptr);
    std::vector<COLORREF> replayed = back();
    draw_hdc = nullptr;
    end_drawing(nullptr);
    size_t diff = 0;
    for (size_t i = 0; i < full.size(); i++) diff += full[i] != replayed[i];
    EXPECT_EQ(diff, 0u);
    (void)first;
    // An edit marks the list stale: the next redraw reads the project again.
    set_fullredraw(1);
    redraw_view(0);
    EXPECT_GT(open_storefile_count, 0);
}

// Every shape file of the tree is read once, with one read, however often
// the walk comes back to it; the section list and the section information
// are in memory already, and nothing is synced.
TEST_F(Redraw, FullRedrawReadsEachFileOnce)
{
    enter_sect(1, "FILE00");
    std::map<std::string, int> want;
    for (const SEC_LIST *n = sec_list; n; n = n->next)
        if (!(n->rec.flags & SEC_DELETED))
            want[std::string(n->rec.file) + ".R80"] = 1;
    ASSERT_GE(want.size(), 4u);
    reads.clear();
    syncs = 0;
    // The outlines of all sections are drawn first, in a pass of their own.
    int was_open = proj_open, was_shown = show_outlines;
    proj_open = show_outlines = 1;
    store_io_hook = count_io;
    request_redraw(0, 0);
    store_io_hook = nullptr;
    proj_open = was_open;
    show_outlines = was_shown;
    EXPECT_EQ(reads, want);
    EXPECT_EQ(syncs, 0);
    EXPECT_GT(scrolllist_count(), 0);
}

// A full redraw with nothing written since the last one reads no shape
// file again; after a change (a commit, or a file rewritten from outside
// the program) what may differ is read anew, and the list shows it.
TEST_F(Redraw, ARedrawWithNothingWrittenSinceReadsNoFileAgain)
{
    // With the outlines shown a drawing visits each section's file twice:
    // still read at most once, and a change between drawings still seen.
    // (The root's own file, open while the drawing starts, is read again
    // then.)
    int was_shown = show_outlines;
    for (int outlines : {0, 1}) {
        SCOPED_TRACE(outlines ? "outlines shown" : "outlines not shown");
        show_outlines = outlines;
        std::string file = last_section_file();
        ASSERT_FALSE(file.empty());
        std::string name = file + ".R80";
        ASSERT_TRUE(enter_sect(1, file.c_str()));
        SHPREC r;
        int head = f_ret_head(SHP_OUTLINE);
        ASSERT_GE(head, 0);
        ASSERT_GE(f_get_rec(SHP_OUTLINE, head, &r), 0);
        enter_sect(1, "FILE00");
        int was_open = proj_open;
        proj_open = 1;
        request_redraw(0, 0);
        std::vector<std::string> drawn = entries();
        reads.clear();
        store_io_hook = count_io;
        request_redraw(0, 0);
        if (!outlines) {
            EXPECT_TRUE(reads.empty());
        }
        EXPECT_EQ(reads.count(name), 0u);
        EXPECT_EQ(entries(), drawn);

        // A commit forgets the copies of the files it names, no others.
        COMMITFILE root[] = {{name.c_str(), COMMIT_WHOLE}};
        ASSERT_TRUE(commit_begin("View", root, 1));
        ASSERT_TRUE(commit_end());
        reads.clear();
        request_redraw(0, 0);
        if (!outlines) {
            EXPECT_EQ(reads, (std::map<std::string, int>{{name, 1}}));
        }
        EXPECT_EQ(reads[name], 1);

        // A section's file rewritten in place, the same size: its first
        // outline point moved. Its times are set apart, as a write a moment
        // later leaves them.
        char path[STORE_PATHLEN];
        ASSERT_TRUE(proj_filepath(name.c_str(), path, sizeof path));
        unsigned char rec[SHPREC_SIZE];
        r.x += 7;
        shprec_encode(&r, rec);
        int fd = open(path, O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, rec, SHPREC_SIZE, (off_t)SHPHDR_SIZE + (off_t)SHPREC_SIZE * head), (ssize_t)SHPREC_SIZE);
        struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(futimens(fd, times), 0);
        close(fd);
        reads.clear();
        request_redraw(0, 0);
        if (!outlines) {
            EXPECT_EQ(reads, (std::map<std::string, int>{{name, 1}}));
        }
        EXPECT_EQ(reads[name], 1);
        store_io_hook = nullptr;
        proj_open = was_open;
        bool moved = false;
        for (const SCROLLENT *e = scroll_head; e; e = e->next)
            if (e->kind == SCROLL_LINE) {
                const SCROLL_LINEREC *l = (const SCROLL_LINEREC *)e->data;
                moved = moved || (l->p1.x == r.x && l->p1.y == r.y) || (l->p2.x == r.x && l->p2.y == r.y);
            }
        EXPECT_TRUE(moved);
    }
    show_outlines = was_shown;
}

// A section's file swapped for a link between drawings (to a copy of
// it outside the project) is not taken from the copy the last drawing
// kept: the link is refused, said once, and nothing behind it is read.
TEST_F(Redraw, AFileSwappedForALinkIsNotTakenFromItsCopy)
{
    std::string name = last_section_file() + ".R80";
    ASSERT_NE(name, ".R80");
    char path[STORE_PATHLEN];
    ASSERT_TRUE(proj_filepath(name.c_str(), path, sizeof path));
    int was_open = proj_open;
    proj_open = 1;
    request_redraw(0, 0);

    std::string outside = test_tempdir("redraw-link") + "/" + name;
    ASSERT_EQ(rename(path, outside.c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), path), 0);
    td_msgbox_clear();
    reads.clear();
    store_io_hook = count_io;
    request_redraw(0, 0);
    store_io_hook = nullptr;
    proj_open = was_open;
    EXPECT_EQ(reads.count(name), 0u);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(f_open): Could not open " + name + " (not a plain file).");
    td_msgbox_clear();
    unlink(path);
    ASSERT_EQ(rename(outside.c_str(), path), 0);
}

// A drawing takes the files it visits from their copies without opening
// them. Such a file written is opened first, and read anew when it was
// changed meanwhile; one parked so comes back only while its name still
// names it.
TEST_F(Redraw, AFileTakenWithoutItsDescriptorIsOpenedToBeWritten)
{
    std::string file = last_section_file();
    ASSERT_FALSE(file.empty());
    char path[STORE_PATHLEN];
    ASSERT_TRUE(proj_filepath((file + ".R80").c_str(), path, sizeof path));
    enter_sect(1, "FILE00");
    int was_open = proj_open;
    proj_open = 1;
    auto first_point = [&](SHPREC *r) {
        int head = f_ret_head(SHP_OUTLINE);
        return head >= 0 && f_get_rec(SHP_OUTLINE, head, r) >= 0 ? head : -1;
    };
    // Put the point from outside, its times set apart from the copy's.
    auto put_outside = [&](int head, SHPREC r) {
        unsigned char rec[SHPREC_SIZE];
        shprec_encode(&r, rec);
        int fd = open(path, O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, rec, SHPREC_SIZE, (off_t)SHPHDR_SIZE + (off_t)SHPREC_SIZE * head), (ssize_t)SHPREC_SIZE);
        struct timespec times[2] = {{1000000000, 0}, {1000000000 + head, 0}};
        ASSERT_EQ(futimens(fd, times), 0);
        close(fd);
    };
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed from outside before the write" : "unchanged");
        request_redraw(0, 0);
        f_keep_closed(1);
        ASSERT_TRUE(enter_sect(1, file.c_str()));
        SHPREC r, second;
        int head = first_point(&r);
        ASSERT_GE(head, 0);
        ASSERT_GE(r.next, 0);
        ASSERT_GE(f_get_rec(SHP_OUTLINE, r.next, &second), 0);
        if (changed) {
            SHPREC moved = second;
            moved.y += 3;
            put_outside(second.index, moved);
        }
        r.x += 5;
        EXPECT_EQ(f_put_rec(SHP_OUTLINE, head, &r), 1);
        f_keep_closed(0);
        enter_sect(1, "FILE00");
        f_forget_kept();
        ASSERT_TRUE(enter_sect(1, file.c_str()));
        SHPREC back, back2;
        ASSERT_EQ(first_point(&back), head);
        EXPECT_EQ(back.x, r.x);
        // A change from outside is the file's: the write kept it.
        ASSERT_GE(f_get_rec(SHP_OUTLINE, second.index, &back2), 0);
        EXPECT_EQ(back2.y, changed ? second.y + 3 : second.y);
        enter_sect(1, "FILE00");
    }

    // Parked without its descriptor, then replaced whole under its name:
    // opened again by name.
    request_redraw(0, 0);
    f_keep_closed(1);
    ASSERT_TRUE(enter_sect(1, file.c_str()));
    ASSERT_EQ(f_park(5), 1);
    std::string copy = std::string(path) + ".new";
    ASSERT_EQ(system(("cp '" + std::string(path) + "' '" + copy + "' && mv '" + copy + "' '" + path + "'").c_str()), 0);
    EXPECT_EQ(f_unpark(5, 1), -1);
    f_keep_closed(0);
    enter_sect(1, "FILE00");
    EXPECT_TRUE(td_msgbox_log().empty());
    proj_open = was_open;
}

TEST_F(Redraw, RecordingOffKeepsStrokesOutOfTheList)
{
    request_redraw(0, 0);
    int n = scrolllist_count();
    begin_drawing(nullptr);
    pnt a = {10, 10}, b = {20, 20};
    out_line(&a, &b);
    draw_hdc = nullptr;
    end_drawing(nullptr);
    EXPECT_EQ(scrolllist_count(), n);
}

TEST_F(Redraw, ShiftEscAndYesStopTheDrawing)
{
    td_init();
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = pl_def_window_proc;
        wc.lpszClassName = "PLNRTEST:KEYS";
        pl_register_class(&wc);
        registered = true;
    }
    HWND keys = pl_create_window(0, "PLNRTEST:KEYS", "keys", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr);
    pl_show_window(keys, SW_SHOW);
    pl_set_focus(keys);
    request_redraw(0, 0);
    int full = scrolllist_count();
    struct Case {
        bool typed;  // a key typed before Shift+Esc
        int button;  // the strip's answer: 0 "&Yes", 1 "&No"
        bool stops;
    } cases[] = {{false, 0, true}, {false, 1, false}, {true, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "typed " << c.typed << " button " << c.button);
        td_reset_queue();
        td_dialog_clear();
        if (c.typed) td_key('A');
        td_key_down(VK_SHIFT);
        td_key(VK_ESCAPE);
        StopSeen seen;
        seen.button = c.button;
        td_dialog_queue_answer("CMDLINEDLG", stop_answer, &seen);
        int depth = sect_stack_top;
        request_redraw(0, 0);
        td_key_up(VK_SHIFT);
        EXPECT_STREQ(cur_section, "FILE00");
        EXPECT_EQ(sect_stack_top, depth);
        // Asked after the first edge and its label, Yes stops right there.
        if (c.stops) EXPECT_EQ(scrolllist_count(), 2);
        else EXPECT_EQ(scrolllist_count(), full);
        MSG m;
        std::vector<WPARAM> keys_left;
        while (pl_peek_message(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) keys_left.push_back(m.wParam);
        if (c.typed) {
            // Nothing was asked; every key is still there.
            EXPECT_TRUE(td_dialog_log().empty());
            EXPECT_EQ(std::count(keys_left.begin(), keys_left.end(), (WPARAM)'A'), 1);
            EXPECT_EQ(std::count(keys_left.begin(), keys_left.end(), (WPARAM)VK_ESCAPE), 1);
            td_dialog_clear();
        } else {
            EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"CMDLINEDLG"});
            EXPECT_EQ(seen.texts, (std::vector<std::string>{"QUIT DRAWING?", "&Yes", "&No"}));
            EXPECT_FALSE(seen.still_open);
            EXPECT_EQ(std::count(keys_left.begin(), keys_left.end(), (WPARAM)VK_ESCAPE), 0);
        }
    }
    pl_destroy_window(keys);
    td_reset_queue();
}

TEST_F(Redraw, WithoutAProjectOnlyTheBackgroundIsPainted)
{
    request_redraw(0, 0);
    proj_open = 0;
    request_redraw(0, 0);
    begin_drawing(nullptr);
    std::vector<COLORREF> v = back();
    draw_hdc = nullptr;
    end_drawing(nullptr);
    for (COLORREF c : v) ASSERT_EQ(c, ret_colorref(1));
}

TEST_F(Redraw, HighAreasAreDrawnOnlyWithoutLowAreasOrItems)
{
    request_redraw(0, 0);
    std::string before = joined(entries());
    SECREC main_rec;
    ASSERT_TRUE(ret_sect("MAIN", &main_rec));
    enter_sect(0, main_rec.file);
    const pnt high[3] = {{330, 60}, {300, 60}, {315, 90}};
    fx_object(SHP_HIGHAREAS, high, 3, 0, SEP_CLOSED);
    leave_sect(0);
    request_redraw(0, 0);
    EXPECT_EQ(joined(entries()), before);
    enter_sect(0, main_rec.file);
    shp_clearlist(SHP_AREAS);
    leave_sect(0);
    request_redraw(0, 0);
    std::string after = joined(entries());
    EXPECT_NE(after.find("L L L T(0 Unknown) L L L C L L L L T(MAIN)"), std::string::npos) << after;
    EXPECT_TRUE(near(85, 60, FX_LOWAREA));  // the high area's top edge
}

TEST_F(Redraw, ListedSectionsAreDrawnWithTheCurrentOne)
{
    SECREC inner, hole;
    ASSERT_TRUE(ret_sect("INNER", &inner));
    ASSERT_TRUE(ret_sect("HOLE", &hole));
    enter_sect(1, inner.file);
    multisect_count = 1;
    snprintf(multisect_list[0], sizeof multisect_list[0], "HOLE");
    request_redraw(0, 0);
    // A void drawn as the top of a walk gets no name with these options.
    EXPECT_EQ(joined(entries()), "L T(, GS) L L L T(INNER) L L L L ");
    // A section whose ancestor is listed was drawn with it: not again.
    multisect_count = 2;
    snprintf(multisect_list[0], sizeof multisect_list[0], "INNER");
    snprintf(multisect_list[1], sizeof multisect_list[1], "main");
    enter_sect(1, hole.file);
    request_redraw(0, 0);
    std::string got = joined(entries());
    EXPECT_EQ(got.find("L L L L L T(, GS) L L L T(INNER) L L L L T(HOLE) L T(PAR)"), 0u) << got;
    EXPECT_EQ(got.find("T(INNER)"), got.rfind("T(INNER)"));
    EXPECT_STREQ(cur_section, hole.file);
    multisect_count = 0;
    enter_sect(1, "FILE00");
}
