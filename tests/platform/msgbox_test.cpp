#include "platform/msgbox.h"
#include "tests/platform/winfixture.h"

using MessageBox = WinTest;

TEST_F(MessageBox, DriverAnswerIsReturnedAndTheTextRecorded)
{
    struct {
        UINT flags;
        int queued;  // 0: none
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
