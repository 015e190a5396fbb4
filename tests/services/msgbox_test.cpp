/*
 * Checks that boxes answered by the test driver are logged with their text, caption and flags, and
 * that a queued answer comes before the automatic one.
 */
#include <gtest/gtest.h>

#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "services/msgbox.h"

TEST(ErrorBox, RecordsTextAndCaption)
{
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    EXPECT_EQ(error_box("Sorry, width is too large!"), IDOK);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].caption, "Planora");
    EXPECT_EQ(td_msgbox_log()[0].text, "Sorry, width is too large!");
    EXPECT_TRUE(td_msgbox_log()[0].flags & MB_TASKMODAL);
}

TEST(ErrorBox, QueuedAnswerIsReturned)
{
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    td_msgbox_queue_answer(IDNO);
    EXPECT_EQ(pl_message_box(nullptr, "Save?", "Planora", MB_YESNO), IDNO);
    // The queue held one answer, so this box gets the automatic one, IDYES.
    EXPECT_EQ(pl_message_box(nullptr, "Again?", "Planora", MB_YESNO), IDYES);
}
