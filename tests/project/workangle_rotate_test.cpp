// The rotation of the whole project to a working angle, its undo step and
// the project angle it stores.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/hlplist.h"
#include "model/inside.h"
#include "model/projsettings.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "project/workanglecmd.h"
#include "platform/writegate.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/undo_fixture.h"
#include "view/annot.h"

namespace {

const pnt C{1800, 1500};  // the tablet's centre at the default 36 by 30 inches

// An outline whose 90-degree turn takes x below 0 whichever way it turns,
// with an arc (marker, centre) and a closing arc of the other marker kind;
// the first centre turns further below 0 than any point, so it must not
// set the shift.
const std::vector<pnt> outline = {{100, 100}, {3500, 100}, {-2.0, 1.0}, {3500, 3490},
                                  {100, 3400}, {-3.0, 0.0}, {1800, 1750}};
// Indices into the outline. Points and arc centres are kept apart because the smallest x is taken
// over points alone; 2 and 5 are in neither list, since those entries are markers and not
// coordinates.
const size_t points[] = {0, 1, 4}, centres[] = {3, 6};

std::vector<SHPREC> list_of(const char *file, int list)
{
    // Entered first because the list calls below take a list number but no file name. An empty
    // list has head -1 and gives an empty vector, and the cap of 1000 records ends the walk even
    // if the links form a ring.
    sectfix_enter(file);
    std::vector<SHPREC> out;
    SHPREC r;
    int head = f_ret_head(list);
    if (head == -1 || f_get_rec(list, head, &r) == -1) return out;
    out.push_back(r);
    while (out.size() < 1000 && f_next_rec(list, &r) != -1) out.push_back(r);
    return out;
}

std::string projangle_text()
{
    char buf[64];
    projset_getstr("projectangle", buf, "", sizeof buf);
    return buf;
}

class WorkAngleRotate : public UndoTest {
protected:
    void SetUp() override
    {
        proj = undo_test_project("warot");
        sectfix_addsection("EAST", '0', outline);
        sectfix_addobject(SHP_AREAS, {{500, 500}, {600, 500}, {600, 600}}, 3, -2.0);
        sectfix_enter("FILE00");
        ASSERT_GE(d_open(), 0);
        DIMREC note = {ANNOT_NOTE, DIM_LIVE, 0, 1000, 1000, 1010, 1000, "NOTE"};
        DIMREC dim = {ANNOT_DIMENSION, DIM_LIVE, 0, 200, 200, 300, 200, "10'"};
        ASSERT_EQ(d_put_rec(0, &note), 0);
        ASSERT_EQ(d_put_rec(1, &dim), 0);
        d_cls();
        helpline_list = new HLPNODE{1, {400, 400}, {800, 400}, nullptr};
        // The working angle and the dialog values are globals that outlive a test, so they are put
        // back to 0 with the rotate box off before each one.
        set_workingangle(0.0);
        wa_dlgangle = 0.0;
        wa_dlgrotate = 0;
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so that a test which stopped early cannot
        // leave its refusing hook in force for later writes.
        pl_write_hook = nullptr;
        UndoTest::TearDown();
        set_workingangle(0.0);
    }
    std::vector<std::string> files()
    {
        // Tests pick entries by position: 0 and 1 are the shape files, 2 the dimension file, 3 the
        // stored angle as text.
        return {shape("FILE00"), shape("FILE01"), read_file_bytes(proj + "/DIMEN.D80"),
                projangle_text()};
    }
};

pnt turned(pnt p, double angle)
{
    // Expected positions come from rot_pnt itself, so these tests check the shift and what gets
    // turned; RotPnt below checks the turn on its own.
    rot_pnt(&p, &C, angle);
    return p;
}

}  // namespace

TEST(RotPnt, TurnsAboutTheCentreKeepingTheDistance)
{
    const pnt c{10, 10};
    for (double a : {0.0, 30.0, 90.0, 181.5, 359.0}) {
        pnt p{25, 17};
        rot_pnt(&p, &c, a);
        pnt q{25, 17};
        EXPECT_NEAR(ma_dist(&p, &c), ma_dist(&q, &c), 1e-9) << a;
        // The angles are compared modulo a full turn, because adding 359 to the starting angle
        // runs past 360.
        EXPECT_TRUE(ma_angleeq(ma_angle(&c, &p), ma_mod360(ma_angle(&c, &q) + a))) << a;
    }
    // A point on the centre has no direction to turn from, so it must come back exactly, not just
    // nearly.
    pnt centre = c;
    rot_pnt(&centre, &c, 45);
    EXPECT_EQ(centre.x, 10.0);
    EXPECT_EQ(centre.y, 10.0);
}

TEST_F(WorkAngleRotate, NinetyDegreesShiftsTheSmallestXTo100)
{
    wa_dlgangle = 90.0;
    wa_dlgrotate = 1;
    apply_workingangle(0);
    EXPECT_EQ(working_angle, 90.0);
    EXPECT_EQ(projangle_text(), "90.0000");

    double mx = 1e300, my = 1e300;
    for (size_t i : points) {
        mx = std::min(mx, turned(outline[i], 90).x);
        my = std::min(my, turned(outline[i], 90).y);
    }
    for (pnt p : {pnt{1000, 1000}, pnt{200, 200}, pnt{300, 200}}) {
        mx = std::min(mx, turned(p, 90).x);
        my = std::min(my, turned(p, 90).y);
    }
    // Guards the fixture: without a negative x there would be no shift to test. A quarter turn
    // here maps x to 3300 - y, so point 4 with y 3400 lands at -100, while the arc centre with y
    // 3490 lands at -190.
    ASSERT_LT(mx, 0.0);
    // With the smallest x at -100, sx is 200. The turn maps y to x - 300, so the smallest y is
    // -200 and sy is 300; y would stay unshifted if nothing fell below 0. Together, (x, y) ends at
    // (3500 - y, x), so {500, 500} goes to {3000, 500}.
    const double sx = -mx + 100, sy = my < 0 ? -my + 100 : 0.0;
    auto moved = [&](pnt p) {
        p = turned(p, 90);
        return pnt{p.x + sx, p.y + sy};
    };

    std::vector<SHPREC> got = list_of("FILE01", SHP_OUTLINE);
    ASSERT_EQ(got.size(), outline.size());
    double smallest = 1e300, xmin = 1e300, xmax = -1e300;
    for (size_t i = 0; i < outline.size(); i++) {
        if (is_arcmarker(outline[i].x)) {
            EXPECT_EQ(got[i].x, outline[i].x) << i;  // markers stay as they were
            EXPECT_EQ(got[i].y, outline[i].y) << i;
            continue;
        }
        pnt want = moved(outline[i]);
        EXPECT_NEAR(got[i].x, want.x, 1e-6) << i;
        EXPECT_NEAR(got[i].y, want.y, 1e-6) << i;
        if (i != centres[0] && i != centres[1]) smallest = std::min(smallest, got[i].x);
    }
    EXPECT_NEAR(smallest, 100.0, 1e-9);
    // It lands at 3500 - 3490 = 10. Had centres counted, the shift would have been 290 and point 4
    // would sit at 190 instead of 100.
    EXPECT_LT(got[3].x, 100.0);  // the centre went further and did not count

    // The box follows the outline.
    SECREC rec;
    ASSERT_TRUE(find_sect("FILE01", &rec, 0));
    // The box is tested with inequalities because an arc may bulge past its end points.
    EXPECT_LE(rec.xmin, 100.0 + 1e-6);
    for (size_t i : points) xmin = std::min(xmin, got[i].x), xmax = std::max(xmax, got[i].x);
    EXPECT_GE(rec.xmax, xmax - 1e-6);

    std::vector<SHPREC> area = list_of("FILE01", SHP_AREAS);
    ASSERT_EQ(area.size(), 4u);
    EXPECT_NEAR(area[0].x, moved({500, 500}).x, 1e-6);
    // Three points and their separator make four records; the separator's x must survive the turn
    // unchanged or the area would lose its end mark.
    EXPECT_EQ(area[3].x, -2.0);  // the separator

    ASSERT_GE(d_open(), 0);
    DIMREC r;
    ASSERT_EQ(d_get_rec(0, &r), 64);
    EXPECT_NEAR(r.x1, moved({1000, 1000}).x, 1e-6);
    EXPECT_NEAR(r.x2, moved({1010, 1000}).x, 1e-6);
    ASSERT_EQ(d_get_rec(1, &r), 64);
    EXPECT_NEAR(r.y2, moved({300, 200}).y, 1e-6);
    d_cls();
    ASSERT_TRUE(helpline_list);
    EXPECT_NEAR(helpline_list->p2.x, moved({800, 400}).x, 1e-6);
    EXPECT_EQ(sectfix_messages(), "");
}

TEST_F(WorkAngleRotate, UndoAndRedoBringBackEveryFileByte)
{
    std::vector<std::string> before = files();
    wa_dlgangle = 30.0;
    wa_dlgrotate = 1;
    apply_workingangle(0);
    std::vector<std::string> after = files();
    // Shows that the turn really changed the shape file; otherwise the comparisons after undo
    // would pass without proving anything.
    EXPECT_NE(after[1], before[1]);
    EXPECT_EQ(after[3], "30.0000");
    pnt hl_after = helpline_list->p1;

    ASSERT_EQ(undo_cmd(), 1);
    std::vector<std::string> undone = files();
    // Equal bytes are a stricter demand than turning back by the opposite angle, which would leave
    // rounding differences in the coordinates.
    EXPECT_EQ(undone[1], before[1]);
    EXPECT_EQ(undone[2], before[2]);
    EXPECT_EQ(undone[3], "0.0000");
    EXPECT_EQ(working_angle, 0.0);
    // Help lines live in memory, so files() cannot show whether undo reached them.
    EXPECT_EQ(helpline_list->p1.x, 400.0);

    ASSERT_EQ(redo_cmd(), 1);
    std::vector<std::string> redone = files();
    EXPECT_EQ(redone[1], after[1]);
    EXPECT_EQ(redone[2], after[2]);
    EXPECT_EQ(redone[3], "30.0000");
    EXPECT_EQ(working_angle, 30.0);
    EXPECT_EQ(helpline_list->p1.x, hl_after.x);
    EXPECT_EQ(sectfix_messages(), "");
}

TEST_F(WorkAngleRotate, ResetFromThirtyTurnsBy330AndStoresZero)
{
    wa_dlgangle = 30.0;
    wa_dlgrotate = 1;
    apply_workingangle(0);
    std::vector<SHPREC> at30 = list_of("FILE01", SHP_OUTLINE);
    apply_workingangle(1);
    EXPECT_EQ(working_angle, 0.0);
    EXPECT_EQ(projangle_text(), "0.0000");
    std::vector<SHPREC> back = list_of("FILE01", SHP_OUTLINE);
    // 30 then 330 is a whole turn: the shape is the original one moved
    // (within the angle functions' rounded pi).
    double dx = back[0].x - outline[0].x, dy = back[0].y - outline[0].y;
    // Entry 0 supplies dx and dy, and markers 2 and 5 are left out. Centres 3 and 6 are included
    // because they must travel with the points, whatever shifts the two turns added.
    for (size_t i : {1, 3, 4, 6}) {
        EXPECT_NEAR(back[i].x - outline[i].x, dx, 1e-4) << i;
        EXPECT_NEAR(back[i].y - outline[i].y, dy, 1e-4) << i;
    }
}

TEST_F(WorkAngleRotate, WithoutTheBoxOnlyTheWorkingAngleChanges)
{
    std::vector<std::string> before = files();
    wa_dlgangle = 45.0;
    wa_dlgrotate = 0;
    apply_workingangle(0);
    EXPECT_EQ(working_angle, 45.0);
    // files() includes the stored project angle, so this also shows that it is not rewritten when
    // the project is not turned. The change of working angle still makes an undo step.
    EXPECT_EQ(files(), before);
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(working_angle, 0.0);
    EXPECT_EQ(files(), before);
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(working_angle, 45.0);
    EXPECT_EQ(files(), before);
}

namespace {
// A shape file that cannot be written, whoever runs the test.
long refuse_file01(int fd, long n, long long)
{
    // The hook gets a descriptor and no name, so the path is read back through /proc. Returning n
    // lets the write go ahead; any doubt about the path does the same.
    if (fd < 0) return n;
    char link[64], path[512];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t k = readlink(link, path, sizeof path - 1);
    if (k <= 0) return n;
    // readlink adds no terminator, which is why one byte of the buffer was held back for it.
    path[k] = 0;
    size_t len = strlen(path);
    // The 11 characters include the slash, so a longer name that merely ends in FILE01.R80 does
    // not match.
    if (len >= 11 && strcmp(path + len - 11, "/FILE01.R80") == 0) {
        errno = EACCES;
        return -1;
    }
    return n;
}
}  // namespace

TEST_F(WorkAngleRotate, AFileThatCannotBeWrittenLeavesTheProjectAsItWas)
{
    std::vector<std::string> before = files();
    int entries = undo_count;
    wa_dlgangle = 90.0;
    wa_dlgrotate = 1;
    // Other project files stay writable, so the command must put back whatever it had already
    // changed when this one is refused.
    pl_write_hook = refuse_file01;
    apply_workingangle(0);
    pl_write_hook = nullptr;
    EXPECT_EQ(sectfix_messages(), "Sorry, Set Working Angle could not be completed (no permission); the "
                                  "project was left as it was.\n");
    EXPECT_EQ(files(), before);
    EXPECT_EQ(working_angle, 0.0);
    // A failed command must leave no undo step, since there is nothing to take back.
    EXPECT_EQ(undo_count, entries);
    EXPECT_EQ(helpline_list->p1.x, 400.0);
}
