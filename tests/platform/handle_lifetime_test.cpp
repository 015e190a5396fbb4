// Window and menu records live as long as their windows and menus: destroying
// frees them, and a stale handle stays invalid.
#include <malloc.h>

#include "platform/handlemem.h"
#include "tests/platform/dialog_support.h"
#include "tests/platform/winfixture.h"

namespace {

void pump()
{
    MSG m;
    while (pl_peek_message(&m, nullptr, 0, 0, PM_REMOVE)) pl_dispatch_message(&m);
}

size_t heap_in_use() { return mallinfo2().uordblks; }

// A dialog with every kind of control, made and destroyed over and over:
// neither the heap nor the records grow with the count.
TEST_F(DlgTest, TenThousandDialogsLeaveNothingBehind)
{
    auto cycle = [] {
        HWND dlg = pl_create_dialog("T_ALL", nullptr, recording_dlg_proc, 0);
        ASSERT_TRUE(dlg);
        pl_destroy_window(dlg);
        pump();
        g_dlg.clear();
    };
    for (int i = 0; i < 300; i++) cycle();  // first-use caches settle
    size_t records = pl_handle_count();
    size_t heap = heap_in_use();
    for (int i = 0; i < 10000; i++) cycle();
    EXPECT_EQ(pl_handle_count(), records);
    long grown = (long)heap_in_use() - (long)heap;
    // a kept record per window would be over 100 MB here
    EXPECT_LT(grown, 256 * 1024) << grown << " bytes more after 10,000 dialogs";
}

// A destroyed window's handle is dead for good, even when later windows are
// made; so is a destroyed menu's.
TEST_F(WinTest, StaleHandlesStayInvalid)
{
    HWND a = top("A");
    HWND child = pl_create_window(0, "T:REC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, (HMENU)7, nullptr);
    ASSERT_TRUE(child);
    size_t live = pl_handle_count();
    pl_destroy_window(a);
    EXPECT_EQ(pl_handle_count(), live - 2);
    EXPECT_FALSE(pl_is_window(a));
    EXPECT_FALSE(pl_is_window(child));
    std::vector<HWND> later;
    for (int i = 0; i < 50; i++) {
        HWND w = top("B");
        EXPECT_NE(w, a);
        EXPECT_NE(w, child);
        later.push_back(w);
    }
    EXPECT_FALSE(pl_is_window(a));
    EXPECT_EQ(pl_get_window_text_length(a), 0);
    EXPECT_EQ(pl_get_dlg_item(a, 7), nullptr);
    EXPECT_FALSE(pl_show_window(a, SW_SHOW));

    HMENU bar = pl_create_menu();
    HMENU pop = pl_create_popup_menu();
    pl_append_menu(pop, MF_STRING, 100, "&One");
    pl_append_menu(bar, MF_POPUP, (uintptr_t)pop, "&File");
    EXPECT_EQ(pl_get_menu_item_count(pop), 1);
    EXPECT_TRUE(pl_destroy_menu(bar));  // with its pop-up
    for (int i = 0; i < 20; i++) {
        HMENU m = pl_create_popup_menu();
        EXPECT_NE(m, bar);
        EXPECT_NE(m, pop);
        pl_destroy_menu(m);
    }
    EXPECT_EQ(pl_get_menu_item_count(bar), -1);
    EXPECT_EQ(pl_get_menu_item_count(pop), -1);
    EXPECT_EQ(pl_append_menu(pop, MF_STRING, 1, "x"), 0);
    EXPECT_EQ(pl_destroy_menu(pop), 0);
    EXPECT_EQ(pl_set_menu(later[0], bar), 0);
    EXPECT_EQ(pl_handle_count(), live - 2 + later.size());
}

}  // namespace
