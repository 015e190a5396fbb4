// Width Adjust and Valley/Hip Adjust on stored crickets: the points each
// kind and width type moves (worked out by hand on axis-parallel
// crickets), read back from the shape file's bytes; the refusals; the
// symmetry question; undo and redo byte for byte.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "crickets/ridge.h"
#include "crickets/wacricket.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/section.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "tests/support/undo_draw_fixture.h"

namespace {

// Gives each test a square section from 100 to 900 and the means to add a cricket, adjust it and
// read the result back both through the record functions and from the file's bytes.
class CrikAdjust : public UndoDrawTest {
protected:
    void SetUp() override
    {
        UndoDrawTest::SetUp();
        td_msgbox_autoanswer(1);
        sectfix_addsection("SQ", '0', {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
        sq = cur_section;
        crik_widthtype = 0;
        // Comes last so that a message from the set-up itself is not counted against the test.
        td_msgbox_clear();
    }
    void TearDown() override
    {
        crik_widthtype = 0;
        cur_cricket = -1;
        UndoDrawTest::TearDown();
    }
    std::string sq;
    // Adds a cricket of that code with its points in stored order; its number.
    int add(const std::vector<pnt> &pts, int code)
    {
        cur_cricket = -1;  // the list's last record follows a current cricket
        // The code is handed over negated: a Wide cricket, code 5, goes in as -5.
        sectfix_addobject(4, pts, 0, -(double)code);
        // The cricket cache may still describe the list without the new record, so it is marked
        // stale before the number is used.
        crik_cache_valid = 0;
        // The new cricket is the last of the list, hence count - 1.
        return shp_polycount(SHP_CRICKETS) - 1;
    }
    // List 4 read from the file's bytes: each object's points.
    std::vector<std::vector<pnt>> list4()
    {
        // Pending changes must be written out first, or the bytes read below would be those of an
        // earlier state.
        store_sync_changed();
        std::string b = shape(sq.c_str());
        std::vector<std::vector<pnt>> out;
        SHPHDR h;
        if (b.size() < SHPHDR_SIZE) return out;
        shphdr_decode((const unsigned char *)b.data(), &h);
        std::vector<pnt> cur;
        // Follows the next links from the head of list 4. The step limit, tied to the record
        // count, ends the walk even if a damaged chain runs in a circle.
        for (int at = h.head[4], steps = 0; at >= 0 && steps <= h.count; steps++) {
            SHPREC r;
            shprec_decode((const unsigned char *)b.data() + SHPHDR_SIZE + (size_t)at * SHPREC_SIZE, &r);
            // A record with x = -2 ends an object and is no point itself, so the points gathered
            // so far become one entry.
            if (r.x == -2.0) {
                out.push_back(cur);
                cur.clear();
            } else {
                cur.push_back({r.x, r.y});
            }
            at = r.next;
        }
        return out;
    }
    // Returns the texts logged since the last call and empties the log, so each check sees just
    // the messages of its own step.
    std::vector<std::string> messages()
    {
        std::vector<std::string> m;
        for (auto &e : td_msgbox_log()) m.push_back(e.text);
        td_msgbox_clear();
        return m;
    }
    // Start and apply on cricket n with the drawing open; the result.
    int adjust(int n, double w, int noask = 0, int batch = 0)
    {
        cur_cricket = n;
        WACRIKREC st = {};
        // A refused start gives -1, which tells it from a refusal in apply, and returns before the
        // drawing is opened so that no begin is left without its end.
        if (!width_adjust_start(&st, noask)) return -1;
        begin_drawing(nullptr);
        int r = width_adjust_apply(&st, w, batch);
        end_drawing(nullptr);
        return r;
    }
    // The newest undo step: its kind and label; undo gives the file before
    // back byte for byte, redo the file after.
    void expect_undo_redo(int kind, const char *label, const std::string &before, const std::string &after)
    {
        ASSERT_TRUE(undo_newest);
        EXPECT_EQ(undo_newest->kind, kind);
        char text[128];
        undo_label(kind, undo_newest->rec, undo_newest->len, 1, text);
        EXPECT_EQ(std::string(text), label);
        ASSERT_EQ(undo_cmd(), 1);
        store_sync_changed();
        EXPECT_EQ(shape(sq.c_str()), before);
        ASSERT_EQ(redo_cmd(), 1);
        store_sync_changed();
        EXPECT_EQ(shape(sq.c_str()), after);
    }
    // The records of cricket n, in order.
    std::vector<SHPREC> records(int n)
    {
        std::vector<SHPREC> out;
        SHPREC r;
        for (int at = shp_polystart(SHP_CRICKETS, n); at != -1 && f_get_rec(SHP_CRICKETS, at, &r) != -1;
             at = r.next) {
            if (r.x == -2.0) break;
            out.push_back(r);
        }
        return out;
    }
};

// The perpendicular cases take the width as half of a reference length, so the side lies at
// asin(1/2) = 30 degrees. Wide with 100 over 200 has its ends 200 x tan 30 = 2 x T30 from the
// middle; Long with 50 over 100 rises T30.
const double T30 = 100.0 / std::sqrt(3.0);  // 100 x tan(30 degrees)

struct AdjustCase {
    const char *what;
    int type;                // width type
    int code;
    std::vector<pnt> pts;    // stored order
    double width;
    std::vector<pnt> expect; // all points after
};

// With width type 0 the width is a plain distance: Long at 150 puts its tip at 600 - 150 = 450,
// Wide at 60 its ends at 250 -/+ 30. The lists fix the order of the points too: in the plain Full
// case the second point goes from 650 to 730 and the fourth from 750 to 670.
TEST_F(CrikAdjust, EachKindMovesItsWidthPointsOnly)
{
    const AdjustCase cases[] = {
        {"Wide 10 ft to 6 ft", 0, 5, {{200, 200}, {400, 250}, {200, 300}}, 60, {{200, 220}, {400, 250}, {200, 280}}},
        {"Wide to 14 ft", 0, 5, {{200, 200}, {400, 250}, {200, 300}}, 140, {{200, 180}, {400, 250}, {200, 320}}},
        {"Long", 0, 4, {{200, 600}, {300, 500}, {400, 600}}, 150, {{200, 600}, {300, 450}, {400, 600}}},
        {"Quarter", 0, 2, {{600, 200}, {600, 300}, {800, 200}}, 50, {{600, 200}, {600, 250}, {800, 200}}},
        {"Full", 0, 6, {{600, 700}, {700, 650}, {800, 700}, {700, 750}}, 60,
         {{600, 700}, {700, 730}, {800, 700}, {700, 670}}},
        {"Four Sided", 0, 7, {{200, 400}, {400, 400}, {400, 300}, {200, 300}}, 50,
         {{200, 400}, {400, 400}, {400, 300}, {200, 350}}},
        {"Wide perpendicular", 1, 5, {{200, 200}, {400, 250}, {200, 300}}, 100,
         {{200, 250 - 2 * T30}, {400, 250}, {200, 250 + 2 * T30}}},
        {"Long perpendicular", 1, 4, {{200, 600}, {300, 500}, {400, 600}}, 50,
         {{200, 600}, {300, 600 - T30}, {400, 600}}},
        {"Quarter perpendicular", 1, 2, {{600, 200}, {600, 300}, {800, 200}}, 100,
         {{600, 200}, {600, 200 + 2 * T30}, {800, 200}}},
        {"Full perpendicular", 1, 6, {{600, 700}, {700, 650}, {800, 700}, {700, 750}}, 50,
         {{600, 700}, {700, 700 - T30}, {800, 700}, {700, 700 + T30}}},
    };
    for (const AdjustCase &c : cases) {
        SCOPED_TRACE(c.what);
        crik_widthtype = c.type;
        int n = add(c.pts, c.code);
        std::vector<SHPREC> before = records(n);
        EXPECT_EQ(adjust(n, c.width), 1);
        EXPECT_EQ(messages(), std::vector<std::string>{});
        // The file's objects come in list order, so the cricket's number is also its index here.
        std::vector<pnt> got = list4()[n];
        ASSERT_EQ(got.size(), c.expect.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_NEAR(got[i].x, c.expect[i].x, 1e-6) << i;
            EXPECT_NEAR(got[i].y, c.expect[i].y, 1e-6) << i;
        }
        // only x and y of the records change
        std::vector<SHPREC> after = records(n);
        ASSERT_EQ(after.size(), before.size());
        // The old x and y are put back and both records encoded; a difference left in the bytes
        // means that another field was touched. Encoding also avoids comparing padding inside the
        // structs.
        for (size_t i = 0; i < after.size(); i++) {
            SHPREC a = after[i];
            a.x = before[i].x, a.y = before[i].y;
            unsigned char ea[SHPREC_SIZE], eb[SHPREC_SIZE];
            shprec_encode(&a, ea);
            shprec_encode(&before[i], eb);
            EXPECT_EQ(std::memcmp(ea, eb, SHPREC_SIZE), 0) << i;
        }
    }
}

TEST_F(CrikAdjust, SnubNosedKindsAndFourSidedPerpendicular)
{
    // The width of the Wide Snub runs across its middle line; the Long and
    // Quarter Snub tips rise square from their base lines.
    const AdjustCase cases[] = {
        {"Full Snub", 0, 10, {{700, 450}, {600, 420}, {500, 450}, {500, 550}, {600, 580}, {700, 550}}, 100,
         {{700, 450}, {600, 450}, {500, 450}, {500, 550}, {600, 550}, {700, 550}}},
        {"Wide Snub", 1, 11, {{700, 450}, {500, 420}, {500, 580}, {700, 550}}, 100,
         {{700, 450}, {500, 450}, {500, 550}, {700, 550}}},
        {"Quarter Snub", 0, 12, {{700, 550}, {500, 620}, {500, 450}, {700, 450}}, 100,
         {{700, 550}, {500, 550}, {500, 450}, {700, 450}}},
        {"Long Snub", 1, 13, {{700, 450}, {600, 420}, {500, 450}, {500, 550}, {700, 550}}, 100,
         {{700, 450}, {600, 450}, {500, 450}, {500, 550}, {700, 550}}},
    };
    // Wide Snub and Long Snub run with width type 1 and still get the plain distance: 500 -/+ 50
    // for the first, 550 - 100 = 450 for the second.
    for (const AdjustCase &c : cases) {
        SCOPED_TRACE(c.what);
        crik_widthtype = c.type;
        int n = add(c.pts, c.code);
        EXPECT_EQ(adjust(n, c.width), 1);
        std::vector<pnt> got = list4()[n];
        ASSERT_EQ(got.size(), c.expect.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_NEAR(got[i].x, c.expect[i].x, 1e-6) << i;
            EXPECT_NEAR(got[i].y, c.expect[i].y, 1e-6) << i;
        }
    }
    // Four Sided across its valley: the top edge ends w from p1
    crik_widthtype = 1;
    int n = add({{200, 400}, {400, 400}, {400, 300}, {200, 300}}, 7);
    EXPECT_EQ(adjust(n, 150), 1);
    std::vector<pnt> got = list4()[n];
    pnt p0 = got[0], p2 = got[2], p3 = got[3];
    // Distance of p0 from the line through p2 and p3: the cross product of the edge with the
    // vector between p0 and p3, divided by the edge's length.
    double across = std::fabs((p2.x - p3.x) * (p3.y - p0.y) - (p3.x - p0.x) * (p2.y - p3.y)) / ma_dist(&p2, &p3);
    EXPECT_NEAR(across, 150, 1e-6);
    // The moved corner keeps its x, so it slides along the side it shares with p0.
    EXPECT_NEAR(p3.x, 200, 1e-6);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

// A result of -1 comes from the start, as with the Quarter that is not square, and 0 from apply.
// The width of 200 equals the Wide cricket's reference length, where no angle is left, and 700
// would put the Long tip at 600 - 700 = -100.
TEST_F(CrikAdjust, RefusalsWriteNothing)
{
    const struct {
        const char *what;
        int type, code;
        std::vector<pnt> pts;
        double width;
        int result;
        const char *message;
    } cases[] = {
        {"width at the reference length", 1, 5, {{200, 200}, {400, 250}, {200, 300}}, 200, 0,
         "Sorry, width is too large!"},
        {"Quarter not square", 1, 2, {{600, 200}, {610, 300}, {800, 200}}, 50, -1,
         "Sorry, cricket must be right angle if using perpendicular width."},
        {"zero", 0, 4, {{200, 600}, {300, 500}, {400, 600}}, 0, 0, "Sorry, width is too small!"},
        {"negative", 0, 6, {{600, 700}, {700, 650}, {800, 700}, {700, 750}}, -5, 0, "Sorry, width is too small!"},
        {"below the sheet", 0, 4, {{200, 600}, {300, 500}, {400, 600}}, 700, 0,
         "Sorry, negative point not accepted."},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        crik_widthtype = c.type;
        int n = add(c.pts, c.code);
        std::string before = shape(sq.c_str());
        // Counted after the cricket was added, so that only a step made by the refused adjustment
        // could change it.
        int undos = undo_count;
        EXPECT_EQ(adjust(n, c.width), c.result);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        // Flushes first, so that a change held only in memory would also reach the compared file.
        store_sync_changed();
        EXPECT_EQ(shape(sq.c_str()), before);
        EXPECT_EQ(undo_count, undos);
    }
    // the square test is only for the perpendicular width
    crik_widthtype = 0;
    // The loop added five crickets and the Quarter was the second, so it is the fourth from the
    // end.
    EXPECT_EQ(adjust(shp_polycount(SHP_CRICKETS) - 4, 50), 1);
}

// The second point of this Full cricket lies at x = 650 while the middle of its long diagonal is
// 700, which is what raises the question.
TEST_F(CrikAdjust, LopsidedCrickets)
{
    crik_widthtype = 1;
    const std::vector<pnt> full = {{600, 700}, {650, 650}, {800, 700}, {700, 750}};
    int n = add(full, 6);
    store_sync_changed();
    std::string before = shape(sq.c_str());
    // No leaves the file as it was
    td_msgbox_queue_answer(IDNO);
    EXPECT_EQ(adjust(n, 50), -1);
    // The log is read directly because messages() would drop the caption.
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "This non-symmetrical cricket will be made symmetrical.  OK?");
    EXPECT_EQ(td_msgbox_log()[0].caption, "Width Adjust");
    td_msgbox_clear();
    store_sync_changed();
    EXPECT_EQ(shape(sq.c_str()), before);
    // without asking, about the middle of the long diagonal; in batch
    // without a snapshot or an undo step
    int undos = undo_count;
    // The last two arguments are noask and batch: the question is skipped, and the file changes
    // while the undo count stays.
    EXPECT_EQ(adjust(n, 50, 1, 1), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(undo_count, undos);
    std::vector<pnt> got = list4()[n];
    // Both width points land on x = (600 + 800) / 2 = 700, although only one of them was off the
    // middle.
    EXPECT_NEAR(got[1].x, 700, 1e-6);
    EXPECT_NEAR(got[1].y, 700 - T30, 1e-6);
    EXPECT_NEAR(got[3].x, 700, 1e-6);
    EXPECT_NEAR(got[3].y, 700 + T30, 1e-6);
    // a lopsided Long: B moves to the middle of the base
    n = add({{200, 600}, {250, 500}, {400, 600}}, 4);
    EXPECT_EQ(adjust(n, 50, 1), 1);
    got = list4()[n];
    EXPECT_NEAR(got[1].x, 300, 1e-6);
    EXPECT_NEAR(got[1].y, 600 - T30, 1e-6);
}

TEST_F(CrikAdjust, UndoAndRedoRestoreTheFileAndTheLabel)
{
    int n = add({{200, 600}, {300, 500}, {400, 600}}, 4);
    store_sync_changed();
    std::string before = shape(sq.c_str());
    ASSERT_EQ(adjust(n, 150), 1);
    store_sync_changed();
    std::string after = shape(sq.c_str());
    EXPECT_NE(after, before);
    ASSERT_TRUE(undo_newest);
    // The undo record holds the points of both states: the tip at 500 before and at 600 - 150 =
    // 450 after.
    UNDO_WACRIK u;
    undo_wacrik_decode(undo_newest->rec, &u);
    EXPECT_EQ(u.variant, 3);
    EXPECT_NEAR(u.before[1].y, 500, 1e-9);
    EXPECT_NEAR(u.after[1].y, 450, 1e-9);
    expect_undo_redo(18, "&Undo: Width Adjust Cricket", before, after);
}

struct Strip {
    std::string shown, keys;
};

// Notes the prefilled width before touching it, then leaves with Esc if keys is empty, or else
// replaces the whole text and presses Enter.
int answer_strip(HWND dlg, int step, void *ctx)
{
    if (step > 0) return 0;
    Strip *s = static_cast<Strip *>(ctx);
    s->shown = td_dlg_text(dlg, STRIP_EDIT);
    if (s->keys.empty()) {
        td_key(VK_ESCAPE);
    } else {
        pl_set_dlg_item_text(dlg, STRIP_EDIT, s->keys.c_str());
        td_key(VK_RETURN);
    }
    return 1;
}

TEST_F(CrikAdjust, PrefilledWidthCancelAndEnter)
{
    int n = add({{200, 600}, {300, 500}, {400, 600}}, 4);
    store_sync_changed();
    std::string before = shape(sq.c_str());
    cur_cricket = n;
    // The strip works in feet: at 10 units a foot the stored width of 100 shows as 10, and 15
    // typed means 150 units.
    dpsqr = 10.0;
    Strip cancel;
    td_dialog_queue_answer("CMDLINEDLG", answer_strip, &cancel);
    WACRIKREC st = {};
    wacricket_doit(nullptr, &st);
    EXPECT_EQ(cancel.shown, "10");
    store_sync_changed();
    EXPECT_EQ(shape(sq.c_str()), before);
    Strip enter;
    enter.keys = "15";
    td_dialog_queue_answer("CMDLINEDLG", answer_strip, &enter);
    wacricket_doit(nullptr, &st);
    // Shows 10 again, so the cancelled call had not changed the width.
    EXPECT_EQ(enter.shown, "10");
    EXPECT_NEAR(list4()[n][1].y, 450, 1e-9);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

// Two crickets meeting at (500, 500) along the x and y axes, their valley
// edges sliding along x + y = 1200.
class Ridge : public CrikAdjust {
protected:
    int c1 = -1, c2 = -1;
    void SetUp() override
    {
        CrikAdjust::SetUp();
        // The far edge runs from (700, 500) to (650, 550), where x + y stays 1200; the valley end
        // can slide along that line.
        c1 = add({{500, 500}, {650, 550}, {700, 500}}, 4);  // edge 2-0, valley 0-1
        c2 = add({{500, 500}, {500, 700}, {550, 650}}, 4);  // edge 0-1, valley 0-2
    }
    // Each pair names the ends of an edge by record index. -2 picks the fixture's own cricket,
    // which leaves -1 free to be passed on as an invalid number. The records are read anew on each
    // call because undo and redo change them between calls.
    int run(int a1, int b1, int a2, int b2, int k1 = -2, int k2 = -2)
    {
        std::vector<SHPREC> r1 = records(c1), r2 = records(c2);
        return ridge_adjust(nullptr, r1[a1], r1[b1], r2[a2], r2[b2], k1 == -2 ? c1 : k1, k2 == -2 ? c2 : k2);
    }
};

// The edges leave (500, 500) along x and y, so their bisector is x = y; it meets x + y = 1200 at
// (600, 600), where both valley ends must arrive.
TEST_F(Ridge, BothValleysMeetOnTheBisector)
{
    // either direction of either edge gives the same
    const int orders[][4] = {{2, 0, 0, 1}, {0, 2, 1, 0}, {2, 0, 1, 0}};
    store_sync_changed();
    std::string before = shape(sq.c_str());
    for (auto &o : orders) {
        cur_cricket = c1;
        ASSERT_EQ(run(o[0], o[1], o[2], o[3]), 1);
        EXPECT_EQ(cur_cricket, -1);
        auto l = list4();
        EXPECT_NEAR(l[c1][1].x, 600, 1e-6);
        EXPECT_NEAR(l[c1][1].y, 600, 1e-6);
        EXPECT_NEAR(l[c2][2].x, 600, 1e-6);
        EXPECT_NEAR(l[c2][2].y, 600, 1e-6);
        // the common point and the other points stay
        EXPECT_EQ(l[c1][0].x, 500);
        EXPECT_EQ(l[c1][2].x, 700);
        EXPECT_EQ(l[c2][1].y, 700);
        EXPECT_EQ(messages(), std::vector<std::string>{});
        expect_undo_redo(16, "&Undo: Valley/Hip Adjust Cricket", before, shape(sq.c_str()));
        // The check before it ends with the change redone, so it is taken back here and the next
        // order starts from the same file.
        ASSERT_EQ(undo_cmd(), 1);
        store_sync_changed();
    }
}

TEST_F(Ridge, RefusalsWriteNothing)
{
    // a valley edge parallel to the bisector
    int c3 = add({{700, 500}, {500, 500}, {560, 540}, {660, 640}}, 6);  // edge 0-1, valley 1-2 along 2-3
    store_sync_changed();
    std::string before = shape(sq.c_str());
    int undos = undo_count;
    const struct {
        int a1, b1, a2, b2, k1, k2;
        // Null skips the entry, while an empty text expects a refusal without any message.
        const char *message;
    } cases[] = {
        {2, 0, 0, 1, -2, -2, nullptr},
        {2, 0, 1, 2, -2, -2, "ERROR(ridge_adjust): No common point between edges."},
        {2, 0, 0, 1, -2, -1, ""},
        {2, 0, 0, 1, -1, -2, ""},
    };
    // same cricket twice
    std::vector<SHPREC> r1 = records(c1), r3 = records(c3), r2 = records(c2);
    // The two edges differ and do share a point, so only the equal cricket numbers can cause this
    // refusal.
    EXPECT_EQ(ridge_adjust(nullptr, r1[2], r1[0], r1[0], r1[1], c1, c1), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(ridge_adjust): Sorry, the crickets must be different."});
    EXPECT_EQ(ridge_adjust(nullptr, r3[0], r3[1], r2[0], r2[1], c3, c2), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(ridge_adjust): Couldn't find new cricket 1 valley/hip."});
    for (auto &c : cases) {
        if (!c.message) continue;
        EXPECT_EQ(run(c.a1, c.b1, c.a2, c.b2, c.k1, c.k2), 0);
        std::vector<std::string> want;
        if (*c.message) want.push_back(c.message);
        EXPECT_EQ(messages(), want);
    }
    // One comparison covers all the refusals above, as a write by any of them would still show in
    // the file.
    store_sync_changed();
    EXPECT_EQ(shape(sq.c_str()), before);
    EXPECT_EQ(undo_count, undos);
}

}  // namespace
