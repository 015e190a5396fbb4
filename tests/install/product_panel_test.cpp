// The product lookup, the status panel and the page header band.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "install/statuspanel.h"
#include "install/product.h"
#include "install/findcopies.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "tests/install/install_testutil.h"

namespace {

// Feeds read_productinfo different first lines and checks both its result and the row it leaves in
// product. Case and surrounding blanks don't matter, but the key must lie within the first 50
// bytes: 45 blanks plus the 7 letters of Planora make 52, so that line is not found.
TEST(InstallProduct, FirstLineOfProductFileNamesTheRow)
{
    const std::string key60(60, 'P');
    const struct {
        const char *what;
        bool present;
        std::string text;
        int found;
    } cases[] = {
        {"plain", true, "Planora\r\n", 1},
        {"lower case with blanks and CR LF", true, "  planora  \r\nsecond line\r\n", 1},
        {"no line end", true, "PLANORA", 1},
        {"unknown key", true, "Elsewhere\r\n", 0},
        {"60-character key", true, key60 + "\r\n", 0},
        {"key padded past 50 bytes", true, std::string(45, ' ') + "Planora\r\n", 0},
        {"empty file", true, "", 0},
        {"missing file", false, "", 0},
    };
    for (const auto &c : cases) {
        std::string dir = inst_setup("product");
        // inst_setup has already written a good PRODUCT.TXT and loaded its row. Both are wiped,
        // otherwise the missing-file case would find a file and a failed lookup could pass on the
        // old row.
        remove((dir + "/PRODUCT.TXT").c_str());
        memset(&product, 0, sizeof product);
        if (c.present) inst_write(dir + "/PRODUCT.TXT", c.text);
        EXPECT_EQ(read_productinfo(), c.found) << c.what;
        if (c.found) {
            EXPECT_STREQ(product.col[PC_TITLE], "Planora Installation") << c.what;
            EXPECT_STREQ(product.col[PC_NAMEAMP], "&Planora");
            EXPECT_STREQ(product.col[PC_PROGFILE], "plnr");
            EXPECT_STREQ(product.col[PC_LOGOBMP], "PlanoraLogo");
        } else {
            // A failed lookup must leave the row empty and not half filled.
            EXPECT_STREQ(product.col[PC_TITLE], "") << c.what;
        }
    }
}

// Calls set_mediadir directly, without inst_setup, which would put its own temporary folder into
// media_dir.
TEST(InstallProduct, MediaFolderIsTheInstallersOwnWithTrailingSlash)
{
    set_mediadir();
    std::string dir = media_dir;
    // Stops here on an empty string, because calling back() on one is undefined.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_NE(dir.find("tests"), std::string::npos);  // the test program's folder, case kept
}

// The panel's expected size, the x where its text starts, and the logo's size, for one logo name.
struct PanelSizes {
    const char *logo;
    int w, h, textx, logo_w, logo_h;
};

// The text column is 405 wide in both cases. With the 150 x 70 logo the text starts at 5 + 150 + 5
// = 160 and the panel is 160 + 405 = 565 wide. Without a logo it starts at 5, which gives 410. The
// height is 80 either way.
TEST(InstallPanel, SizesFollowTheLogo)
{
    const PanelSizes cases[] = {
        {"PlanoraLogo", 565, 80, 160, 150, 70},
        {"NoSuchLogo", 410, 80, 5, 0, 0},
    };
    for (const auto &c : cases) {
        inst_setup("panel");
        // Has to come after inst_setup, which reloads the row, and before load_bitmaps, which
        // looks the logo up by this name.
        strcpy(product.col[PC_LOGOBMP], c.logo);
        load_bitmaps();
        EXPECT_EQ(panel_w, c.w) << c.logo;
        EXPECT_EQ(panel_h, c.h) << c.logo;
        EXPECT_EQ(panel_textx, c.textx) << c.logo;
        EXPECT_EQ(logo_w, c.logo_w);
        EXPECT_EQ(logo_h, c.logo_h);
        // No "BACKGRND.BMP" on the medium: the 100 x 75 resource, tiled.
        EXPECT_EQ(back_stretched, 0);
        EXPECT_EQ(back_w, 100);
        EXPECT_EQ(back_h, 75);
        free_bitmaps();
    }
}

// Uses the logo bitmap as a stand-by background. back_w keeps the file's own width of 150, while
// back_bmp itself is already stretched to one pixel more than the screen's right and bottom.
TEST(InstallPanel, BackgroundFileIsStretchedToTheScreen)
{
    std::string dir = inst_setup("back");
    std::string bmp = inst_read(std::string(PLNR_SOURCE_DIR) + "/resources/bitmaps/PlanoraLogo.bmp");
    inst_write(dir + "/BACKGRND.BMP", bmp);
    load_bitmaps();
    EXPECT_EQ(back_stretched, 1);
    EXPECT_EQ(back_w, 150);
    int w = 0, h = 0, bpp = 0;
    ASSERT_TRUE(pl_get_bitmap_size(back_bmp, &w, &h, &bpp));
    RECT screen;
    pl_get_window_rect(pl_get_desktop_window(), &screen);
    EXPECT_EQ(w, screen.right + 1);
    EXPECT_EQ(h, screen.bottom + 1);
    free_bitmaps();
}

// Slashes at the end are dropped first, then a folder of more than 35 characters is cut to 35 and
// marked with "~" before the dots. So 35 characters plus "///" stay whole, while 36 lose their
// last one.
TEST(InstallPanel, SearchStatusCutsLongFolders)
{
    inst_setup("status");
    search_count = 7;
    const std::string f40 = "/" + std::string(39, 'a');
    const std::string f35 = "/" + std::string(34, 'b');
    const struct {
        std::string folder, text;
    } cases[] = {
        {f40 + "/", "Searching [7] " + f40.substr(0, 35) + "~..."},
        {f40, "Searching [7] " + f40.substr(0, 35) + "~..."},
        {f35 + "///", "Searching [7] " + f35 + "..."},
        {"/" + std::string(35, 'c'), "Searching [7] /" + std::string(34, 'c') + "~..."},
        // Named outside ASCII: shown in the code page, cut by its characters.
        {"/home/J\xC3\xBCrgen", "Searching [7] /home/J\xFCrgen..."},
        {"/" + std::string(30, 'd') + "/\xC3\xBC\xC3\xBC\xC3\xBC", "Searching [7] /" + std::string(30, 'd') + "/\xFC\xFC\xFC..."},
    };
    // The last case tells characters from bytes: 1 + 30 + 1 + 3 gives 35 characters but 38 bytes
    // in UTF-8, so a cut made by bytes would shorten it wrongly.
    for (const auto &c : cases) {
        show_searchstatus(c.folder.c_str());
        EXPECT_EQ(std::string(status_text), c.text) << c.folder;
    }
}

LRESULT frame_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return pl_def_window_proc(h, m, w, l); }

// Builds a real frame and panel, paints them once and judges the result by its pixels.
TEST(InstallPanel, PanelPaintsHeadingAndStepOverGrey)
{
    inst_setup("paint");
    WNDCLASS wc = {};
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "INSTTEST:FRAME";
    pl_register_class(&wc);
    WNDCLASS pc = {};
    pc.lpfnWndProc = MessageWndProc;
    // The class brush supplies the grey that is checked in the bottom right corner below.
    pc.hbrBackground = pl_get_stock_object(LTGRAY_BRUSH);
    pc.lpszClassName = product.col[PC_PANELCLASS];
    pl_register_class(&pc);
    install_frame = pl_create_window(0, "INSTTEST:FRAME", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                     nullptr, nullptr);
    // Created with no size on purpose. show_messagewnd has to give it the 565 x 80 that
    // load_bitmaps worked out, so the bitmaps must be loaded first.
    panel_wnd = pl_create_window(0, product.col[PC_PANELCLASS], "", WS_CHILD | WS_BORDER, 0, 0, 0, 0, install_frame,
                                 nullptr, nullptr);
    load_bitmaps();
    show_messagewnd();
    set_status("Installing Planora...");
    // The pixels can be read only after the waiting paint messages have been handled.
    td_run_until_idle();
    RECT r;
    pl_get_window_rect(panel_wnd, &r);
    EXPECT_EQ(r.right - r.left, 565);
    EXPECT_EQ(r.bottom - r.top, 80);
    EXPECT_TRUE(pl_is_window_visible(panel_wnd));
    RECT cr;
    pl_get_client_rect(panel_wnd, &cr);
    // Grey beyond the texts, the logo at (5, 5), blue heading and black step
    // text right of the logo.
    EXPECT_EQ(td_pixel(panel_wnd, cr.right - 3, cr.bottom - 3), RGB(192, 192, 192));
    EXPECT_NE(td_pixel(panel_wnd, 40, 40), RGB(192, 192, 192));
    // Counting starts at x = 160, the panel's text column, so the logo adds nothing. Black counts
    // only in the lower half, where the step text stands. The low limit of 20 pixels leaves room
    // for differences in how the letters are drawn.
    int blue = 0, black = 0;
    for (int y = 0; y < cr.bottom; y++)
        for (int x = 160; x < cr.right; x++) {
            COLORREF c = td_pixel(panel_wnd, x, y);
            blue += c == RGB(0, 0, 255);
            black += c == RGB(0, 0, 0) && y > cr.bottom / 2;
        }
    EXPECT_GT(blue, 20);
    EXPECT_GT(black, 20);
    EXPECT_EQ(std::string(status_text), "Installing Planora...");
    hide_messagewnd();
    EXPECT_FALSE(pl_is_window_visible(panel_wnd));
    free_bitmaps();
    pl_destroy_window(install_frame);
    // Both globals are cleared so that later tests don't work with the handles of destroyed
    // windows.
    install_frame = panel_wnd = nullptr;
}

// The page number given to pl_create_dialog arrives as lp of WM_INITDIALOG. It is kept in the
// dialog's DWLP_USER slot because WM_PAINT doesn't carry it, and paint_page needs it each time.
intptr_t page_proc(HWND dlg, UINT msg, WPARAM, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        pl_set_window_long(dlg, DWLP_USER, lp);
        return TRUE;
    }
    if (msg == WM_PAINT) {
        paint_page(dlg, (int)pl_get_window_long(dlg, DWLP_USER));
        return TRUE;
    }
    return FALSE;
}

// Checks the header texts for each page number, then paints one page with a title and one without.
// Numbers 1 and 9 have no header, and both of their strings must come back empty.
TEST(InstallPageHeader, TitlesAndBand)
{
    inst_setup("header");
    const struct {
        int number;
        const char *title, *subtitle;
    } cases[] = {
        {0, "Welcome", "Welcome to the Planora installation wizard."},
        {2, "Search for Planora", "Search for currently installed versions of Planora."},
        {3, "Install Type", "Specify install type."},
        {4, "Install Folder", "Specify install folder."},
        {5, "Install Components and Tasks", "Specify components to install and tasks to accomplish."},
        {6, "Install Overview", "Confirm install folder, components and tasks."},
        {7, "View README.TXT File", "Read information in README.TXT file."},
        {8, "Finish", "Finish the Planora installation wizard."},
        {1, "", ""},
        {9, "", ""},
    };
    for (const auto &c : cases) {
        char t[128], s[128];
        // One size is passed for both buffers, so t and s must stay equally long.
        pageheader_texts(c.number, t, s, sizeof t);
        EXPECT_STREQ(t, c.title) << c.number;
        EXPECT_STREQ(s, c.subtitle) << c.number;
    }
    std::string error;
    // A small page with the controls 300 and 301 as thin lines. The hidden 300 at height 40 marks
    // where the header band ends.
    ASSERT_TRUE(pl_parse_dialog_templates("dialog InstTestPage\n"
                                          "  caption \"x\"\n  size 405 260\n"
                                          "  ltext 300 \"\" 0 40 405 1 hidden\n"
                                          "  ltext 301 \"\" 0 228 405 1\n"
                                          "  defpushbutton 110 \"&Next >\" 220 238 50 14\n"
                                          "end\n",
                                          &error))
        << error;
    for (int number : {0, 9}) {
        HWND page = pl_create_dialog("InstTestPage", nullptr, page_proc, number);
        ASSERT_NE(page, nullptr);
        pl_show_window(page, SW_SHOW);
        pl_invalidate_rect(page, nullptr, TRUE);
        td_run_until_idle();
        RECT band;
        pl_get_window_rect(pl_get_dlg_item(page, 300), &band);
        POINT pt = {band.left, band.top};
        // The rectangle is in screen coordinates while td_pixel reads the page's own, so the
        // corner is converted first. It is also in pixels, unlike the template's dialog units.
        pl_screen_to_client(page, &pt);
        // Counts black inside the band only. The loop stops before pt.y, where the outline is
        // drawn, so an untitled page must give exactly 0.
        int dark = 0;
        for (int y = 1; y < pt.y - 1; y++)
            for (int x = 1; x < 300; x++) dark += td_pixel(page, x, y) == RGB(0, 0, 0);
        // White band outlined at its bottom; text only with a title.
        EXPECT_EQ(td_pixel(page, 300, 3), RGB(255, 255, 255));
        EXPECT_EQ(td_pixel(page, 300, pt.y), RGB(0, 0, 0));
        if (number == 0)
            EXPECT_GT(dark, 30);
        else
            EXPECT_EQ(dark, 0);
        pl_destroy_window(page);
    }
}

}  // namespace
