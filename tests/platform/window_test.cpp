/*
 * Drives the windowing layer through the calls a program makes, with td_ calls playing the user
 * and the clock, and checks message order, queueing, input, geometry and painting. A typical test
 * creates windows, runs the loop until idle to get the creation messages out of the way, clears
 * the log g_rec, acts, runs the loop again and compares what was recorded. Where a test needs the
 * window procedure to answer or react, it installs g_hook, which sets its bool when it has dealt
 * with the message itself. The back-store tests compare a running counter before and after, so
 * earlier windows do not disturb them.
 */
#include <cstdio>
#include <dirent.h>
#include <string>

#include <QImage>

#include "platform/dialog_driver.h"
#include "tests/platform/winfixture.h"
#include "tests/support/testenv.h"

using WindowOrder = WinTest;
using Queue = WinTest;
using Input = WinTest;
using Windows = WinTest;

namespace {
// The colour the display shows at client point (x, y) of a top-level window
// or of a child of one.
QColor shown_at(HWND w, int x, int y)
{
    // The picture is saved for a whole top-level window, so a child first climbs to the one that
    // holds it.
    HWND top = w;
    while (pl_get_window_long(top, GWL_STYLE) & WS_CHILD) top = pl_get_parent(top);
    std::string path = test_tempdir("shown") + "/w.png";
    // EXPECT rather than ASSERT, which returns without a value and so cannot stand in a function
    // that returns a colour.
    EXPECT_TRUE(td_save_window_png(top, path.c_str()));
    QImage shot(QString::fromStdString(path));
    // Turns the client point into a picture point by way of the screen. For a child at (40, 40) in
    // a borderless window at (10, 10), the child's origin is at screen (50, 50), so its point (5,
    // 5) is read at picture point (45, 45).
    POINT o{0, 0};
    pl_client_to_screen(w, &o);
    RECT wr;
    pl_get_window_rect(top, &wr);
    return shot.pixelColor(o.x - wr.left + x, o.y - wr.top + y);
}
}  // namespace

TEST_F(WindowOrder, CreateSizeMoveThenPaintOnlyFromTheLoop)
{
    HWND w = top("order", 10, 20, 200, 150);
    ASSERT_TRUE(w);
    // A message that never came has index -1. Once create is known to be 0 or more, the rising
    // chain below also proves that size and move arrived.
    int create = first_index(WM_CREATE, w), size = first_index(WM_SIZE, w), move = first_index(WM_MOVE, w);
    ASSERT_GE(create, 0);
    EXPECT_LT(first_index(WM_NCCREATE, w), create);
    EXPECT_LT(create, size);
    EXPECT_LT(size, move);
    EXPECT_EQ(first_index(WM_PAINT, w), -1) << "paint never arrives inside creation";
    auto sizes = recorded(WM_SIZE, w);
    EXPECT_EQ(LOWORD(sizes[0].lp), 200);  // a borderless pop-up: client = window
    EXPECT_EQ(HIWORD(sizes[0].lp), 150);

    td_run_until_idle();
    auto paints = recorded(WM_PAINT, w);
    ASSERT_EQ(paints.size(), 1u);
    int paint = first_index(WM_PAINT, w), erase = first_index(WM_ERASEBKGND, w);
    EXPECT_GT(erase, paint) << "erase comes from inside begin-paint";
    td_run_until_idle();
    EXPECT_EQ(recorded(WM_PAINT, w).size(), 1u) << "a painted window is valid again";
}

TEST_F(WindowOrder, DestroyGoesParentThenChildrenOwnedFirst)
{
    HWND parent = top("parent");
    // For a child window the menu argument carries its control id, here 7, by which it is looked
    // up below.
    HWND child = pl_create_window(0, "T:REC", "child", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, parent, (HMENU)7, nullptr);
    HWND grandchild = pl_create_window(0, "T:REC", "gc", WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, child, nullptr, nullptr);
    // Without WS_CHILD the parent argument makes an owner, so this window goes down with the
    // parent but does not count as its child.
    HWND owned = pl_create_window(0, "T:REC", "owned", WS_POPUP | WS_BORDER, 0, 0, 30, 30, parent, nullptr, nullptr);
    ASSERT_TRUE(child && grandchild && owned);
    EXPECT_EQ(pl_get_parent(child), parent);
    EXPECT_EQ(pl_get_owner(owned), parent);
    EXPECT_FALSE(pl_is_child(parent, owned));
    EXPECT_EQ(pl_get_dlg_item(parent, 7), child);
    // Drops the creation messages, so the indexes below compare the teardown alone.
    g_rec.clear();
    ASSERT_TRUE(pl_destroy_window(parent));
    int od = first_index(WM_DESTROY, owned), pd = first_index(WM_DESTROY, parent);
    int cd = first_index(WM_DESTROY, child), gd = first_index(WM_DESTROY, grandchild);
    ASSERT_TRUE(od >= 0 && pd >= 0 && cd >= 0 && gd >= 0);
    // WM_DESTROY travels from the top down: the owned window first, then parent, child and
    // grandchild.
    EXPECT_LT(od, pd);
    EXPECT_LT(pd, cd);
    EXPECT_LT(cd, gd);
    // WM_NCDESTROY travels the other way, from the grandchild up, so the parent's comes last.
    int pn = first_index(WM_NCDESTROY, parent), cn = first_index(WM_NCDESTROY, child);
    int gn = first_index(WM_NCDESTROY, grandchild);
    EXPECT_LT(gn, cn);
    EXPECT_LT(cn, pn);
    EXPECT_FALSE(pl_is_window(parent));
    EXPECT_FALSE(pl_is_window(child));
    EXPECT_FALSE(pl_is_window(owned));
    // The handle is stale by now, and a send to it must simply come back with 0.
    EXPECT_EQ(pl_send_message(child, WM_USER, 0, 0), 0);
}

TEST_F(WindowOrder, CreateRefusedByTheProcedure)
{
    g_hook = [](HWND, UINT m, WPARAM, LPARAM, bool *h) -> LRESULT {
        if (m == WM_CREATE) {
            *h = true;
            // An answer of -1 to WM_CREATE refuses the window, and the create call then returns
            // null.
            return -1;
        }
        return 0;
    };
    HWND w = top("refused");
    EXPECT_EQ(w, nullptr);
    // Even a refused window gets its WM_DESTROY. The search names no window because there is no
    // handle to give it.
    EXPECT_EQ(recorded(WM_DESTROY).size(), 1u);
}

TEST_F(Queue, SentIsNestedPostedWaitsItsTurn)
{
    HWND w = top();
    td_run_until_idle();
    g_rec.clear();
    g_hook = [](HWND h, UINT m, WPARAM, LPARAM, bool *handled) -> LRESULT {
        if (m == WM_USER) {
            *handled = true;
            // Queued behind WM_APP + 2, which is already waiting when WM_USER is sent.
            pl_post_message(h, WM_USER + 1, 0, 0);
            // Runs the hook again inside this call and returns its 42, which then travels in the
            // wParam of WM_USER + 3.
            LRESULT r = pl_send_message(h, WM_USER + 2, 0, 0);
            pl_post_message(h, WM_USER + 3, (WPARAM)r, 0);
            return 0;
        }
        if (m == WM_USER + 2) {
            *handled = true;
            return 42;
        }
        return 0;
    };
    pl_post_message(w, WM_APP + 2, 0, 0);
    pl_send_message(w, WM_USER, 0, 0);
    td_run_until_idle();
    std::vector<UINT> order;
    // The numbers from WM_USER up are the test's own, so this leaves out the system messages.
    for (auto &r : g_rec)
        if (r.msg >= WM_USER && r.msg != WM_PAINT) order.push_back(r.msg);
    // The two sent messages come first, nested one in the other. The posted ones follow in the
    // order they were queued: WM_APP + 2 from before the send, then the two posted from inside it.
    std::vector<UINT> want{WM_USER, WM_USER + 2, WM_APP + 2, WM_USER + 1, WM_USER + 3};
    EXPECT_EQ(order, want);
    EXPECT_EQ(recorded(WM_USER + 3)[0].wp, 42u);
}

TEST_F(Queue, PaintOnlyWhenTheQueueIsEmpty)
{
    HWND w = top();
    td_run_until_idle();
    g_rec.clear();
    // Invalidated before the posts, yet the paint has to come after all three of them.
    pl_invalidate_rect(w, nullptr, FALSE);
    for (int i = 0; i < 3; ++i) pl_post_message(w, WM_USER + i, 0, 0);
    // A message posted while painting comes after the paint.
    g_hook = [](HWND h, UINT m, WPARAM, LPARAM, bool *) -> LRESULT {
        // The handled flag stays unset, so the window's usual painting is not replaced.
        if (m == WM_PAINT) pl_post_message(h, WM_USER + 9, 0, 0);
        return 0;
    };
    td_run_until_idle();
    std::vector<UINT> order;
    for (auto &r : g_rec)
        if (r.msg == WM_PAINT || r.msg >= WM_USER) order.push_back(r.msg);
    std::vector<UINT> want{WM_USER, WM_USER + 1, WM_USER + 2, WM_PAINT, WM_USER + 9};
    EXPECT_EQ(order, want);

    // A hidden window is not painted; shown, it is.
    g_rec.clear();
    // The hook is still in place and posts at every paint; that does no harm, as only WM_PAINT is
    // counted from here on.
    pl_show_window(w, SW_HIDE);
    pl_invalidate_rect(w, nullptr, TRUE);
    td_run_until_idle();
    EXPECT_TRUE(recorded(WM_PAINT).empty());
    pl_show_window(w, SW_SHOWNA);
    td_run_until_idle();
    EXPECT_EQ(recorded(WM_PAINT).size(), 1u);
    // update-window paints at once
    g_rec.clear();
    pl_invalidate_rect(w, nullptr, FALSE);
    // No loop runs before the check, so the paint has to reach the procedure within this call.
    pl_update_window(w);
    EXPECT_EQ(recorded(WM_PAINT).size(), 1u);
}

TEST_F(Queue, TimerFiresAndStops)
{
    // With the virtual clock the test sets the time itself, so the edge between 99 and 100 ms is
    // exact and needs no real waiting.
    td_use_virtual_clock(1);
    HWND w = top();
    td_run_until_idle();
    g_rec.clear();
    EXPECT_EQ(pl_set_timer(w, 5, 100, nullptr), 5u);
    td_run_until_idle();
    EXPECT_TRUE(recorded(WM_TIMER).empty());
    td_advance_clock(99);
    td_run_until_idle();
    EXPECT_TRUE(recorded(WM_TIMER).empty());
    td_advance_clock(1);
    td_run_until_idle();
    auto t = recorded(WM_TIMER, w);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].wp, 5u);
    // The clock goes from 100 to 350, past the ticks due at 200 and 300, yet the count rises from
    // 1 to 2.
    td_advance_clock(250);  // overdue ticks fold into one
    td_run_until_idle();
    EXPECT_EQ(recorded(WM_TIMER, w).size(), 2u);
    EXPECT_TRUE(pl_kill_timer(w, 5));
    td_advance_clock(1000);
    td_run_until_idle();
    EXPECT_EQ(recorded(WM_TIMER, w).size(), 2u);
}

TEST_F(Queue, BlockingGetWaitsForTheTimer)
{
    td_use_virtual_clock(1);
    HWND w = top();
    td_run_until_idle();
    pl_set_timer(w, 1, 500, nullptr);
    MSG msg;
    // Nothing in the test advances the clock, so the blocked call has to reach the timer's 500 ms
    // by itself or it would never return.
    ASSERT_EQ(pl_get_message(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, (UINT)WM_TIMER);
    pl_kill_timer(w, 1);
}

TEST_F(Queue, QuitCarriesTheExitCodeAndEndsNestedLoops)
{
    HWND w = top();
    td_run_until_idle();
    // Static, so the hook can use it without a capture; it is reset on the next line because it
    // keeps its value if the test is repeated.
    static int done;
    done = 0;
    g_hook = [](HWND h, UINT m, WPARAM, LPARAM, bool *handled) -> LRESULT {
        if (m == WM_USER) {
            *handled = true;
            pl_post_message(h, WM_USER + 1, 0, 0);
            // Nothing ever sets done, which leaves WM_QUIT as the way out of this loop.
            return pl_run_modal_loop(&done);
        }
        if (m == WM_USER + 1) pl_post_quit_message(3);
        return 0;
    };
    EXPECT_EQ(pl_send_message(w, WM_USER, 0, 0), 0) << "the nested loop ended by WM_QUIT";
    MSG msg;
    // The quit that ended the nested loop must still reach the loop outside. Get-message returns 0
    // for it, with the exit code in wParam.
    ASSERT_EQ(pl_get_message(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Queue, PeekNeverBlocksAndCanLeaveTheMessage)
{
    HWND w = top();
    td_run_until_idle();
    MSG msg;
    EXPECT_EQ(pl_peek_message(&msg, nullptr, 0, 0, PM_REMOVE), 0);
    pl_post_message(w, WM_USER + 4, 1, 2);
    // PM_NOREMOVE leaves the message queued, so the filtered peek below finds the same one.
    ASSERT_EQ(pl_peek_message(&msg, nullptr, 0, 0, PM_NOREMOVE), 1);
    EXPECT_EQ(msg.message, (UINT)WM_USER + 4);
    // Equal bounds let through just this one message number.
    ASSERT_EQ(pl_peek_message(&msg, nullptr, WM_USER + 4, WM_USER + 4, PM_REMOVE), 1);
    EXPECT_EQ(msg.lParam, 2);
    EXPECT_EQ(pl_peek_message(&msg, nullptr, 0, 0, PM_REMOVE), 0);
}

TEST_F(Input, CaptureKeepsMouseMessagesComingWithSignedCoordinates)
{
    // Window a covers screen x 100 to 200 and b covers 300 to 400, with a gap between them.
    HWND a = top("a", 100, 100, 100, 100);
    HWND b = top("b", 300, 100, 100, 100);
    td_run_until_idle();
    g_rec.clear();
    // The point is given relative to a: (220, 50) is screen (320, 150), which b hears as (20, 50).
    td_mouse_move(a, 220, 50);  // over b: without capture b hears it
    td_run_until_idle();
    ASSERT_EQ(recorded(WM_MOUSEMOVE, b).size(), 1u);
    EXPECT_EQ(recorded(WM_MOUSEMOVE, b)[0].lp, MAKELPARAM(20, 50));
    EXPECT_TRUE(recorded(WM_MOUSEMOVE, a).empty());

    g_rec.clear();
    pl_set_capture(a);
    EXPECT_EQ(pl_get_capture(), a);
    td_mouse_move(a, -30, -40);  // left of and above a, over nothing
    // Runs between the two moves, so that each is delivered before the next one is made.
    td_run_until_idle();
    td_mouse_move(b, 10, 10);  // over b
    td_mouse_up(b, 10, 10, TD_LEFT);
    td_run_until_idle();
    auto moves = recorded(WM_MOUSEMOVE, a);
    ASSERT_EQ(moves.size(), 2u);
    // The coordinates have to be read as signed 16-bit values; taken as a plain low word, -30
    // would come out as 65506.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lp), -30);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lp), -40);
    // Point (10, 10) of b is screen (310, 110), and a, at (100, 100), hears it as (210, 10).
    EXPECT_EQ(GET_X_LPARAM(moves[1].lp), 210);
    EXPECT_EQ(GET_Y_LPARAM(moves[1].lp), 10);
    EXPECT_EQ(recorded(WM_LBUTTONUP, a).size(), 1u);
    EXPECT_TRUE(recorded(WM_MOUSEMOVE, b).empty());

    // Letting go tells a that it lost the capture, and the next move over b goes to b again.
    pl_release_capture();
    EXPECT_EQ(recorded(WM_CAPTURECHANGED, a).size(), 1u);
    g_rec.clear();
    td_mouse_move(b, 11, 11);
    td_run_until_idle();
    EXPECT_EQ(recorded(WM_MOUSEMOVE, b).size(), 1u);
    EXPECT_TRUE(recorded(WM_MOUSEMOVE, a).empty());
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskForThem)
{
    HWND dbl = top("dbl", 10, 10, 50, 50);
    HWND plain = pl_create_window(0, "T:NODBL", "plain", WS_POPUP | WS_VISIBLE, 100, 10, 50, 50, nullptr, nullptr,
                                  nullptr);
    made.push_back(plain);
    td_run_until_idle();
    g_rec.clear();
    td_double_click(dbl, 5, 6);
    td_double_click(plain, 5, 6);
    td_run_until_idle();
    // Both windows get the same two presses. The one whose class asks for double clicks hears a
    // press and a double click, the other hears two plain presses.
    EXPECT_EQ(recorded(WM_LBUTTONDOWN, dbl).size(), 1u);
    ASSERT_EQ(recorded(WM_LBUTTONDBLCLK, dbl).size(), 1u);
    EXPECT_EQ(recorded(WM_LBUTTONDBLCLK, dbl)[0].lp, MAKELPARAM(5, 6));
    EXPECT_EQ(recorded(WM_LBUTTONDOWN, plain).size(), 2u);
    EXPECT_TRUE(recorded(WM_LBUTTONDBLCLK, plain).empty());
    // the press sends WM_SETCURSOR first, with the hit-test and the message
    auto sc = recorded(WM_SETCURSOR, dbl);
    ASSERT_FALSE(sc.empty());
    EXPECT_EQ(LOWORD(sc[0].lp), HTCLIENT);
}

TEST_F(Input, KeysGoToTheFocusWithCharactersAndModifierState)
{
    HWND w = top();
    HWND child = pl_create_window(0, "T:REC", "c", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, w, nullptr, nullptr);
    td_run_until_idle();
    g_rec.clear();
    // Returns the window that had the focus before; the new top-level window already had it.
    EXPECT_EQ(pl_set_focus(child), w);
    EXPECT_EQ(recorded(WM_KILLFOCUS, w).size(), 1u);
    EXPECT_EQ(recorded(WM_SETFOCUS, child).size(), 1u);
    static bool shift_seen;
    shift_seen = false;
    g_hook = [](HWND, UINT m, WPARAM wp, LPARAM, bool *) -> LRESULT {
        // Asked while the key-down is being handled, because Shift is up again once the loop has
        // run. A held key sets the top bit, which makes the state negative.
        if (m == WM_KEYDOWN && wp == 'A') shift_seen = pl_get_key_state(VK_SHIFT) < 0;
        return 0;
    };
    td_key('A', TD_SHIFT);
    td_key('B');
    td_run_until_idle();
    auto chars = recorded(WM_CHAR, child);
    ASSERT_EQ(chars.size(), 2u);
    // Characters follow the modifier: key A with Shift gives 'A', while key B alone gives 'b'
    // although its key code is 'B'.
    EXPECT_EQ(chars[0].wp, (WPARAM)'A');
    EXPECT_EQ(chars[1].wp, (WPARAM)'b');
    EXPECT_TRUE(shift_seen);
    EXPECT_EQ(pl_get_key_state(VK_SHIFT), 0);
    auto ups = recorded(WM_KEYUP, child);
    ASSERT_FALSE(ups.empty());
    // Bit 31 marks a key going up. The cast to 32 bits makes the check independent of the width of
    // LPARAM.
    EXPECT_TRUE((uint32_t)ups[0].lp & 0x80000000u);
}

TEST_F(Input, KeyboardFilterSwallowsF1)
{
    HWND w = top();
    pl_set_focus(w);
    td_run_until_idle();
    g_rec.clear();
    static int calls;
    calls = 0;
    HHOOK h = pl_set_keyboard_hook([](int code, WPARAM vk, LPARAM lp) -> LRESULT {
        ++calls;
        // A result of 1 swallows the key. Bit 31 of lp is set on release, so this stops the press
        // of F1 and lets its release through.
        return code == HC_ACTION && vk == VK_F1 && !(lp & (LPARAM)0x80000000u) ? 1 : 0;
    });
    td_key(VK_F1);
    td_key(VK_F2);
    td_run_until_idle();
    // Two keys, each with a press and a release; the filter is called for a press it swallows as
    // well.
    EXPECT_EQ(calls, 4);
    auto downs = recorded(WM_KEYDOWN, w);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wp, (WPARAM)VK_F2);
    EXPECT_EQ(recorded(WM_KEYUP, w).size(), 2u) << "key-up of F1 was not swallowed";
    EXPECT_TRUE(pl_unhook(h));
    // With the filter taken out, the same key has to arrive as a normal press.
    g_rec.clear();
    td_key(VK_F1);
    td_run_until_idle();
    EXPECT_EQ(recorded(WM_KEYDOWN, w).size(), 1u);
}

TEST_F(Input, SettingTheCursorMovesTheMouse)
{
    HWND w = top("c", 50, 60, 100, 100);
    td_run_until_idle();
    g_rec.clear();
    pl_set_cursor_pos(70, 90);
    POINT p;
    // The new position can be read at once, before the loop has delivered the move.
    pl_get_cursor_pos(&p);
    EXPECT_EQ(p.x, 70);
    EXPECT_EQ(p.y, 90);
    td_run_until_idle();
    auto m = recorded(WM_MOUSEMOVE, w);
    ASSERT_EQ(m.size(), 1u);
    // Screen (70, 90) less the window's origin at (50, 60).
    EXPECT_EQ(m[0].lp, MAKELPARAM(20, 30));
}

TEST_F(Input, DisabledWindowsHearNoInput)
{
    HWND w = top();
    td_run_until_idle();
    pl_enable_window(w, FALSE);
    g_rec.clear();
    td_click(w, 5, 5);
    td_run_until_idle();
    EXPECT_TRUE(recorded(WM_LBUTTONDOWN, w).empty());
    pl_enable_window(w, TRUE);
    // The log is not cleared after the first click, so a count of 1 also shows that the click on
    // the disabled window was dropped and not kept for later.
    td_click(w, 5, 5);
    td_run_until_idle();
    EXPECT_EQ(recorded(WM_LBUTTONDOWN, w).size(), 1u);
}

TEST_F(Windows, GeometryAndCoordinates)
{
    HWND w = top("geo", 100, 50, 300, 200);
    // The child's window starts at screen (100 + 10, 50 + 20) = (110, 70). Its one-pixel border
    // puts the client origin at (111, 71) and leaves 58 by 38 of the 60 by 40.
    HWND c = pl_create_window(0, "T:REC", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 60, 40, w, nullptr, nullptr);
    RECT r;
    pl_get_client_rect(c, &r);
    EXPECT_EQ(r.right, 58) << "a border takes one pixel on each side";
    EXPECT_EQ(r.bottom, 38);
    pl_get_window_rect(c, &r);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 70);
    POINT p{0, 0};
    pl_client_to_screen(c, &p);
    EXPECT_EQ(p.x, 111);
    EXPECT_EQ(p.y, 71);
    pl_screen_to_client(w, &p);
    EXPECT_EQ(p.x, 11);
    // Point (115, 75) lies in both windows and goes to the child, (105, 55) lies in the parent
    // alone, and (5, 5) is outside both.
    EXPECT_EQ(pl_window_from_point(POINT{115, 75}), c);
    EXPECT_EQ(pl_window_from_point(POINT{105, 55}), w);
    EXPECT_EQ(pl_window_from_point(POINT{5, 5}), nullptr);

    g_rec.clear();
    pl_move_window(c, 0, 0, 100, 80, TRUE);
    auto s = recorded(WM_SIZE, c);
    ASSERT_EQ(s.size(), 1u);
    // WM_SIZE reports the client size: 100 by 80 less the border on both sides.
    EXPECT_EQ(s[0].lp, MAKELPARAM(98, 78));
    EXPECT_EQ(recorded(WM_MOVE, c).size(), 1u);
    g_rec.clear();
    pl_move_window(c, 0, 0, 100, 80, TRUE);
    EXPECT_TRUE(recorded(WM_SIZE, c).empty()) << "no change, no message";
}

TEST_F(Windows, ExtraBytesTextAndFindByClass)
{
    HWND w = top("Title one");
    // Set returns the value it replaces, which is 0 for extra bytes nobody has written yet.
    EXPECT_EQ(pl_set_window_long(w, 0, 1234), 0);
    EXPECT_EQ(pl_get_window_long(w, 0), 1234);
    EXPECT_EQ(pl_set_window_long(w, 8, -7), 0);
    EXPECT_EQ(pl_get_window_long(w, 8), -7);
    EXPECT_EQ(pl_get_window_long(w, 16), 0) << "beyond the extra bytes";
    pl_set_window_long(w, GWLP_USERDATA, 99);
    EXPECT_EQ(pl_get_window_long(w, GWLP_USERDATA), 99);
    char buf[64];
    EXPECT_EQ(pl_get_window_text(w, buf, sizeof buf), 9);
    EXPECT_STREQ(buf, "Title one");
    pl_set_window_text(w, "caf\xE9");
    // The size counts the closing null, so three of the four characters fit.
    pl_get_window_text(w, buf, 4);
    EXPECT_STREQ(buf, "caf");
    // Class names match without regard to case.
    EXPECT_EQ(pl_find_window("t:rec", nullptr) != nullptr, true);
    // The title still matches in full, so the short read above cut the copy and not the stored
    // text.
    EXPECT_EQ(pl_find_window("T:REC", "caf\xE9"), w);
    EXPECT_EQ(pl_find_window("NO:SUCH", nullptr), nullptr);
    EXPECT_TRUE(pl_get_window_long(w, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(Windows, BackStoreKeepsTheBackgroundAndSavesPng)
{
    HWND w = pl_create_window(0, "T:NODBL", "grey", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr, nullptr);
    made.push_back(w);
    td_run_until_idle();
    EXPECT_EQ(td_pixel(w, 0, 0), RGB(192, 192, 192));
    EXPECT_EQ(td_pixel(w, 39, 29), RGB(192, 192, 192));
    // Columns run from 0 to 39, so 40 is the first one outside, and reading there gives the
    // invalid colour.
    EXPECT_EQ(td_pixel(w, 40, 0), 0xFFFFFFFFu);
    HDC dc = pl_get_dc(w);
    RECT r{0, 0, 10, 10};
    pl_fill_rect(dc, &r, (HBRUSH)pl_get_stock_object(BLACK_BRUSH));
    pl_release_dc(w, dc);
    // A rectangle's right and bottom edges are not part of it, which makes (9, 9) the last pixel
    // filled.
    EXPECT_EQ(td_pixel(w, 9, 9), RGB(0, 0, 0));
    // Growing keeps the picture; the new area gets the background.
    pl_move_window(w, 0, 0, 60, 30, TRUE);
    EXPECT_EQ(td_pixel(w, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(td_pixel(w, 55, 5), RGB(192, 192, 192));
    std::string path = test_tempdir("png") + "/w.png";
    ASSERT_TRUE(td_save_png(w, path.c_str()));
    std::string bytes = read_file_bytes(path);
    ASSERT_GT(bytes.size(), 8u);
    // The letters follow a first byte in the PNG signature that is not text.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(Windows, PopupsStayHiddenAndShowWithoutActivation)
{
    HWND main = top("main", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(pl_get_active_window(), main);
    // Created without WS_VISIBLE, so it has to stay hidden until it is shown below.
    HWND tip = pl_create_window(0, "T:REC", "", WS_POPUP | WS_BORDER, 10, 10, 30, 20, main, nullptr, nullptr);
    ASSERT_TRUE(tip);
    EXPECT_FALSE(pl_is_window_visible(tip));
    g_rec.clear();
    // SWP_SHOWWINDOW makes the tip visible, and SWP_NOACTIVATE leaves the main window active.
    pl_set_window_pos(tip, nullptr, 40, 40, 30, 20, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_TRUE(pl_is_window_visible(tip));
    EXPECT_EQ(pl_get_active_window(), main);
    EXPECT_TRUE(recorded(WM_ACTIVATE).empty());
    EXPECT_EQ(pl_window_from_point(POINT{45, 45}), tip) << "a shown pop-up lies over its owner";
}

TEST_F(Windows, MaximisedTopLevelHearsItsNewSize)
{
    HWND w = top("max", 10, 10, 300, 200, WS_OVERLAPPEDWINDOW);
    td_run_until_idle();
    g_rec.clear();
    pl_show_window(w, SW_MAXIMIZE);
    td_run_until_idle();
    EXPECT_TRUE(pl_is_zoomed(w));
    auto s = recorded(WM_SIZE, w);
    ASSERT_FALSE(s.empty());
    // The last WM_SIZE counts, since more than one may arrive on the way to the final size.
    EXPECT_EQ(s.back().wp, (WPARAM)SIZE_MAXIMIZED);
    RECT work, c;
    pl_get_work_area(&work);
    pl_get_client_rect(w, &c);
    EXPECT_EQ(LOWORD(s.back().lp), c.right);
    EXPECT_GT(c.right, 300);
    // At most the width of the work area, as the window's frame may take some of it.
    EXPECT_LE(c.right, work.right - work.left);
    EXPECT_EQ(recorded(WM_PAINT, w).size(), 1u) << "the redraw class styles repaint it all once";
    int bw, bh;
    td_backstore_size(w, &bw, &bh);
    EXPECT_EQ(bw, c.right);
    EXPECT_EQ(bh, c.bottom);
}

// A window sized again and again before anything draws on it or reads it
// makes its back-store once, at the size it is first needed at, filled with
// its class background; after that a resize makes a new one that keeps the
// picture.
TEST_F(Windows, BackStoreIsMadeAtTheSizeItIsFirstNeeded)
{
    for (int sizes : {0, 1, 3}) {
        SCOPED_TRACE("resizes " + std::to_string(sizes));
        // The counter runs on across tests and passes, so each check looks at the difference from
        // here.
        int before = td_backstores_made();
        HWND w = pl_create_window(0, "T:NODBL", "", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr, nullptr);
        ASSERT_TRUE(w);
        made.push_back(w);
        // With three resizes the window ends at 290 by 210. None of them may make a back-store,
        // because nothing has drawn on it or read it.
        for (int i = 1; i <= sizes; i++) pl_move_window(w, 10, 10, 200 + 30 * i, 150 + 20 * i, TRUE);
        td_run_until_idle();
        EXPECT_EQ(td_backstores_made() - before, 0);
        RECT cr;
        pl_get_client_rect(w, &cr);
        // what the window shows meanwhile is its background
        EXPECT_EQ(shown_at(w, cr.right - 1, cr.bottom - 1), QColor(192, 192, 192));
        // Saving the window as it is shown must not count as a need for the back-store.
        EXPECT_EQ(td_backstores_made() - before, 0);
        // Reading a pixel is the first real need, and the count goes from 0 to 1 at the final
        // client size.
        EXPECT_EQ(td_pixel(w, cr.right - 1, cr.bottom - 1), RGB(192, 192, 192));
        EXPECT_EQ(td_backstores_made() - before, 1);
        int bw = 0, bh = 0;
        td_backstore_size(w, &bw, &bh);
        EXPECT_EQ(bw, cr.right);
        EXPECT_EQ(bh, cr.bottom);
        // drawn on, then grown: the picture stays, the new part is background
        HDC dc = pl_get_dc(w);
        RECT dot{0, 0, 4, 4};
        pl_fill_rect(dc, &dot, (HBRUSH)pl_get_stock_object(BLACK_BRUSH));
        pl_release_dc(w, dc);
        // There is a picture to keep now, so this resize does make a new back-store, the second
        // one.
        pl_move_window(w, 10, 10, 400, 300, TRUE);
        EXPECT_EQ(td_backstores_made() - before, 2);
        EXPECT_EQ(td_pixel(w, 3, 3), RGB(0, 0, 0));
        pl_get_client_rect(w, &cr);
        EXPECT_EQ(td_pixel(w, cr.right - 1, cr.bottom - 1), RGB(192, 192, 192));
    }
}

// A window whose painting fills it whole with one colour keeps that colour
// in place of a picture: nothing is made until something else is drawn or
// the picture is read, and then it is made in that colour. A maximised
// main window painted blank at every start made and copied one for nothing.
namespace {
// Counts the entries in the process's task folder, which has one for each thread, and skips the
// dot entries. Gives 0 if the folder cannot be opened.
int threads_now()
{
    int n = 0;
    if (DIR *d = opendir("/proc/self/task")) {
        while (struct dirent *e = readdir(d))
            if (e->d_name[0] != '.') n++;
        closedir(d);
    }
    return n;
}
}  // namespace

// Tall fills (a scroll bar's groove, a window's background) are painted with
// one helper thread at most, not one per core.
TEST_F(Windows, TallFillsTakeOneHelperThread)
{
    // Threads that are already running belong to the baseline, so only new ones count against the
    // limit.
    int before = threads_now();
    for (int i = 0; i < 3; i++) {
        HWND w = top("tall", 10 + 30 * i, 10, 300, 760, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE);
        ASSERT_TRUE(w);
        td_run_until_idle();
    }
    // The limit holds for all three windows together, so they cannot each start a helper. No new
    // thread at all passes too.
    EXPECT_LE(threads_now() - before, 1);
}

TEST_F(Windows, AWindowFilledWithOneColourHasNoPictureUntilNeeded)
{
    static int dot;  // 1: a red dot after the fill
    g_hook = [](HWND h, UINT m, WPARAM, LPARAM, bool *handled) -> LRESULT {
        if (m != WM_PAINT) return 0;
        PAINTSTRUCT ps;
        HDC dc = pl_begin_paint(h, &ps);
        // The first rectangle reaches past the client area on every side, so the fill covers the
        // window whole; the second is the dot drawn over it.
        RECT all{-5, -5, 1000, 1000}, r{10, 10, 20, 20};
        HBRUSH blue = pl_create_solid_brush(RGB(0, 0, 255)), red = pl_create_solid_brush(RGB(255, 0, 0));
        pl_fill_rect(dc, &all, blue);
        if (dot) pl_fill_rect(dc, &r, red);
        pl_delete_object(blue);
        pl_delete_object(red);
        pl_end_paint(h, &ps);
        *handled = true;
        return 0;
    };
    for (int d : {0, 1}) {
        SCOPED_TRACE(d ? "a dot after the fill" : "one fill");
        dot = d;
        int before = td_backstores_made();
        HWND w = pl_create_window(0, "T:NODBL", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr,
                                  nullptr, nullptr);
        ASSERT_TRUE(w);
        made.push_back(w);
        td_run_until_idle();
        // The expected count equals d: one fill needs no back-store, while a dot on top of it
        // forces one.
        EXPECT_EQ(td_backstores_made() - before, d);
        // The display shows the fill colour even in the pass where no back-store exists yet.
        EXPECT_EQ(shown_at(w, 2, 2), QColor(0, 0, 255));
        EXPECT_EQ(shown_at(w, 15, 15), d ? QColor(255, 0, 0) : QColor(0, 0, 255));
        RECT cr;
        pl_get_client_rect(w, &cr);
        // read: made in the colour it was filled with
        EXPECT_EQ(td_pixel(w, cr.right - 1, cr.bottom - 1), RGB(0, 0, 255));
        EXPECT_EQ(td_pixel(w, 15, 15), d ? RGB(255, 0, 0) : RGB(0, 0, 255));
        // Both passes end at one: with the dot it was there already, without it the first pixel
        // read made it.
        EXPECT_EQ(td_backstores_made() - before, 1);
    }
    // Grown while one colour (nothing paints it again): the old part keeps
    // the colour, the new part gets the class background.
    dot = 0;
    int before = td_backstores_made();
    HWND w = pl_create_window(0, "T:NODBL", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr, nullptr,
                              nullptr);
    ASSERT_TRUE(w);
    made.push_back(w);
    td_run_until_idle();
    // With the hook gone nothing can paint the window blue again, so any blue found below was kept
    // from before.
    g_hook = nullptr;
    RECT cr;
    pl_get_client_rect(w, &cr);
    // FALSE asks for no repaint. The size goes from 200 by 150 to 260 by 200, so the old client
    // corner and a point 10 pixels beyond it lie on either side of the seam.
    pl_move_window(w, 10, 10, 260, 200, FALSE);
    EXPECT_EQ(td_pixel(w, cr.right - 1, cr.bottom - 1), RGB(0, 0, 255));
    EXPECT_EQ(td_pixel(w, cr.right + 10, cr.bottom + 10), RGB(192, 192, 192));
    // Read through a DC of the window: the same picture.
    HDC dc = pl_get_dc(w);
    EXPECT_EQ(pl_get_pixel(dc, 1, 1), RGB(0, 0, 255));
    pl_release_dc(w, dc);
    // Covers everything since the window was created: the growth and the reads through both
    // routes.
    EXPECT_EQ(td_backstores_made() - before, 2);
}

// A window reaches the display as its procedure painted it: the display
// paints it once that is done, in one pass, and never plain first, whether
// it is shown with its children at its creation or shown again later.
TEST_F(Windows, AWindowIsShownAsItsProcedurePaintedIt)
{
    g_hook = [](HWND h, UINT m, WPARAM, LPARAM, bool *handled) -> LRESULT {
        if (m != WM_PAINT) return 0;
        PAINTSTRUCT ps;
        HDC dc = pl_begin_paint(h, &ps);
        // The red patch ends before (30, 20), so there is unpainted background between it and the
        // child at (40, 40).
        RECT r{0, 0, 30, 20};
        HBRUSH red = pl_create_solid_brush(RGB(255, 0, 0));
        pl_fill_rect(dc, &r, red);
        pl_delete_object(red);
        pl_end_paint(h, &ps);
        *handled = true;
        return 0;
    };
    for (DWORD style : {(DWORD)WS_POPUP, (DWORD)WS_OVERLAPPEDWINDOW}) {
        SCOPED_TRACE(style == WS_POPUP ? "pop-up" : "overlapped");
        // The two counters are kept apart by the argument: 1 for plain paints, 0 for paints that
        // show what the procedure drew.
        int plain = td_client_paints(1), drawn = td_client_paints(0);
        HWND w = top("shown", 10, 10, 200, 150, style | WS_VISIBLE);
        HWND child = pl_create_window(0, "T:REC", "", WS_CHILD | WS_VISIBLE, 40, 40, 50, 40, w, nullptr, nullptr);
        ASSERT_TRUE(child);
        td_run_until_idle();
        EXPECT_EQ(td_client_paints(1) - plain, 0);
        EXPECT_EQ(td_client_paints(0) - drawn, 2) << "the window and its child, once each";
        pl_show_window(w, SW_HIDE);
        td_run_until_idle();
        // Taken again after hiding, so that the second showing is measured by itself.
        plain = td_client_paints(1), drawn = td_client_paints(0);
        pl_show_window(w, SW_SHOW);
        td_run_until_idle();
        EXPECT_EQ(td_client_paints(1) - plain, 0);
        EXPECT_EQ(td_client_paints(0) - drawn, 2) << "shown again";
        EXPECT_EQ(shown_at(w, 5, 5), QColor(255, 0, 0));
        // Outside the red patch and outside the child, so the class background shows.
        EXPECT_EQ(shown_at(w, 35, 25), QColor(255, 255, 255));
        // The hook answers for the child as well, so the child has a red patch of its own.
        EXPECT_EQ(shown_at(child, 5, 5), QColor(255, 0, 0));
    }
}

TEST_F(Windows, PaintingReachesOnlyTheInvalidPart)
{
    HWND w = top("clip", 0, 0, 40, 40);
    td_run_until_idle();
    g_hook = [](HWND h, UINT m, WPARAM, LPARAM, bool *handled) -> LRESULT {
        if (m != WM_PAINT) return 0;
        *handled = true;
        PAINTSTRUCT ps;
        HDC dc = pl_begin_paint(h, &ps);
        RECT all{0, 0, 40, 40};
        // Asks for all 40 by 40 pixels; begin-paint's clip has to cut this down to the invalid
        // part.
        pl_fill_rect(dc, &all, (HBRUSH)pl_get_stock_object(BLACK_BRUSH));
        pl_end_paint(h, &ps);
        return 0;
    };
    RECT r{10, 10, 20, 20};
    pl_invalidate_rect(w, &r, FALSE);
    td_run_until_idle();
    // The invalid rectangle runs from 10 up to but not including 20, so (19, 19) turns black while
    // (20, 20) and (5, 5) keep the white background.
    EXPECT_EQ(td_pixel(w, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(td_pixel(w, 19, 19), RGB(0, 0, 0));
    EXPECT_EQ(td_pixel(w, 20, 20), RGB(255, 255, 255));
    EXPECT_EQ(td_pixel(w, 5, 5), RGB(255, 255, 255));
}

TEST_F(Queue, DialogLoopTellsTheOwnerWhenIdle)
{
    HWND owner = top("owner");
    HWND dlg = top("dialog", 0, 0, 50, 50);
    td_run_until_idle();
    static int done, idles;
    done = idles = 0;
    g_hook = [](HWND h, UINT m, WPARAM wp, LPARAM, bool *) -> LRESULT {
        // One step of work per idle message, as a search would run.
        if (m == WM_ENTERIDLE && wp == MSGF_DIALOGBOX && ++idles == 3) pl_post_message(h, WM_USER + 7, 0, 0);
        // The third idle message posts WM_USER + 7 to the owner, and handling that sets done,
        // which ends the dialog loop.
        if (m == WM_USER + 7) done = 1;
        return 0;
    };
    static HWND s_owner;
    s_owner = owner;
    // Each call feeds in one more mouse move, so the owner has to get its idle messages even
    // though input keeps coming.
    td_set_idle_hook([]() -> int {  // the user keeps moving the mouse
        td_mouse_move(s_owner, 1, 1);
        return 1;
    });
    EXPECT_EQ(pl_run_dialog_loop(&done, owner, dlg), 1);
    // Taken out here because the hook would otherwise outlast the test and go on using its window.
    td_set_idle_hook(nullptr);
    EXPECT_EQ(idles, 3);
    auto e = recorded(WM_ENTERIDLE, owner);
    ASSERT_EQ(e.size(), 3u);
    // The idle message names the dialog in lParam, so the owner can tell which one is waiting.
    EXPECT_EQ(e[0].lp, (LPARAM)dlg);
}

TEST_F(Windows, PositionCanBePinnedWhileChanging)
{
    HWND w = top("pinned", 10, 10, 50, 20);
    g_hook = [](HWND, UINT m, WPARAM, LPARAM lp, bool *) -> LRESULT {
        // The cast is made for every message, but p is used only after the check for
        // WM_WINDOWPOSCHANGING, where lParam does point to a WINDOWPOS.
        auto *p = (WINDOWPOS *)lp;
        if (m == WM_WINDOWPOSCHANGING && !(p->flags & SWP_NOMOVE)) {
            // Changes made here take effect because the message comes before the window is moved.
            // The width is left alone, so the caller's 60 still goes through.
            p->x = 10;
            p->y = 300;
        }
        return 0;
    };
    pl_move_window(w, 200, 200, 60, 20, TRUE);
    RECT r;
    pl_get_window_rect(w, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right - r.left, 60);
    // SWP_NOMOVE makes the layer ignore the zeros given as position. The hook leaves such calls
    // alone, so the window stays at its pinned place and just grows to 80.
    pl_set_window_pos(w, nullptr, 0, 0, 80, 20, SWP_NOMOVE | SWP_NOZORDER);
    pl_get_window_rect(w, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right - r.left, 80);
}

TEST_F(Input, ConfinedCursorStaysInItsRectangle)
{
    HWND w = top("confine", 100, 100, 200, 200);
    td_run_until_idle();
    RECT r{150, 150, 250, 250};  // screen coordinates
    pl_clip_cursor(&r);
    g_rec.clear();
    td_mouse_move(w, 190, 10);  // screen 290, 110: beyond the right and above
    td_run_until_idle();
    // The confinement holds for the whole display, so it is lifted before the checks; the cursor
    // stays where it was held.
    pl_clip_cursor(nullptr);
    auto m = recorded(WM_MOUSEMOVE, w);
    ASSERT_EQ(m.size(), 1u);
    // Screen (290, 110) is pulled back to (249, 150), as the right edge 250 is already outside.
    // Less the window's origin at (100, 100), that gives (149, 50).
    EXPECT_EQ(m[0].lp, MAKELPARAM(149, 50));
    POINT p;
    pl_get_cursor_pos(&p);
    EXPECT_EQ(p.x, 249);
    EXPECT_EQ(p.y, 150);
}
