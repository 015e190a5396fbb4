// The display list on its own: recording, the memory message, replay of
// proportional text and the annotation switches.
#include <gtest/gtest.h>
#include <string>

#include "tests/view/view_support.h"
#include "view/redraw.h"
#include "view/scrolllist.h"

namespace {

// Checks the display list by filling it through the add_scroll functions and then looking at its
// entries, the message log or the pixels a replay leaves. The list, the recording switch and the
// allocation countdown are globals shared by the tests, so each test sets what it needs and
// TearDown puts them back. An adder keeps an entry only while recording is on, and a replay draws
// what was recorded before it.
class ScrollList : public ViewDrawing {
protected:
    void TearDown() override
    {
        set_scrollrecording(0);
        // A count of 0 or more makes allocations fail once it is used up; -1 lifts that limit for
        // later tests.
        scroll_allocs_left = -1;
        free_scrolllist();
        ViewDrawing::TearDown();
    }
    // Rows of the back buffer holding any pixel that is not white.
    int ink_rows()
    {
        int top = -1, bottom = -1;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (at(x, y) != RGB(255, 255, 255)) {
                    if (top < 0) top = y;
                    bottom = y;
                    break;
                }
        // Blank rows between the first and last inked row count too: ink on rows 10 and 19 gives
        // 10.
        return top < 0 ? 0 : bottom - top + 1;
    }
};

}  // namespace

TEST_F(ScrollList, AddersRecordOnlyWhileRecording)
{
    pnt a = {1, 2}, b = {3, 4};
    EXPECT_EQ(add_scroll_line(&a, &b), 0);
    EXPECT_EQ(set_scrollpen(4, 1), 0);
    set_scrollrecording(1);
    scr_selectpen(4, 1);
    EXPECT_EQ(add_scroll_line(&a, &b), 1);
    EXPECT_EQ(add_scroll_str_normal(&a, "N", 1, 1), 1);
    // The line refused before recording left nothing behind, and choosing a pen adds no entry of
    // its own.
    ASSERT_EQ(scrolllist_count(), 2);
    const SCROLL_LINEREC *l = (const SCROLL_LINEREC *)scroll_head->data;
    EXPECT_EQ(l->colour, 4);
    EXPECT_EQ(l->weight, 1);
    EXPECT_EQ(scroll_tail->kind, SCROLL_STRNORMAL);
    free_scrolllist();
    EXPECT_EQ(scroll_head, nullptr);
    EXPECT_EQ(scroll_tail, nullptr);
}

TEST_F(ScrollList, MemoryMessageShowsOncePerRecording)
{
    set_scrollrecording(1);
    scroll_allocs_left = 0;
    pnt a = {1, 2};
    EXPECT_EQ(add_scroll_point(&a), 0);
    // This fails as well but adds no message, so the log still names the first adder.
    EXPECT_EQ(add_scroll_circle(&a, 3, 0, 1), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(add_scroll_point): Could not allocate memory!");
    // Switching recording on again re-arms the message, even though it was never switched off.
    set_scrollrecording(1);
    // The record is allocated, the entry is not: nothing is kept.
    scroll_allocs_left = 1;
    EXPECT_EQ(add_scroll_str_proportional(&a, "T", 1, 0, 0, 0), 0);
    ASSERT_EQ(td_msgbox_log().size(), 2u);
    EXPECT_EQ(td_msgbox_log()[1].text, "ERROR(add_scroll_str_proportional): Could not allocate memory!");
    EXPECT_EQ(scrolllist_count(), 0);
    td_msgbox_clear();
}

TEST_F(ScrollList, ProportionalTextFollowsTheZoomAndCentredIsCapped)
{
    // The view shows 5 text heights vertically: 300 / 5 = 60 pixels high.
    set_view(0, 0, W, H, 400, 300, 0, 0);
    struct Case {
        double height;
        int centre;
        int lo, hi;  // rows of ink
    } cases[] = {
        {60, 0, 30, 60},  // 60 pixels high
        {60, 1, 15, 32},  // capped at propfont_maxsize
        {0, 0, 0, 2},     // a one-pixel font
    };
    propfont_maxsize = 32;
    for (const Case &c : cases) {
        // ink_rows counts whatever is not white, so the previous case's text must go first.
        surface_fill(back_hdc, W, H, RGB(255, 255, 255));
        set_scrollrecording(1);
        pnt at = {300, 200};
        add_scroll_str_proportional(&at, "HH", c.height, 0, c.centre, 1);
        // Recording ends before the replay, so that drawing the list cannot add to it.
        set_scrollrecording(0);
        replay_scrolllist();
        free_scrolllist();
        int rows = ink_rows();
        EXPECT_GE(rows, c.lo) << c.height << " " << c.centre;
        EXPECT_LE(rows, c.hi) << c.height << " " << c.centre;
    }
}

TEST_F(ScrollList, AnnotationSwitchesTakeOnlyZeroAndOne)
{
    set_redrawlayers(3, 0, 5, 0, 0, 1, 1);
    set_annotationlayers(1, 2, 0);
    int n, d, a;
    get_annotationlayers(&n, &d, &a);
    // The 2 does not come back as 2: that switch reads 1, while the 1 and the 0 return as given.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(a, 0);
}
