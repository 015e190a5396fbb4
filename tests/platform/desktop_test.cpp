// What the user meets on the desktop: the wheel, keys typed ahead, the
// mnemonics of dialog controls, the mouse held by a window that
// is disabled, and where new windows open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "tests/platform/winfixture.h"

namespace {

const char *kTemplates = R"(
dialog T_DESK
  caption "Desk"
  size 160 120
  ltext -1 "&Time:" 4 4 60 10
  ltext -1 "Time:" 4 18 60 10
  ltext -1 "&Time:" 4 32 60 10 noprefix
  groupbox -1 "Roof &Type" 70 4 86 30
  groupbox -1 "Roof Type" 70 40 86 30
  edit 100 "" 4 50 60 12 autohscroll
  pushbutton 101 "One" 4 70 40 14
  pushbutton 102 "Two" 50 70 40 14
  defpushbutton IDOK "OK" 4 100 40 14
  pushbutton IDCANCEL "Cancel" 50 100 40 14
end
)";

intptr_t quiet_proc(HWND, UINT msg, WPARAM wp, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL));
}

// The pixels of a control as shown, row by row.
struct Picture {
    int w = 0, h = 0;
    std::vector<COLORREF> px;
    COLORREF at(int x, int y) const { return px[(size_t)(y * w + x)]; }
};

Picture grab(HWND ctl)
{
    Picture p;
    HBITMAP b = td_grab_control(ctl);
    if (!b) return p;
    int bpp = 0;
    pl_get_bitmap_size(b, &p.w, &p.h, &bpp);
    HDC dc = pl_create_compatible_dc(nullptr);
    HGDIOBJ old = pl_select_object(dc, b);
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++) p.px.push_back(pl_get_pixel(dc, x, y));
    pl_select_object(dc, old);
    pl_delete_dc(dc);
    pl_delete_object(b);
    return p;
}

// Rows where two pictures of one size differ.
std::vector<int> differing_rows(const Picture &a, const Picture &b)
{
    std::vector<int> rows;
    if (a.w != b.w || a.h != b.h) return {-1};
    for (int y = 0; y < a.h; y++)
        for (int x = 0; x < a.w; x++)
            if (a.at(x, y) != b.at(x, y)) {
                rows.push_back(y);
                break;
            }
    return rows;
}

HWND nth_child(HWND dlg, int n)
{
    HWND kids[64];
    int count = pl_get_children(dlg, kids, 64);
    return n < count ? kids[n] : nullptr;
}

class DeskTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        static bool parsed = false;
        if (!parsed) {
            ASSERT_TRUE(pl_parse_dialog_templates(kTemplates, nullptr));
        }
        parsed = true;
    }
    // A 900 x 700 main window at the screen's corner with a menu bar and a
    // bar docked on its left (*dock).
    HWND main_with_bars(HWND *dock)
    {
        HMENU menu = pl_create_menu();
        HMENU file = pl_create_popup_menu();
        pl_append_menu(file, MF_STRING, 1, "&Open");
        pl_append_menu(menu, MF_POPUP, (uintptr_t)file, "&File");
        HWND main = pl_create_window(0, "T:REC", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                     menu, nullptr);
        made.push_back(main);
        *dock = pl_create_window(0, "T:REC", "", WS_CHILD | WS_VISIBLE, -1, 30, 50, 600, main, nullptr, nullptr);
        return main;
    }
};

}  // namespace

// The "&" of a label and of a group box title is drawn underlined, as a
// button's: the picture differs from the text without it only below the
// letters; a label with noprefix shows the "&" instead.
TEST_F(DeskTest, MnemonicsAreDrawnOnLabelsAndGroupBoxes)
{
    HWND dlg = pl_create_dialog("T_DESK", nullptr, quiet_proc, 0);
    ASSERT_TRUE(dlg);
    pl_show_window(dlg, SW_SHOW);
    Picture with = grab(nth_child(dlg, 0)), without = grab(nth_child(dlg, 1)), literal = grab(nth_child(dlg, 2));
    ASSERT_GT(with.h, 4);
    std::vector<int> rows = differing_rows(with, without);
    ASSERT_FALSE(rows.empty()) << "no underline under the T of \"&Time:\"";
    // only the underline: a row or two below the middle of the text
    for (int y : rows) EXPECT_GT(y, with.h / 2) << "row " << y;
    EXPECT_LE(rows.size(), 2u);
    // noprefix: the "&" is a character, wider than the underline
    std::vector<int> lit = differing_rows(literal, without);
    EXPECT_GT(lit.size(), 2u);
    Picture gwith = grab(nth_child(dlg, 3)), gwithout = grab(nth_child(dlg, 4));
    std::vector<int> grows = differing_rows(gwith, gwithout);
    ASSERT_FALSE(grows.empty()) << "no underline in the group box title";
    EXPECT_LE(grows.size(), 2u);
    pl_destroy_window(dlg);
}

// Keys typed before a modal dialog took the focus reach its focused control,
// in order, not the window that had the focus when they were typed.
TEST_F(DeskTest, KeysTypedAheadGoToTheDialogShownMeanwhile)
{
    HWND main = top("Main", 10, 10, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    pl_set_focus(main);
    td_type("ab7");  // queued while the main window has the focus
    static std::string got;
    got.clear();
    td_dialog_queue_answer("T_DESK", [](HWND dlg, int, void *) -> int {
        got = td_dlg_text(dlg, 100);
        pl_end_dialog(dlg, IDOK);
        return 0;
    });
    // the dialog's first tab stop is the edit
    pl_dialog_box("T_DESK", main, quiet_proc, 0);
    EXPECT_EQ(got, "ab7");
    EXPECT_TRUE(recorded(WM_KEYDOWN, main).empty());
}

// One wheel notch is one line of the bar, as its arrow: the window with its
// own bars hears it, Shift turns it sideways, Ctrl scrolls nothing; a
// window whose bars are controls has their parent told, as by the arrows.
TEST_F(DeskTest, TheWheelScrollsByTheLineStep)
{
    HWND w = top("Wheel", 10, 10, 300, 200, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE);
    pl_set_scroll_range(w, SB_VERT, 0, 100, TRUE);
    pl_set_scroll_range(w, SB_HORZ, 0, 100, TRUE);
    struct Case {
        int notches;
        unsigned mods;
        UINT msg;
        std::vector<int> codes;
    } cases[] = {
        {-1, 0, WM_VSCROLL, {SB_LINEDOWN, SB_ENDSCROLL}},
        {2, 0, WM_VSCROLL, {SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}},
        {-1, TD_SHIFT, WM_HSCROLL, {SB_LINEDOWN, SB_ENDSCROLL}},
        {1, TD_SHIFT, WM_HSCROLL, {SB_LINEUP, SB_ENDSCROLL}},
        {1, TD_CTRL, WM_VSCROLL, {}},
    };
    for (const Case &c : cases) {
        g_rec.clear();
        td_wheel(w, 50, 50, c.notches, c.mods);
        td_run_until_idle();
        std::vector<int> codes;
        for (const Rec &r : recorded(c.msg, w)) codes.push_back(LOWORD(r.wp));
        EXPECT_EQ(codes, c.codes) << c.notches << " notches, mods " << c.mods;
        EXPECT_TRUE(recorded(c.msg == WM_VSCROLL ? WM_HSCROLL : WM_VSCROLL, w).empty());
    }

    HWND plain = top("Bars", 10, 10, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND holder = pl_create_window(0, "T:REC", "", WS_CHILD | WS_VISIBLE, 280, 0, 20, 200, plain, nullptr, nullptr);
    HWND bar = pl_create_window(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 20, 200, holder, nullptr,
                                nullptr);
    pl_set_wheel_bars(plain, bar, nullptr);
    g_rec.clear();
    td_wheel(plain, 50, 50, -2);
    td_run_until_idle();
    std::vector<Rec> got = recorded(WM_VSCROLL, holder);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(LOWORD(got[0].wp), SB_LINEDOWN);
    EXPECT_EQ((HWND)got[0].lp, bar);
    EXPECT_EQ(LOWORD(got[2].wp), SB_ENDSCROLL);
}

// The mouse held by a child window goes when its top-level window is
// disabled (a modal dialog shown over it): nothing keeps all clicks.
TEST_F(DeskTest, DisablingAWindowEndsTheCaptureOfItsChildren)
{
    HWND w = top("Main", 10, 10, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = pl_create_window(0, "T:REC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, w, nullptr, nullptr);
    pl_set_capture(child);
    ASSERT_EQ(pl_get_capture(), child);
    pl_enable_window(w, FALSE);
    EXPECT_EQ(pl_get_capture(), nullptr);
    EXPECT_FALSE(recorded(WM_CAPTURECHANGED, child).empty());
    pl_enable_window(w, TRUE);
}

// A window under a modal dialog looks as it did: its controls and menu bar
// are not greyed (nor drawn again), yet the display's clicks on it go
// nowhere until the dialog ends.
TEST_F(DeskTest, AWindowUnderAModalDialogKeepsItsLookAndTakesNoClicks)
{
    static struct {
        HWND main, bar, button;
        Picture bar_pic, button_pic;
        int title = -1;
        size_t clicks = 99;
    } in;
    in = {};
    in.main = top("Main", 10, 10, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU menu = pl_create_menu(), file = pl_create_popup_menu();
    pl_append_menu(file, MF_STRING, 1, "&Open");
    pl_append_menu(menu, MF_POPUP, (uintptr_t)file, "&File");
    pl_set_menu(in.main, menu);
    in.bar = pl_create_window(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 260, 0, 20, 120, in.main,
                              nullptr, nullptr);
    in.button = pl_create_window(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, in.main,
                                 (HMENU)77, nullptr);
    pl_set_scroll_range(in.bar, SB_CTL, 0, 100, TRUE);
    td_run_until_idle();
    Picture bar0 = grab(in.bar), button0 = grab(in.button);
    ASSERT_GT(bar0.h, 0);
    td_dialog_queue_answer("T_DESK", [](HWND dlg, int, void *) -> int {
        in.bar_pic = grab(in.bar);
        in.button_pic = grab(in.button);
        in.title = td_display_menu_title_enabled(in.main, 0);
        g_rec.clear();
        td_display_click(in.button);
        in.clicks = recorded(WM_COMMAND, in.main).size();
        pl_end_dialog(dlg, IDOK);
        return 0;
    });
    pl_dialog_box("T_DESK", in.main, quiet_proc, 0);
    EXPECT_TRUE(differing_rows(bar0, in.bar_pic).empty()) << "the scroll bar was greyed";
    EXPECT_TRUE(differing_rows(button0, in.button_pic).empty()) << "the button was greyed";
    EXPECT_EQ(in.title, 1) << "the menu bar was greyed";
    EXPECT_EQ(in.clicks, 0u) << "a click reached the window under the dialog";
    g_rec.clear();
    td_display_click(in.button);
    td_run_until_idle();
    std::vector<Rec> got = recorded(WM_COMMAND, in.main);
    ASSERT_EQ(got.size(), 1u) << "a click after the dialog went nowhere";
    EXPECT_EQ(LOWORD(got[0].wp), 77);
}

// A window owned by a window with a menu bar and a bar docked on its left,
// asked for at the screen's corner, opens clear of both and on the screen.
TEST_F(DeskTest, NewWindowsOpenClearOfTheMenuAndDockedBars)
{
    HWND dock;
    HWND main = main_with_bars(&dock);
    POINT o{0, 0};
    pl_client_to_screen(main, &o);
    ASSERT_GT(o.y, 0);  // the menu bar above the client area
    for (SIZE s : {SIZE{130, 260}, SIZE{640, 560}}) {
        HWND tool = pl_create_window(0, "T:REC", "Tool", WS_POPUP | WS_CAPTION, 0, 0, s.cx, s.cy, main, nullptr, nullptr);
        ASSERT_TRUE(tool);
        RECT r;
        pl_get_window_rect(tool, &r);
        RECT d;
        pl_get_window_rect(dock, &d);
        EXPECT_GE(r.top, o.y) << s.cx;
        EXPECT_TRUE(r.left >= d.right || r.top >= d.bottom) << s.cx;
        EXPECT_GE(r.left, 0);
        pl_destroy_window(tool);
    }
}

// A window asked for over its owner's bars moves by the least that clears
// them, so a saved or worked-out place stays near where it was; a window a
// dialog owns (its preview, made while the dialog is built) opens where it
// was asked to be, over the main window's bars too.
TEST_F(DeskTest, NewWindowsMoveByTheLeastThatClearsTheBars)
{
    HWND dock;
    HWND main = main_with_bars(&dock);
    RECT d;
    pl_get_window_rect(dock, &d);
    POINT o{0, 0};
    pl_client_to_screen(main, &o);
    HWND dlg = pl_create_dialog("T_DESK", main, quiet_proc, 0);  // not shown yet
    ASSERT_TRUE(dlg);
    made.push_back(dlg);
    RECT wa;
    pl_get_work_area(&wa);
    int x = std::min(700, (int)wa.right - 200);
    struct Case {
        HWND owner;
        RECT asked, want;
    } cases[] = {
        // over the menu bar at the right: down just below it, x kept
        {main, {x, 10, x + 130, 140}, {x, o.y, x + 130, o.y + 130}},
        // over the docked bar: right of it, y kept
        {main, {10, 300, 140, 430}, {d.right, 300, d.right + 130, 430}},
        // over both: below and right of them
        {main, {0, 0, 130, 260}, {d.right, o.y, d.right + 130, o.y + 260}},
        // clear of them: where asked
        {main, {300, 300, 430, 430}, {300, 300, 430, 430}},
        // a dialog's own window: where asked
        {dlg, {0, 0, 130, 260}, {0, 0, 130, 260}},
    };
    for (const Case &c : cases) {
        HWND tool = pl_create_window(0, "T:REC", "Tool", WS_POPUP | WS_CAPTION, c.asked.left, c.asked.top,
                                     c.asked.right - c.asked.left, c.asked.bottom - c.asked.top, c.owner, nullptr,
                                     nullptr);
        ASSERT_TRUE(tool);
        RECT r;
        pl_get_window_rect(tool, &r);
        EXPECT_EQ(r.left, c.want.left) << c.asked.left << "," << c.asked.top;
        EXPECT_EQ(r.top, c.want.top) << c.asked.left << "," << c.asked.top;
        EXPECT_EQ(r.right - r.left, c.want.right - c.want.left);
        EXPECT_EQ(r.bottom - r.top, c.want.bottom - c.want.top);
        pl_destroy_window(tool);
    }
}
