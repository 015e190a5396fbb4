// The Cricket Diagram: the point mapping, the pictures painted for each kind
// and step, flip, kind changes, turning by dragging, the popup menu, Close
// and the window's rectangle kept in the settings.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "crickets/crikhelp.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"
#include "view/screen.h"

namespace {

// The picture points as the table gives them, mapped here independently
// of the code under test.
struct RA {
    // r is a percentage of the window size and a is in degrees, counted anticlockwise from the
    // right. In a window of 130, r 45 is 58.5 pixels from the middle.
    double r, a;
};

// The sine is subtracted because y grows downwards, and the casts cut the fraction off: 45/0 gives
// x 65 + 58.5 = 123.5, so 123.
POINT expect_pixel(RA p, int size, double rot, int flip)
{
    // Flipping mirrors left and right, which is 180 - a. Starting from 540 keeps the value
    // positive for fmod: 45 gives 495, then 135.
    double a = flip ? std::fmod(540.0 - p.a, 360.0) : p.a;
    // The shortened pi matters, as the sine at 180 degrees comes out slightly above zero. That
    // makes y a little less than 65, which is cut to 64, and the expected pixels below count on
    // it.
    double f = std::fmod(a + rot, 360.0) * 3.141592653 / 180.0;
    double h = size * p.r / 100.0;
    return POINT{(int)(size / 2 + std::cos(f) * h), (int)(size / 2 - std::sin(f) * h)};
}

// Gives each test a fresh window with kind F, step 0 and no rotation. The diagram's state lives in
// globals, so whatever a test changes must be set again here or put back in TearDown.
class CrikHelp : public ::testing::Test {
protected:
    HWND w = nullptr;
    int saved_screen = 0;
    void SetUp() override
    {
        ensure_drawing_objects();
        td_init();
        // The class has to be registered before a window of it can be created.
        register_crikhelp_class();
        saved_screen = screen;
        screen = 0;
        // A frameless window of the class, so the client is 130 by 130.
        w = pl_create_window(0, "PLNR:CRIKHELP", "Cricket Diagram", WS_POPUP, 0, 0, 130, 130, nullptr, nullptr,
                             nullptr);
        ASSERT_NE(w, nullptr);
        crikhelp_setkind('F', 0.0);
        crikhelp_setstep(0);
    }
    void TearDown() override
    {
        screen = saved_screen;
        // Goes by the global handle and not by w, so nothing is destroyed when no diagram window
        // is left.
        if (hwnd_crikhelp) pl_destroy_window(hwnd_crikhelp);
        crikhelp_shown = 0;
    }
    // Paints straight into the window's device context, so the pixels can be read at once without
    // waiting for a paint message.
    void paint()
    {
        HDC dc = pl_get_dc(w);
        paint_crikhelp(w, dc);
        pl_release_dc(w, dc);
    }
    void pump()
    {
        MSG m;
        while (pl_peek_message(&m, nullptr, 0, 0, PM_REMOVE)) pl_dispatch_message(&m);
    }
    COLORREF px(POINT p) { return td_pixel(w, p.x, p.y) & 0xFFFFFF; }
    // Some pixel within one of p has colour c.
    bool near(POINT p, COLORREF c)
    {
        // Looks through the three by three block around p, since a drawn line may pass a pixel
        // beside the computed point.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if ((td_pixel(w, p.x + dx, p.y + dy) & 0xFFFFFF) == c) return true;
        return false;
    }
    // The colour a circle leaves on bare background: the inverse of background XOR blue. White
    // would turn blue and black would turn yellow.
    COLORREF circled() { return ~((ret_colorref(screen) & 0xFFFFFF) ^ RGB(0, 0, 255)) & 0xFFFFFF; }
};

TEST_F(CrikHelp, TopixelFlipsRotatesAndTruncates)
{
    // The flipped case with rotation 30 runs 45 -> 135 -> 165 degrees. With h = 41.34 this gives x
    // = 65 - 39.93 = 25.07 and y = 65 - 10.70 = 54.30, hence 25, 54.
    const struct {
        int flip;
        double rot, r, a;
        int x, y;
    } cases[] = {
        {0, 0, 45, 0, 123, 65},      {0, 0, 45, 180, 6, 64},   {0, 0, 45, 90, 65, 6},
        {1, 0, 45, 0, 6, 64},        {1, 0, 45, 90, 65, 6},    {0, 90, 45, 0, 65, 6},
        {0, 0, 31.8, 45, 94, 35},    {1, 30, 31.8, 45, 25, 54}, {0, 0, 0, 0, 65, 65},
    };
    for (auto &c : cases) {
        crikhelp_flip = c.flip;
        crikhelp_rotation = c.rot;
        int x, y;
        crikhelp_topixel(65, 65, 130, c.r, c.a, &x, &y);
        // The helper is held to the same fixed pixels, so the other tests can rely on it for their
        // expected points.
        POINT e = expect_pixel({c.r, c.a}, 130, c.rot, c.flip);
        EXPECT_EQ(x, c.x) << c.flip << " " << c.rot << " " << c.r << "/" << c.a;
        EXPECT_EQ(y, c.y) << c.flip << " " << c.rot << " " << c.r << "/" << c.a;
        EXPECT_EQ(x, e.x);
        EXPECT_EQ(y, e.y);
    }
}

struct KINDCASE {
    char kind;
    // One step may circle several points, as step 4 of kind T does with both ends of a line.
    std::vector<std::pair<int, std::vector<RA>>> circles;  // step: circled points
    std::vector<RA> dots;
    RA hfrom, hto;  // a highlighted line
    RA pfrom, pto;  // a plain or dotted line
    // 'd' expects the line in white, any other letter in the cricket colour.
    char pstyle;
};

TEST_F(CrikHelp, EachKindPaintsItsPictureAndTheAskedPoint)
{
    const KINDCASE cases[] = {
        {'4', {{0, {{45, 315}}}, {1, {{45, 225}}}, {2, {{31.8, 180}}}, {5, {{45, 45}}}}, {},
         {31.8, 180}, {45, 45}, {45, 45}, {45, 315}, 'p'},
        {'Q', {{0, {{45, 213.7}}}, {1, {{45, 326.3}}}, {5, {{42.8, 29}}}}, {}, {45, 213.7}, {42.8, 29},
         {45, 326.3}, {45, 213.7}, 'p'},
        {'C', {{0, {{45, 326.3}}}, {1, {{45, 213.7}}}, {5, {{42.8, 29}}}}, {}, {45, 213.7}, {42.8, 29},
         {45, 326.3}, {45, 213.7}, 'p'},
        {'F', {{0, {{45, 180}}}, {1, {{45, 0}}}, {5, {{30, 90}}}}, {}, {45, 0}, {30, 270}, {30, 270}, {30, 90}, 'd'},
        {'L', {{0, {{45, 198.4}}}, {1, {{45, 341.6}}}, {5, {{14.2, 90}}}}, {}, {45, 198.4}, {14.2, 90},
         {45, 341.6}, {45, 198.4}, 'p'},
        {'W', {{0, {{26.9, 180}}}, {1, {{26.9, 0}}}, {5, {{45, 52.9}}}}, {}, {26.9, 180}, {45, 52.9},
         {45, 52.9}, {45, 307.1}, 'p'},
        {'T', {{0, {{31.8, 180}}}, {3, {{45, 225}}}, {4, {{45, 315}, {45, 225}}}, {5, {{31.8, 90}}}}, {},
         {31.8, 180}, {31.8, 90}, {45, 315}, {45, 225}, 'p'},
        {'V', {{0, {{45, 225}}}, {2, {{0, 0}}}, {5, {{45, 135}}}}, {}, {0, 0}, {45, 45}, {45, 225}, {45, 135}, 'p'},
        {'S', {{0, {{40.2, 180}}}, {4, {{45, 206.6}}}, {6, {{45, 333.4}}}}, {{40.2, 180}, {40.2, 0}},
         {45, 26.6}, {45, 333.4}, {40.2, 90}, {40.2, 270}, 'd'},
        {'X', {{0, {{41.4, 194}}}, {3, {{40.2, 180}}}}, {{41.4, 194}, {41.4, 346}}, {40.2, 180}, {20.1, 90},
         {45, 333.4}, {45, 206.6}, 'p'},
        {'Y', {{2, {{45, 63.4}}}, {6, {{28.4, 315}}}}, {{20.1, 180}}, {28.4, 225}, {28.4, 135}, {45, 63.4},
         {45, 296.6}, 'p'},
        {'Z', {{1, {{45, 315}}}, {6, {{45, 315}}}, {2, {{45, 45}}}}, {{35.6, 206.6}}, {31.8, 180}, {45, 45},
         {45, 45}, {45, 315}, 'p'},
    };
    const COLORREF bg = ret_colorref(screen) & 0xFFFFFF;
    for (auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.kind));
        // Setting the kind also clears the flip and sets the rotation to 0, which is why the
        // expected points below use 0 for both.
        crikhelp_setkind(c.kind, 0.0);
        // Each circle inverts what lies under it, blue against the picture.
        crikhelp_step = 99;
        paint();
        // Every offset must fall inside the circle. The farthest, 6,6, is about 8.5 pixels from
        // its centre, so a smaller circle would fail here.
        const int offs[][2] = {{4, 3}, {-4, 3}, {3, -4}, {-5, -2}, {6, 6}};
        // Holds the colours before any circle is drawn, in the order step, point, offset. The
        // checking loop reads them back with a running index, so both loops must keep the same
        // order.
        std::vector<COLORREF> under;
        for (auto &s : c.circles)
            for (RA p : s.second)
                for (auto &o : offs) under.push_back(px(POINT{expect_pixel(p, 130, 0, 0).x + o[0], expect_pixel(p, 130, 0, 0).y + o[1]}));
        size_t k = 0;
        for (auto &s : c.circles) {
            crikhelp_step = s.first;
            paint();
            for (RA p : s.second) {
                POINT e = expect_pixel(p, 130, 0, 0);
                for (auto &o : offs) {
                    // The index moves on before the skip below; otherwise one skipped pixel would
                    // shift all the later comparisons.
                    COLORREF was = under[k++];
                    if (e.x + o[0] < 0) continue;
                    EXPECT_EQ(px(POINT{e.x + o[0], e.y + o[1]}), ~(was ^ RGB(0, 0, 255)) & 0xFFFFFF)
                        << "step " << s.first << " at " << o[0] << "," << o[1];
                }
            }
        }
        crikhelp_step = 99;  // no circle
        paint();
        for (RA d : c.dots) {
            POINT e = expect_pixel(d, 130, 0, 0);
            // Three by three; a line drawn later may cross it.
            int n = 0;
            // Counts how many of the nine pixels have the dot's colour. Five are enough, because
            // up to four may be covered by a crossing line.
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) n += px(POINT{e.x + dx, e.y + dy}) == (ret_colorref(drain) & 0xFFFFFF);
            EXPECT_GE(n, 5);
            // Two pixels out on the diagonal is beyond a three by three dot, so a larger square
            // would be caught.
            EXPECT_NE(px(POINT{e.x + 2, e.y + 2}), ret_colorref(drain) & 0xFFFFFF);
        }
        POINT a = expect_pixel(c.hfrom, 130, 0, 0), b = expect_pixel(c.hto, 130, 0, 0);
        // Only the midpoint of the highlighted line is probed, with a pixel of tolerance each way.
        EXPECT_TRUE(near(POINT{(a.x + b.x) / 2, (a.y + b.y) / 2}, ret_colorref(lowarea) & 0xFFFFFF));
        a = expect_pixel(c.pfrom, 130, 0, 0), b = expect_pixel(c.pto, 130, 0, 0);
        COLORREF pc = c.pstyle == 'd' ? RGB(255, 255, 255) : ret_colorref(cricket) & 0xFFFFFF;
        bool seen = false;
        // Tries the seven inner eighths of the line and stops at the first hit, since a single
        // point may fall in a gap of a dotted line or under another line.
        for (int k = 1; k < 8 && !seen; k++) seen = near(POINT{a.x + (b.x - a.x) * k / 8, a.y + (b.y - a.y) * k / 8}, pc);
        EXPECT_TRUE(seen);
        EXPECT_EQ(px(POINT{1, 1}), bg);
    }
    // Another letter: an empty picture.
    crikhelp_setkind('k', 0.0);
    crikhelp_step = 0;
    paint();
    // Counts every pixel that differs from the background. Step 0 is set, so this also shows that
    // an unknown letter gets no circle.
    int other = 0;
    for (int y = 0; y < 130; y++)
        for (int x = 0; x < 130; x++) other += (td_pixel(w, x, y) & 0xFFFFFF) != bg;
    EXPECT_EQ(other, 0);
}

TEST_F(CrikHelp, FlipMirrorsAndANewKindResetsFlipRotationAndTitle)
{
    crikhelp_setkind('F', 0.0);
    crikhelp_step = 0;  // 45/180: the left end
    paint();
    // The same table point without and with flip: 180 degrees becomes 540 - 180 = 360, so 0, and
    // the pixel moves from 6,64 to 123,65.
    POINT left = expect_pixel({45, 180}, 130, 0, 0), right = expect_pixel({45, 180}, 130, 0, 1);
    // The probes lie outwards from the line's end, where the circle covers bare background;
    // circled() holds only there.
    EXPECT_EQ(px(POINT{left.x - 4, left.y + 3}), circled());
    EXPECT_NE(px(POINT{right.x + 4, right.y + 3}), circled());
    // 100 is the command of the menu's flip entry, sent here without opening the menu.
    pl_send_message(w, WM_COMMAND, 100, 0);
    EXPECT_EQ(crikhelp_flip, 1);
    paint();
    EXPECT_EQ(px(POINT{right.x + 4, right.y + 3}), circled());
    EXPECT_NE(px(POINT{left.x - 4, left.y + 3}), circled());
    // A value unlike the 12 passed below, so that a rotation left unchanged would show.
    crikhelp_rotation = 33;
    char title[64];
    for (auto k : std::vector<std::pair<char, const char *>>{
             {'W', "Wide"}, {'C', "Corner"}, {'Z', "Quarter Snub Nosed"}, {'?', "Unknown Cricket Type"}}) {
        crikhelp_flip = 1;
        crikhelp_setkind(k.first, 12.0);
        EXPECT_EQ(crikhelp_flip, 0);
        EXPECT_EQ(crikhelp_rotation, 12.0);
        pl_get_window_text(w, title, sizeof title);
        EXPECT_STREQ(title, k.second);
    }
}

TEST_F(CrikHelp, DraggingOnceRoundTurnsTheWholeCircle)
{
    crikhelp_setkind('F', 0.0);
    // The press is level with the middle at 65,65 and to its right, so the drag starts from
    // direction 0.
    pl_send_message(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 65));
    EXPECT_EQ(crikhelp_angle, 0);
    EXPECT_EQ(pl_get_capture(), w);
    double turned = 0, last = 0;
    for (int k = 1; k <= 8; k++) {
        double a = k * 45 * 3.141592653 / 180;
        // Rounding keeps the eight points on exact multiples of 45 degrees: at the first, 35.36
        // becomes 35 both ways, giving 100,30.
        int x = 65 + (int)std::lround(std::cos(a) * 50), y = 65 - (int)std::lround(std::sin(a) * 50);
        pl_send_message(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        // Adding 360 before fmod carries the sum over the wrap: the last move goes from 315 to 0
        // and counts as 0 - 315 + 360 = 45.
        turned += std::fmod(crikhelp_rotation - last + 360, 360);
        last = crikhelp_rotation;
        if (k == 2) {
            EXPECT_EQ(crikhelp_rotation, 90.0);
        }
    }
    // The sum tells a full turn from no turn at all, which the final rotation of 0 cannot.
    EXPECT_EQ(turned, 360.0);
    EXPECT_EQ(crikhelp_rotation, 0.0);
    pl_send_message(w, WM_LBUTTONUP, 0, MAKELPARAM(120, 65));
    EXPECT_NE(pl_get_capture(), w);
    // Direction: straight up and down, and halves rounded away from zero.
    EXPECT_EQ(crikhelp_direction(w, 65, 10), 90);
    EXPECT_EQ(crikhelp_direction(w, 65, 120), 270);
    EXPECT_EQ(crikhelp_direction(w, 10, 65), 180);
    // One pixel below the middle and 50 to the right is 1.15 degrees below level, so 358.85, which
    // rounds to 359.
    EXPECT_EQ(crikhelp_direction(w, 115, 66), 359);
}

TEST_F(CrikHelp, PopupMenuAndCloseOnlyHide)
{
    show_crikhelp_window(1);
    EXPECT_TRUE(pl_is_window_visible(w));
    td_popup_clear();
    // The answer has to be queued before the right click, because the menu takes its choice from
    // the queue.
    td_popup_queue_choice(100);
    pl_send_message(w, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
    // Lets a command posted by the menu reach the window before the flip is checked.
    pump();
    // An assert, so that the test stops here and does not index into an empty log.
    ASSERT_EQ(td_popup_log().size(), 1u);
    EXPECT_EQ(td_popup_log()[0], "100 \"&Flip Diagram\"\n-\n102 \"Upper-&Right\"\n103 \"L&ower-Right\"\n"
                                 "104 \"Upper-&Left\"\n105 \"Lo&wer-Left\"\n106 \"&Close\"\n");
    EXPECT_EQ(crikhelp_flip, 1);
    td_popup_queue_choice(106);
    pl_send_message(w, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
    pump();
    EXPECT_EQ(crikhelp_shown, 0);
    EXPECT_FALSE(pl_is_window_visible(w));
    // The handle stays the same after Close, so the window is hidden but not destroyed and can be
    // shown again below.
    EXPECT_EQ(hwnd_crikhelp, w);
    show_crikhelp_window(1);
    pl_send_message(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(pl_is_window_visible(w));
    EXPECT_EQ(hwnd_crikhelp, w);
    // Hidden by the setting, it still follows kind and step.
    show_crikhelp_window(0);
    crikhelp_setkind('L', 0.0);
    crikhelp_setstep(5);
    // Neither a new kind nor a new step may bring a hidden window back, though both are still
    // stored.
    EXPECT_FALSE(pl_is_window_visible(w));
    EXPECT_EQ(crikhelp_kind, 'L');
    EXPECT_EQ(crikhelp_step, 5);
}

TEST(CrikHelpSettings, RectangleKeptAndBroughtIntoTheWorkArea)
{
    // The stored x of 100000 lies far beyond the right edge, while the size is an ordinary one, so
    // only the position should need correcting.
    std::string dir = test_tempdir("crikhelp-ini");
    write_ini(dir, {"[SETTINGS]", "window_show=0", "window_x=20", "window_y=30", "window_width=640",
                    "window_height=480", "crikhelpwindow_x=100000", "crikhelpwindow_y=40",
                    "crikhelpwindow_width=150", "crikhelpwindow_height=140"});
    RECT inside{}, wa{};
    // Starts as true, so the check for a hidden window fails if the step inside the run is never
    // reached.
    bool visible = true;
    EXPECT_EQ(run_plnr(dir, {[&] {
                  // Read while the program runs, as the window is needed for it; the settings file
                  // is compared after the program has ended.
                  pl_get_window_rect(hwnd_crikhelp, &inside);
                  pl_get_work_area(&wa);
                  visible = pl_is_window_visible(hwnd_crikhelp);
              }}),
              0);
    EXPECT_FALSE(visible);
    EXPECT_LE(inside.right, wa.right);
    EXPECT_GE(inside.left, wa.left);
    // The file must hold the corrected position and not the 100000 it started with.
    EXPECT_EQ(ini_value(dir, "crikhelpwindow_x"), std::to_string(inside.left));
    EXPECT_EQ(ini_value(dir, "crikhelpwindow_y"), std::to_string(inside.top));
    EXPECT_EQ(ini_value(dir, "crikhelpwindow_width"), std::to_string(inside.right - inside.left));
    EXPECT_EQ(ini_value(dir, "crikhelpwindow_height"), std::to_string(inside.bottom - inside.top));
    // Moving the window into the work area must not change its width.
    EXPECT_EQ(ini_value(dir, "crikhelpwindow_width"), "150");
}

}  // namespace
