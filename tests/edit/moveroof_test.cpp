// Move and Rotate of a roof section through the real main window and
// loop: every stored point of the section and the sections inside it, the
// boxes, the marks, the refusals and the one undo step.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "edit/sectmove.h"
#include "model/arcs.h"
#include "model/reclist.h"
#include "model/recfile.h"
#include "modes/toolbar.h"
#include <algorithm>
#include "model/section.h"
#include "model/undo.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"

namespace {

const char NEGATIVE[] = "Sorry, negative point not accepted.";

// Section B, an 8 ft square, with a void and an interior made by the void
// sequence, a void inside the interior, and drains, two items (one a
// one-point area turned to 30 degrees) and a cricket written into B.
struct MoveRun : ArRun {
    // interior_right sets how far right the interior is clicked, and the inner void goes 1 ft
    // further. The default suits the plain moves;
    // AVoidCornerBelowZeroIsRefusedWithEveryFileUnchanged passes 6 so that the inner sections
    // stick out past B.
    explicit MoveRun(const char *tag, double interior_right = 4) : ArRun(tag)
    {
        start("B");
        key('R', "num:8");
        key('U', "num:8");
        key('L', "num:8");
        key('Q', "choose:&Sloped");
        step([] { pl_post_message(hwnd_main, WM_COMMAND, 3013, 0); });
        click(1, 7);
        key('T');
        click(interior_right, 3);
        step([] { ar_rclick(); });
        // Into the interior (FILE03) for a void of its own, then back.
        step([] { enter_sect(0, "FILE03"); });
        step([] { pl_post_message(hwnd_main, WM_COMMAND, 3013, 0); });
        click(interior_right + 1, 2);
        step([] { ar_rclick(); });
        step([this] {
            // The inner void is drawn with FILE03 current. The section must be left again before
            // the records below are added, or they would not go into B.
            leave_sect(0);
            EDGEPROPS e;
            edgeprops_default(&e);
            // The separator is written only when sepy is not 0, so successive calls with 0 build
            // up one object. The three type 16 calls below make a single area of (6, 6), (7, 6)
            // and (7, 7), closed by the -2.0 of the last.
            auto add = [&](int list, pnt p, double sepy, int16_t type) {
                addto_shplist_full(list, p.x, p.y, type, e, shp_lastrec(list), -1);
                if (sepy != 0) addto_shplist_full(list, -2.0, sepy, type, e, shp_lastrec(list), -1);
            };
            add(1, at(2, 2), 0, 2);
            add(1, at(3, 2), 0, 2);
            // The 30.0 goes into the separator's y as this one-point area's angle. orientation()
            // finds it again by the type 4, so no other one-point object in B may use that type.
            add(2, at(5, 5), 30.0, 4);
            add(2, at(6, 6), 0, 16);
            add(2, at(7, 6), 0, 16);
            add(2, at(7, 7), -2.0, 16);
            add(4, at(1, 1), 0, 0);
            add(4, at(2, 1), 0, 0);
            add(4, at(2, 2), 5.0, 0);
            // The points were added directly to the lists, so the boxes are brought up to date
            // here, before a test takes its first snapshot.
            update_sect_extents();
            // Nothing marked changed yet, so the marks the commands set show.
            for (SEC_LIST *n = sec_list; n; n = n->next) {
                // A copy of the record is changed and then written back under its index; changing
                // the copy alone would leave the stored flag set.
                SECREC rec = n->rec;
                rec.flags &= (uint8_t)~SEC_CHANGED;
                s_put_rec(rec.index, &rec);
            }
            store_sync_changed();
        });
    }
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
    // Reads the stored file and not the lists in memory, so the tests see what a command has
    // really written.
    std::string file(const char *name) { return read_file_bytes(r.proj + name); }
};

// Positions 0 to 3 are the section files and 4 is the section list. Loops that stop at 4 leave the
// list out, because undo and redo change flags in it; the refusal check takes in all five.
const char *FILES[] = {"FILE01.R80", "FILE02.R80", "FILE03.R80", "FILE04.R80", "FILE00.S80"};

struct Snap {
    std::string bytes[5];
    void take(MoveRun &t)
    {
        for (int i = 0; i < 5; i++) bytes[i] = t.file(FILES[i]);
    }
};

std::string newest_label()
{
    // Without an entry the newest pointer is null and must not be read, so an empty text is
    // returned.
    if (!undo_newest) return "";
    char out[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, out);
    return out;
}

std::vector<SHPREC> all_recs(const std::string &proj, const char *file)
{
    std::vector<SHPREC> out;
    // The five lists are joined in a fixed order, so as long as no record is added or removed,
    // position i means the same record in two snapshots.
    for (int l = 0; l < 5; l++)
        for (const SHPREC &r : ar_list(proj, file, l)) out.push_back(r);
    return out;
}

// The result points into the vector passed in, so it is good only while that vector lives
// unchanged. A name that is not found gives nullptr.
const SECREC *named(const std::vector<SECREC> &secs, const char *file)
{
    for (const SECREC &r : secs)
        if (strcmp(r.file, file) == 0) return &r;
    return nullptr;
}

}  // namespace

using Recs = std::vector<std::vector<SHPREC>>;

Recs section_recs(const std::string &proj)
{
    Recs out;
    // FILE01, which is B, comes first, and orientation() relies on that when it looks in the first
    // entry.
    for (const char *f : {"FILE01", "FILE02", "FILE03", "FILE04"}) out.push_back(all_recs(proj, f));
    return out;
}

// Every point record moved by f, every other record (markers, separators)
// kept; one-point orientations checked by the caller.
template <class F> void expect_moved(const Recs &was, const Recs &now, F f, double tol)
{
    // A failed ASSERT here returns from this helper and not from the calling test, but it does
    // keep the loops from reading past the end of a shorter snapshot.
    ASSERT_EQ(was.size(), now.size());
    for (size_t s = 0; s < was.size(); s++) {
        ASSERT_EQ(was[s].size(), now[s].size()) << "section " << s;
        for (size_t i = 0; i < was[s].size(); i++) {
            const SHPREC &a = was[s][i], &b = now[s][i];
            // A negative x marks a record that is not a point, so its x must stay exactly as it
            // was.
            if (a.x < 0) {
                EXPECT_EQ(b.x, a.x) << s << ":" << i;
                // The y is compared only when it is one of the known fixed marks. Any other value,
                // such as the 30.0 of the turned area, may rightly change in a rotation.
                if (a.y == -2.0 || a.y == -3.0 || a.y == 2.0 || a.y == 3.0 || a.y == 5.0) { EXPECT_EQ(b.y, a.y); }
                continue;
            }
            pnt want = f(pnt{a.x, a.y});
            EXPECT_NEAR(b.x, want.x, tol) << s << ":" << i;
            EXPECT_NEAR(b.y, want.y, tol) << s << ":" << i;
        }
    }
}

double orientation(const Recs &r)
{
    // Looks for a type 4 point followed directly by its separator and returns that separator's y.
    // Writing the bound as i + 1 < size keeps an empty list from wrapping around. The -999 for
    // "not found" matches no expected angle.
    for (size_t i = 0; i + 1 < r[0].size(); i++)
        if (r[0][i].attr == 4 && r[0][i].x >= 0 && r[0][i + 1].x == -2.0) return r[0][i + 1].y;
    return -999;
}

// One typed move is followed through undo and redo. Each command is posted at the end of a step,
// and its effect is read at the start of the next, once the loop has handled it.
TEST(MoveRoof, TypedOffsetMovesEverySectionAndUndoRestoresThem)
{
    MoveRun t("moveroof_typed");
    Snap before, after, undone, redone;
    Recs was, now;
    std::vector<SECREC> secs_before, secs_after, secs_undone, secs_redone;
    std::string label, prompt;
    int running = 0, pressed = 0, mode_after = -1;
    t.step([&] {
        before.take(t);
        was = section_recs(t.r.proj);
        secs_before = ar_secrecs(t.r.proj);
        td_menu_choose(hwnd_main, 3003);
    });
    t.step([&] {
        running = cur_mode;
        prompt = prompt_text;
        // The answer is queued before the key is sent, so that it is ready when A asks for the
        // distances.
        ar_queue_strip("two:10|0");
        ar_key('A');
    });
    t.step([&] {
        mode_after = cur_mode;
        pressed = (int)tb_pressed.size();
        label = newest_label();
        after.take(t);
        now = section_recs(t.r.proj);
        secs_after = ar_secrecs(t.r.proj);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] {
        undone.take(t);
        secs_undone = ar_secrecs(t.r.proj);
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    t.step([&] {
        redone.take(t);
        secs_redone = ar_secrecs(t.r.proj);
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    EXPECT_EQ(running, MODE_MOVEROOF);
    EXPECT_EQ(prompt, "POSITION ROOF SECTION    A (Adjust)    R (Reference)    L (Locator Point)");
    EXPECT_EQ(mode_after, 0);
    EXPECT_EQ(pressed, 0) << "the Move button is released";
    EXPECT_EQ(label, "&Undo: Move Section");

    // The reference point is the locator, so 10 ft to the right on the
    // screen, where world x falls.
    double dx = -10 * t.d;
    expect_moved(was, now, [dx](pnt p) { return pnt{p.x + dx, p.y}; }, 1e-9);
    // A plain shift turns nothing, so the angle of the one-point area must still be exactly 30.
    EXPECT_EQ(orientation(now), 30.0);
    // Read after the run, so these records show the state after the redo, as do the outlines that
    // the boxes are compared with further down.
    std::vector<SECREC> secs = ar_secrecs(t.r.proj);
    // The section list: the boxes come back; the handlers mark every
    // restored section changed, so the flags are left out.
    auto boxes = [](const std::vector<SECREC> &v) {
        // Four numbers per section in one flat vector let whole lists be compared exactly. No
        // tolerance is wanted, since undo and redo have to bring back the same stored values.
        std::vector<double> out;
        for (const SECREC &r : v) out.insert(out.end(), {r.xmin, r.ymin, r.xmax, r.ymax});
        return out;
    };
    EXPECT_EQ(boxes(secs_undone), boxes(secs_before));
    EXPECT_EQ(boxes(secs_redone), boxes(secs_after));
    EXPECT_NE(boxes(secs_after), boxes(secs_before));
    for (int f = 0; f < 4; f++) {
        SCOPED_TRACE(FILES[f]);
        EXPECT_NE(after.bytes[f], before.bytes[f]);
        EXPECT_EQ(undone.bytes[f], before.bytes[f]) << "undo restores byte for byte";
        EXPECT_EQ(redone.bytes[f], after.bytes[f]) << "redo moves again";
    }
    for (int f = 0; f < 4; f++) {
        SCOPED_TRACE(FILES[f]);
        std::string name = std::string(FILES[f]).substr(0, 6);
        const SECREC *s = named(secs, name.c_str());
        ASSERT_NE(s, nullptr);
        // The limits start at opposite extremes so that the first real point replaces both.
        // Records with a negative x are markers and would spoil the minimum.
        double xmin = 1e300, xmax = -1e300;
        for (const SHPREC &r : ar_outline(t.r.proj, name.c_str()))
            if (r.x >= 0) xmin = std::min(xmin, r.x), xmax = std::max(xmax, r.x);
        EXPECT_NEAR(s->xmin, xmin, 1e-9) << "the box follows";
        EXPECT_NEAR(s->xmax, xmax, 1e-9);
    }
    ASSERT_EQ(secs_after.size(), 5u);
    for (const SECREC &s : secs_after) EXPECT_EQ(s.flags & SEC_CHANGED, 0) << s.file << ": a move marks nothing";
}

TEST(RotateRoof, TypedAngleTurnsEveryPointAboutTheReferencePoint)
{
    for (double typed : {90.0, -90.0}) {
        SCOPED_TRACE(typed);
        MoveRun t(typed > 0 ? "rotroof_90" : "rotroof_m90");
        Recs was, now;
        pnt c{};
        std::string label;
        t.step([&] {
            was = section_recs(t.r.proj);
            // The centre is noted before the command starts, because the expected positions are
            // worked out from it after the run.
            c = refpnt;
            td_menu_choose(hwnd_main, 3004);
        });
        t.step([&] {
            char a[32];
            snprintf(a, sizeof a, "num:%g", typed);
            ar_queue_strip(a);
            ar_key('A');
        });
        t.step([&] {
            label = newest_label();
            now = section_recs(t.r.proj);
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        EXPECT_EQ(label, "&Undo: Rotate Section");
        // A negative angle is taken as its positive equal, so -90 becomes 270 degrees, with cosine
        // 0 and sine -1.
        double th = (typed < 0 ? typed + 360 : typed) * M_PI / 180;
        expect_moved(was, now, [&](pnt p) {
            // The usual turn about a centre: at 90 degrees an offset of (1, 0) from c becomes (0,
            // 1). The tolerance of 1e-4 is wider than for the plain move, since each point goes
            // through sine and cosine.
            double vx = p.x - c.x, vy = p.y - c.y;
            return pnt{c.x + vx * cos(th) - vy * sin(th), c.y + vx * sin(th) + vy * cos(th)};
        }, 1e-4);
        double o = orientation(now);
        // The area's own angle turns with the section: 30 + 90 gives 120, and 30 + 270 gives 300.
        double want = fmod(30.0 + (typed < 0 ? 270 : 90), 360.0);
        EXPECT_NEAR(o, want, 1e-6);
        // A rotation marks the sections changed, unlike a move, which leaves the flags clear. The
        // record whose file number is 00 is passed over.
        for (const SECREC &s : ar_secrecs(t.r.proj))
            if (s.file[4] != '0' || s.file[5] != '0') { EXPECT_NE(s.flags & SEC_CHANGED, 0) << s.file; }
    }
}


namespace {

// Types a move to the right of h feet: the first point record's x minus
// h times the scale.
void type_move(double h)
{
    char a[64];
    // Nine decimals keep the typed value close to the computed one; the refusal tests aim between
    // two limits and must not be rounded past either.
    snprintf(a, sizeof a, "two:%.9f|0", h);
    ar_queue_strip(a);
    ar_key('A');
}

// World x falls to the right, so the smallest x belongs to the rightmost point, the first to drop
// below zero in a move to the right. Markers are skipped, and a list without points gives 1e300.
double min_x(const std::vector<SHPREC> &v)
{
    double m = 1e300;
    for (const SHPREC &r : v)
        if (r.x >= 0) m = std::min(m, r.x);
    return m;
}

// A refused move: the message, every file as it was, no undo step.
struct Refusal {
    Snap before, after;
    // The two counts start out different, so the comparison fails if the steps that fill them did
    // not run.
    int undo_before = -1, undo_after = -2, mode_after = -1;
    void expect()
    {
        EXPECT_EQ(ar_messages(), std::vector<std::string>{NEGATIVE});
        for (int f = 0; f < 5; f++) EXPECT_EQ(after.bytes[f], before.bytes[f]) << FILES[f];
        EXPECT_EQ(undo_after, undo_before);
        // A refused section move ends the command, whereas the item move in movearea_test.cpp
        // keeps its mode after the same message.
        EXPECT_EQ(mode_after, 0);
    }
};

}  // namespace

// The refusal must look at the arc itself: after the typed move every stored point still has a
// positive x, and only the curve between two of them crosses zero.
TEST(MoveRoof, ArcBulgeBelowZeroIsRefusedThoughEveryStoredPointStaysPositive)
{
    ArRun a("moveroof_arc");
    a.start();
    a.key('R', "num:4");
    a.click(4, 4, true);
    a.key('I');
    a.key('A', "num:2");
    a.key('Q', "choose:&Sloped");
    std::string file_before, file_after, s80_before, s80_after;
    int undo_before = -1, undo_after = -2;
    double mx = 0, bx = 0;
    a.r.steps.push_back([&] {
        std::vector<SHPREC> o = ar_outline(a.r.proj, "FILE01");
        // The bounds keep a record on both sides of i, because the arc marker is read together
        // with its neighbours.
        for (size_t i = 1; i + 1 < o.size(); i++)
            if (o[i].x == -2.0) {
                // The arc's end is the second record after the marker. When the outline stops
                // before that, the arc closes the figure and its end is the first point.
                pnt mid, end = i + 2 < o.size() ? pnt{o[i + 2].x, o[i + 2].y} : pnt{o[0].x, o[0].y};
                arc_midpnt(&mid, {o[i - 1].x, o[i - 1].y}, {o[i + 1].x, o[i + 1].y}, end, o[i].y == 3.0);
                bx = mid.x;
            }
        mx = min_x(o);
        file_before = read_file_bytes(a.r.proj + "FILE01.R80");
        s80_before = read_file_bytes(a.r.proj + "FILE00.S80");
        undo_before = undo_count;
        td_menu_choose(hwnd_main, 3003);
    });
    // Goes halfway between the two limits. With mx at 100 and bx at 60 the shift is 80, which
    // leaves the rightmost stored point at 20 and puts the bulge at -20.
    a.r.steps.push_back([&] { type_move((mx + bx) / 2 / a.d); });
    a.r.steps.push_back([&] {
        file_after = read_file_bytes(a.r.proj + "FILE01.R80");
        s80_after = read_file_bytes(a.r.proj + "FILE00.S80");
        undo_after = undo_count;
    });
    ASSERT_EQ(ar_run(a.r), 0);
    // Makes sure that the drawing fits the test: without a bulge beyond the stored points, the
    // halfway shift would prove nothing about arcs.
    ASSERT_LT(bx, mx) << "the arc bulges right of every stored point";
    EXPECT_EQ(ar_messages(), std::vector<std::string>{NEGATIVE});
    EXPECT_EQ(file_after, file_before);
    EXPECT_EQ(s80_after, s80_before);
    EXPECT_EQ(undo_after, undo_before);
}

TEST(MoveRoof, AVoidCornerBelowZeroIsRefusedWithEveryFileUnchanged)
{
    // The interior reaches right of B's outline, its void further still.
    MoveRun t("moveroof_void", 6);
    Refusal r;
    double mx = 0, cx = 0;
    t.step([&] {
        mx = min_x(ar_outline(t.r.proj, "FILE01"));
        // The lower of the two inner sections' minimums is enough, since one point below zero
        // anywhere must stop the whole move.
        cx = std::min(min_x(ar_outline(t.r.proj, "FILE03")), min_x(ar_outline(t.r.proj, "FILE04")));
        r.before.take(t);
        r.undo_before = undo_count;
        td_menu_choose(hwnd_main, 3003);
    });
    // As in the arc test, the shift lies between the two limits: the outline of FILE01 stays
    // positive while a point of an inner section goes below zero. Checking the outer section alone
    // would let this through.
    t.step([&] { type_move((mx + cx) / 2 / t.d); });
    t.step([&] {
        r.after.take(t);
        r.undo_after = undo_count;
        r.mode_after = cur_mode;
    });
    ASSERT_EQ(ar_run(t.r), 0);
    ASSERT_LT(cx, mx);
    r.expect();
}

// The first three cases leave the copy on top of its source, by right click, by Esc in the input
// or by a distance of 0|0, and must warn. Moving it by 1 ft must not.
TEST(MoveRoof, PlacingACopyWarnsWhenCancelledOrLeftInPlace)
{
    const char *WARN = "WARNING: Copy of roof section now exists in same place as original.";
    struct Case {
        const char *tag;
        std::function<void()> act;
        std::vector<std::string> messages;
    };
    std::vector<Case> cases = {
        {"moveroof_copy_rclick", [] { ar_rclick(); }, {WARN}},
        {"moveroof_copy_esc", [] { ar_queue_strip("esc"); ar_key('A'); }, {WARN}},
        {"moveroof_copy_zero", [] { ar_queue_strip("two:0|0"); ar_key('A'); }, {WARN}},
        {"moveroof_copy_moved", [] { ar_queue_strip("two:1|0"); ar_key('A'); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        ArRun t(c.tag);
        t.start();
        t.key('R', "num:8");
        t.key('U', "num:4");
        t.key('L', "num:8");
        t.key('Q', "choose:&Sloped");
        int mode_after = -1;
        t.r.steps.push_back([] {
            // The mode is started directly with argument 1, where the other tests choose the menu
            // command. The warning belongs to this start, which has a fresh copy to place; the
            // toolbar button is pressed first to match.
            toolbar_press(1, 4);
            mode_start(MODE_MOVEROOF, 1);
        });
        t.r.steps.push_back(c.act);
        t.r.steps.push_back([&] { mode_after = cur_mode; });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), c.messages);
        EXPECT_EQ(mode_after, 0);
    }
}

TEST(MoveRoof, ANewLocatorIsWhatTheTypedDistancesPlace)
{
    // L, then a click on the far corner: that corner goes 2 ft right of
    // the reference point (the first corner), so the section moves by
    // 2 ft less the 8 ft between them. A click on nothing with point snap
    // on leaves the command running.
    ArRun t("moveroof_locator");
    t.start();
    t.key('R', "num:8");
    t.key('U', "num:4");
    t.key('L', "num:8");
    t.key('Q', "choose:&Sloped");
    std::vector<SHPREC> was, now;
    int mode_after_miss = -1;
    std::string prompt_locator;
    t.r.steps.push_back([&] {
        was = ar_outline(t.r.proj, "FILE01");
        td_menu_choose(hwnd_main, 3003);
    });
    t.key('L');
    t.r.steps.push_back([&] {
        prompt_locator = prompt_text;
        // After this click the corner 8 ft right of the start is what the typed distances place,
        // in place of the default locator.
        ar_click(t.at(8, 0));
    });
    t.r.steps.push_back([&] {
        // Snap is switched on only after the locator has been picked, and the click is far from
        // the 8 by 4 ft section, so it finds no point and must not drop anything.
        pointsnap_on = 1;
        ar_click(t.at(20, 20));
    });
    t.r.steps.push_back([&] {
        // Switched off before the distances are typed, and also because the setting is a global.
        pointsnap_on = 0;
        mode_after_miss = cur_mode;
        ar_queue_strip("two:2|0");
        ar_key('A');
    });
    t.r.steps.push_back([&] { now = ar_outline(t.r.proj, "FILE01"); });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    EXPECT_EQ(prompt_locator, "SELECT LOCATOR POINT (F2 to walk thru list)");
    EXPECT_EQ(mode_after_miss, MODE_MOVEROOF);
    ASSERT_EQ(was.size(), now.size());
    double dx = now[0].x - was[0].x;
    EXPECT_NEAR(dx, 6 * t.d, 1e-6) << "the far corner lands 2 ft right of the first";
    for (size_t i = 0; i < was.size(); i++) {
        // All points must share the first one's shift, with no change in height, so the section
        // has moved as a whole.
        EXPECT_NEAR(now[i].x - was[i].x, dx, 1e-6);
        EXPECT_NEAR(now[i].y, was[i].y, 1e-6);
    }
}
