// Dialogs from templates: geometry in dialog units, the procedure protocol,
// keyboard navigation, modal nesting and the owner's state.
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "tests/platform/dialog_support.h"
#include "tests/support/testenv.h"

namespace {
struct Ctx {
    std::vector<std::string> notes;
    intptr_t inner = 0;
    int owner_enabled_inside = -1;
    HWND owner = nullptr;
};

int px(HWND dlg, int x, bool vertical)
{
    RECT r{0, 0, vertical ? 0 : x, vertical ? x : 0};
    pl_map_dialog_rect(dlg, &r);
    return vertical ? r.bottom : r.right;
}
}  // namespace

TEST_F(DlgTest, TemplatesParseAndReportFaults)
{
    const DLGTEMPLATE *t = pl_find_dialog_template("t_all");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->caption, "All Controls");
    EXPECT_EQ(t->font, "MS Sans Serif");
    EXPECT_EQ(t->pointsize, 8);
    EXPECT_EQ(t->cx, 260);
    EXPECT_TRUE(t->style & DS_CENTER);
    ASSERT_EQ(t->items.size(), 16u);
    EXPECT_EQ(t->items[1].cls, "EDIT");
    EXPECT_EQ(t->items[1].style & (ES_UPPERCASE | WS_TABSTOP | WS_CHILD | WS_VISIBLE),
              (DWORD)(ES_UPPERCASE | WS_TABSTOP | WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(t->items[14].id, IDOK);
    EXPECT_EQ(t->items[14].style & BS_TYPEMASK, (DWORD)BS_DEFPUSHBUTTON);
    EXPECT_EQ(t->items[0].id, -1);

    struct {
        const char *text, *error;
    } bad[] = {
        {"dialog X\n  size 10\nend\n", "(text):2: size needs 2 numbers"},
        {"dialog X\n  size 10 10\n  slider 5 \"\" 1 1 1 1\nend\n", "(text):3: unknown control kind \"slider\""},
        {"dialog X\n  size 10 10\n  edit 5 \"\" 1 1 1 1 wobbly\nend\n", "(text):3: unknown edit flag \"wobbly\""},
        {"dialog X\n  caption \"A\"\nend\n", "(text):3: dialog X has no size"},
        {"dialog X\n  size 10 10\n", "(text):3: dialog X without end"},
    };
    for (auto &b : bad) {
        std::string err;
        EXPECT_FALSE(pl_parse_dialog_templates(b.text, &err)) << b.text;
        EXPECT_EQ(err, b.error);
    }
}

TEST_F(DlgTest, GeometryFollowsDialogUnits)
{
    int bx, by;
    pl_dialog_base_units("MS Sans Serif", 8, &bx, &by);
    EXPECT_GE(bx, 4);
    EXPECT_LE(bx, 9);
    EXPECT_GE(by, 10);
    EXPECT_LE(by, 18);
    HWND dlg = pl_create_dialog("T_ALL", nullptr, recording_dlg_proc, 0);
    ASSERT_TRUE(dlg);
    RECT c;
    pl_get_client_rect(dlg, &c);
    EXPECT_EQ(c.right, 260 * bx / 4);
    EXPECT_EQ(c.bottom, 200 * by / 8);
    const DLGTEMPLATE *t = pl_find_dialog_template("T_ALL");
    for (const DLGITEMTEMPLATE &it : t->items) {
        if (it.id == -1) continue;
        HWND ctl = pl_get_dlg_item(dlg, it.id);
        ASSERT_TRUE(ctl) << it.id;
        RECT r;
        pl_get_window_rect(ctl, &r);
        POINT o{r.left, r.top};
        pl_screen_to_client(dlg, &o);
        EXPECT_EQ(o.x, it.x * bx / 4) << it.id;
        EXPECT_EQ(o.y, it.y * by / 8) << it.id;
        EXPECT_EQ(r.right - r.left, it.cx * bx / 4) << it.id;
        // a drop-down combo is as high as its field; the rest is its list
        if (it.kind == DLGK_COMBOBOX) EXPECT_LT(r.bottom - r.top, it.cy * by / 8) << it.id;
        else if (it.kind != DLGK_LISTBOX) EXPECT_EQ(r.bottom - r.top, it.cy * by / 8) << it.id;
        else {
            // a list box keeps whole lines of what it was given
            int line = (int)pl_send_message(ctl, LB_GETITEMHEIGHT, 0, 0);
            EXPECT_LE(r.bottom - r.top, it.cy * by / 8) << it.id;
            EXPECT_GT(r.bottom - r.top, it.cy * by / 8 - line) << it.id;
            EXPECT_TRUE(td_control_text_fits(ctl)) << it.id;
        }
        EXPECT_EQ(px(dlg, it.cx, false), it.cx * bx / 4);
    }
    // every control shares the dialog's font
    HFONT f = (HFONT)pl_send_message(dlg, WM_GETFONT, 0, 0);
    ASSERT_TRUE(f);
    EXPECT_EQ((HFONT)pl_send_dlg_item_message(dlg, 100, WM_GETFONT, 0, 0), f);
    pl_destroy_window(dlg);
}

// Shown, a dialog gets the display's frame (offscreen too): the frame lies
// outside the client area the template gives, which stays as it was.
TEST_F(DlgTest, FrameOfTheDisplayLiesOutsideTheTemplatesClientArea)
{
    int bx, by;
    pl_dialog_base_units("MS Sans Serif", 8, &bx, &by);
    HWND dlg = pl_create_dialog("T_ALL", nullptr, recording_dlg_proc, 0);
    ASSERT_TRUE(dlg);
    pl_show_window(dlg, SW_SHOW);
    td_run_until_idle();
    RECT c, w;
    pl_get_client_rect(dlg, &c);
    pl_get_window_rect(dlg, &w);
    EXPECT_EQ(c.right, 260 * bx / 4);
    EXPECT_EQ(c.bottom, 200 * by / 8);
    EXPECT_GE(w.right - w.left, c.right);
    EXPECT_GE(w.bottom - w.top, c.bottom);
    pl_destroy_window(dlg);
}

// The user types, tabs, clicks and presses Enter; the procedure hears
// WM_INITDIALOG first (with the parameter), then the commands in order.
TEST_F(DlgTest, ModalProtocolAndKeyboard)
{
    static Ctx ctx;
    ctx = Ctx{};
    td_dialog_queue_answer("T_ALL", [](HWND dlg, int step, void *) -> int {
        switch (step) {
        case 0:
            EXPECT_EQ(pl_get_focus(), pl_get_dlg_item(dlg, 100));  // the first tab stop
            td_type("ab1");
            return 1;
        case 1:
            EXPECT_EQ(td_dlg_text(dlg, 100), "AB1");  // upper-case edit
            EXPECT_EQ(pl_send_dlg_item_message(dlg, 100, EM_GETMODIFY, 0, 0), 1);
            g_dlg.clear();
            td_key(VK_TAB);     // to "Tapered"
            td_key(VK_SPACE);   // checks it
            td_key(VK_TAB);     // to "Crickets"
            td_key(VK_TAB, TD_SHIFT);  // back
            return 1;
        case 2:
            EXPECT_EQ(pl_get_focus(), pl_get_dlg_item(dlg, 101));
            EXPECT_EQ(pl_is_dlg_button_checked(dlg, 101), (UINT)BST_CHECKED);
            td_key('R', TD_ALT);  // mnemonic of "C&rickets": a three-state box goes to checked
            td_key('R', TD_ALT);  // then indeterminate
            td_key('L', TD_ALT);  // radio "&Left"
            td_key(VK_DOWN);      // arrow in the group: "R&ight"
            return 1;
        case 3:
            EXPECT_EQ(pl_is_dlg_button_checked(dlg, 102), (UINT)BST_INDETERMINATE);
            EXPECT_EQ(pl_is_dlg_button_checked(dlg, 103), (UINT)BST_UNCHECKED);
            EXPECT_EQ(pl_is_dlg_button_checked(dlg, 104), (UINT)BST_CHECKED);
            EXPECT_EQ(pl_get_focus(), pl_get_dlg_item(dlg, 104));
            td_key('N', TD_ALT);  // label "&Name:" moves to the edit after it
            return 1;
        case 4:
            EXPECT_EQ(pl_get_focus(), pl_get_dlg_item(dlg, 100));
            td_key(VK_RETURN);  // the default button
            return 0;
        }
        return 0;
    });
    intptr_t r = pl_dialog_box("T_ALL", nullptr, recording_dlg_proc, 77);
    EXPECT_EQ(r, IDOK);
    ASSERT_FALSE(g_dlg.empty());
    EXPECT_EQ(command_trail(), "100:512 101:0 102:0 102:0 103:0 104:0 100:256 1:0");
    ASSERT_EQ(td_dialog_log().size(), 1u);
    EXPECT_EQ(td_dialog_log()[0], "T_ALL");
}

TEST_F(DlgTest, InitDialogComesFirstWithTheParameter)
{
    td_dialog_queue_answer("T_ALL", [](HWND dlg, int, void *) -> int {
        pl_set_dlg_item_text(dlg, 100, "x");
        td_key(VK_ESCAPE);
        return 0;
    });
    EXPECT_EQ(pl_dialog_box("T_ALL", nullptr, recording_dlg_proc, 1234), IDCANCEL);
    ASSERT_GE(g_dlg.size(), 2u);
    EXPECT_EQ(g_dlg[0].msg, (UINT)WM_INITDIALOG);
    EXPECT_EQ(g_dlg[0].lp, 1234);
    // setting an edit's text notifies a change too; Esc is Cancel
    EXPECT_EQ(command_trail(), "100:256 100:768 2:0");
}

TEST_F(DlgTest, NestedModalAndOwnerState)
{
    static Ctx ctx;
    ctx = Ctx{};
    HWND owner = pl_create_window(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    ctx.owner = owner;
    g_dlg_hook = [](HWND dlg, UINT msg, WPARAM wp, LPARAM, bool *handled) -> intptr_t {
        if (msg == WM_COMMAND && LOWORD(wp) == 200) {
            *handled = true;
            ctx.inner = pl_dialog_box("T_INNER", dlg, recording_dlg_proc, 0);
            pl_set_dlg_item_text(dlg, 100, "back");
            return TRUE;
        }
        return 0;
    };
    td_dialog_queue_answer("T_OUTER", [](HWND dlg, int step, void *) -> int {
        if (step == 0) {
            EXPECT_FALSE(pl_is_window_enabled(ctx.owner));
            EXPECT_FALSE(td_display_enabled(ctx.owner));
            EXPECT_TRUE(td_display_enabled(dlg));  // the display lets the user in
            td_dlg_press(dlg, 200);  // opens the inner dialog, answered below
            EXPECT_EQ(ctx.inner, IDOK);
            EXPECT_TRUE(pl_is_window_enabled(dlg));
            EXPECT_EQ(td_dlg_text(dlg, 100), "back");
            // the focus is back on the button that opened the inner dialog
            EXPECT_EQ(pl_get_focus(), pl_get_dlg_item(dlg, 200));
            pl_set_focus(pl_get_dlg_item(dlg, 100));
            pl_send_dlg_item_message(dlg, 100, EM_SETSEL, 4, 4);
            td_type("!");
            return 1;
        }
        EXPECT_EQ(td_dlg_text(dlg, 100), "back!");  // the outer one still works
        td_dlg_press(dlg, IDCANCEL);
        return 0;
    });
    td_dialog_queue_answer("T_INNER", [](HWND dlg, int, void *) -> int {
        HWND outer = pl_get_owner(dlg);
        EXPECT_TRUE(outer);
        EXPECT_FALSE(pl_is_window_enabled(outer));
        EXPECT_FALSE(pl_is_window_enabled(ctx.owner));
        EXPECT_TRUE(td_display_enabled(dlg));
        EXPECT_FALSE(td_display_enabled(outer));
        td_key(VK_RETURN);
        return 0;
    });
    EXPECT_EQ(pl_dialog_box("T_OUTER", owner, recording_dlg_proc, 0), IDCANCEL);
    EXPECT_TRUE(pl_is_window_enabled(owner));
    EXPECT_TRUE(td_display_enabled(owner));
    EXPECT_EQ(pl_get_active_window(), owner);
    std::vector<std::string> want{"T_OUTER", "T_INNER"};
    EXPECT_EQ(td_dialog_log(), want);
    pl_destroy_window(owner);
}

TEST_F(DlgTest, WithoutOwnerTheFocusGoesBackAfterwards)
{
    // A window that had the focus before an owner-less modal dialog gets it
    // back, so that keys typed next reach it; also when the dialog ends
    // inside WM_INITDIALOG after moving the focus.
    static std::vector<WPARAM> keys;
    keys.clear();
    WNDCLASS wc = {};
    wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_KEYDOWN) keys.push_back(wp);
        return pl_def_window_proc(h, msg, wp, lp);
    };
    wc.lpszClassName = "PLNRTEST:TYPEDTO";
    pl_register_class(&wc);
    HWND typed_to = pl_create_window(0, "PLNRTEST:TYPEDTO", "typed to", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                     100, 100, nullptr, nullptr, nullptr);
    pl_set_focus(typed_to);
    ASSERT_EQ(pl_get_focus(), typed_to);
    td_dialog_queue_answer("T_INNER", [](HWND dlg, int, void *) -> int {
        td_dlg_press(dlg, IDOK);
        return 0;
    });
    EXPECT_EQ(pl_dialog_box("T_INNER", nullptr, recording_dlg_proc, 0), IDOK);
    EXPECT_EQ(pl_get_active_window(), typed_to);
    EXPECT_EQ(pl_get_focus(), typed_to);
    g_dlg_hook = [](HWND dlg, UINT msg, WPARAM, LPARAM, bool *handled) -> intptr_t {
        if (msg != WM_INITDIALOG) return 0;
        *handled = true;
        pl_set_focus(pl_get_dlg_item(dlg, IDOK));
        pl_end_dialog(dlg, 7);
        return FALSE;
    };
    EXPECT_EQ(pl_dialog_box("T_INNER", nullptr, recording_dlg_proc, 0), 7);
    g_dlg_hook = nullptr;
    EXPECT_EQ(pl_get_focus(), typed_to);
    td_key('Q');
    td_run_until_idle();
    EXPECT_EQ(keys, std::vector<WPARAM>{'Q'});
    pl_destroy_window(typed_to);
}

TEST_F(DlgTest, UnansweredDialogEndsWithQuit)
{
    EXPECT_EQ(pl_dialog_box("T_INNER", nullptr, recording_dlg_proc, 0), -1);
    int code = 0;
    EXPECT_TRUE(td_quit_posted(&code));
    EXPECT_EQ(code, 125);
    EXPECT_EQ(pl_dialog_box("NO_SUCH_DIALOG", nullptr, recording_dlg_proc, 0), -1);
}

TEST_F(DlgTest, ModelessDialogWithTheProgramsLoop)
{
    HWND dlg = pl_create_dialog("T_OUTER", nullptr, recording_dlg_proc, 5);
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(pl_is_window_visible(dlg));  // the template has no visible style
    pl_show_window(dlg, SW_SHOW);
    static HWND s_dlg;
    s_dlg = dlg;
    td_set_pretranslate([](MSG *m) { return pl_is_dialog_message(s_dlg, m); });
    pl_set_focus(pl_get_dlg_item(dlg, 100));
    td_type("hi");
    td_key(VK_TAB);
    td_run_until_idle();
    EXPECT_EQ(td_dlg_text(dlg, 100), "hi");
    EXPECT_EQ(pl_get_focus(), pl_get_dlg_item(dlg, 200));
    td_key(VK_RETURN);  // the focused push button, not the default one
    td_run_until_idle();
    EXPECT_EQ(command_trail(), "100:256 100:768 100:768 100:512 200:0");
    // a click on a button presses it
    g_dlg.clear();
    pl_set_focus(pl_get_dlg_item(dlg, 100));
    RECT r;
    pl_get_client_rect(pl_get_dlg_item(dlg, IDCANCEL), &r);
    td_click(pl_get_dlg_item(dlg, IDCANCEL), r.right / 2, r.bottom / 2);
    td_run_until_idle();
    EXPECT_EQ(command_trail(), "100:256 100:512 2:0");
    EXPECT_FALSE(pl_is_window_visible(dlg));  // Cancel ended (hid) the modeless dialog
    td_set_pretranslate(nullptr);
    pl_destroy_window(dlg);
}

TEST_F(DlgTest, ItemHelpers)
{
    HWND dlg = pl_create_dialog("T_ALL", nullptr, recording_dlg_proc, 0);
    ASSERT_TRUE(dlg);
    BOOL ok = TRUE;
    pl_set_dlg_item_int(dlg, 100, (UINT)-42, TRUE);
    EXPECT_EQ(td_dlg_text(dlg, 100), "-42");
    EXPECT_EQ((int)pl_get_dlg_item_int(dlg, 100, &ok, TRUE), -42);
    EXPECT_TRUE(ok);
    pl_get_dlg_item_int(dlg, 100, &ok, FALSE);
    EXPECT_FALSE(ok);
    pl_set_dlg_item_text(dlg, 100, "12x");
    char cut[3];  // the text is cut to the buffer
    EXPECT_EQ(pl_get_dlg_item_text(dlg, 100, cut, sizeof cut), 2);
    EXPECT_STREQ(cut, "12");
    pl_get_dlg_item_int(dlg, 100, &ok, TRUE);
    EXPECT_FALSE(ok);
    pl_check_radio_button(dlg, 103, 104, 104);
    EXPECT_EQ(pl_is_dlg_button_checked(dlg, 103), 0u);
    EXPECT_EQ(pl_is_dlg_button_checked(dlg, 104), 1u);
    pl_check_dlg_button(dlg, 102, BST_INDETERMINATE);
    EXPECT_EQ(pl_is_dlg_button_checked(dlg, 102), (UINT)BST_INDETERMINATE);
    // programmatic changes of buttons notify nobody
    EXPECT_EQ(command_trail(), "100:768 100:768");
    // buttons made at run time, text changed, moved, a different font
    HWND b = pl_create_window(0, "BUTTON", "&Extra", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60, 20, dlg,
                              (HMENU)300, nullptr);
    ASSERT_TRUE(b);
    pl_set_window_text(b, "&Changed");
    char buf[32];
    pl_get_dlg_item_text(dlg, 300, buf, sizeof buf);
    EXPECT_STREQ(buf, "&Changed");
    pl_move_window(b, 10, 12, 80, 24, TRUE);
    RECT r;
    pl_get_window_rect(b, &r);
    EXPECT_EQ(r.right - r.left, 80);
    LOGFONT lf{};
    lf.lfHeight = -16;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT f = pl_create_font_indirect(&lf);
    pl_send_message(b, WM_SETFONT, (WPARAM)f, 1);
    EXPECT_EQ((HFONT)pl_send_message(b, WM_GETFONT, 0, 0), f);
    pl_enable_window(pl_get_dlg_item(dlg, 101), FALSE);
    EXPECT_FALSE(td_dlg_press(dlg, 101));
    pl_destroy_window(dlg);
    pl_delete_object(f);
}

// A picture of a realistic dialog: on a real display (QT_QPA_PLATFORM=xcb
// under Xvfb) set PLNR_DIALOG_SHOT to the PNG to write.
TEST_F(DlgTest, SampleDialogPicture)
{
    static const char *sample = R"(
dialog T_SAMPLE
  caption "Search For Project"
  size 280 261
  style popup caption sysmenu modalframe centered
  groupbox -1 "Search Criteria" 7 4 266 116
  ltext -1 "&Text:" 14 18 40 8
  edit 100 "" 60 16 206 12 autohscroll
  checkbox 101 "Project &Name" 14 34 110 10
  checkbox 102 "Header &Values" 140 34 110 10
  checkbox 103 "&Header Notes" 14 48 110 10
  checkbox 104 "Project &Comments" 140 48 110 10
  ltext -1 "&Directory:" 14 66 44 8
  edit 105 "" 60 64 150 12 autohscroll
  pushbutton 107 "&Browse..." 216 63 50 14
  checkbox 106 "S&earch Subdirectories" 14 82 120 10
  radiobutton 120 "&Any word" 14 98 60 10 group tabstop
  radiobutton 121 "A&ll words" 80 98 60 10
  ltext -1 "Search &Results:" 7 126 80 8
  listbox 108 "" 7 136 266 70 sort vscroll
  checkbox 113 "Sho&w Project Preview" 7 210 120 10
  combobox 114 "" 140 208 80 60 dropdownlist
  ltext 109 "Status Information" 7 226 266 8 sunken
  defpushbutton 110 "&Search" 111 240 50 14
  pushbutton 111 "&Open" 167 240 50 14
  pushbutton 112 "Cancel" 223 240 50 14
end
)";
    std::string err;
    ASSERT_TRUE(pl_parse_dialog_templates(sample, &err)) << err;
    static std::string path;
    const char *env = std::getenv("PLNR_DIALOG_SHOT");
    path = env && *env ? env : test_tempdir("shot") + "/sample.png";
    td_dialog_queue_answer("T_SAMPLE", [](HWND dlg, int step, void *) -> int {
        if (step == 0) {
            pl_set_dlg_item_text(dlg, 100, "MAIN ST");
            pl_set_dlg_item_text(dlg, 105, "C:\\PROJECTS");
            pl_check_dlg_button(dlg, 101, BST_CHECKED);
            pl_check_dlg_button(dlg, 106, BST_CHECKED);
            pl_check_dlg_button(dlg, 120, BST_CHECKED);
            for (const char *s : {"C:\\PROJECTS\\MAIN ST SCHOOL", "C:\\PROJECTS\\MAIN ST DEPOT", "C:\\PROJECTS\\OLD\\MAIN ST"})
                pl_send_dlg_item_message(dlg, 108, LB_ADDSTRING, 0, (LPARAM)s);
            pl_send_dlg_item_message(dlg, 108, LB_SETCURSEL, 1, 0);
            pl_send_dlg_item_message(dlg, 114, CB_ADDSTRING, 0, (LPARAM)"Small");
            pl_send_dlg_item_message(dlg, 114, CB_SETCURSEL, 0, 0);
            pl_set_dlg_item_text(dlg, 109, "3 projects found.");
            return 1;  // let the display paint
        }
        EXPECT_TRUE(td_save_window_png(dlg, path.c_str()));
        td_dlg_press(dlg, 112);
        return 0;
    });
    g_dlg_hook = [](HWND dlg, UINT msg, WPARAM wp, LPARAM, bool *handled) -> intptr_t {
        if (msg == WM_COMMAND && LOWORD(wp) == 112) {
            *handled = true;
            pl_end_dialog(dlg, 0);
            return TRUE;
        }
        return 0;
    };
    EXPECT_EQ(pl_dialog_box("T_SAMPLE", nullptr, recording_dlg_proc, 0), 0);
    EXPECT_FALSE(read_file_bytes(path).empty());
}

namespace {
int idle_count = 0;
LRESULT idle_owner_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ENTERIDLE && wp == MSGF_DIALOGBOX) {
        // one unit of work per idle; the third one finishes
        if (++idle_count < 3) pl_post_message(h, WM_NULL, 0, 0);
        else pl_post_message((HWND)lp, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }
    return pl_def_window_proc(h, msg, wp, lp);
}
}  // namespace

// A modal dialog's owner hears when the dialog's loop has nothing to do, and
// may work then (a search that runs while its dialog stays responsive).
TEST_F(DlgTest, OwnerWorksWhileTheModalLoopIsIdle)
{
    static const WNDCLASS wc{0, idle_owner_proc, 0, 0, nullptr, nullptr, nullptr, nullptr, "T:IDLEOWNER"};
    pl_register_class(&wc);
    HWND owner = pl_create_window(0, "T:IDLEOWNER", "o", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr);
    idle_count = 0;
    EXPECT_EQ(pl_dialog_box("T_INNER", owner, recording_dlg_proc, 0), IDOK);
    EXPECT_EQ(idle_count, 3);
    pl_destroy_window(owner);
}

// On a real display with xdotool (PLNR_REAL_KEYS=1, QT_QPA_PLATFORM=xcb):
// keys the display delivers to a control's widget take the same way as the
// driver's: the edit gets the characters, Tab moves on, Enter presses OK.
TEST_F(DlgTest, RealDisplayKeys)
{
    const char *env = std::getenv("PLNR_REAL_KEYS");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_KEYS=1 on an X display with xdotool";
    static int waited;
    waited = 0;
    td_set_idle_hook([]() -> int {
        // the display's events arrive while the loop waits
        if (++waited > 300) return 0;
        usleep(10000);
        return 1;
    });
    td_dialog_queue_answer("T_OUTER", [](HWND dlg, int step, void *) -> int {
        if (step == 0) {
            pl_set_active_window(dlg);
            EXPECT_EQ(std::system("sleep 0.3; xdotool type --delay 30 'ab'; xdotool key Tab Tab Return" " &"), 0);
            return 0;
        }
        return 0;
    });
    intptr_t r = pl_dialog_box("T_OUTER", nullptr, recording_dlg_proc, 0);
    td_set_idle_hook(nullptr);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(command_trail(), "100:256 100:768 100:768 100:512 1:0");
}
