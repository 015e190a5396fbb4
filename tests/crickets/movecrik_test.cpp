// Move, Copy and Mirror Cricket through the real main window and loop: the
// records rewritten or appended, the locator, the limits, the mirror axes
// and the undo steps.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "model/recfile.h"
#include "model/reclist.h"
#include "model/section.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "tests/crickets/crikrun_support.h"
#include "tests/support/sectfixture.h"
#include "view/transform.h"

namespace {

// Compared with the prompt after a first copy, to show that the command is waiting for the next
// position.
const char *const POSITION = "POSITION CRICKET    A (Adjust)    R (Reference)    L (Locator Point)";

// A Full cricket put straight into list 4 with edge properties of its own
// (edge type 3), current; its points in feet from the centre.
std::vector<pnt> put_cricket(CrikRun &t, double sep, std::vector<std::pair<double, double>> feet = {})
{
    // The default is a diamond 20 ft long and 16 ft high, listed left, top, right, bottom. The
    // tests rely on this order: index 0 is the first locator and index 2 the right-most point.
    if (feet.empty()) feet = {{-10, 0}, {0, 8}, {10, 0}, {0, -8}};
    std::vector<pnt> pts;
    for (auto &f : feet) pts.push_back(t.at(f.first, f.second));
    EDGEPROPS e;
    edgeprops_default(&e);
    // The type 3 marks the source's records, so that the copy test can tell them from records with
    // default properties.
    e.upper.edgetype = 3;
    // The last record is asked for anew on each pass, so every point goes in behind the one before
    // and the outline keeps its order.
    for (const pnt &p : pts) addto_shplist_full(SHP_CRICKETS, p.x, p.y, 0, e, shp_lastrec(SHP_CRICKETS), -1);
    // The separator closes the cricket. Its negative x sets it apart from a real point, and its y
    // holds the kind, such as -6.0 for a full cricket and -56.0 for a tandem one.
    addto_shplist_full(SHP_CRICKETS, -2.0, sep, 0, e, shp_lastrec(SHP_CRICKETS), -1);
    store_sync_changed();
    // The records went in without a command, so the cached crickets are marked stale before one is
    // started.
    crik_cache_valid = 0;
    return pts;
}

// A step that puts a cricket (separator sep) in, makes it current, keeps
// the file as it then is and starts the command.
void start_on(CrikRun &t, int cmd, double sep, std::string *before = nullptr, std::vector<pnt> *pts = nullptr)
{
    // The pointers are copied into the step and written through when it runs, so what they point
    // to must outlive run(). The file is read after the cricket is in and before the command is
    // posted, which makes it the state that undo or a cancel must give back.
    t.step([&t, cmd, sep, before, pts] {
        std::vector<pnt> p = put_cricket(t, sep);
        if (pts) *pts = p;
        cur_cricket = 0;
        if (before) *before = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)cmd, 0);
    });
}

void mouse_to(pnt w)
{
    // The driver takes window pixels, so the world point is converted with the view in force when
    // the step runs.
    int px = 0, py = 0;
    worldtoscreen(w.x, w.y, &px, &py);
    td_mouse_move(hwnd_main, px, py);
}

void post_key(int vk) { pl_post_message(hwnd_main, WM_KEYDOWN, (WPARAM)vk, 0); }

// The record at index i of a shape file, raw.
std::string rec_bytes(const std::string &file, int i) { return file.substr(SHPHDR_SIZE + (size_t)i * SHPREC_SIZE, SHPREC_SIZE); }

double raw_double(const std::string &rec, int off)
{
    // The eight bytes are copied out because a double inside a string need not be aligned. The
    // offset plus 8 must lie within the record.
    double v;
    memcpy(&v, rec.data() + off, 8);
    return v;
}

// The reflection of p across the line through a and b, computed apart.
pnt reflect(pnt p, pnt a, pnt b)
{
    // Here t is how far along the line the foot of the perpendicular lies, 0 at a and 1 at b. For
    // p (3,4), a (0,0) and b (0,10), t is 40 / 100 = 0.4, the foot (0,4) and the image (-3,4). The
    // points a and b must differ, or the division is by zero.
    double dx = b.x - a.x, dy = b.y - a.y, t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    pnt f{a.x + t * dx, a.y + t * dy};
    return pnt{2 * f.x - p.x, 2 * f.y - p.y};
}

}  // namespace

TEST(MoveCricket, TypedOffsetMovesEveryPointAndOnlyItsCoordinates)
{
    CrikRun t("movecrik_typed");
    std::vector<pnt> pts;
    std::string before, after, undone, label;
    int mode_after = -1;
    start_on(t, 3304, -6.0, &before, &pts);
    t.step([&] { mouse_to(t.at(-2, 1)); });  // right of and above the locator
    // The key opens the offset dialog, and the text after it is the answer: 10 in the first box
    // and 0 in the second. The mouse is moved in an earlier step so that its position is settled
    // before the dialog opens.
    t.key('A', "two:10|0");
    t.step([&] {
        mode_after = cur_mode;
        after = t.bytes();
        label = crikrun_undolabel();
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] { undone = t.bytes(); });
    EXPECT_EQ(t.run(), 0);
    EXPECT_TRUE(crikrun_messages().empty());
    EXPECT_EQ(mode_after, 0);
    EXPECT_EQ(label, "&Undo: Move Cricket");
    ASSERT_EQ(after.size(), before.size()) << "no record added";
    EXPECT_EQ(after.substr(0, SHPHDR_SIZE), before.substr(0, SHPHDR_SIZE));
    // The file is a header followed by records of one fixed size, so the count comes from its
    // length.
    int n = (int)((before.size() - SHPHDR_SIZE) / SHPREC_SIZE);
    int moved = 0;
    for (int i = 0; i < n; i++) {
        std::string b = rec_bytes(before, i), a = rec_bytes(after, i);
        double bx = raw_double(b, 8);
        // Separators have a negative x and are passed over, and so are records that didn't change,
        // such as the section's outline. What is left must be exactly the cricket's four points.
        if (bx < 0 || a == b) continue;
        moved++;
        // x and y at bytes 8-23; the rest of the record as it was
        EXPECT_EQ(a.substr(0, 8), b.substr(0, 8));
        EXPECT_EQ(a.substr(24), b.substr(24));
        // World x falls towards the right, so a move of 10 ft to the right makes x smaller; hence
        // the old value minus the new.
        EXPECT_NEAR(raw_double(b, 8) - raw_double(a, 8), 10 * t.d, 1e-6) << "10 ft to the right";
        EXPECT_NEAR(raw_double(a, 16), raw_double(b, 16), 1e-9);
    }
    EXPECT_EQ(moved, 4);
    EXPECT_EQ(undone, before);
}

TEST(MoveCricket, CancelledOffsetChangesNothing)
{
    CrikRun t("movecrik_cancel");
    std::string before;
    int mode = -1;
    start_on(t, 3304, -6.0, &before);
    // Escape closes the offset dialog, and the command must end with it: the mode is back at 0 and
    // the file is the same byte for byte.
    t.key('A', "esc");
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(t.bytes(), before);
}

TEST(MoveCricket, LocatorChosenOrKeptAndASnapMissIgnored)
{
    enum { CLICK, RIGHT, WALK };
    struct CASE {
        int how;     // the locator chosen by a click on vertex 2, a right click, or F2, Tab, Enter
        int vertex;  // the one that lands on the drop point
    };
    // A click picks the vertex under it, 2. A right click keeps the first one, 0. The walk starts
    // at 0, Tab goes on to 1 and Enter takes it.
    for (const CASE &c : {CASE{CLICK, 2}, CASE{RIGHT, 0}, CASE{WALK, 1}}) {
        CrikRun t("movecrik_locator");
        std::vector<pnt> pts;
        std::string prompt;
        start_on(t, 3304, -6.0, nullptr, &pts);
        t.key('L');
        t.step([&] {
            prompt = prompt_text;
            int px, py;
            worldtoscreen(pts[2].x, pts[2].y, &px, &py);
            if (c.how == RIGHT) td_click(hwnd_main, px, py, TD_RIGHT, 0);
            if (c.how == CLICK) crikrun_clickworld(pts[2]);
            if (c.how == WALK) post_key(VK_F2);
        });
        // Each key of the walk is a step of its own, so that it is handled before the next one
        // arrives.
        if (c.how == WALK) {
            t.key(VK_TAB);
            t.key(VK_RETURN);
        }
        // The drop is the same in all three cases, so the vertex found at this point shows which
        // one was the locator.
        t.click(10, 10);
        EXPECT_EQ(t.run(), 0);
        EXPECT_EQ(prompt, "SELECT LOCATOR POINT (F2 to walk thru list)");
        auto objs = t.objects(4);
        ASSERT_EQ(objs.size(), 1u);
        EXPECT_NEAR(objs[0][c.vertex].x, t.at(10, 10).x, 1e-6) << c.how;
        EXPECT_NEAR(objs[0][c.vertex].y, t.at(10, 10).y, 1e-6) << c.how;
    }
    CrikRun t("movecrik_snap");
    std::string before;
    int mode = -1;
    // With point snap on, a click counts only when it hits a point. The click at 13 and 17 ft hits
    // none, so the command must stay in its mode and the file must not change.
    t.step([] { pointsnap_on = 1; });
    start_on(t, 3304, -6.0, &before);
    t.click(13, 17);  // on nothing
    t.step([&] {
        mode = cur_mode;
        // The switch is global and would carry over into later tests, so it is turned off again
        // before the run ends.
        pointsnap_on = 0;
    });
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(mode, MODE_MOVECRIK);
    EXPECT_EQ(t.bytes(), before);
}

TEST(CopyCricket, TandemCopyIsNewCurrentAndRepeatsFromTheCopy)
{
    CrikRun t("copycrik_tandem");
    std::string before, label, prompt;
    int current = -1, mode = -1;
    std::vector<pnt> pts;
    start_on(t, 3305, -56.0, &before, &pts);
    t.click(10, 0);  // the locator (first point, 4 ft left) goes 10 ft right of the centre
    t.step([&] {
        // The index counts from zero: the source is 0, so the first copy is 1.
        current = cur_cricket;
        label = crikrun_undolabel();
        prompt = prompt_text;
        // This click comes without a new command; it makes a second copy only if the command is
        // still repeating.
        crikrun_clickworld(t.at(20, 0));  // the copy's locator 10 ft further
    });
    t.step([&] {
        mode = cur_mode;
        post_key(VK_ESCAPE);
    });
    EXPECT_EQ(t.run(), 0);
    EXPECT_TRUE(crikrun_messages().empty());
    EXPECT_EQ(label, "&Undo: Copy Cricket");
    EXPECT_EQ(current, 1) << "the copy is current";
    EXPECT_EQ(prompt, POSITION) << "the repeat switch is on";
    EXPECT_EQ(mode, MODE_COPYCRIK);
    auto objs = t.objects(4);
    ASSERT_EQ(objs.size(), 3u);
    for (auto &o : objs) EXPECT_EQ(o.back().y, -56.0);
    EXPECT_NEAR(objs[1][0].x, t.at(10, 0).x, 1e-6);
    EXPECT_NEAR(objs[2][0].x, t.at(20, 0).x, 1e-6) << "the second copy is of the first";
    // The copy's records are new and carry default edge properties.
    std::string b = t.bytes();
    int n = (int)((b.size() - SHPHDR_SIZE) / SHPREC_SIZE);
    int typed = 0, plain = 0;
    for (int i = 0; i < n; i++) {
        SHPREC r;
        shprec_decode((const unsigned char *)b.data() + SHPHDR_SIZE + (size_t)i * SHPREC_SIZE, &r);
        // The loop covers every record of the file, the outline's included. A negative x drops the
        // separators; type 3 then counts the source's four points, and type -1 the points with
        // default properties.
        if (r.x >= 0 && r.edge.upper.edgetype == 3) typed++;
        if (r.x >= 0 && r.edge.upper.edgetype == -1 && r.y > 0 && r.attr == 0) plain++;
    }
    EXPECT_EQ(typed, 4) << "the source keeps its own";
    EXPECT_EQ(plain, 4 + 8) << "the outline's four and the two copies' eight";
}

TEST(CopyCricket, ACopyInPlaceIsWarnedOfAndMade)
{
    CrikRun t("copycrik_inplace");
    std::string before, undone;
    size_t copies = 0;
    start_on(t, 3305, -6.0, &before);
    // A zero offset drops the copy exactly on its source. That is allowed, with a warning, so two
    // crickets are expected and not a refusal.
    t.key('A', "two:0|0");
    t.step([&] {
        copies = t.objects(4).size();
        // Copy goes on repeating, so Escape ends it here and the undo is posted only in the next
        // step.
        post_key(VK_ESCAPE);
    });
    t.step([] { pl_post_message(hwnd_main, WM_COMMAND, 3500, 0); });
    t.step([&] { undone = t.bytes(); });
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(crikrun_messages(), std::vector<std::string>{"WARNING: Copy of cricket now exists in same place as original."});
    EXPECT_EQ(copies, 2u);
    EXPECT_EQ(undone, before) << "undo removes the copy";
}

TEST(CopyCricket, TheLimitEndsTheCommandAlsoBetweenRepeats)
{
    // With 250 crickets the command is refused as it starts. With 249 one copy is made, which
    // fills the list, and the command must end instead of asking for another position. Both ways
    // give one message and leave 250.
    for (int existing : {250, 249}) {
        CrikRun t("copycrik_limit");
        int mode = -1;
        t.step([&] {
            for (int i = 0; i < existing; i++) put_cricket(t, -6.0);
            cur_cricket = 0;
            pl_post_message(hwnd_main, WM_COMMAND, 3305, 0);
        });
        if (existing == 249) t.click(10, 0);
        t.step([&] { mode = cur_mode; });
        EXPECT_EQ(t.run(), 0);
        EXPECT_EQ(crikrun_messages(), std::vector<std::string>{"Sorry, maximum number of crickets has been reached."});
        EXPECT_EQ(mode, 0) << existing;
        EXPECT_EQ(t.objects(4).size(), 250u);
    }
}

TEST(MirrorCricket, RightArrowOrAngleZeroMirrorsOntoTheRightSide)
{
    // The two passes name the same axis, once by the arrow key and once by typing the angle 0, so
    // all expectations are shared.
    for (bool by_angle : {false, true}) {
        CrikRun t("mirrorcrik_right");
        std::vector<pnt> pts;
        std::string before, label, after, undone;
        int mode = -1, sub_help = -1, current = -1;
        start_on(t, 3306, -56.0, &before, &pts);
        if (by_angle)
            t.key('A', "num:0");
        else
            t.key(VK_RIGHT);
        // After the mirror the command passes into Move with the image as current cricket. The
        // mode, the help number and the undo label are read here, before Escape ends that second
        // part.
        t.step([&] {
            mode = cur_mode;
            sub_help = help_context;
            current = cur_cricket;
            label = crikrun_undolabel();
            post_key(VK_ESCAPE);  // Move leaves the image where the mirror put it
        });
        std::vector<std::vector<pnt>> objs;
        // The image is read before the undo is posted, since the undo takes it away again.
        t.step([&] {
            after = t.bytes();
            objs = t.objects(4);
            pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
        });
        t.step([&] { undone = t.bytes(); });
        EXPECT_EQ(t.run(), 0);
        EXPECT_TRUE(crikrun_messages().empty());
        EXPECT_EQ(mode, MODE_MOVECRIK);
        EXPECT_EQ(sub_help, 264);
        EXPECT_EQ(current, 1);
        EXPECT_EQ(label, "&Undo: Mirror Cricket");
        ASSERT_EQ(objs.size(), 2u);
        // The right-most point is the one 4 ft right of the centre; the axis
        // runs square to the screen's x through it.
        pnt a = pts[2], b{pts[2].x, pts[2].y + 100.0};
        // The axis stands 10 ft right of the centre, so the left end at -10 lands at 30, the top
        // and bottom points go from 0 to 20, and the right-most point stays where it is.
        for (size_t i = 0; i < pts.size(); i++) {
            pnt want = reflect(pts[i], a, b);
            // The tolerance grows with the distance from the axis: a ten-thousandth of it, plus
            // 1e-9 so that the point on the axis still has some room.
            double tol = 1e-4 * std::fabs(pts[i].x - a.x) + 1e-9;
            EXPECT_NEAR(objs[1][i].x, want.x, tol) << i;
            EXPECT_NEAR(objs[1][i].y, want.y, tol) << i;
        }
        EXPECT_EQ(objs[1].back().y, -56.0);
        EXPECT_EQ(undone, before) << "undo removes the image";
    }
}

TEST(MirrorCricket, APickedOrWalkedEdgeIsTheAxisAndAVerticalOneHasNoSlope)
{
    for (bool walk : {false, true}) {
        CrikRun t("mirrorcrik_edge");
        std::vector<pnt> pts;
        // The shape is a triangle with its first edge straight up from the centre and its third
        // point 4 ft to the right. Only that third point lies off the axis.
        t.step([&] {
            // a quarter cricket with an exactly vertical edge from p1 to p2
            pts = put_cricket(t, -2.0, {{0, 0}, {0, 6}, {4, 6}});
            cur_cricket = 0;
            pl_post_message(hwnd_main, WM_COMMAND, 3306, 0);
        });
        if (walk) {
            // the walk starts at the first edge; Enter takes it
            t.key(VK_F2);
            t.key(VK_RETURN);
        } else {
            t.step([&] {
                // The click goes to the middle of the edge, 3 ft from either end, so that it picks
                // the edge and not a corner.
                pnt m{pts[0].x, (pts[0].y + pts[1].y) / 2};
                crikrun_clickworld(m);
            });
        }
        // The mirror goes on into Move; Escape leaves the image in place, so the points read below
        // are the mirror's own.
        t.step([] { post_key(VK_ESCAPE); });
        EXPECT_EQ(t.run(), 0);
        auto objs = t.objects(4);
        ASSERT_EQ(objs.size(), 2u) << walk;
        EXPECT_EQ(pts[0].x, pts[1].x) << "the fixture's edge is vertical";
        // Points on a vertical axis must come back exactly, without a tolerance. The third point
        // changes sides, its x becoming twice the axis minus the old x, and keeps its y to the
        // last bit.
        EXPECT_EQ(objs[1][0].x, pts[0].x) << walk;
        EXPECT_EQ(objs[1][1].x, pts[1].x);
        EXPECT_DOUBLE_EQ(objs[1][2].x, 2 * pts[0].x - pts[2].x);
        EXPECT_EQ(objs[1][2].y, pts[2].y);
    }
}

TEST(MirrorCricket, AnImageBelowZeroIsRefused)
{
    CrikRun t("mirrorcrik_negative");
    std::string before;
    int mode = -1;
    t.step([&] {
        EDGEPROPS e;
        edgeprops_default(&e);
        // These points are raw world units, not feet. World x falls to the right, so x = 5 is the
        // right-most point, and mirroring across it sends 50 to 2 * 5 - 50 = -40.
        for (pnt p : {pnt{5, 200}, pnt{50, 200}, pnt{50, 260}})
            addto_shplist_full(SHP_CRICKETS, p.x, p.y, 0, e, shp_lastrec(SHP_CRICKETS), -1);
        addto_shplist_full(SHP_CRICKETS, -2.0, -2.0, 0, e, shp_lastrec(SHP_CRICKETS), -1);
        store_sync_changed();
        crik_cache_valid = 0;
        cur_cricket = 0;
        before = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 3306, 0);
    });
    t.key(VK_RIGHT);  // the axis through x = 5: the far points go below 0
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(t.run(), 0);
    // A negative x is what marks a separator in this list, so a point stored there would read as
    // the end of a cricket. The refusal must come before anything is written and must not go on
    // into Move.
    EXPECT_EQ(crikrun_messages(), std::vector<std::string>{"Sorry, negative point not accepted."});
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(t.bytes(), before);
}
