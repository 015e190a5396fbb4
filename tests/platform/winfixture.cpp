/*
 * Logs the messages reaching the test windows, so that a test can ask what arrived and in what
 * order. SetUp empties the global log and hook, top() makes windows whose procedure fills the log,
 * and TearDown destroys them.
 */
#include "tests/platform/winfixture.h"

std::vector<Rec> g_rec;
LRESULT (*g_hook)(HWND, UINT, WPARAM, LPARAM, bool *) = nullptr;

LRESULT recording_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Logged before the hook runs, so a handled message is still recorded, ahead of those the hook
    // itself causes.
    g_rec.push_back({hwnd, msg, wp, lp});
    if (g_hook) {
        bool handled = false;
        LRESULT r = g_hook(hwnd, msg, wp, lp, &handled);
        if (handled) return r;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

void register_test_classes()
{
    static bool done = false;
    if (done) return;
    // Set before the asserts: a failed registration is not tried again by later tests.
    done = true;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = recording_proc;
    wc.cbWndExtra = 16;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hbrBackground = (HBRUSH)pl_get_stock_object(WHITE_BRUSH);
    wc.lpszClassName = "T:REC";
    ASSERT_TRUE(pl_register_class(&wc));
    wc.style = 0;
    wc.hbrBackground = (HBRUSH)pl_get_stock_object(LTGRAY_BRUSH);
    wc.lpszClassName = "T:NODBL";
    ASSERT_TRUE(pl_register_class(&wc));
}

std::vector<Rec> recorded(UINT msg, HWND hwnd)
{
    std::vector<Rec> out;
    for (auto &r : g_rec)
        if (r.msg == msg && (!hwnd || r.hwnd == hwnd)) out.push_back(r);
    return out;
}

// Unlike recorded(), a null hwnd is no wildcard here.
int first_index(UINT msg, HWND hwnd)
{
    for (size_t i = 0; i < g_rec.size(); ++i)
        if (g_rec[i].msg == msg && g_rec[i].hwnd == hwnd) return (int)i;
    return -1;
}

void WinTest::SetUp()
{
    td_init();
    register_test_classes();
    td_reset_queue();
    td_set_pretranslate(nullptr);
    td_set_idle_hook(nullptr);
    td_msgbox_clear();
    td_popup_clear();
    g_hook = nullptr;
    g_rec.clear();
}

void WinTest::TearDown()
{
    // Cleared first, so the test's hook sees no message of the clean-up.
    g_hook = nullptr;
    pl_release_capture();
    for (HWND w : made)
        if (pl_is_window(w)) pl_destroy_window(w);
    td_run_until_idle();
    td_reset_queue();
    td_set_pretranslate(nullptr);
    td_use_virtual_clock(0);
}

HWND WinTest::top(const char *title, int x, int y, int w, int h, DWORD style)
{
    // Style 0 means a visible popup, so a plain 0 cannot be asked for.
    HWND hwnd = pl_create_window(0, "T:REC", title, style ? style : (WS_POPUP | WS_VISIBLE), x, y, w, h, nullptr,
                                 nullptr, nullptr);
    made.push_back(hwnd);
    return hwnd;
}
