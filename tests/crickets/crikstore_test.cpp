// Storing crickets: the objects of each kind read back from the shape file,
// the inside check, and the Add Cricket step with its drawing and undo.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "crickets/crikstate.h"
#include "crickets/crikstore.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/section.h"
#include "services/runstate.h"
#include "tests/support/undo_draw_fixture.h"

namespace {

// A square section 100-900 with a void 400-600 in its middle; the square
// is current.
class CrikStore : public UndoDrawTest {
protected:
    void SetUp() override
    {
        UndoDrawTest::SetUp();
        sectfix_addsection("SQ", '0', {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
        // Taken before the void is added, because that changes the current section; sectfix_enter
        // below needs the name to come back to the square.
        sq = cur_section;
        sectfix_addsection("VOID", '1', {{400, 400}, {600, 400}, {600, 600}, {400, 600}});
        sectfix_enter(sq.c_str());
        td_msgbox_clear();
    }
    std::string sq;
    // List 4 of the current section read from its file: points as written,
    // each object closed by its separator's y.
    std::vector<std::vector<pnt>> list4()
    {
        // Pending changes must reach the file first, since the list is decoded from its bytes and
        // not from memory.
        store_sync_changed();
        std::string b = shape(sq.c_str());
        std::vector<std::vector<pnt>> out;
        SHPHDR h;
        if (b.size() < SHPHDR_SIZE) return out;
        shphdr_decode((const unsigned char *)b.data(), &h);
        std::vector<pnt> cur;
        // The count from the header bounds the walk, so a damaged chain of links can't loop
        // forever.
        for (int at = h.head[4], steps = 0; at >= 0 && steps <= h.count; steps++) {
            SHPREC r;
            shprec_decode((const unsigned char *)b.data() + SHPHDR_SIZE + (size_t)at * SHPREC_SIZE, &r);
            cur.push_back({r.x, r.y});
            // The separator is pushed before this test, so an object of three points comes back
            // with four entries, the last being (-2, minus the code).
            if (r.x == -2.0) {
                out.push_back(cur);
                cur.clear();
            }
            at = r.next;
        }
        return out;
    }
    // Empties the log as it reads it, so each call returns only what was shown since the previous
    // one.
    std::vector<std::string> messages()
    {
        std::vector<std::string> m;
        for (auto &e : td_msgbox_log()) m.push_back(e.text);
        td_msgbox_clear();
        return m;
    }
};

// All six points differ, so a swapped pair shows up in the comparison. They lie in the square and
// clear of the void, and the fourth is off the base p1-p2, so the V made from them is not flat.
const pnt P[6] = {{200, 200}, {300, 200}, {250, 300}, {200, 250}, {300, 250}, {250, 220}};

struct WRITECASE {
    char kind;
    int tandem;
    // "1325" means P[0], P[2], P[1], P[4] in that order; the separator is not part of the string.
    std::vector<std::string> objects;  // point numbers 1-6 per object
    // The y expected in the separator of every object of the case: the negated code, so a tandem
    // Full cricket gives -56.
    double sep;
};

// A V that is not flat is stored as two four-point objects with separator -7, the same as To Wall.
// The unknown kind 'x' stores nothing, yet crik_write still returns 0.
TEST_F(CrikStore, EachKindWritesItsObjectsInOrder)
{
    const pnt flatp4 = {250, 200};  // on the base p1-p2
    const WRITECASE cases[] = {
        {'F', 0, {"1325"}, -6.0},    {'F', 1, {"1325"}, -56.0},   {'L', 0, {"132"}, -4.0},
        {'W', 0, {"314"}, -5.0},     {'Q', 0, {"231"}, -2.0},     {'4', 0, {"1243"}, -7.0},
        {'T', 0, {"6513", "6423"}, -7.0}, {'V', 0, {"2645", "1643"}, -7.0}, {'V', 1, {"2645", "1643"}, -57.0},
        {'x', 0, {}, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + (c.tandem ? " tandem" : ""));
        // crik_write appends, so the objects of the previous case must go first.
        shp_clearlist(4);
        EXPECT_EQ(crik_write(c.kind, P[0], P[1], P[2], P[3], P[4], P[5], c.tandem, 0), 0);
        auto objs = list4();
        // The counts are asserted before the loops, which would otherwise index past the end of a
        // shorter list.
        ASSERT_EQ(objs.size(), c.objects.size());
        for (size_t o = 0; o < objs.size(); o++) {
            ASSERT_EQ(objs[o].size(), c.objects[o].size() + 1);
            for (size_t i = 0; i < c.objects[o].size(); i++) {
                EXPECT_EQ(objs[o][i].x, P[c.objects[o][i] - '1'].x);
                EXPECT_EQ(objs[o][i].y, P[c.objects[o][i] - '1'].y);
            }
            EXPECT_EQ(objs[o].back().x, -2.0);
            EXPECT_EQ(objs[o].back().y, c.sep);
        }
    }
    // A flat V is two Quarters.
    shp_clearlist(4);
    // The fourth point now has the base's y of 200. Each half is then a triangle closed by -2, and
    // the sixth point appears in neither.
    crik_write('V', P[0], P[1], P[2], flatp4, P[4], P[5], 0, 0);
    auto objs = list4();
    ASSERT_EQ(objs.size(), 2u);
    const pnt want[2][3] = {{P[1], P[4], flatp4}, {P[0], P[2], flatp4}};
    for (int o = 0; o < 2; o++) {
        ASSERT_EQ(objs[o].size(), 4u);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(objs[o][i].x, want[o][i].x);
            EXPECT_EQ(objs[o][i].y, want[o][i].y);
        }
        EXPECT_EQ(objs[o][3].y, -2.0);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(CrikStore, WritingAppendsAndClearsTheCache)
{
    shp_clearlist(4);
    crik_write('L', P[0], P[1], P[2], P[3], P[4], P[5], 0, 0);
    // Both are set to values that crik_write has to change; without this the checks below could
    // pass on state left from earlier.
    crik_cache_valid = 1;
    cur_cricket = 0;
    crik_write('Q', P[0], P[1], P[2], P[3], P[4], P[5], 0, 0);
    EXPECT_EQ(crik_cache_valid, 0);
    EXPECT_EQ(cur_cricket, -1);
    auto objs = list4();
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_EQ(objs[0].back().y, -4.0);
    EXPECT_EQ(objs[1].back().y, -2.0);
}

TEST_F(CrikStore, OutsideOrInVoidWarnsPerObjectAndStoresAnyway)
{
    const std::string warn = "WARNING: Cricket may have been entered outside of roof section.";
    // The first argument is the number of points. These three average (250, 233.3), inside the
    // square and outside the void, so no warning comes.
    EXPECT_EQ(crik_checkinside(3, P[0], P[1], P[2]), 1);
    EXPECT_EQ(crik_checkinside(1, {500, 500}), 1);  // answered OK
    EXPECT_EQ(messages(), std::vector<std::string>{warn});
    // Both points lie below the square's corner at 100. The result is still 1, because the warning
    // doesn't refuse the cricket.
    EXPECT_EQ(crik_checkinside(2, {0, 0}, {50, 50}), 1);
    EXPECT_EQ(crik_checkinside(7, {500, 500}), 1);  // the origin
    // One warning from each of the two calls above; the earlier one was already taken out of the
    // log.
    EXPECT_EQ(messages().size(), 2u);
    // A To Wall cricket round the void: both objects' centroids inside it.
    shp_clearlist(4);
    // The objects take points 6, 5, 1, 3 and 6, 4, 2, 3, which average (460, 500) and (540, 500),
    // so each one warns by itself.
    const pnt v[6] = {{420, 420}, {580, 420}, {500, 580}, {580, 500}, {420, 500}, {500, 500}};
    crik_write('T', v[0], v[1], v[2], v[3], v[4], v[5], 0, 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{warn, warn}));
    EXPECT_EQ(list4().size(), 2u);
    // The last argument asks for the inside check, as in the call above, but this cricket lies
    // well within the square and stays silent.
    crik_write('F', P[0], P[1], P[2], P[3], P[4], P[5], 0, 1);
    EXPECT_TRUE(messages().empty());
}

// In the list a corner cricket can't be told from a Quarter: same point order, starting with p2,
// and same separator -2. Only the undo record keeps type 'C', which is where the label gets
// "Corner" from.
TEST_F(CrikStore, CornerIsStoredAsQuarterDrawnAndUndoneAtOnce)
{
    const std::string before = shape(sq.c_str());
    ADDCRIKREC st = {};
    st.kind = 'Q';
    st.corner = 1;
    st.p1 = P[0], st.p2 = P[1], st.p3 = P[2];
    ASSERT_EQ(addcrik_commit(nullptr, &st, 0), 1);
    auto objs = list4();
    ASSERT_EQ(objs.size(), 1u);
    EXPECT_EQ(objs[0].back().y, -2.0);
    EXPECT_EQ(objs[0][0].x, P[1].x);
    const pnt p[3] = {P[0], P[1], P[2]};
    expect_figure(p, "011220", colour(cricket));
    char label[128];
    // Asserted before undo_newest is followed, so a commit that recorded no step fails here
    // instead of on a null pointer.
    ASSERT_EQ(undo_count, 1);
    ASSERT_EQ(undo_newest->kind, 3);
    UNDO_ADDCRIK rec;
    undo_addcrik_decode(undo_newest->rec, &rec);
    EXPECT_EQ(rec.type, 'C');
    EXPECT_EQ(rec.p[2].x, P[2].x);
    undo_label(3, undo_newest->rec, undo_newest->len, 1, label);
    EXPECT_STREQ(label, "&Undo: Add Corner Cricket");
    ASSERT_EQ(undo_cmd(), 1);
    store_sync_changed();
    // Undo has to restore the file byte for byte, not just empty the list.
    EXPECT_EQ(shape(sq.c_str()), before);
    EXPECT_TRUE(list4().empty());
}

// Only the y of the third point is negative. The unchanged file and the undo count of 0 show that
// the two good points leave no trace either.
TEST_F(CrikStore, NegativePointRefusesTheWholeCricket)
{
    const std::string before = shape(sq.c_str());
    ADDCRIKREC st = {};
    st.kind = 'L';
    st.p1 = {200, 200}, st.p2 = {300, 200}, st.p3 = {250, -5};
    EXPECT_EQ(addcrik_commit(nullptr, &st, 1), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Sorry, negative point not accepted."});
    store_sync_changed();
    EXPECT_EQ(shape(sq.c_str()), before);
    EXPECT_EQ(undo_count, 0);
}

}  // namespace
