// Explode Cricket through the real main window and loop: the pieces stored,
// their codes, the emptied object, the refusals and the undo step. (Kept
// beside the editing tests for their whole-program fixture.)
#include <cmath>
#include <gtest/gtest.h>

#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"

namespace {

using Poly = std::vector<pnt>;

// A new project with an 8 by 4 ft section and the given crickets (points
// in feet, code).
struct ExplodeRun : ArRun {
    ExplodeRun(const char *tag, std::vector<std::pair<Poly, double>> criks) : ArRun(tag)
    {
        start("A");
        key('R', "num:8");
        key('U', "num:4");
        key('L', "num:8");
        key('Q', "choose:&Sloped");
        r.steps.push_back([this, criks] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (const auto &c : criks) {
                for (pnt p : c.first) {
                    pnt w = at(p.x, p.y);
                    addto_shplist_full(SHP_CRICKETS, w.x, w.y, 0, e, shp_lastrec(SHP_CRICKETS), -1);
                }
                addto_shplist_full(SHP_CRICKETS, -2.0, -c.second, 0, e, shp_lastrec(SHP_CRICKETS), -1);
            }
            td_msgbox_clear();
        });
    }
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
    void explode(int n, int answer)
    {
        step([n, answer] {
            cur_cricket = n;
            td_msgbox_queue_answer(answer);
            pl_post_message(hwnd_main, WM_COMMAND, 3303, 0);
        });
    }
};

struct Crik {
    Poly p;
    double code;
};

std::vector<Crik> crickets(const ArRun &t)
{
    std::vector<Crik> out(1);
    for (const SHPREC &r : ar_list(t.r.proj, "FILE01", 4)) {
        if (r.x == -2.0) {
            out.back().code = -r.y;
            out.emplace_back();
        } else {
            out.back().p.push_back({r.x, r.y});
        }
    }
    out.pop_back();
    return out;
}

double area(const Poly &p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const pnt &a = p[i], &b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return std::fabs(s) / 2;
}

std::string newest_label()
{
    if (!undo_newest) return "";
    char text[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, text);
    return text;
}

struct Case {
    const char *tag;
    Poly pts;
    double code;
    std::vector<double> codes;  // of the pieces, in order
    int set1, set2;
};

}  // namespace

// Each explode: the pieces appended in order with their codes, the cricket
// emptied to its separator, the pieces' areas adding up to the cricket's,
// no cricket current, the undo record's sets, and one Undo giving the file
// back byte for byte.
TEST(ExplodeCricket, PiecesCoverTheCricketAndOneUndoRestoresIt)
{
    const Case cases[] = {
        {"explode_longt", {{1, 1}, {2, 3}, {3, 1}}, 54, {52, 52}, 0, -1},
        {"explode_long", {{1, 1}, {2.5, 3}, {3, 1}}, 4, {2, 2}, 0, -1},
        {"explode_fullt", {{1, 2}, {2, 2.5}, {3, 2}, {2, 1.5}}, 56, {52, 52, 52, 52}, 1, -1},
        {"explode_fullx", {{1, 2}, {2, 3}, {5, 2}, {4, 1}}, 6, {2, 7, 2, 7}, 2, -1},
        {"explode_widesnub", {{1, 1}, {2, 3}, {3, 3}, {4, 1}}, 61, {57, 2, 57}, 4, -1},
        {"explode_fullsnub", {{1, 2}, {2, 3}, {4, 3}, {5, 2}, {4, 1}, {2, 1}}, 10, {7, 2, 7, 7, 2, 7}, 8, 2},
        {"explode_quartsnub0", {{1, 3}, {3, 3}, {3, 1}, {1, 1}}, 12, {2, 2}, 0, -1},
        {"explode_quartsnub1", {{1, 3}, {4, 3}, {4, 1}, {1, 1}}, 62, {2, 57}, 0, -1},
        {"explode_fully", {{1, 2}, {4, 3}, {5, 2}, {2, 1}}, 56, {7, 2, 7, 2}, 2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        ExplodeRun t(c.tag, {{c.pts, c.code}});
        std::string before, undone, label, exploded, redone;
        std::vector<Crik> after;
        int current = 0, set1 = -9, set2 = -9;
        t.step([&] { before = read_file_bytes(t.r.proj + "FILE01.R80"); });
        t.explode(0, IDOK);
        t.step([&] {
            after = crickets(t);
            exploded = read_file_bytes(t.r.proj + "FILE01.R80");
            label = newest_label();
            current = cur_cricket;
            if (undo_newest && undo_newest->kind == 17) {
                UNDO_EXPLODE e;
                undo_explode_decode(undo_newest->rec, &e);
                set1 = e.set1;
                set2 = e.set2;
            }
            pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
        });
        t.step([&] { undone = read_file_bytes(t.r.proj + "FILE01.R80"); });
        t.step([] { pl_post_message(hwnd_main, WM_COMMAND, 3600, 0); });
        t.step([&] { redone = read_file_bytes(t.r.proj + "FILE01.R80"); });
        EXPECT_EQ(ar_run(t.r), 0);
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_EQ(td_msgbox_log()[0].caption, "Explode Cricket");
        EXPECT_EQ(td_msgbox_log()[0].text, "About to Explode Cricket: 0");
        EXPECT_EQ(label, "&Undo: Explode Cricket");
        EXPECT_EQ(current, -1);
        EXPECT_EQ(set1, c.set1);
        EXPECT_EQ(set2, c.set2);
        ASSERT_EQ(after.size(), c.codes.size() + 1);
        EXPECT_TRUE(after[0].p.empty()) << "the exploded object keeps only its separator";
        Poly orig;
        for (pnt p : c.pts) orig.push_back(t.at(p.x, p.y));
        double sum = 0;
        for (size_t i = 0; i < c.codes.size(); i++) {
            EXPECT_EQ(after[i + 1].code, c.codes[i]) << i;
            sum += area(after[i + 1].p);
        }
        EXPECT_NEAR(sum, area(orig), 1e-6 * area(orig));
        EXPECT_EQ(undone, before);
        EXPECT_EQ(redone, exploded) << "Redo brings the pieces back";
    }
}

// A Tandem Long splits on the bisector of its tip: both Quarters share the
// tip and the cut point, which lies on the base.
TEST(ExplodeCricket, LongSplitsOnTheTipBisector)
{
    ExplodeRun t("explode_tip", {{{{1, 1}, {2, 3}, {3, 1}}, 54}});
    std::vector<Crik> after;
    t.explode(0, IDOK);
    t.step([&] { after = crickets(t); });
    EXPECT_EQ(ar_run(t.r), 0);
    ASSERT_EQ(after.size(), 3u);
    // Q(P0, X, P1) stores X, P1, P0.
    pnt x = after[1].p[0], tip = t.at(2, 3);
    EXPECT_EQ(after[1].p[1].x, tip.x);
    EXPECT_EQ(after[2].p[0].x, x.x);
    EXPECT_NEAR(x.x, t.at(2, 1).x, 1e-3) << "the bisector crossing works on clamped slopes";
    EXPECT_NEAR(x.y, t.at(2, 1).y, 1e-3);
}

// Refusals leave the file untouched: Cancel, a Quarter piece, and the
// cricket limit.
TEST(ExplodeCricket, RefusalsChangeNothing)
{
    ExplodeRun t("explode_refuse", {{{{1, 1}, {2, 3}, {3, 1}}, 4}, {{{4, 1}, {5, 3}, {5, 1}}, 2}});
    std::string before, after;
    t.step([&] { before = read_file_bytes(t.r.proj + "FILE01.R80"); });
    t.explode(0, IDCANCEL);
    t.explode(1, IDOK);
    t.step([&] { after = read_file_bytes(t.r.proj + "FILE01.R80"); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(after, before);
    const auto &log = td_msgbox_log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].text, "Cricket cannot be exploded any further!");
}

// At the cricket limit the explode is refused with the limit's message.
TEST(ExplodeCricket, TheLimitCountsThePieces)
{
    std::vector<std::pair<Poly, double>> criks = {{{{1, 1}, {2, 3}, {3, 1}}, 4}};
    for (int i = 0; i < 248; i++) criks.push_back({{{4, 1}, {5, 3}, {5, 1}}, 2});
    ExplodeRun t("explode_limit", criks);
    std::string before, after;
    t.step([&] { before = read_file_bytes(t.r.proj + "FILE01.R80"); });
    t.explode(0, IDOK);
    t.step([&] { after = read_file_bytes(t.r.proj + "FILE01.R80"); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(after, before);
    const auto &log = td_msgbox_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].text, "Sorry, maximum number of crickets has been reached.");
}
