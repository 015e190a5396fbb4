// Help lines without the program's loop: their file, their ends, their snap
// points, what picking is offered, the bisector and Erase All's part.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/lebytes.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/records.h"
#include "platform/files.h"
#include "platform/testdrv.h"
#include "services/handles.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/undo_fixture.h"
#include "tests/support/writefault.h"
#include "view/helplines.h"
#include "view/pick.h"
#include "view/transform.h"

namespace {

void write_file_bytes(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

struct LINE {
    int32_t id;
    pnt p1, p2;
};

std::vector<LINE> lines_of(const std::string &bytes)
{
    std::vector<LINE> out;
    for (size_t off = 0; off + HLPREC_SIZE <= bytes.size(); off += HLPREC_SIZE) {
        const unsigned char *b = (const unsigned char *)bytes.data() + off;
        out.push_back({le_get32(b), {le_getf64(b + 8), le_getf64(b + 16)}, {le_getf64(b + 24), le_getf64(b + 32)}});
    }
    return out;
}

std::vector<int32_t> ids()
{
    std::vector<int32_t> out;
    for (HLPNODE *h = helpline_list; h; h = h->next) out.push_back(h->id);
    return out;
}

struct SNAP {
    int16_t section;
    pnt p;
};
std::vector<SNAP> snaps()
{
    std::vector<SNAP> out;
    for (const HLPPNT &s : helpline_snaplist()) out.push_back({s.section, s.p});
    return out;
}

class Helplines : public UndoTest {
protected:
    void SetUp() override
    {
        proj = undo_test_project("helplines");
        helplines_unreadable = 0;
        show_helplines = 0;
    }
    std::string file() { return proj + "/HELPLINE.E80"; }
};

}  // namespace

TEST_F(Helplines, SaveWritesNewestFirstAndAnEmptyListAnEmptyFile)
{
    ASSERT_EQ(add_helpline({100, 100}, 0.0), 1);
    ASSERT_EQ(add_helpline({300, 50}, 90.0), 1);
    EXPECT_EQ(show_helplines, 1);
    ASSERT_EQ(write_helplines(0), 1);
    std::string bytes = read_file_bytes(file());
    ASSERT_EQ(bytes.size(), 80u);
    std::vector<LINE> got = lines_of(bytes);
    EXPECT_EQ(got[0].id, 1);
    EXPECT_EQ(got[0].p1.x, 300.0);
    EXPECT_EQ(got[0].p2.y, 0.0);
    EXPECT_EQ(got[1].id, 0);
    EXPECT_EQ(got[1].p2.x, 0.0);
    // An independent reader checks the same bytes when asked to.
    if (const char *out = getenv("PLNR_HELPLINES_OUT")) write_file_bytes(std::string(out) + "/TWO.E80", bytes);

    // Read back: the same lines in the same order.
    free_helplines();
    ASSERT_EQ(read_helplines(), 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(helpline_list->p1.y, 50.0);

    free_helplines();
    ASSERT_EQ(write_helplines(1), 1);
    EXPECT_EQ(read_file_bytes(file()), "");
    if (const char *out = getenv("PLNR_HELPLINES_OUT"))
        write_file_bytes(std::string(out) + "/EMPTY.E80", read_file_bytes(file()));
    ASSERT_EQ(read_helplines(), 1);
    EXPECT_EQ(helpline_list, nullptr);
    EXPECT_FALSE(helpline_has_snappnts());
}

TEST_F(Helplines, ANewLineTakesTheFirstLinesIdPlusOne)
{
    for (int k = 0; k < 3; k++) add_helpline({100.0 + k, 100}, 45.0);
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 1, 0}));
    ASSERT_EQ(delete_helpline(hwnd_main, 2), 1);
    EXPECT_EQ(delete_helpline(hwnd_main, 2), 0);
    add_helpline({500, 500}, 45.0);
    EXPECT_EQ(ids(), (std::vector<int32_t>{2, 1, 0}));
    // Deleting an older line leaves the newest id to count from.
    ASSERT_EQ(delete_helpline(hwnd_main, 1), 1);
    add_helpline({600, 600}, 45.0);
    EXPECT_EQ(ids(), (std::vector<int32_t>{3, 2, 0}));
}

// The list lives in memory, beyond a step's put-back: an add or a delete
// whose snapshot fails, before the change or after it, leaves the list as
// it was and records nothing.
TEST_F(Helplines, AChangeWhoseSnapshotFailsLeavesTheListAsItWas)
{
    td_msgbox_autoanswer(1);
    ASSERT_EQ(add_helpline({100, 100}, 0.0), 1);
    ASSERT_EQ(add_helpline({300, 50}, 90.0), 1);
    int undos = undo_count;
    const std::vector<int32_t> both{1, 0};
    // No undo folder: the snapshot before fails.
    std::string kept = undo_dir, gone = kept + "/GONE";
    ASSERT_LT(gone.size(), sizeof undo_dir);
    memcpy(undo_dir, gone.c_str(), gone.size() + 1);
    td_msgbox_clear();
    EXPECT_EQ(add_helpline({500, 500}, 45.0), 0);
    EXPECT_EQ(ids(), both);
    EXPECT_EQ(delete_helpline(hwnd_main, 1), 0);
    EXPECT_EQ(ids(), both);
    memcpy(undo_dir, kept.c_str(), kept.size() + 1);
    ASSERT_FALSE(td_msgbox_log().empty());
    EXPECT_NE(td_msgbox_log()[0].text.find("Could not write the help lines to the undo folder."), std::string::npos);
    // Room for the snapshot before (a count and two lines), none after.
    for (int del : {0, 1}) {
        SCOPED_TRACE(del ? "delete" : "add");
        wf_disk_full_after(4 + 2 * 36);
        EXPECT_EQ(del ? delete_helpline(hwnd_main, 1) : add_helpline({500, 500}, 45.0), 0);
        wf_clear();
        EXPECT_EQ(ids(), both);
    }
    EXPECT_EQ(undo_count, undos);
    ASSERT_EQ(delete_helpline(hwnd_main, 1), 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{0}));
}

TEST_F(Helplines, LinesRunFromTheirPointToTheDrawingLimit)
{
    struct Case {
        pnt from;
        double angle;
        pnt end;
    } cases[] = {
        {{100, 100}, 0.0, {0, 100}},   {{100, 100}, 180.0, {15000, 100}},
        {{100, 100}, 90.0, {100, 0}},  {{100, 100}, 270.0, {100, 10000}},
    };
    for (const Case &c : cases) {
        free_helplines();
        add_helpline(c.from, c.angle);
        EXPECT_EQ(helpline_list->p1.x, c.from.x) << c.angle;
        EXPECT_EQ(helpline_list->p2.x, c.end.x) << c.angle;
        EXPECT_EQ(helpline_list->p2.y, c.end.y) << c.angle;
    }
}

TEST_F(Helplines, SnapPointsAreCrossingsWithOutlinesItemsAndLinesAndTheEnds)
{
    SECREC sq = sectfix_addsection("A", '0', undo_square);
    // A horizontal line through the square: two crossings and its two ends.
    add_helpline({50, 150}, 180.0);
    std::vector<SNAP> got = snaps();
    ASSERT_EQ(got.size(), 4u);
    int own = 0, ends = 0;
    for (const SNAP &s : got) {
        if (s.section == sq.index) {
            own++;
            EXPECT_EQ(s.p.y, 150.0);
            EXPECT_TRUE(s.p.x == 100.0 || s.p.x == 200.0) << s.p.x;
        } else {
            EXPECT_EQ(s.section, -1);
            ends++;
        }
    }
    EXPECT_EQ(own, 2);
    EXPECT_EQ(ends, 2);

    // An item, and a second line crossing the first: only the new line's
    // points are added, then a rebuild gives the same set.
    sectfix_addobject(SHP_AREAS, {{120, 120}, {180, 120}, {180, 180}, {120, 180}}, 17, -2.0);
    add_helpline({160, 50}, 270.0);
    size_t added = snaps().size();
    // square twice, item twice, the first line once, two ends
    EXPECT_EQ(added, 4u + 7u);
    calc_helplinepnts(0);
    // the crossing of the two lines is found from each of them
    EXPECT_EQ(snaps().size(), 4u + 4u + 4u + 2u);
    int both = 0;
    for (const SNAP &s : snaps())
        if (s.section == -1 && s.p.x == 160.0 && s.p.y == 150.0) both++;
    EXPECT_EQ(both, 2);
}

TEST_F(Helplines, PickingOffersPointsAndLinesOnlyWhileShown)
{
    SECREC sq = sectfix_addsection("A", '0', undo_square);
    add_helpline({50, 150}, 180.0);
    pnt min{98, 148}, max{102, 152}, out{0, 0}, p1, p2;
    // The crossing belongs to the section: offered with it in mode 1.
    EXPECT_EQ(find_helplinepnt(&min, &max, &out, 1, sq.index), 1);
    EXPECT_EQ(out.x, 100.0);
    EXPECT_EQ(find_helplinepnt(&min, &max, &out, 0, sq.index), 0);
    EXPECT_EQ(find_helplinepnt(&min, &max, &out, 0, (int16_t)(sq.index + 1)), 1);
    int id = -1;
    pnt lmin{500, 149}, lmax{503, 151};
    EXPECT_EQ(pick_helpline(&lmin, &lmax, &id, &p1, &p2), 1);
    EXPECT_EQ(id, 0);

    // Through the general pick at the crossing's pixel (one unit a pixel).
    static const int OUTLINE[1] = {SHP_OUTLINE};
    int px = 0, py = 0;
    worldtoscreen(500, 150, &px, &py);
    SHPREC r1{}, r2{};
    int index = -1;
    sectfix_enter("FILE00");
    EXPECT_EQ(find_pickobject(px, py, OUTLINE, 1, &r1, &r2, 1, &index, 0, 0, 1, 0, nullptr, nullptr), 1);
    EXPECT_EQ(r1.y, 150.0);
    worldtoscreen(50, 150, &px, &py);
    EXPECT_EQ(find_pickobject(px, py, OUTLINE, 1, &r1, &r2, 0, &index, 0, 0, 1, 0, nullptr, nullptr), 1);

    show_helplines = 0;
    EXPECT_EQ(find_helplinepnt(&min, &max, &out, 1, sq.index), 0);
    EXPECT_EQ(pick_helpline(&lmin, &lmax, &id, &p1, &p2), 0);
    EXPECT_EQ(find_pickobject(px, py, OUTLINE, 1, &r1, &r2, 0, &index, 0, 0, 1, 0, nullptr, nullptr), 0);
    worldtoscreen(500, 150, &px, &py);
    EXPECT_EQ(find_pickobject(px, py, OUTLINE, 1, &r1, &r2, 1, &index, 0, 0, 1, 0, nullptr, nullptr), 0);
}

TEST_F(Helplines, ArcsCrossedGiveTheirCrossings)
{
    // A half disc: the edge (100,100)-(200,100), then the arc from (200,100)
    // about (150,100) back to (100,100).
    SECREC s = sectfix_addsection("A", '0', {{100, 100}, {200, 100}, {-2.0, 3.0}, {150, 100}});
    add_helpline({150, 10}, 270.0);
    std::vector<double> ys;
    for (const SNAP &p : snaps())
        if (p.section == s.index) {
            EXPECT_NEAR(p.p.x, 150.0, 1e-9);
            ys.push_back(p.p.y);
        }
    // The edge once and the arc once, on its bulge.
    ASSERT_EQ(ys.size(), 2u);
    std::sort(ys.begin(), ys.end());
    if (ys[0] == 100.0) std::swap(ys[0], ys[1]);
    EXPECT_EQ(ys[1], 100.0);
    EXPECT_NEAR(std::fabs(ys[0] - 100.0), 50.0, 1e-9);
}

TEST(HelplineBisector, ParallelEdgesGiveTheLineMidwayBetweenTheirFirstPoints)
{
    pnt q1, q2;
    ASSERT_EQ(helpline_bisector({100, 100}, {200, 100}, {150, 100}, {100, 110}, {200, 110}, {150, 110}, &q1, &q2), 1);
    EXPECT_EQ(q1.y, 105.0);
    EXPECT_EQ(q2.y, 105.0);
    EXPECT_EQ(std::min(q1.x, q2.x), 0.0);
    EXPECT_EQ(std::max(q1.x, q2.x), 15000.0);
    // Vertical edges: the kept vertical slope leans the line a little.
    ASSERT_EQ(helpline_bisector({100, 100}, {100, 200}, {100, 150}, {110, 100}, {110, 200}, {110, 150}, &q1, &q2), 1);
    EXPECT_NEAR(q1.x, 105.0, 0.15);
    EXPECT_NEAR(q2.x, 105.0, 0.15);
    EXPECT_EQ(std::min(q1.y, q2.y), 0.0);
    EXPECT_EQ(std::max(q1.y, q2.y), 10000.0);
}

TEST(HelplineBisector, EdgesMeetingAtACornerGiveTheHalvingLine)
{
    pnt q1, q2;
    ASSERT_EQ(helpline_bisector({1000, 1000}, {2000, 1000}, {1500, 1000}, {1000, 1000}, {1000, 2000},
                                {1000, 1500}, &q1, &q2),
              1);
    // The line through the corner at 45 degrees, from near the limits'
    // corner (0, 0) to y = 10000.
    EXPECT_NEAR(q1.x, 0.0, 1e-5);
    EXPECT_NEAR(q1.y, 0.0, 1e-5);
    EXPECT_NEAR(q2.x, 10000.0, 1e-4);
    EXPECT_EQ(q2.y, 10000.0);
}

TEST(HelplineBisector, ALineThroughTheLimitsCornerCountsThatPointOnce)
{
    // Parallel edges of slope 1 whose first points' middle is (0, 0): the
    // line y = x meets the sides y = 0 and x = 0 both at the corner.
    pnt q1, q2;
    ASSERT_EQ(helpline_bisector({-10, 10}, {0, 20}, {-5, 15}, {10, -10}, {20, 0}, {15, -5}, &q1, &q2), 1);
    EXPECT_EQ(q1.x, 0.0);
    EXPECT_EQ(q1.y, 0.0);
    EXPECT_EQ(q2.x, 10000.0);
    EXPECT_EQ(q2.y, 10000.0);
}

TEST(HelplineBisector, ADegenerateEdgeGivesNone)
{
    pnt q1, q2;
    EXPECT_EQ(helpline_bisector({100, 100}, {100, 100}, {100, 100}, {0, 0}, {10, 10}, {5, 5}, &q1, &q2), 0);
    EXPECT_EQ(helpline_bisector({0, 0}, {10, 10}, {5, 5}, {7, 7}, {7, 7}, {7, 7}, &q1, &q2), 0);
}

TEST_F(Helplines, AFileThatCannotBeReadIsReportedAndNeverWrittenOver)
{
    // A folder in the file's place cannot be read by anyone.
    ASSERT_EQ(mkdir(file().c_str(), 0700), 0);
    td_msgbox_clear();
    ASSERT_EQ(read_helplines(), 1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_NE(td_msgbox_log()[0].text.find("HELPLINE.E80"), std::string::npos);
    EXPECT_EQ(helplines_unreadable, 1);
    add_helpline({10, 10}, 0.0);
    EXPECT_EQ(write_helplines(1), 0);
    struct stat st;
    ASSERT_EQ(stat(file().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(td_msgbox_log().size(), 1u);
    rmdir(file().c_str());
}

TEST_F(Helplines, AFileWithoutReadPermissionIsReportedAndKept)
{
    if (geteuid() == 0) GTEST_SKIP() << "skipped: root reads a file of mode 000";
    std::string bytes(40, '\0');
    write_file_bytes(file(), bytes);
    chmod(file().c_str(), 0);
    td_msgbox_clear();
    read_helplines();
    EXPECT_EQ(td_msgbox_log().size(), 1u);
    write_helplines(1);
    chmod(file().c_str(), 0600);
    EXPECT_EQ(read_file_bytes(file()), bytes);
}

TEST_F(Helplines, ShortTailsAndRecordsThatAreNoNumbersAreLeftOutAndCountedOnce)
{
    unsigned char rec[HLPREC_SIZE];
    HLPREC good{7, {1, 2}, {3, 4}}, bad{8, {NAN, 2}, {3, INFINITY}}, huge{9, {1, -INFINITY}, {3, 4}};
    std::string bytes;
    hlprec_encode(&good, rec);
    bytes.append((const char *)rec, HLPREC_SIZE);
    bytes.push_back('\x01');
    write_file_bytes(file(), bytes);
    td_msgbox_clear();
    ASSERT_EQ(read_helplines(), 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{7}));
    hlprec_encode(&bad, rec);
    bytes.insert(0, (const char *)rec, HLPREC_SIZE);
    hlprec_encode(&huge, rec);
    bytes.insert(0, (const char *)rec, HLPREC_SIZE);
    write_file_bytes(file(), bytes);
    ASSERT_EQ(read_helplines(), 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{7}));
    std::vector<std::string> texts;
    for (auto &m : td_msgbox_log()) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "WARNING: HELPLINE.E80 held 1 damaged help line record; it was dropped.",
                         "WARNING: HELPLINE.E80 held 3 damaged help line records; they were dropped.",
                     }));
    // Written back whole: the next read finds nothing to say.
    td_msgbox_clear();
    write_helplines(1);
    EXPECT_EQ(read_file_bytes(file()).size(), (size_t)HLPREC_SIZE);
    ASSERT_EQ(read_helplines(), 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{7}));
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(Helplines, EraseAllsPartNeedsAProjectAndFreesTheLines)
{
    add_helpline({10, 10}, 0.0);
    proj_open = 0;
    td_msgbox_clear();
    EXPECT_EQ(erase_helplines(hwnd_main), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "No Project is Currently Open.");
    EXPECT_NE(helpline_list, nullptr);
    proj_open = 1;
    EXPECT_EQ(erase_helplines(hwnd_main), 1);
    EXPECT_EQ(helpline_list, nullptr);
    EXPECT_FALSE(helpline_has_snappnts());
}

namespace {
std::string label_of(const UNDOENTRY *e, int undo)
{
    char text[128];
    undo_label(e->kind, e->rec, e->len, undo, text);
    return text;
}
}  // namespace

TEST_F(Helplines, UndoAndRedoOfAddBringTheListAndItsSnapPointsBack)
{
    sectfix_addsection("A", '0', undo_square);
    add_helpline({50, 150}, 180.0);
    add_helpline({150, 50}, 270.0);
    ASSERT_TRUE(undo_newest);
    EXPECT_EQ(undo_newest->kind, 32);
    EXPECT_EQ(label_of(undo_newest, 1), "&Undo: Add Help Line");
    // as a rebuild counts them (the lines' crossing from each line)
    calc_helplinepnts(0);
    size_t with_both = snaps().size();

    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{0}));
    EXPECT_EQ(snaps().size(), 4u);
    EXPECT_EQ(label_of(undo_cursor, 0), "R&edo: Add Help Line");
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(helpline_list->p2.y, 10000.0);
    EXPECT_EQ(snaps().size(), with_both);
    // The file is written at the next save only.
    EXPECT_FALSE(pl_file_exists(file()));
}

TEST_F(Helplines, UndoOfDeletingTheLastLineShowsItAgain)
{
    add_helpline({50, 150}, 180.0);
    ASSERT_EQ(delete_helpline(hwnd_main, 0), 1);
    EXPECT_EQ(helpline_list, nullptr);
    EXPECT_FALSE(helpline_has_snappnts());
    EXPECT_EQ(label_of(undo_newest, 1), "&Undo: Delete Help Line");
    show_helplines = 0;
    ASSERT_EQ(undo_cmd(), 1);
    ASSERT_NE(helpline_list, nullptr);
    EXPECT_EQ(helpline_list->p1.x, 50.0);
    EXPECT_EQ(show_helplines, 1);
    EXPECT_EQ(snaps().size(), 2u);
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(helpline_list, nullptr);
    EXPECT_FALSE(helpline_has_snappnts());
}
