/*
 * Checks what pl_message_box returns and leaves behind, first with the driver answering for it and
 * then with the box really shown. Driver answers come from a queue, and td_msgbox_log gets an
 * entry for each box, so the log is cleared before the calls whose entries are counted. The tests
 * of a shown box switch automatic answers off, let a timer press a button while pl_message_box is
 * still waiting, and switch them on again.
 */
#include "platform/messagebox.h"
#include "tests/platform/winfixture.h"

using MessageBox = WinTest;

TEST_F(MessageBox, DriverAnswerIsReturnedAndTheTextRecorded)
{
    struct {
        UINT flags;
        int queued;  // 0: none
        // The queued answer if the box has that button, else its first one: MB_YESNO gives IDYES
        // both for 0 and for IDOK.
        int want;
    } cases[] = {
        {MB_OK, 0, IDOK},
        {MB_OKCANCEL | MB_TASKMODAL, IDCANCEL, IDCANCEL},
        {MB_YESNO, IDNO, IDNO},
        {MB_YESNO, 0, IDYES},
        {MB_YESNOCANCEL, IDCANCEL, IDCANCEL},
        {MB_YESNO, IDOK, IDYES},  // an answer the box does not have: its first button
    };
    for (auto &c : cases) {
        td_msgbox_clear();
        if (c.queued) td_msgbox_queue_answer(c.queued);
        EXPECT_EQ(pl_message_box(nullptr, "About to enter Debug Mode.", "Debug Mode", c.flags), c.want);
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_EQ(td_msgbox_log()[0].text, "About to enter Debug Mode.");
        EXPECT_EQ(td_msgbox_log()[0].caption, "Debug Mode");
        EXPECT_EQ(td_msgbox_log()[0].flags, c.flags);
        EXPECT_EQ(td_msgbox_log()[0].answer, c.want);
    }
}

TEST_F(MessageBox, AnsweredInsideAWindowProcedure)
{
    HWND w = top();
    td_run_until_idle();
    // Static so that the hook, a lambda without captures, can write to it.
    static int answer;
    answer = 0;
    g_hook = [](HWND h, UINT m, WPARAM, LPARAM, bool *) -> LRESULT {
        if (m == WM_USER) answer = pl_message_box(h, "Planora is already running.", "Planora", MB_OK | MB_TASKMODAL);
        return 0;
    };
    td_msgbox_clear();
    pl_post_message(w, WM_USER, 0, 0);
    td_run_until_idle();
    EXPECT_EQ(answer, IDOK);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "Planora is already running.");
}

namespace {
HWND g_top;
int g_disabled_seen;
void press_no(HWND, UINT, uintptr_t id, DWORD)
{
    pl_kill_timer(nullptr, id);
    // Sampled here because pl_message_box has not returned yet; afterwards the window is enabled
    // again.
    g_disabled_seen = !pl_is_window_enabled(g_top);
    td_msgbox_press(IDNO);
}
}  // namespace

TEST_F(MessageBox, ShownBoxIsTaskModalAndReturnsThePressedButton)
{
    g_top = top("main", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    td_run_until_idle();
    td_use_virtual_clock(1);
    td_msgbox_autoanswer(0);
    g_disabled_seen = 0;
    // Drops what was recorded while the window was made, so that the two WM_ENABLE messages
    // counted below are the box's own.
    g_rec.clear();
    pl_set_timer(nullptr, 0, 10, press_no);
    int r = pl_message_box(nullptr, "Save changes?", "Planora", MB_YESNO | MB_TASKMODAL);
    // Put back before the checks, since a failed ASSERT_EQ leaves the test at once.
    td_msgbox_autoanswer(1);
    EXPECT_EQ(r, IDNO);
    EXPECT_TRUE(g_disabled_seen) << "our windows are disabled while the box is up";
    EXPECT_TRUE(pl_is_window_enabled(g_top));
    auto en = recorded(WM_ENABLE, g_top);
    ASSERT_EQ(en.size(), 2u);
    EXPECT_EQ(en[0].wp, 0u);
    EXPECT_EQ(en[1].wp, 1u);
}

namespace {
int g_late_fired;
void press_yes_like_a_user(HWND, UINT, uintptr_t id, DWORD)
{
    pl_kill_timer(nullptr, id);
    td_msgbox_press(IDYES, 1);
}
void late(HWND, UINT, uintptr_t id, DWORD)
{
    pl_kill_timer(nullptr, id);
    g_late_fired = 1;
}
}  // namespace

// With no window of ours to send anything, the box's loop must still end as
// soon as the user's click has been processed, not at the next message.
TEST_F(MessageBox, AUsersClickEndsTheBoxWithNoWindowsLeft)
{
    td_use_virtual_clock(1);
    td_msgbox_autoanswer(0);
    g_late_fired = 0;
    pl_set_timer(nullptr, 0, 10, press_yes_like_a_user);
    // If the loop waited for one more message after the click, this timer would supply it and set
    // g_late_fired.
    uintptr_t later = pl_set_timer(nullptr, 0, 60000, late);
    int r = pl_message_box(nullptr, "Planora is already running.", "Planora", MB_YESNO | MB_TASKMODAL);
    td_msgbox_autoanswer(1);
    pl_kill_timer(nullptr, later);
    EXPECT_EQ(r, IDYES);
    EXPECT_FALSE(g_late_fired) << "the loop kept waiting after the click";
}

// The watch for names never converted: a text handed to the display, or a
// box the driver answers, that reads as UTF-8 is kept; the code page's own
// letters are not.
TEST_F(MessageBox, TheUtf8WatchKeepsTextsThatReadAsUtf8)
{
    HWND w = top();
    td_watch_utf8(1);
    // The byte FC cannot begin a UTF-8 sequence, so this title must not be kept.
    pl_set_window_text(w, "Project [/J\xFCrgen/ROOF1]");
    pl_message_box(nullptr, "Backing up to /J\xC3\xBCrgen/ROOF1.", "Backup Project", MB_OK);
    pl_set_window_text(w, "Project [/\xE5\xB1\x8B/ROOF1]");
    // B0 is a continuation byte with nothing before it and C0 is followed by a blank, so this is
    // not UTF-8 either.
    pl_message_box(nullptr, "50\xB0 \xC0 la carte", "Degrees", MB_OK);
    td_run_until_idle();
    std::vector<std::string> kept = td_utf8_shown();
    td_watch_utf8(0);
    EXPECT_EQ(kept, (std::vector<std::string>{"Backing up to /J\xC3\xBCrgen/ROOF1.", "Project [/\xE5\xB1\x8B/ROOF1]"}));
}
