/*
 * Runs the whole program through plnr_main, with an idle hook that looks at the main window and
 * then posts the close command that ends it.
 */
#include "tests/platform/winfixture.h"

int plnr_main(int argc, char **argv);

namespace {
int idle_calls;
bool saw_window;
std::string menu_first;

int close_when_idle()
{
    ++idle_calls;
    HWND main = pl_find_window("PLNR:MAIN", nullptr);
    // Acts on the first idle call alone, so the close is posted once; the findings are kept for
    // the test, as the window is gone afterwards.
    if (idle_calls == 1 && main) {
        char title[32];
        pl_get_window_text(main, title, sizeof title);
        saw_window = std::string(title) == "PLANORA 1.2 (beta)" && pl_is_window_visible(main);
        char buf[32];
        pl_get_menu_string(pl_get_menu(main), 0, buf, sizeof buf, MF_BYPOSITION);
        menu_first = buf;
        // As the close box of the title bar does.
        pl_post_message(main, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 1;
    }
    return 0;
}
}  // namespace

using Plnr = WinTest;

TEST_F(Plnr, OpensTheMainWindowAndExitsCleanlyWhenClosed)
{
    td_set_idle_hook(close_when_idle);
    char name[] = "plnr";
    char *argv[] = {name, nullptr};
    EXPECT_EQ(plnr_main(1, argv), 0);
    td_set_idle_hook(nullptr);
    EXPECT_TRUE(saw_window);
    EXPECT_EQ(menu_first, "&File");
    EXPECT_EQ(pl_find_window("PLNR:MAIN", nullptr), nullptr);
}
