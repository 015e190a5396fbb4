// The standard controls driven by id: list boxes, combo boxes, edits,
// scroll bars and a custom control placed by class name.
#include <cstring>

#include "platform/resource.h"
#include "tests/platform/dialog_support.h"
#include "tests/support/testenv.h"

namespace {
HWND open_all() { return pl_create_dialog("T_ALL", nullptr, recording_dlg_proc, 0); }

std::string lb_text(HWND lb, int i)
{
    char b[64] = "";
    pl_send_message(lb, LB_GETTEXT, (WPARAM)i, (LPARAM)b);
    return b;
}

std::vector<std::string> grid_keys;
LRESULT grid_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (msg == WM_KEYDOWN) grid_keys.push_back(std::to_string(wp));
    if (msg == WM_LBUTTONDOWN) pl_set_focus(h);
    return pl_def_window_proc(h, msg, wp, lp);
}

std::vector<std::string> draw_log;
intptr_t misc_hook(HWND, UINT msg, WPARAM, LPARAM lp, bool *handled)
{
    if (msg == WM_MEASUREITEM) {
        auto *mi = (MEASUREITEMSTRUCT *)lp;
        mi->itemHeight = 21;
        draw_log.push_back("measure " + std::to_string((int)mi->itemID));
        *handled = true;
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        auto *di = (DRAWITEMSTRUCT *)lp;
        draw_log.push_back("draw " + std::to_string(di->itemID) + " " + std::to_string(di->itemData) +
                           ((di->itemState & ODS_COMBOBOXEDIT) ? " edit" : ""));
        RECT r = di->rcItem;
        HBRUSH b = pl_create_solid_brush(RGB(200, 0, 0));
        pl_fill_rect(di->hDC, &r, b);
        pl_delete_object(b);
        *handled = true;
        return TRUE;
    }
    return 0;
}
}  // namespace

TEST_F(DlgTest, ListBoxItemsSelectionAndNotifications)
{
    HWND dlg = open_all();
    ASSERT_TRUE(dlg);
    HWND lb = pl_get_dlg_item(dlg, 105);
    for (const char *s : {"pear", "Apple", "fig", "apricot"}) pl_send_message(lb, LB_ADDSTRING, 0, (LPARAM)s);
    EXPECT_EQ(pl_send_message(lb, LB_GETCOUNT, 0, 0), 4);
    // sorted without case
    std::vector<std::string> got;
    for (int i = 0; i < 4; ++i) got.push_back(lb_text(lb, i));
    EXPECT_EQ(got, (std::vector<std::string>{"Apple", "apricot", "fig", "pear"}));
    EXPECT_EQ(pl_send_message(lb, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"FIG"), 2);
    EXPECT_EQ(pl_send_message(lb, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"fi"), LB_ERR);
    EXPECT_EQ(pl_send_message(lb, LB_FINDSTRING, 0, (LPARAM)"ap"), 1);  // from after item 0
    EXPECT_EQ(pl_send_message(lb, LB_INSERTSTRING, 1, (LPARAM)"zz\tunsorted"), 1);
    EXPECT_EQ(pl_send_message(lb, LB_GETTEXTLEN, 1, 0), 11);
    pl_send_message(lb, LB_SETITEMDATA, 3, 777);
    EXPECT_EQ(pl_send_message(lb, LB_GETITEMDATA, 3, 0), 777);
    EXPECT_EQ(pl_send_message(lb, LB_DELETESTRING, 1, 0), 4);
    EXPECT_EQ(pl_send_message(lb, LB_GETITEMDATA, 2, 0), 777);  // data moves with its item
    EXPECT_EQ(pl_send_message(lb, LB_DELETESTRING, 9, 0), LB_ERR);
    EXPECT_EQ(pl_send_message(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    g_dlg.clear();
    EXPECT_EQ(pl_send_message(lb, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(pl_send_message(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(command_trail(), "");  // set by the program: no notification
    RECT r;
    ASSERT_EQ(pl_send_message(lb, LB_GETITEMRECT, 1, (LPARAM)&r), LB_OKAY);
    EXPECT_GT(r.bottom, r.top);
    int ih = (int)pl_send_message(lb, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_EQ(r.bottom - r.top, ih);
    pl_show_window(dlg, SW_SHOW);
    td_click(lb, r.left + 5, r.top + ih / 2);
    td_run_until_idle();
    EXPECT_EQ(pl_send_message(lb, LB_GETCURSEL, 0, 0), 1);
    td_double_click(lb, r.left + 5, r.top + ih / 2);
    td_run_until_idle();
    // the dialog gave the edit the focus when shown; then set focus, selection change, double click
    EXPECT_EQ(command_trail(), "100:256 100:512 105:4 105:1 105:2");
    g_dlg.clear();
    td_key(VK_DOWN);
    td_run_until_idle();
    EXPECT_EQ(pl_send_message(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(command_trail(), "105:1");
    EXPECT_EQ(pl_send_message(lb, LB_GETCARETINDEX, 0, 0), 2);
    EXPECT_EQ(pl_send_message(lb, LB_GETTOPINDEX, 0, 0), 0);
    int stops[] = {40};
    EXPECT_TRUE(pl_send_message(lb, LB_SETTABSTOPS, 1, (LPARAM)stops));
    pl_send_message(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(pl_send_message(lb, LB_GETCOUNT, 0, 0), 0);
    pl_destroy_window(dlg);
}

namespace {
// The room inside the frame, and how it divides into lines: the first
// line's top is the frame's width.
struct Lines {
    int room, line;
};
Lines list_lines(HWND lb)
{
    RECT c{}, first{};
    pl_get_client_rect(lb, &c);
    pl_send_message(lb, LB_GETITEMRECT, 0, (LPARAM)&first);
    return {(int)(c.bottom - 2 * first.top), (int)pl_send_message(lb, LB_GETITEMHEIGHT, 0, 0)};
}
}  // namespace

// A list box shows whole lines of the height it was given, however the
// height or its lines change; one that says otherwise keeps its height.
// A list box without a selection that takes the focus has no current line
// yet: the first Down arrow from the display selects its first line.
TEST_F(DlgTest, TheFirstDownArrowInAListWithoutSelectionTakesTheFirstLine)
{
    static std::vector<int> sel;
    sel.clear();
    td_dialog_queue_answer("T_ALL", [](HWND dlg, int step, void *) -> int {
        HWND lb = pl_get_dlg_item(dlg, 105);
        if (step == 0) {
            for (const char *s : {"a", "b", "c"}) pl_send_message(lb, LB_ADDSTRING, 0, (LPARAM)s);
            pl_set_focus(lb);
        } else {
            sel.push_back((int)pl_send_message(lb, LB_GETCURSEL, 0, 0));
        }
        if (step == 3) {
            pl_end_dialog(dlg, IDOK);
            return 0;
        }
        if (step > 0) td_display_key(dlg, VK_DOWN);
        return 1;
    });
    pl_dialog_box("T_ALL", nullptr, recording_dlg_proc, 0);
    EXPECT_EQ(sel, (std::vector<int>{-1, 0, 1}));
}

TEST_F(DlgTest, ListBoxShowsWholeLines)
{
    HWND dlg = open_all();
    ASSERT_TRUE(dlg);
    LOGFONT lf{};
    lf.lfHeight = 23;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT big = pl_create_font_indirect(&lf);
    struct Case {
        const char *what;
        DWORD style;
        int height;                    // given by the program, pixels
        int item_height;               // 0: the font's
        HFONT font;                    // null: the dialog's
    } cases[] = {
        {"plain", 0, 97, 0, nullptr},
        {"bordered, bars", WS_BORDER | WS_VSCROLL, 101, 0, nullptr},
        {"owner's line height", LBS_OWNERDRAWFIXED, 90, 21, nullptr},
        {"bigger font", WS_VSCROLL, 95, 0, big},
        {"whole already", 0, 0, 17, nullptr},
        {"says otherwise", LBS_NOINTEGRALHEIGHT, 97, 0, nullptr},
    };
    HFONT dlgfont = (HFONT)pl_send_message(dlg, WM_GETFONT, 0, 0);
    for (const Case &k : cases) {
        HWND lb = pl_create_window(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | k.style, 5, 5, 120, 40, dlg,
                                   (HMENU)(intptr_t)300, nullptr);
        ASSERT_TRUE(lb) << k.what;
        pl_send_message(lb, WM_SETFONT, (WPARAM)(k.font ? k.font : dlgfont), 0);
        if (k.item_height) pl_send_message(lb, LB_SETITEMHEIGHT, 0, k.item_height);
        for (int i = 0; i < 30; i++) pl_send_message(lb, LB_ADDSTRING, 0, (LPARAM)"line");
        Lines l0 = list_lines(lb);
        ASSERT_GT(l0.line, 0) << k.what;
        int frame = 40 - l0.room;  // the client height before: 40
        int given = k.height ? k.height : frame + 5 * l0.line;
        RECT w{};
        pl_get_window_rect(lb, &w);
        int nonclient = (int)(w.bottom - w.top) - (frame + l0.room);
        pl_set_window_pos(lb, nullptr, 0, 0, 120, given + nonclient, SWP_NOMOVE | SWP_NOZORDER);
        Lines l = list_lines(lb);
        if (k.style & LBS_NOINTEGRALHEIGHT) {
            EXPECT_EQ(l.room + frame, given) << k.what;
        } else {
            EXPECT_EQ(l.room % l.line, 0) << k.what << ": " << l.room << " for lines of " << l.line;
            EXPECT_GT(l.room + frame, given - l.line) << k.what;
            EXPECT_LE(l.room + frame, given) << k.what;
            // the line height changes: fitted anew from the height given
            pl_send_message(lb, LB_SETITEMHEIGHT, 0, l.line + 3);
            Lines t = list_lines(lb);
            EXPECT_EQ(t.room % (l.line + 3), 0) << k.what;
            EXPECT_GT(t.room + frame, given - (l.line + 3)) << k.what;
            EXPECT_LE(t.room + frame, given) << k.what;
        }
        EXPECT_TRUE(td_control_text_fits(lb)) << k.what;
        pl_destroy_window(lb);
    }
    pl_destroy_window(dlg);
    pl_delete_object(big);
}

TEST_F(DlgTest, ExtendedSelectionListBox)
{
    static const WNDCLASS grid{0, grid_proc, 0, 0, nullptr, nullptr, nullptr, nullptr, "T:GRID"};
    pl_register_class(&grid);
    HWND dlg = pl_create_dialog("T_MISC", nullptr, recording_dlg_proc, 0);
    ASSERT_TRUE(dlg);
    HWND lb = pl_get_dlg_item(dlg, 112);
    for (const char *s : {"a", "b", "c", "d"}) pl_send_message(lb, LB_ADDSTRING, 0, (LPARAM)s);
    EXPECT_EQ(pl_send_message(lb, LB_SETCURSEL, 1, 0), LB_ERR);  // not for multiple selection
    pl_send_message(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 2));
    pl_send_message(lb, LB_SETSEL, TRUE, 3);
    pl_send_message(lb, LB_SETSEL, FALSE, 2);
    EXPECT_EQ(pl_send_message(lb, LB_GETSELCOUNT, 0, 0), 2);
    int items[4] = {0};
    EXPECT_EQ(pl_send_message(lb, LB_GETSELITEMS, 4, (LPARAM)items), 2);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 3);
    EXPECT_EQ(pl_send_message(lb, LB_GETSEL, 3, 0), 1);
    pl_send_message(lb, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(pl_send_message(lb, LB_GETSELCOUNT, 0, 0), 0);
    pl_destroy_window(dlg);
}

// A drop-down list is made when its box first opens it, not with the box:
// a dialog full of boxes (and the selector bar at every start) made lists
// nobody opened.
TEST_F(DlgTest, AComboBoxMakesItsListWhenFirstOpened)
{
    int made = td_combo_lists_made();
    HWND dlg = open_all();
    ASSERT_TRUE(dlg);
    // Only the drop-down combo with an edit field (107) has its list from
    // the start: the toolkit makes it with the field.
    int before = td_combo_lists_made();
    EXPECT_EQ(before, made + 1);
    pl_show_window(dlg, SW_SHOW);
    HWND list = pl_get_dlg_item(dlg, 106);
    for (const char *s : {"None", "EPS", "Polyiso"}) pl_send_message(list, CB_ADDSTRING, 0, (LPARAM)s);
    pl_send_message(list, CB_SETCURSEL, 1, 0);
    // A new font makes no list either, and the field grows with it.
    RECT was;
    pl_get_window_rect(list, &was);
    LOGFONT lf{};
    lf.lfHeight = -24;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT big = pl_create_font_indirect(&lf);
    pl_send_message(list, WM_SETFONT, (WPARAM)big, TRUE);
    td_run_until_idle();
    EXPECT_EQ(td_combo_lists_made(), before);
    RECT now;
    pl_get_window_rect(list, &now);
    EXPECT_GE((now.bottom - now.top) - (was.bottom - was.top), 8);
    for (int open = 0; open < 2; open++) {
        pl_send_message(list, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_EQ(pl_send_message(list, CB_GETDROPPEDSTATE, 0, 0), 1);
        if (open == 0) {
            // the list shows its three entries in the box's font
            HBITMAP shot = td_grab_dropdown(list);
            ASSERT_TRUE(shot);
            int w = 0, h = 0, bpp = 0;
            pl_get_bitmap_size(shot, &w, &h, &bpp);
            EXPECT_GE(h, 3 * 24);
            pl_delete_object(shot);
        }
        pl_send_message(list, CB_SHOWDROPDOWN, FALSE, 0);
        EXPECT_EQ(td_combo_lists_made(), before + 1);
    }
    pl_destroy_window(dlg);
    pl_delete_object(big);
}

// An icon shows its file's first picture: the file's colours where its
// alpha and mask leave a pixel opaque, the dialog through the rest.
TEST_F(DlgTest, AnIconShowsTheColoursAndMaskOfItsFile)
{
    HWND dlg = open_all();
    ASSERT_TRUE(dlg);
    pl_show_window(dlg, SW_SHOW);
    td_run_until_idle();
    HWND kids[64], icon = nullptr;
    int n = pl_get_children(dlg, kids, 64);
    for (int i = 0; i < n; i++)
        if ((pl_get_window_long(kids[i], GWL_STYLE) & SS_TYPEMASK) == SS_ICON) icon = kids[i];
    ASSERT_TRUE(icon);
    // The file: one 32 x 32 picture of 32-bit colours (B, G, R, alpha),
    // rows from the bottom, then its mask of one bit a pixel.
    const PL_RESOURCE_FILE *f = pl_find_resource_file("icons/MirelIcon.ico");
    ASSERT_TRUE(f);
    const unsigned char *pic = f->data + (f->data[18] | f->data[19] << 8);
    ASSERT_EQ(pic[14], 32);
    const unsigned char *colours = pic + 40, *mask = colours + 32 * 32 * 4;
    HBITMAP shot = td_grab_control(icon);
    ASSERT_TRUE(shot);
    int w = 0, h = 0, bpp = 0;
    pl_get_bitmap_size(shot, &w, &h, &bpp);
    HDC dc = pl_create_compatible_dc(nullptr);
    HGDIOBJ old = pl_select_object(dc, shot);
    int opaque = 0, clear = 0, wrong = 0;
    COLORREF back = pl_get_pixel(dc, w - 1, h - 1);  // beyond the picture
    for (int y = 0; y < std::min(h, 32); y++)
        for (int x = 0; x < std::min(w, 32); x++) {
            const unsigned char *px = colours + (31 - y) * 128 + x * 4;
            bool cut = px[3] == 0 || (mask[(31 - y) * 4 + x / 8] >> (7 - x % 8) & 1);
            COLORREF want = cut ? back : RGB(px[2], px[1], px[0]);
            (cut ? clear : opaque)++;
            if ((pl_get_pixel(dc, x, y) & 0xFFFFFF) != want && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << (cut ? " (cut out)" : "");
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(opaque, 100);
    EXPECT_GT(clear, 100);
    pl_select_object(dc, old);
    pl_delete_dc(dc);
    pl_delete_object(shot);
    pl_destroy_window(dlg);
}

TEST_F(DlgTest, ComboBoxes)
{
    HWND dlg = open_all();
    ASSERT_TRUE(dlg);
    pl_show_window(dlg, SW_SHOW);
    HWND list = pl_get_dlg_item(dlg, 106), drop = pl_get_dlg_item(dlg, 107);
    for (const char *s : {"None", "EPS", "Polyiso"}) pl_send_message(list, CB_ADDSTRING, 0, (LPARAM)s);
    for (const char *s : {"b", "C", "a"}) pl_send_message(drop, CB_ADDSTRING, 0, (LPARAM)s);
    char b[32];
    pl_send_message(drop, CB_GETLBTEXT, 0, (LPARAM)b);
    EXPECT_STREQ(b, "a");  // sorted
    pl_send_message(list, CB_GETLBTEXT, 2, (LPARAM)b);
    EXPECT_STREQ(b, "Polyiso");  // in order
    EXPECT_EQ(pl_send_message(list, CB_GETCURSEL, 0, 0), CB_ERR);  // nothing chosen yet
    pl_send_message(list, CB_SETITEMDATA, 1, 55);
    EXPECT_EQ(pl_send_message(list, CB_GETITEMDATA, 1, 0), 55);
    g_dlg.clear();
    EXPECT_EQ(pl_send_message(list, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(pl_send_message(list, CB_GETCURSEL, 0, 0), 1);
    pl_get_window_text(list, b, sizeof b);
    EXPECT_STREQ(b, "EPS");
    EXPECT_EQ(pl_send_message(list, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"polyiso"), 2);
    EXPECT_EQ(command_trail(), "");
    // the user: focus, Down (selection change), F4 (the list opens), Esc closes it
    pl_set_focus(list);
    td_key(VK_DOWN);
    td_run_until_idle();
    EXPECT_EQ(pl_send_message(list, CB_GETCURSEL, 0, 0), 2);
    pl_send_message(list, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(pl_send_message(list, CB_GETDROPPEDSTATE, 0, 0), 1);
    pl_send_message(list, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(command_trail(), "100:512 106:3 106:1 106:7 106:8");
    // the keys that open and close the list, as the user presses them
    struct {
        int vk, mods;
    } keys[] = {{VK_F4, 0}, {VK_DOWN, TD_ALT}, {VK_UP, TD_ALT}};
    for (auto k : keys) {
        pl_set_focus(list);
        td_key(k.vk, k.mods);
        td_run_until_idle();
        EXPECT_EQ(pl_send_message(list, CB_GETDROPPEDSTATE, 0, 0), 1) << k.vk;
        td_key(k.vk, k.mods);
        td_run_until_idle();
        EXPECT_EQ(pl_send_message(list, CB_GETDROPPEDSTATE, 0, 0), 0) << k.vk;
        EXPECT_EQ(pl_send_message(list, CB_GETCURSEL, 0, 0), 2) << k.vk;
    }
    // the drop-down combo has an edit child: typing there is an edit change
    HWND edit = pl_get_dlg_item(drop, CB_EDIT_ID);
    ASSERT_TRUE(edit);
    g_dlg.clear();
    pl_set_focus(drop);
    EXPECT_EQ(pl_get_focus(), edit);
    td_type("xy");
    td_run_until_idle();
    pl_get_window_text(drop, b, sizeof b);
    EXPECT_STREQ(b, "xy");
    EXPECT_EQ(pl_get_window_text(drop, b, 2), 1);
    EXPECT_STREQ(b, "x");
    pl_send_message(drop, CB_SETCURSEL, 2, 0);
    pl_get_window_text(drop, b, sizeof b);
    EXPECT_STREQ(b, "C");
    pl_set_focus(list);
    EXPECT_EQ(command_trail(), "106:4 107:3 107:5 107:5 107:4 106:3");
    pl_send_message(drop, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(pl_send_message(drop, CB_GETCOUNT, 0, 0), 0);
    pl_destroy_window(dlg);
}

TEST_F(DlgTest, SimpleAndOwnerDrawnCombos)
{
    static const WNDCLASS grid{0, grid_proc, 0, 0, nullptr, nullptr, nullptr, nullptr, "T:GRID"};
    pl_register_class(&grid);
    draw_log.clear();
    g_dlg_hook = misc_hook;
    HWND dlg = pl_create_dialog("T_MISC", nullptr, recording_dlg_proc, 0);
    ASSERT_TRUE(dlg);
    pl_show_window(dlg, SW_SHOW);
    EXPECT_EQ(draw_log, (std::vector<std::string>{"measure -1", "measure 0"}));
    HWND simple = pl_get_dlg_item(dlg, 110);
    for (const char *s : {"one", "two", "three"}) pl_send_message(simple, CB_ADDSTRING, 0, (LPARAM)s);
    ASSERT_TRUE(pl_get_dlg_item(simple, CB_EDIT_ID));
    g_dlg.clear();
    pl_set_focus(simple);
    td_key(VK_DOWN);
    td_key(VK_DOWN);
    td_run_until_idle();
    char b[32];
    pl_get_window_text(simple, b, sizeof b);
    EXPECT_STREQ(b, "two");
    EXPECT_EQ(command_trail(), "110:3 110:1 110:1");
    // a double click on the first item of the list below the edit
    g_dlg.clear();
    RECT er;
    pl_get_window_rect(pl_get_dlg_item(simple, CB_EDIT_ID), &er);
    int lh = (int)pl_send_message(simple, CB_GETITEMHEIGHT, 0, 0);
    td_double_click(simple, 5, std::max(24, (int)(er.bottom - er.top)) + lh / 2 + 2);
    td_run_until_idle();
    EXPECT_NE(command_trail().find("110:2"), std::string::npos) << command_trail();
    HWND od = pl_get_dlg_item(dlg, 111);
    pl_send_message(od, CB_ADDSTRING, 0, (LPARAM)"red");
    pl_send_message(od, CB_SETITEMDATA, 0, 9);
    pl_send_message(od, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(pl_send_message(od, CB_GETITEMHEIGHT, 0, 0), 21);
    std::string path = test_tempdir("odcombo") + "/od_combo.png";
    draw_log.clear();
    td_save_window_png(dlg, path.c_str());
    EXPECT_NE(std::find(draw_log.begin(), draw_log.end(), "draw 0 9 edit"), draw_log.end());
    // a custom control asking for all keys gets Tab and Enter itself
    grid_keys.clear();
    pl_set_focus(pl_get_dlg_item(dlg, 113));
    static HWND s_dlg;
    s_dlg = dlg;
    td_set_pretranslate([](MSG *m) { return pl_is_dialog_message(s_dlg, m); });
    td_key(VK_TAB);
    td_key(VK_RETURN);
    td_run_until_idle();
    td_set_pretranslate(nullptr);
    EXPECT_EQ(grid_keys, (std::vector<std::string>{"9", "13"}));
    EXPECT_EQ(pl_get_focus(), pl_get_dlg_item(dlg, 113));
    pl_destroy_window(dlg);
}

// The text-fit check measures an owner-drawn entry as its owner draws it:
// a swatch, a gap, then the name, all inside the field beside the arrow.
TEST_F(DlgTest, OwnerDrawnEntryFitsAsItsOwnerDrawsIt)
{
    static const WNDCLASS grid{0, grid_proc, 0, 0, nullptr, nullptr, nullptr, nullptr, "T:GRID"};
    pl_register_class(&grid);
    g_dlg_hook = [](HWND, UINT msg, WPARAM, LPARAM lp, bool *handled) -> intptr_t {
        if (msg == WM_MEASUREITEM) ((MEASUREITEMSTRUCT *)lp)->itemHeight = 15;
        if (msg == WM_DRAWITEM) {
            auto *di = (DRAWITEMSTRUCT *)lp;
            HBRUSH white = pl_create_solid_brush(RGB(255, 255, 255)), red = pl_create_solid_brush(RGB(200, 0, 0));
            pl_fill_rect(di->hDC, &di->rcItem, white);
            RECT sw{di->rcItem.left + 5, di->rcItem.top + 2, di->rcItem.left + 41, di->rcItem.bottom - 2};
            pl_fill_rect(di->hDC, &sw, red);
            pl_delete_object(white);
            pl_delete_object(red);
            HGDIOBJ old = pl_select_object(di->hDC, (HFONT)pl_send_message(di->hwndItem, WM_GETFONT, 0, 0));
            pl_text_out(di->hDC, di->rcItem.left + 43, di->rcItem.top, "Dark Green", 10);
            pl_select_object(di->hDC, old);
        }
        *handled = msg == WM_MEASUREITEM || msg == WM_DRAWITEM;
        return *handled;
    };
    HWND dlg = pl_create_dialog("T_MISC", nullptr, recording_dlg_proc, 0);
    ASSERT_TRUE(dlg);
    HWND od = pl_get_dlg_item(dlg, 111);
    pl_send_message(od, CB_ADDSTRING, 0, (LPARAM)"Dark Green");
    pl_send_message(od, CB_SETCURSEL, 0, 0);
    HDC dc = pl_get_dc(od);
    HGDIOBJ old = pl_select_object(dc, (HFONT)pl_send_message(od, WM_GETFONT, 0, 0));
    SIZE text{};
    pl_get_text_extent(dc, "Dark Green", 10, &text);
    pl_select_object(dc, old);
    pl_release_dc(od, dc);
    RECT r{};
    pl_get_window_rect(od, &r);
    int arrow = 40;  // more than the arrow and frames take
    // room for the name alone, not for the swatch before it
    pl_set_window_pos(od, nullptr, 0, 0, text.cx + arrow, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(td_control_text_fits(od));
    pl_set_window_pos(od, nullptr, 0, 0, 43 + text.cx + arrow, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(td_control_text_fits(od));
    pl_destroy_window(dlg);
    g_dlg_hook = nullptr;
}

TEST_F(DlgTest, EditControls)
{
    HWND dlg = open_all();
    ASSERT_TRUE(dlg);
    pl_show_window(dlg, SW_SHOW);
    HWND e = pl_get_dlg_item(dlg, 100);
    pl_set_window_text(e, "hello");
    EXPECT_EQ(pl_send_message(e, EM_GETMODIFY, 0, 0), 0);
    pl_send_message(e, EM_SETSEL, 1, 3);
    DWORD a = 0, z = 0;
    LRESULT sel = pl_send_message(e, EM_GETSEL, (WPARAM)&a, (LPARAM)&z);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(z, 3u);
    EXPECT_EQ(sel, MAKELONG(1, 3));
    pl_send_message(e, EM_REPLACESEL, 0, (LPARAM)"EL");
    EXPECT_EQ(td_dlg_text(dlg, 100), "hELlo");
    pl_send_message(e, EM_LIMITTEXT, 6, 0);
    pl_set_focus(e);
    pl_send_message(e, EM_SETSEL, 5, 5);
    g_dlg.clear();
    td_type("abc");  // upper case, and only one fits
    td_run_until_idle();
    EXPECT_EQ(td_dlg_text(dlg, 100), "hELloA");
    EXPECT_EQ(command_trail(), "100:768 100:1281 100:1281");
    EXPECT_EQ(pl_send_message(e, EM_GETMODIFY, 0, 0), 1);
    pl_send_message(e, EM_SETREADONLY, TRUE, 0);
    td_key(VK_BACK);
    td_run_until_idle();
    EXPECT_EQ(td_dlg_text(dlg, 100), "hELloA");
    // multi-line: Enter is a new line (want-return), read back with CR LF
    HWND m = pl_get_dlg_item(dlg, 108);
    pl_set_focus(m);
    static HWND s_dlg;
    s_dlg = dlg;
    td_set_pretranslate([](MSG *msg) { return pl_is_dialog_message(s_dlg, msg); });
    td_type("ab");
    td_key(VK_RETURN);
    td_type("cd");
    td_run_until_idle();
    td_set_pretranslate(nullptr);
    EXPECT_EQ(td_dlg_text(dlg, 108), "ab\r\ncd");
    EXPECT_EQ(pl_send_message(m, EM_GETLINECOUNT, 0, 0), 2);
    char line[16];
    WORD size = sizeof line;
    std::memcpy(line, &size, sizeof size);
    LRESULT n = pl_send_message(m, EM_GETLINE, 1, (LPARAM)line);
    EXPECT_EQ(std::string(line, (size_t)n), "cd");
    pl_set_window_text(m, "x\r\ny\r\nz");
    EXPECT_EQ(pl_send_message(m, EM_GETLINECOUNT, 0, 0), 3);
    pl_destroy_window(dlg);
}

TEST_F(DlgTest, ScrollBarControl)
{
    HWND dlg = open_all();
    ASSERT_TRUE(dlg);
    pl_show_window(dlg, SW_SHOW);
    HWND sb = pl_get_dlg_item(dlg, 109);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 95, 0};
    pl_set_scroll_info(sb, SB_CTL, &si, TRUE);
    EXPECT_EQ(pl_get_scroll_pos(sb, SB_CTL), 91);  // the page fits at the end
    EXPECT_EQ(pl_set_scroll_pos(sb, SB_CTL, 20, TRUE), 91);
    int mn, mx;
    pl_get_scroll_range(sb, SB_CTL, &mn, &mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 100);
    static std::vector<std::string> log;
    log.clear();
    g_dlg_hook = [](HWND, UINT msg, WPARAM wp, LPARAM, bool *) -> intptr_t {
        if (msg == WM_HSCROLL) log.push_back(std::to_string(LOWORD(wp)));
        return 0;
    };
    RECT r;
    pl_get_client_rect(sb, &r);
    td_click(sb, r.right - 3, r.bottom / 2);  // the right arrow
    td_click(sb, 2, r.bottom / 2);            // the left arrow
    td_run_until_idle();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "8", "0", "8"}));
    EXPECT_EQ(pl_get_scroll_pos(sb, SB_CTL), 20);  // the owner moves it, not the bar
    // window scroll bars keep range and position for their window
    pl_set_scroll_range(dlg, SB_VERT, 0, 50, TRUE);
    pl_set_scroll_pos(dlg, SB_VERT, 70, TRUE);
    EXPECT_EQ(pl_get_scroll_pos(dlg, SB_VERT), 50);
    pl_destroy_window(dlg);
}

namespace {
std::vector<std::string> scroll_log;
LRESULT scroller_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_VSCROLL || msg == WM_HSCROLL)
        scroll_log.push_back(std::string(msg == WM_VSCROLL ? "v" : "h") + std::to_string(LOWORD(wp)));
    if (msg == WM_SIZE) scroll_log.push_back("size " + std::to_string(LOWORD(lp)) + "x" + std::to_string(HIWORD(lp)));
    return pl_def_window_proc(h, msg, wp, lp);
}
}  // namespace

// The bars of a window take room beside its client area, appear and go with
// their range, and tell the window what the user pressed.
TEST_F(DlgTest, WindowScrollBars)
{
    static const WNDCLASS wc{0, scroller_proc, 0, 0, nullptr, nullptr, nullptr, nullptr, "T:SCROLLER"};
    pl_register_class(&wc);
    HWND top = pl_create_window(0, "#32770", "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr);
    HWND w = pl_create_window(0, "T:SCROLLER", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 10, 10, 120, 100,
                              top, (HMENU)5, nullptr);
    ASSERT_TRUE(w);
    int sx = pl_get_system_metrics(SM_CXVSCROLL), sy = pl_get_system_metrics(SM_CYHSCROLL);
    RECT c;
    pl_get_client_rect(w, &c);
    EXPECT_EQ(c.right, 120 - sx);
    EXPECT_EQ(c.bottom, 100 - sy);
    scroll_log.clear();
    pl_set_scroll_range(w, SB_HORZ, 0, 0, TRUE);  // nothing to scroll: the bar goes
    pl_get_client_rect(w, &c);
    EXPECT_EQ(c.bottom, 100);
    EXPECT_EQ(scroll_log, (std::vector<std::string>{"size " + std::to_string(120 - sx) + "x100"}));
    EXPECT_FALSE(td_window_scroll(w, SB_HORZ, SB_LINEDOWN));
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 50, 10, 5, 0};
    pl_set_scroll_info(w, SB_VERT, &si, TRUE);
    scroll_log.clear();
    EXPECT_TRUE(td_window_scroll(w, SB_VERT, SB_PAGEDOWN));
    EXPECT_TRUE(td_window_scroll(w, SB_VERT, SB_LINEUP));
    EXPECT_EQ(scroll_log, (std::vector<std::string>{"v3", "v8", "v0", "v8"}));
    EXPECT_EQ(pl_get_scroll_pos(w, SB_VERT), 5);
    pl_show_scroll_bar(w, SB_VERT, FALSE);
    pl_get_client_rect(w, &c);
    EXPECT_EQ(c.right, 120);
    pl_destroy_window(top);
}

// Keys the program's key table does not name (letters of another layout,
// signs, a character a tool types without a key of its own) type their
// character in the code page, '?' for one it lacks; an upper-case edit
// makes them upper case within the code page.
TEST_F(DlgTest, KeysOutsideTheKeyTableTypeTheirCharacters)
{
    struct Case {
        int id;
        const char *typed;  // UTF-8, as the display gives it
        const char *held;   // Windows-1252
    } cases[] = {
        {108, "K\xc3\xb6ln Wei\xc3\x9f 10\xc2\xb0", "K\xf6ln Wei\xdf 10\xb0"},
        {108, "\xe2\x82\xac \xc2\xa7 \xc2\xb2 \xc3\xa9", "\x80 \xa7 \xb2 \xe9"},
        {108, "\xc4\x81\xe2\x86\x92\xf0\x9f\x98\x80!", "?" "?" "?!"},
        {100, "\xc3\xb6\xc3\xbf\xc3\x9f", "\xd6\x9f\xdf"},
    };
    static const Case *now;
    static std::string got;
    for (const Case &k : cases) {
        now = &k;
        got.clear();
        td_dialog_queue_answer("T_ALL", [](HWND dlg, int step, void *) -> int {
            HWND e = pl_get_dlg_item(dlg, now->id);
            if (step == 0) {
                pl_set_focus(e);
                td_display_text(dlg, now->typed);
                return 1;
            }
            char b[64] = "";
            pl_get_window_text(e, b, sizeof b);
            got = b;
            pl_end_dialog(dlg, IDOK);
            return 0;
        });
        pl_dialog_box("T_ALL", nullptr, recording_dlg_proc, 0);
        EXPECT_EQ(got, k.held) << k.typed;
    }
}

// A click into a drop-down's edit field gives it the keyboard, whichever
// control had it (a drop-down list just chosen from): what is typed then
// goes there.
TEST_F(DlgTest, AClickIntoAComboBoxsEditFieldGivesItTheKeyboard)
{
    static std::string focus_parent, typed;
    static int list_sel;
    td_dialog_queue_answer("T_ALL", [](HWND dlg, int step, void *) -> int {
        HWND list = pl_get_dlg_item(dlg, 106), combo = pl_get_dlg_item(dlg, 107);
        if (step == 0) {
            for (const char *t : {"alpha", "beta", "plan"}) pl_send_message(list, CB_ADDSTRING, 0, (LPARAM)t);
            pl_send_message(list, CB_SETCURSEL, 0, 0);
            pl_set_focus(list);
            td_display_click(combo);
            return 1;
        }
        if (step == 1) {
            HWND f = pl_get_focus();
            focus_parent = f == combo ? "combo" : pl_get_parent(f) == combo ? "combo's edit" : f == list ? "list" : "other";
            td_display_text(dlg, "PLAN");
            return 1;
        }
        char b[64] = "";
        pl_get_window_text(combo, b, sizeof b);
        typed = b;
        list_sel = (int)pl_send_message(list, CB_GETCURSEL, 0, 0);
        pl_end_dialog(dlg, IDOK);
        return 0;
    });
    pl_dialog_box("T_ALL", nullptr, recording_dlg_proc, 0);
    EXPECT_EQ(focus_parent, "combo's edit");
    EXPECT_EQ(typed, "PLAN");
    EXPECT_EQ(list_sel, 0);
}

// Ctrl pressed, its release lost (another program had the keyboard): the
// next key the display gives without it finds Ctrl up, and types.
TEST_F(DlgTest, AModifierWhoseReleaseWasLostIsUpAtTheNextKey)
{
    static short ctrl_before, ctrl_after;
    static std::string typed;
    td_dialog_queue_answer("T_ALL", [](HWND dlg, int step, void *) -> int {
        HWND e = pl_get_dlg_item(dlg, 108);
        if (step == 0) {
            pl_set_focus(e);
            td_key_down(VK_CONTROL);
            return 1;
        }
        if (step == 1) {
            ctrl_before = pl_get_async_key_state(VK_CONTROL);
            td_display_key(dlg, 'P');
            return 1;
        }
        ctrl_after = pl_get_async_key_state(VK_CONTROL);
        char b[64] = "";
        pl_get_window_text(e, b, sizeof b);
        typed = b;
        pl_end_dialog(dlg, IDOK);
        return 0;
    });
    pl_dialog_box("T_ALL", nullptr, recording_dlg_proc, 0);
    EXPECT_LT(ctrl_before, 0);
    EXPECT_GE(ctrl_after, 0);
    EXPECT_EQ(typed, "p");
}
