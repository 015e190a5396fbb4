// Undo and redo of Move/Rotate Section, Stretch and Erase All: every file,
// section box and display switch comes back, and the change is drawn at
// once.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/commitmark.h"
#include "model/hlplist.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"
#include "tests/support/undo_draw_fixture.h"
#include "view/helplines.h"

namespace {

std::vector<pnt> square(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}; }

class UndoMany : public UndoDrawTest {
protected:
    // The shape file and box of each section before and after a change
    // made in each of them, filled into the record's section arrays.
    void snap_sections(UNDO_SECTSHP *s, const std::vector<const char *> &files,
                       const std::function<void(int)> &change)
    {
        char was[32];
        snprintf(was, sizeof was, "%s", cur_section);
        for (size_t i = 0; i < files.size(); i++) {
            sectfix_enter(files[i]);
            snprintf(s->files[i], UNDO_FILELEN, "%s", files[i]);
            SECREC r = sect(files[i]);
            double b[4] = {r.xmin, r.ymin, r.xmax, r.ymax};
            for (int k = 0; k < 4; k++) s->box_before[k][i] = b[k];
            ASSERT_EQ(snap_shpfile(s->shp_before[i]), 1);
            change((int)i);
            for (int k = 0; k < 4; k++) s->box_after[k][i] = b[k] + 1 + (double)i;
            undo_setextents(files[i], b[0] + 1 + i, b[1] + 1 + i, b[2] + 1 + i, b[3] + 1 + i);
            ASSERT_EQ(snap_shpfile(s->shp_after[i]), 1);
        }
        sectfix_enter(was);
    }
    // Sections A, B and C (FILE01-03), each with a point moved, and the
    // Stretch that did it recorded; null when it could not be.
    std::unique_ptr<UNDO_STRETCH> stretch_three()
    {
        sectfix_addsection("A", '0', square(50, 50, 250, 250));
        sectfix_addsection("B", '0', square(350, 50, 550, 250));
        sectfix_addsection("C", '0', square(650, 50, 850, 250));
        std::unique_ptr<UNDO_STRETCH> r(new UNDO_STRETCH());
        snap_sections(&r->s, {"FILE01", "FILE02", "FILE03"},
                      [](int i) { undo_move_outline_point(2, {240.0 + 300 * i, 240}); });
        r->n = 3;
        std::unique_ptr<unsigned char[]> b(new unsigned char[UNDO_STRETCH_SIZE]);
        undo_stretch_encode(r.get(), b.get());
        if (addto_undo(37, b.get(), UNDO_STRETCH_SIZE) != 1) r.reset();
        return r;
    }
    void expect_box(const char *file, const double (*box)[UNDO_MAXSECTS], int i)
    {
        SECREC r = sect(file);
        EXPECT_EQ(r.xmin, box[0][i]) << file;
        EXPECT_EQ(r.ymin, box[1][i]) << file;
        EXPECT_EQ(r.xmax, box[2][i]) << file;
        EXPECT_EQ(r.ymax, box[3][i]) << file;
    }
    // An arc from s to e bulging one way or the other: one of its two
    // possible middles carries the colour.
    bool arc_drawn(pnt centre, double radius, COLORREF c)
    {
        for (double side : {-1.0, 1.0})
            for (int d = -2; d <= 2; d++)
                if (at({centre.x + side * (radius + d), centre.y}) == c) return true;
        return false;
    }
};

}  // namespace

// Rotate an interior section with two voids inside it: three shape files,
// three boxes and four marks come back; the first outline is drawn at once,
// arcs included.
TEST_F(UndoMany, RotateSectionRestoresEverySectionInside)
{
    pick_tol = 1.0;
    sectfix_addsection("NORTH", '0', square(50, 50, 950, 950));
    sectfix_addsection("MID", '2', square(100, 100, 900, 900));
    sectfix_addsection("V1", '1', square(200, 200, 300, 300));
    sectfix_addsection("V2", '1', square(600, 600, 700, 700));
    sectfix_enter("FILE02");
    std::unique_ptr<UNDO_MOVESECT> r(new UNDO_MOVESECT());
    snap_sections(&r->s, {"FILE02", "FILE03", "FILE04"}, [](int i) { undo_move_outline_point(2, {880.0 - i, 880}); });
    r->what = 1;
    r->n = 3;
    // Before: a straight edge, then an arc of radius 200 about (600, 500)
    // and its closing copy; after: the same shifted, with a -3 marker.
    const pnt before[] = {{150, 300}, {600, 300}, {-2.0, 3.0}, {600, 500}, {600, 700}, {150, 300}};
    r->npnts = 6;
    for (int i = 0; i < 6; i++) {
        r->before[i] = before[i];
        r->after[i] = before[i].x < 0 ? pnt{-3.0, 3.0} : pnt{before[i].x + 50, before[i].y + 20};
    }
    std::vector<std::string> shp_before, shp_after;
    for (int i = 0; i < 3; i++) {
        shp_before.push_back(read_file_bytes(std::string(undo_dir) + "/" + r->s.shp_before[i]));
        shp_after.push_back(read_file_bytes(std::string(undo_dir) + "/" + r->s.shp_after[i]));
        ASSERT_NE(shp_before.back(), shp_after.back());
    }
    std::unique_ptr<unsigned char[]> b(new unsigned char[UNDO_MOVESECT_SIZE]);
    undo_movesect_encode(r.get(), b.get());
    ASSERT_EQ(addto_undo(31, b.get(), UNDO_MOVESECT_SIZE), 1);
    char label[128];
    undo_label(31, b.get(), UNDO_MOVESECT_SIZE, 1, label);
    EXPECT_STREQ(label, "&Undo: Rotate Section");

    const char *files[] = {"FILE02", "FILE03", "FILE04"};
    for (int round = 0; round < 2; round++) {
        clear_marks();
        for (const char *f : {"FILE03", "FILE04"}) {
            SECREC s = sect(f);
            s.flags &= (uint8_t)~SEC_CHANGED;
            s_put_rec(s.index, &s);
        }
        ASSERT_EQ(undo_cmd(), 1);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(shape(files[i]), shp_before[(size_t)i]) << files[i];
            expect_box(files[i], r->s.box_before, i);
            EXPECT_TRUE(sect(files[i]).flags & SEC_CHANGED) << files[i];
        }
        EXPECT_TRUE(sect("FILE01").flags & SEC_CHANGED);  // the parent
        EXPECT_EQ(mid(before[0], before[1]), colour(::shape));
        EXPECT_TRUE(arc_drawn({600, 500}, 200, colour(::shape)));
        EXPECT_EQ(mid(r->after[0], r->after[1]), colour(screen));
        EXPECT_TRUE(arc_drawn({650, 520}, 200, colour(screen)));

        ASSERT_EQ(redo_cmd(), 1);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(shape(files[i]), shp_after[(size_t)i]) << files[i];
            expect_box(files[i], r->s.box_after, i);
        }
        EXPECT_EQ(mid(r->after[0], r->after[1]), colour(::shape));
        EXPECT_TRUE(arc_drawn({650, 520}, 200, colour(::shape)));
        EXPECT_EQ(mid(before[0], before[1]), colour(screen));
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

// Stretch of a section that is not current: its file and box come back,
// its contents are erased and drawn again from its files, and the current
// section stays.
TEST_F(UndoMany, StretchElsewhereKeepsTheCurrentSection)
{
    const std::vector<pnt> crik = {{100, 100}, {300, 100}, {200, 250}};
    const std::vector<pnt> moved = {{100, 100}, {400, 100}, {250, 350}};
    sectfix_addsection("NORTH", '0', square(50, 50, 450, 450));
    sectfix_addobject(SHP_CRICKETS, crik, 0, -6.0);
    sectfix_addsection("SOUTH", '0', square(550, 550, 950, 950));
    std::unique_ptr<UNDO_STRETCH> r(new UNDO_STRETCH());
    snap_sections(&r->s, {"FILE01"}, [&](int) {
        shp_clearlist(SHP_CRICKETS);
        sectfix_addobject(SHP_CRICKETS, moved, 0, -6.0);
    });
    r->n = 1;
    std::string before = read_file_bytes(std::string(undo_dir) + "/" + r->s.shp_before[0]);
    std::unique_ptr<unsigned char[]> b(new unsigned char[UNDO_STRETCH_SIZE]);
    undo_stretch_encode(r.get(), b.get());
    ASSERT_EQ(addto_undo(37, b.get(), UNDO_STRETCH_SIZE), 1);
    ASSERT_STREQ(cur_section, "FILE02");
    cur_cricket = 0;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_STREQ(cur_section, "FILE02");
    EXPECT_EQ(cur_cricket, 0);
    EXPECT_EQ(shape("FILE01"), before);
    expect_box("FILE01", r->s.box_before, 0);
    EXPECT_EQ(mid(moved[1], moved[2]), colour(screen));
    EXPECT_EQ(mid(crik[1], crik[2]), colour(cricket));
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_STREQ(cur_section, "FILE02");
    expect_box("FILE01", r->s.box_after, 0);
    EXPECT_EQ(mid(crik[1], crik[2]), colour(screen));
    EXPECT_EQ(mid(moved[1], moved[2]), colour(cricket));
}

// A snapshot gone for one of three sections: that one is named once, the
// other two are restored.
TEST_F(UndoMany, OneMissingSnapshotIsReportedAndTheOthersRestored)
{
    std::unique_ptr<UNDO_STRETCH> r = stretch_three();
    ASSERT_TRUE(r);
    std::string before1 = read_file_bytes(std::string(undo_dir) + "/" + r->s.shp_before[0]);
    std::string before3 = read_file_bytes(std::string(undo_dir) + "/" + r->s.shp_before[2]);
    std::string after2 = shape("FILE02");
    unlink((std::string(undo_dir) + "/" + r->s.shp_before[1]).c_str());
    td_msgbox_clear();
    undo_cmd();
    EXPECT_EQ(shape("FILE01"), before1);
    EXPECT_EQ(shape("FILE03"), before3);
    EXPECT_EQ(shape("FILE02"), after2);
    expect_box("FILE01", r->s.box_before, 0);
    expect_box("FILE02", r->s.box_after, 1);
    expect_box("FILE03", r->s.box_before, 2);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    const std::string &text = td_msgbox_log()[0].text;
    EXPECT_NE(text.find("FILE02"), std::string::npos) << text;
    EXPECT_EQ(text.find("FILE01"), std::string::npos) << text;
}

namespace {
std::map<std::string, int> synced;
void count_syncs(int op, int fd)
{
    const char *path = rec_path(fd);
    const char *base = strrchr(path, '/');
    if (op == STORE_IO_SYNC) synced[base ? base + 1 : path]++;
}
void no_name(char *out, int size, int) { snprintf(out, size, "Undo"); }
}  // namespace

// Undo of a change to many sections, as a command runs it: the restored
// shape files are synced together as its commit ends, each once, not each
// by itself (and its folder) as it is put back; a kill meanwhile is mended
// from the commit's marker.
TEST_F(UndoMany, RestoredFilesAreSyncedTogetherAsTheCommandCommits)
{
    std::unique_ptr<UNDO_STRETCH> r = stretch_three();
    ASSERT_TRUE(r);
    store_sync_changed();
    synced.clear();
    store_io_hook = count_syncs;
    commit_scope_enter(no_name, 0);
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(commit_scope_leave(), 1);
    store_io_hook = nullptr;
    for (int i = 0; i < 3; i++) {
        std::string file = "FILE0" + std::to_string(i + 1);
        EXPECT_EQ(synced[file + ".R80"], 1) << file;
        EXPECT_EQ(shape(file.c_str()), read_file_bytes(std::string(undo_dir) + "/" + r->s.shp_before[i])) << file;
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

namespace {

class UndoEraseAll : public UndoMany {
protected:
    std::unique_ptr<UNDO_ERASEALL> r{new UNDO_ERASEALL()};
    // Snapshots of all three around change, and the record.
    void erase(const std::function<void()> &change, std::initializer_list<int> parts)
    {
        snprintf(r->file, sizeof r->file, "%s", cur_section);
        ASSERT_EQ(snap_shpfile(r->shp_before), 1);
        ASSERT_EQ(snap_dimenfile(r->dim_before), 1);
        ASSERT_EQ(snap_helplines(r->hlp_before), 1);
        change();
        ASSERT_EQ(snap_shpfile(r->shp_after), 1);
        ASSERT_EQ(snap_dimenfile(r->dim_after), 1);
        ASSERT_EQ(snap_helplines(r->hlp_after), 1);
        for (int p : parts) r->erased[p] = 1;
        std::vector<unsigned char> b(UNDO_ERASEALL_SIZE);
        undo_eraseall_encode(r.get(), b.data());
        record(33, b);
    }
};

void add_line(int id, pnt a, pnt b) { helpline_list = new HLPNODE{id, a, b, helpline_list}; }

}  // namespace

// Only the help lines erased: the shape and annotation files are copied
// back too (they are as they were), the lines return and are shown; the
// current section is another one and stays.
TEST_F(UndoEraseAll, HelpLinesComeBackAndAreShown)
{
    sectfix_addsection("NORTH", '0', square(50, 50, 450, 450));
    add_line(1, {0, 600}, {1000, 600});
    add_line(2, {700, 0}, {700, 1000});
    std::string shp = shape("FILE01");
    erase([] { free_helplines(); }, {ERASED_HELPLINES});
    sectfix_addsection("SOUTH", '0', square(550, 550, 950, 950));
    show_helplines = 0;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_STREQ(cur_section, "FILE02");
    int n = 0;
    for (HLPNODE *h = helpline_list; h; h = h->next) n++;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(show_helplines, 1);
    EXPECT_EQ(shape("FILE01"), shp);
    EXPECT_TRUE(access((proj + "/DIMEN.D80").c_str(), F_OK) == 0);
    EXPECT_EQ(at({300, 600}), colour(helpline));
    EXPECT_TRUE(helpline_has_snappnts());
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(helpline_list, nullptr);
    EXPECT_EQ(at({300, 600}), colour(screen));
    EXPECT_TRUE(td_msgbox_log().empty());
}

// Items erased in the current section: the list is refilled, no item is
// current, the items are drawn back at once; the dimension switch comes
// on with the dimensions.
TEST_F(UndoEraseAll, ItemsComeBackInTheCurrentSection)
{
    sectfix_addsection("NORTH", '0', square(50, 50, 950, 950));
    const std::vector<pnt> item = square(100, 300, 300, 500);
    sectfix_addobject(SHP_AREAS, item, 0, -2.0);
    std::string with = shape("FILE01");
    erase([] { shp_clearlist(SHP_AREAS); }, {ERASED_ITEMS, ERASED_DIMS});
    show_dimensions = 0;
    cur_area = 0;
    cur_cricket = 0;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(shape("FILE01"), with);
    EXPECT_EQ(cur_area, -1);
    EXPECT_EQ(cur_cricket, -1);
    EXPECT_EQ(show_dimensions, 1);
    EXPECT_EQ(mid(item[0], item[1]), colour(lowarea));
    cur_area = 0;
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(cur_area, -1);
    EXPECT_EQ(mid(item[0], item[1]), colour(screen));
}

// Items and crickets erased in a section that is not current: it is
// entered to draw them and left again; the selection stays.
TEST_F(UndoEraseAll, ContentsOfASectionNotCurrent)
{
    sectfix_addsection("NORTH", '0', square(50, 50, 450, 450));
    const std::vector<pnt> item = square(100, 100, 200, 200);
    const std::vector<pnt> crik = {{250, 250}, {400, 250}, {325, 400}};
    sectfix_addobject(SHP_AREAS, item, 0, -2.0);
    sectfix_addobject(SHP_CRICKETS, crik, 0, -6.0);
    erase([] {
        shp_clearlist(SHP_AREAS);
        shp_clearlist(SHP_CRICKETS);
    }, {ERASED_ITEMS, ERASED_CRICKETS, ERASED_DRAINS});
    sectfix_addsection("SOUTH", '0', square(550, 550, 950, 950));
    cur_area = 2;
    cur_cricket = 1;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_STREQ(cur_section, "FILE02");
    EXPECT_EQ(cur_area, 2);
    EXPECT_EQ(cur_cricket, 1);
    EXPECT_EQ(mid(item[0], item[1]), colour(lowarea));
    EXPECT_EQ(mid(crik[0], crik[1]), colour(cricket));
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_STREQ(cur_section, "FILE02");
    EXPECT_EQ(mid(item[0], item[1]), colour(screen));
    EXPECT_EQ(mid(crik[0], crik[1]), colour(screen));
}
