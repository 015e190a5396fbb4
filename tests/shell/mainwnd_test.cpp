#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

#include "import/ccitt.h"
#include "import/digitizer.h"
#include "import/planimport.h"
#include "crickets/crikhelp.h"
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "platform/writegate.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "shell/loop.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "shell/quickmenu.h"
#include "services/runstate.h"
#include "tests/support/standin_log.h"
#include "modes/strips.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

int plnr_main(int argc, char **argv);

namespace {

const std::vector<std::string> NORMAL_WINDOW = {"[SETTINGS]", "window_show=0", "window_x=20", "window_y=30",
                                                "window_width=700", "window_height=500"};

// A window's rectangle in its parent's client coordinates.
RECT child_rect(HWND child)
{
    RECT r;
    pl_get_window_rect(child, &r);
    POINT tl{r.left, r.top};
    pl_screen_to_client(pl_get_parent(child), &tl);
    return RECT{tl.x, tl.y, tl.x + r.right - r.left, tl.y + r.bottom - r.top};
}

int ui_font_height()
{
    HDC dc = pl_get_dc(hwnd_main);
    HGDIOBJ old = pl_select_object(dc, ui_font);
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    pl_select_object(dc, old);
    pl_release_dc(hwnd_main, dc);
    return tm.tmHeight;
}

}  // namespace

// Every bar and the drawing rectangle for a client of W x H, worked out
// here from the platform's scroll-bar sizes and the interface font.
TEST(MainWindow, BarsAndDrawingRectangleFollowTheClientSize)
{
    std::string dir = test_tempdir("layout");
    write_ini(dir, NORMAL_WINDOW);
    struct SIZECASE {
        int w, h;
    };
    const SIZECASE sizes[] = {{700, 500}, {760, 300}, {300, 560}, {40, 400}, {400, 40}};
    int checked = 0, narrow = 0, low = 0;
    std::vector<std::function<void()>> steps;
    for (const SIZECASE &s : sizes) {
        steps.push_back([s, &checked, &narrow, &low] {
            RECT wr, cr;
            pl_get_window_rect(hwnd_main, &wr);
            pl_get_client_rect(hwnd_main, &cr);
            // Size the window so that its client is s.w x s.h.
            int fw = (wr.right - wr.left) - cr.right, fh = (wr.bottom - wr.top) - cr.bottom;
            pl_move_window(hwnd_main, wr.left, wr.top, s.w + fw, s.h + fh, TRUE);
            pl_get_client_rect(hwnd_main, &cr);
            int W = cr.right, H = cr.bottom;
            int h = ui_font_height() + 17;
            // widths at least the standard ones, grown for the font's texts
            MAINBARS bars = mainbar_sizes(hwnd_main);
            int P = bars.pane, T = bars.tool;
            EXPECT_GE(P, 152);
            EXPECT_GE(T, 53);
            narrow += W < T - 1;
            low += H < 2 * h;
            int cyh = pl_get_system_metrics(SM_CYHSCROLL), cxv = pl_get_system_metrics(SM_CXVSCROLL);
            struct WANT {
                HWND hwnd;
                const char *name;
                int x, y, w, h;
            } want[] = {
                {hwnd_giline, "selector bar", -1, -1, W - P + 3, h},
                {hwnd_upcoord, "upper status pane", W - P + 1, -1, P, h},
                {hwnd_cmdline, "prompt line", -1, H - h + 1, W - P + 3, h},
                {hwnd_lowcoord, "lower status pane", W - P + 1, H - h + 1, P, h},
                {hwnd_toolbar, "toolbar", -1, h - 2, T, H - 2 * h + 4},
                {hwnd_hscrollback, "horizontal scroll-back bar", T - 1, std::max(0, H - h - cyh + 1),
                 std::max(0, W - T + 1), cyh},
                {hwnd_vscrollback, "vertical scroll-back bar", std::max(0, W - cxv), h - 1, cxv,
                 std::max(0, H - 2 * h - cyh + 2)},
            };
            for (const WANT &x : want) {
                RECT r = child_rect(x.hwnd);
                SCOPED_TRACE(std::string(x.name) + " at " + std::to_string(W) + " x " + std::to_string(H));
                EXPECT_EQ(r.left, x.x);
                EXPECT_EQ(r.top, x.y);
                EXPECT_EQ(r.right - r.left, std::max(0, x.w));
                EXPECT_EQ(r.bottom - r.top, std::max(0, x.h));
            }
            EXPECT_EQ(draw_left, T - 1);
            EXPECT_EQ(draw_right, W - cxv - 1);
            EXPECT_EQ(draw_top, h - 1);
            EXPECT_EQ(draw_bottom, H - h - cyh);
            // The back buffer follows the client size.
            need_backbuffer();
            int bw = 0, bh = 0, bpp = 0;
            ASSERT_TRUE(pl_get_bitmap_size(back_bitmap, &bw, &bh, &bpp));
            EXPECT_EQ(bw, W);
            EXPECT_EQ(bh, H);
            checked++;
        });
    }
    EXPECT_EQ(run_plnr(dir, steps), 0);
    EXPECT_EQ(checked, 5);
    // The display may round a size, but the small ones stay small.
    EXPECT_GE(narrow, 1);
    EXPECT_GE(low, 1);
}

// With the standard widths the bars stand exactly where the layout puts
// them for a font whose texts fit; wider panes and toolbar take their room
// from the selector bar, the prompt line and the drawing alone.
TEST(MainWindow, LayoutWithStandardAndGrownBarWidths)
{
    MAINBARS std_bars = MAINBARS_STANDARD;
    std_bars.height = 30;
    MAINLAYOUT a;
    calc_mainlayout(800, 600, std_bars, 17, 17, &a);
    EXPECT_EQ(a.x[BAR_UPCOORD], 800 - 151);
    EXPECT_EQ(a.w[BAR_UPCOORD], 152);
    EXPECT_EQ(a.w[BAR_SELECTOR], 800 - 149);
    EXPECT_EQ(a.w[BAR_PROMPT], 800 - 149);
    EXPECT_EQ(a.w[BAR_TOOLBAR], 53);
    EXPECT_EQ(a.x[BAR_HSCROLL], 52);
    EXPECT_EQ(a.left, 52);

    MAINBARS grown = {30, 260, 75};
    MAINLAYOUT b;
    calc_mainlayout(800, 600, grown, 17, 17, &b);
    EXPECT_EQ(b.x[BAR_UPCOORD] + b.w[BAR_UPCOORD], a.x[BAR_UPCOORD] + a.w[BAR_UPCOORD]);
    EXPECT_EQ(b.x[BAR_SELECTOR] + b.w[BAR_SELECTOR] - b.x[BAR_UPCOORD],
              a.x[BAR_SELECTOR] + a.w[BAR_SELECTOR] - a.x[BAR_UPCOORD]);
    EXPECT_EQ(b.w[BAR_TOOLBAR], 75);
    EXPECT_EQ(b.left, 74);
    EXPECT_EQ(b.x[BAR_HSCROLL] + b.w[BAR_HSCROLL], a.x[BAR_HSCROLL] + a.w[BAR_HSCROLL]);
    for (int i : {BAR_VSCROLL}) {
        EXPECT_EQ(b.x[i], a.x[i]);
        EXPECT_EQ(b.w[i], a.w[i]);
    }
    EXPECT_EQ(b.right, a.right);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(b.bottom, a.bottom);
}

TEST(MainWindow, PaintsTheDrawingFromTheBackBuffer)
{
    std::string dir = test_tempdir("paint");
    write_ini(dir, {"[SETTINGS]", "window_show=0", "window_width=600", "window_height=400", "screen=0"});
    COLORREF before = 0, after = 0;
    run_plnr(dir, {[&] {
        // Background colour 0 (black) fills the new back buffer.
        int x = (draw_left + draw_right) / 2, y = (draw_top + draw_bottom) / 2;
        pl_invalidate_rect(hwnd_main, nullptr, FALSE);
        pl_update_window(hwnd_main);
        before = td_pixel(hwnd_main, x, y);
        begin_drawing(hwnd_main);
        RECT r{x - 2, y - 2, x + 3, y + 3};
        pl_fill_rect(back_hdc, &r, palette_brush[4]);
        // A repaint while the drawing is open borrows the buffer.
        pl_invalidate_rect(hwnd_main, nullptr, FALSE);
        pl_update_window(hwnd_main);
        end_drawing(hwnd_main);
        after = td_pixel(hwnd_main, x, y);
    }});
    EXPECT_EQ(before, RGB(0, 0, 0));
    EXPECT_EQ(after, RGB(255, 0, 0));
}

// The layout steps before a drawing make the back buffer once, at the size
// drawn on, and a layout at an unchanged size refills the same one: the old
// picture is gone either way. A paint before that shows the background
// without making it.
TEST(MainWindow, BackBufferIsMadeOncePerSizeWhereItIsDrawnOn)
{
    std::string dir = test_tempdir("backbuffer");
    write_ini(dir, {"[SETTINGS]", "window_show=0", "window_width=600", "window_height=400", "screen=0"});
    struct STEP {
        int grow;     // pixels added to the window's size before laying out
        int layouts;  // layout steps before the paint
        int made;     // back buffers made by them and the drawing after
    };
    const STEP steps[] = {{0, 1, 0}, {0, 3, 0}, {40, 1, 1}, {-20, 3, 1}};
    int checked = 0;
    run_plnr(dir, {[&] {
        int x = (draw_left + draw_right) / 2, y = (draw_top + draw_bottom) / 2;
        RECT dot{x - 2, y - 2, x + 3, y + 3};
        for (const STEP &st : steps) {
            SCOPED_TRACE("grow " + std::to_string(st.grow) + ", layouts " + std::to_string(st.layouts));
            // something drawn that the layout must wipe
            begin_drawing(hwnd_main);
            pl_fill_rect(back_hdc, &dot, palette_brush[4]);
            end_drawing(hwnd_main);
            int before = backbuffers_made();
            if (st.grow) {
                RECT wr;
                pl_get_window_rect(hwnd_main, &wr);
                pl_move_window(hwnd_main, wr.left, wr.top, wr.right - wr.left + st.grow, wr.bottom - wr.top + st.grow,
                               TRUE);
            }
            for (int i = 0; i < st.layouts; i++) layout_mainwindow(hwnd_main, SIZE_RESTORED);
            pl_invalidate_rect(hwnd_main, nullptr, FALSE);
            pl_update_window(hwnd_main);
            EXPECT_EQ(backbuffers_made(), before);
            RECT c;
            pl_get_client_rect(hwnd_main, &c);
            for (POINT p : {POINT{x, y}, POINT{0, 0}, POINT{c.right - 1, c.bottom - 1}})
                EXPECT_EQ(td_pixel(hwnd_main, p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
            // a drawing makes it, holding the background
            begin_drawing(hwnd_main);
            end_drawing(hwnd_main);
            EXPECT_EQ(backbuffers_made() - before, st.made);
            int bw = 0, bh = 0, bpp = 0;
            ASSERT_TRUE(pl_get_bitmap_size(back_bitmap, &bw, &bh, &bpp));
            EXPECT_EQ(bw, c.right);
            EXPECT_EQ(bh, c.bottom);
            pl_invalidate_rect(hwnd_main, nullptr, FALSE);
            pl_update_window(hwnd_main);
            EXPECT_EQ(td_pixel(hwnd_main, x, y), RGB(0, 0, 0));
            checked++;
        }
    }});
    EXPECT_EQ(checked, 4);
}

// Started without a project the window is painted blank: one colour, kept
// as that colour, so no picture of the whole window is made and copied at
// every start. Read, it is the background colour everywhere.
TEST(MainWindow, TheBlankWindowOfAStartHoldsNoPicture)
{
    std::string dir = test_tempdir("blankstart");
    write_ini(dir, {"[SETTINGS]", "window_show=0", "window_width=600", "window_height=400", "screen=0"});
    int made = -1;
    std::vector<COLORREF> seen;
    run_plnr(dir, {[&] {
        int before = td_backstores_made();
        RECT c;
        pl_get_client_rect(hwnd_main, &c);
        int x = (draw_left + draw_right) / 2, y = (draw_top + draw_bottom) / 2;
        for (POINT p : {POINT{x, y}, POINT{draw_left + 1, draw_top + 1}, POINT{c.right - 1, c.bottom - 1}})
            seen.push_back(td_pixel(hwnd_main, p.x, p.y));
        made = td_backstores_made() - before;
    }});
    EXPECT_EQ(made, 1) << "made only when read";
    EXPECT_EQ(seen, std::vector<COLORREF>(3, RGB(0, 0, 0)));
}

// A drawing begun inside an open one (a tracking step during a redraw)
// draws into the same back buffer and leaves it open for the outer drawer.
TEST(MainWindow, NestedDrawingKeepsTheOuterBackBuffer)
{
    back_bitmap = pl_create_compatible_bitmap(nullptr, 20, 20);
    begin_drawing(nullptr);
    HDC outer = back_hdc;
    ASSERT_NE(outer, nullptr);
    begin_drawing(nullptr);
    EXPECT_EQ(back_hdc, outer);
    end_drawing(nullptr);
    EXPECT_EQ(back_hdc, outer);
    RECT r{0, 0, 5, 5};
    HBRUSH red = pl_create_solid_brush(RGB(255, 0, 0));
    pl_fill_rect(back_hdc, &r, red);
    pl_delete_object(red);
    EXPECT_EQ(pl_get_pixel(back_hdc, 2, 2) & 0xFFFFFF, RGB(255, 0, 0));
    end_drawing(nullptr);
    EXPECT_EQ(back_hdc, nullptr);
    pl_delete_object(back_bitmap);
    back_bitmap = nullptr;
}

// What the parts not built yet were asked to do, in order: start-up,
// creation, first size, then shut-down.
TEST(MainWindow, CreateAndDestroyStepsRunInOrder)
{
    std::string dir = test_tempdir("order");
    write_ini(dir, NORMAL_WINDOW);
    // A snapshot left by an earlier run.
    mkdir((dir + "/KV.UND").c_str(), 0700);
    if (std::FILE *f = std::fopen((dir + "/KV.UND/SHP1A.TMP").c_str(), "wb")) std::fclose(f);
    std::vector<std::string> calls;
    bool undo_folder_ready = false, quickmenu_built = false, diagram_hidden = false, trees_built = false;
    int tables_before = fax_tables_made(), tables_at_start = -1;
    char border_item[64] = "";
    EXPECT_EQ(run_plnr(dir, {[&] {
                  pl_get_menu_string(pl_get_menu(hwnd_main), 8701, border_item, sizeof border_item, MF_BYCOMMAND);
                  undo_folder_ready = pl_folder_exists(dir + "/KV.UND") && !pl_file_exists(dir + "/KV.UND/SHP1A.TMP");
                  quickmenu_built = quick_menu != nullptr;
                  trees_built = plantrees_ok == 1 && mode_tree && white_tree && black_tree;
                  tables_at_start = fax_tables_made();
                  diagram_hidden = hwnd_crikhelp && !pl_is_window_visible(hwnd_crikhelp);
              }}),
              0);
    calls = standin_calls();
    calls.erase(std::remove(calls.begin(), calls.end(), "update_scrollbars"), calls.end());
    EXPECT_EQ(calls, std::vector<std::string>{});
    // The plan decode trees exist while the window does and are gone after.
    EXPECT_TRUE(trees_built);
    // Their lookup tables wait for a plan image to decode.
    EXPECT_EQ(tables_at_start, tables_before);
    EXPECT_EQ(mode_tree, nullptr);
    EXPECT_EQ(white_tree, nullptr);
    // The tablet is not in use: no port was opened, none is left open.
    EXPECT_EQ(dig_handle, -1);
    // The cricket diagram is made hidden with the main window and gone
    // before the settings are saved.
    EXPECT_TRUE(diagram_hidden);
    EXPECT_EQ(hwnd_crikhelp, nullptr);
    // The border commands carry the current border's letter.
    EXPECT_STREQ(border_item, "&Add Line to Border A...");
    // The undo folder is made empty at start and removed at exit.
    EXPECT_TRUE(undo_folder_ready);
    EXPECT_FALSE(pl_folder_exists(dir + "/KV.UND"));
    // The quick menu is built with the window and goes with it.
    EXPECT_TRUE(quickmenu_built);
    EXPECT_EQ(quick_menu, nullptr);
    // The settings were saved between the tool windows and the undo folder.
    EXPECT_EQ(ini_value(dir, "window_show"), "0");
}

TEST(MainWindow, FreshFolderGetsEverySettingWithCrLf)
{
    std::string dir = test_tempdir("fresh");
    EXPECT_EQ(run_plnr(dir, {}), 0);
    std::string text = read_file_bytes(dir + "/PLNR.INI");
    // The quick menu's defaults are written when the window is made, the
    // settings at exit.
    ASSERT_EQ(text.rfind("[QUICKMENU]\r\nnumquickmenuids=7\r\n", 0), 0u);
    ASSERT_NE(text.find("\r\n[SETTINGS]\r\n"), std::string::npos);
    size_t lines = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\n') continue;
        lines++;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(text[i - 1], '\r') << "line " << lines;
    }
    EXPECT_GT(lines, 150u);
    EXPECT_EQ(ini_value(dir, "window_show"), "1");
    EXPECT_EQ(ini_value(dir, "printerplot_fontweight"), "400");
    EXPECT_EQ(ini_value(dir, "screen"), "1");
    EXPECT_EQ(ini_value(dir, "item_font"), "Courier New");
    EXPECT_EQ(ini_value(dir, "importdxf_scale"), "0.1250");
    // The setup tables are made with their defaults on the first start.
    EXPECT_EQ(read_file_bytes(dir + "/PLNR.MAT").size(), 2246u);
}

// The exit writes the settings and the window's place in one replacement of
// the settings file, not one for each.
TEST(MainWindow, TheExitReplacesTheSettingsFileOnce)
{
    std::string dir = test_tempdir("exitonce");
    write_ini(dir, NORMAL_WINDOW);
    static PL_CHANGE_HOOK before;
    static int replaced;
    replaced = 0;
    before = pl_change_hook;
    EXPECT_EQ(run_plnr(dir, {[] {
                  pl_move_window(hwnd_main, 60, 70, 640, 450, TRUE);
                  pl_change_hook = [](const char *path) -> int {
                      std::string p = path;
                      if (p.size() >= 9 && p.compare(p.size() - 9, 9, "/PLNR.INI") == 0) replaced++;
                      return before ? before(path) : 1;
                  };
              }}),
              0);
    pl_change_hook = before;
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(ini_value(dir, "window_x"), "60");
    EXPECT_NE(ini_value(dir, "screen"), "");
}

TEST(MainWindow, OutOfRangeSettingsAreCorrectedAfterARun)
{
    std::string dir = test_tempdir("corrected");
    write_ini(dir, {"[SETTINGS]", "printerplot_fontweight=450", "plot_labelsize=7", "printerplot_numcopies=0",
                    "autoredraw=0"});
    EXPECT_EQ(run_plnr(dir, {}), 0);
    EXPECT_EQ(ini_value(dir, "printerplot_fontweight"), "400");
    EXPECT_EQ(ini_value(dir, "plot_labelsize"), "0");
    EXPECT_EQ(ini_value(dir, "printerplot_numcopies"), "1");
    EXPECT_EQ(ini_value(dir, "autoredraw"), "1");
}

TEST(MainWindow, NormalWindowPlacementIsSavedAsTheWindowWas)
{
    std::string dir = test_tempdir("normal");
    write_ini(dir, NORMAL_WINDOW);
    RECT at{};
    run_plnr(dir, {[&] {
        EXPECT_FALSE(pl_is_zoomed(hwnd_main));
        pl_move_window(hwnd_main, 60, 70, 640, 450, TRUE);
        pl_get_window_rect(hwnd_main, &at);
    }});
    EXPECT_EQ(ini_value(dir, "window_show"), "0");
    EXPECT_EQ(ini_value(dir, "window_x"), std::to_string(at.left));
    EXPECT_EQ(ini_value(dir, "window_y"), std::to_string(at.top));
    EXPECT_EQ(ini_value(dir, "window_width"), std::to_string(at.right - at.left));
    EXPECT_EQ(ini_value(dir, "window_height"), std::to_string(at.bottom - at.top));
}

TEST(MainWindow, MaximisedWindowSavesShowOnlyAndOpensMaximisedAgain)
{
    std::string dir = test_tempdir("maximised");
    write_ini(dir, NORMAL_WINDOW);
    run_plnr(dir, {[] { pl_show_window(hwnd_main, SW_MAXIMIZE); }});
    EXPECT_EQ(ini_value(dir, "window_show"), "1");
    // The rectangle of the normal window is kept as it was.
    EXPECT_EQ(ini_value(dir, "window_x"), "20");
    EXPECT_EQ(ini_value(dir, "window_width"), "700");
    bool zoomed = false;
    run_plnr(dir, {[&] { zoomed = pl_is_zoomed(hwnd_main); }});
    EXPECT_TRUE(zoomed);
}

TEST(MainWindow, PlacementFromTheFileIsKeptInsideTheWorkArea)
{
    std::string dir = test_tempdir("clamped");
    write_ini(dir, {"[SETTINGS]", "window_show=0", "window_x=-5000", "window_y=90000", "window_width=400",
                    "window_height=300"});
    RECT at{}, wa{};
    run_plnr(dir, {[&] {
        pl_get_window_rect(hwnd_main, &at);
        pl_get_work_area(&wa);
    }});
    EXPECT_GE(at.left, wa.left);
    EXPECT_GE(at.top, wa.top);
    EXPECT_LE(at.top, wa.bottom - 300);
}

TEST(MainWindow, SecondStartInTheSameProcessIsRefused)
{
    std::string dir = test_tempdir("second");
    int inner = -1;
    size_t boxes = 0;
    HWND first = nullptr, still = nullptr;
    run_plnr(dir, {[&] {
        first = hwnd_main;
        td_msgbox_clear();
        char name[] = "plnr";
        char *argv[] = {name, nullptr};
        inner = plnr_main(1, argv);
        boxes = td_msgbox_log().size();
        if (boxes) {
            EXPECT_EQ(td_msgbox_log()[0].text, "Planora is already running.");
        }
        still = pl_find_window("PLNR:MAIN", nullptr);
    }});
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(boxes, 1u);
    EXPECT_EQ(still, first);
}

TEST(MainWindow, StartUpThatNeverFinishedSavesNoSettings)
{
    // A main window whose start-up did not complete (as after a failure
    // past its creation) must leave the settings file alone at exit.
    std::string dir = test_tempdir("failed");
    run_plnr(dir, {[&] {
        startup_done = 0;
    }});
    // Only the quick menu's defaults, written when the window was made.
    std::string text = read_file_bytes(dir + "/PLNR.INI");
    EXPECT_EQ(text.rfind("[QUICKMENU]\r\n", 0), 0u);
    EXPECT_EQ(text.find("[SETTINGS]"), std::string::npos);
}

TEST(MainWindow, CtrlDAsksAndSwitchesDebugMode)
{
    std::string dir = test_tempdir("debug");
    std::vector<int> modes;
    run_plnr(dir, {[] {
                       debug_mode = 0;
                       td_msgbox_clear();
                       td_msgbox_queue_answer(IDCANCEL);
                       td_key('D', TD_CTRL);
                   },
                   [&] {
                       modes.push_back(debug_mode);
                       td_key('D', TD_CTRL);
                   },
                   [&] {
                       modes.push_back(debug_mode);
                       td_key('D', TD_CTRL);
                   },
                   [&] { modes.push_back(debug_mode); }});
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 0}));
    const auto &log = td_msgbox_log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].caption, "Debug Mode");
    EXPECT_EQ(log[0].text, "About to enter Debug Mode.");
    EXPECT_EQ(log[0].flags & MB_OKCANCEL, (UINT)MB_OKCANCEL);
    EXPECT_EQ(log[1].text, "About to enter Debug Mode.");
    EXPECT_EQ(log[2].text, "About to exit Debug Mode.");
}

TEST(MainWindow, F1OpensHelpForTheRunningCommand)
{
    std::string dir = test_tempdir("help");
    std::vector<std::string> pages;
    auto shown = [] {
        std::string page;
        return pl_help_shown(&page) ? page : std::string("none");
    };
    run_plnr(dir, {[] { td_key(VK_F1); },
                   [&] {
                       pages.push_back(shown());
                       help_context = 601;
                       td_key(VK_F1);
                   },
                   [&] {
                       pages.push_back(shown());
                       pl_help_quit(hwnd_main, "plnr.hlp");
                       help_context = 0;
                       pl_set_capture(hwnd_main);
                       td_key(VK_F1);
                   },
                   [&] {
                       pages.push_back(shown());
                       pl_release_capture();
                       td_key(VK_F1);
                   },
                   [&] { pages.push_back(shown()); }});
    // Closing the main window closes the help window.
    pages.push_back(shown());
    EXPECT_EQ(pages, (std::vector<std::string>{"plnr/index.html", "plnr/program.html", "none",
                                               "plnr/index.html", "none"}));
}

TEST(MainWindow, MousePositionsAreSigned)
{
    POINT p = split_lparam(MAKELPARAM(-5, -300));
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, -300);
    p = split_lparam(MAKELPARAM(1200, 30000));
    EXPECT_EQ(p.x, 1200);
    EXPECT_EQ(p.y, 30000);
}

TEST(MainWindow, ExpandedMenuTitlesArePaddedAndTrimmedAgain)
{
    std::string dir = test_tempdir("expand");
    write_ini(dir, {"[SETTINGS]", "expand_menu=1"});
    std::vector<std::string> titles;
    auto first_title = [] {
        char buf[80];
        pl_get_menu_string(pl_get_menu(hwnd_main), 0, buf, sizeof buf, MF_BYPOSITION);
        return std::string(buf);
    };
    int greyed = -1;
    run_plnr(dir, {[&] {
        titles.push_back(first_title());
        pad_menubar(0);
        titles.push_back(first_title());
        cur_mode = 40;
        pad_menubar(1);
        greyed = pl_get_menu_state(pl_get_menu(hwnd_main), 0, MF_BYPOSITION) & MF_GRAYED;
        titles.push_back(first_title());
        cur_mode = 0;
        pad_menubar(0);
    }});
    EXPECT_EQ(titles, (std::vector<std::string>{"    &File    ", "&File", "    &File    "}));
    EXPECT_TRUE(greyed);
}

TEST(MainWindow, MenusAreGreyedWhileACommandRunsAndTheTitleNamesTheVersion)
{
    std::string dir = test_tempdir("menus");
    int grey_all = 0, enabled_all = 0, count = 0;
    std::string title;
    run_plnr(dir, {[&] {
        char buf[80];
        pl_get_window_text(hwnd_main, buf, sizeof buf);
        title = buf;
        HMENU bar = pl_get_menu(hwnd_main);
        count = pl_get_menu_item_count(bar);
        disable_menus();
        for (int i = 0; i < count; i++) grey_all += (pl_get_menu_state(bar, i, MF_BYPOSITION) & MF_GRAYED) != 0;
        enable_menus();
        for (int i = 0; i < count; i++) enabled_all += (pl_get_menu_state(bar, i, MF_BYPOSITION) & MF_GRAYED) == 0;
    }});
    EXPECT_EQ(title, "PLANORA 1.2 (beta)");
    EXPECT_GT(count, 5);
    EXPECT_EQ(grey_all, count);
    EXPECT_EQ(enabled_all, count);
}

// Whatever modal window gave the main window back, its menu bar shows the
// state the running command gave the titles: greyed while it runs.
TEST(MainWindow, MenuTitlesStayGreyedAfterAModalWindowEnds)
{
    std::string dir = test_tempdir("menumodal");
    std::vector<int> during, after;
    run_plnr(dir, {[&] {
        disable_menus();
        td_dialog_queue_answer("CMDLINEDLG", [](HWND, int, void *) {
            td_key(VK_ESCAPE);
            return 0;
        });
        const char *caps[] = {"&Yes", "&No"};
        cmdline_choice(hwnd_main, "QUIT DRAWING?", caps, 2);
        td_dialog_queue_answer("AddRoofDlg", [](HWND, int, void *) {
            td_key(VK_ESCAPE);
            return 0;
        });
        pl_dialog_box("AddRoofDlg", hwnd_main, [](HWND dlg, UINT msg, WPARAM wp, LPARAM) -> intptr_t {
            if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) pl_end_dialog(dlg, 0);
            return FALSE;
        }, 0);
        int n = pl_get_menu_item_count(pl_get_menu(hwnd_main));
        for (int i = 0; i < n; i++) during.push_back(td_display_menu_title_enabled(hwnd_main, i));
        enable_menus();
        for (int i = 0; i < n; i++) after.push_back(td_display_menu_title_enabled(hwnd_main, i));
    }});
    ASSERT_GT(during.size(), 5u);
    EXPECT_EQ(during, std::vector<int>(during.size(), 0));
    EXPECT_EQ(after, std::vector<int>(after.size(), 1));
}
