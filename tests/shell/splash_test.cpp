// The splash screen: its description file, the dialog's lines, time and
// closing, and the picture drawn in its frame.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/dialog_driver.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/progdir.h"
#include "shell/splash.h"
#include "tests/support/freshstate.h"
#include "tests/support/plnrrun.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"

namespace {

void write_text(const std::string &path, const std::string &text)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A 24-bit Windows bitmap file of one colour.
void write_bmp(const std::string &path, int w, int h, COLORREF c)
{
    int row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b(54 + (size_t)row * h, 0);
    auto put = [&b](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; i++) b[at + i] = (uint8_t)(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, (uint32_t)b.size(), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, (uint32_t)w, 4);
    put(22, (uint32_t)h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            size_t at = 54 + (size_t)y * row + (size_t)x * 3;
            b[at] = GetBValue(c);
            b[at + 1] = GetGValue(c);
            b[at + 2] = GetRValue(c);
        }
    std::string bytes(b.begin(), b.end());
    write_text(path, bytes);
}

class Splash : public ::testing::Test {
protected:
    std::string saved = prog_dir, dir;
    void SetUp() override
    {
        fresh_state();
        td_use_virtual_clock(1);
        dir = test_tempdir("splash");
        snprintf(prog_dir, sizeof prog_dir, "%s/", dir.c_str());
    }
    void TearDown() override
    {
        td_use_virtual_clock(0);
        td_reset_queue();
        snprintf(prog_dir, sizeof prog_dir, "%s", saved.c_str());
    }
    void splash_file(const std::string &text) { write_text(dir + "/SPLASH.TXT", text); }
};

// What one run of the dialog showed and how long it stayed.
struct SplashRun {
    int press = 0;  // key pressed first: VK_RETURN, VK_ESCAPE or 0
    int time = 0;   // the display time it should have
    int steps = 0;  // idle points it was still open at
    std::vector<std::string> shown;  // the line controls shown, as "id:text"
    bool ok_shown = false, ok_focused = false;
    RECT frame{};
};

const int line_ids[] = {101, 102, 103, 106, 107};

// Step 0 reads the dialog and presses the key; step 1 lets all but one
// millisecond pass; step 2 the last one; step 3 (still open) ends it.
int watch(HWND dlg, int step, void *ctx)
{
    SplashRun *r = (SplashRun *)ctx;
    r->steps = step + 1;
    switch (step) {
    case 0: {
        for (int id : line_ids) {
            HWND item = pl_get_dlg_item(dlg, id);
            if (pl_is_window_visible(item)) r->shown.push_back(std::to_string(id) + ":" + td_dlg_text(dlg, id));
        }
        r->ok_shown = pl_is_window_visible(pl_get_dlg_item(dlg, 100));
        r->ok_focused = pl_get_focus() == pl_get_dlg_item(dlg, 100);
        pl_get_window_rect(pl_get_dlg_item(dlg, 104), &r->frame);
        if (r->press) td_key(r->press);
        return 1;
    }
    case 1: td_advance_clock((unsigned)r->time - 1); return 1;
    case 2: td_advance_clock(1); return 1;
    default: pl_end_dialog(dlg, -1); return 0;
    }
}

}  // namespace

TEST_F(Splash, DescriptionFileGivesTimeLinesAndClosing)
{
    struct Case {
        std::string file;
        int time, closable;
        std::vector<std::string> shown;
    };
    const std::string long_line(100, 'L');
    const Case cases[] = {
        {"\n a \n b\n c \n-5000\n", 5000, 0, {"101:a", "102:b", "103:c"}},
        {"\n\n\n\n60000\n0\n", 10000, 0, {}},
        {"\n\n\n\n60000\n1\n", 60000, 1, {}},
        {"\n\n\n\n\n", 3000, 0, {}},
        {"\n\n\n\nsoon\n", 3000, 0, {}},
        {"\n\n\n\n2999", 3000, 0, {}},
        {"\n\n\n\n10001\n", 10000, 0, {}},
        {"\n\n\n\n7000\n", 7000, 0, {}},
        {"\n\n\nonly the third\n", 3000, 0, {"102:only the third"}},
        {"\nfirst\n\nthird\n", 3000, 0, {"106:first", "107:third"}},
        {"\n\nsecond\nthird\n", 3000, 0, {"106:second", "107:third"}},
        // CR LF ends, a line of 100 characters cut to 79, the next line kept
        {"\r\n" + long_line + "\r\nnext\r\n\r\n4000\r\n", 4000, 0,
         {"106:" + long_line.substr(0, 79), "107:next"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        splash_file(c.file);
        SPLASHDESC d;
        ASSERT_EQ(read_splashdesc((dir + "/SPLASH.TXT").c_str(), &d), 1);
        EXPECT_EQ(d.time, c.time);
        EXPECT_EQ(d.closable, c.closable);
        SplashRun r;
        r.time = c.time;
        td_dialog_clear();
        td_dialog_queue_answer("SplashDlg", watch, &r);
        EXPECT_EQ(show_splash(), 1);
        EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"SplashDlg"});
        // open a millisecond before its time, closed at it
        EXPECT_EQ(r.steps, 3);
        EXPECT_EQ(r.shown, c.shown);
        EXPECT_EQ(r.ok_shown, c.closable == 1);
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

// Lines at, one under and one over the 79 characters a line keeps, with LF
// and CR LF: each is one line, cut to 79, and the lines after it keep their
// places.
TEST_F(Splash, LinesAtTheLineWidth)
{
    for (const char *eol : {"\n", "\r\n"}) {
        for (size_t len : {78, 79, 80}) {
            SCOPED_TRACE(std::to_string(len) + (eol[0] == '\r' ? " CR LF" : " LF"));
            std::string e = eol;
            splash_file("PIC.BMP" + e + std::string(len, 'a') + e + "second" + e + "third" + e + "4500" + e + "1" + e);
            SPLASHDESC d;
            ASSERT_EQ(read_splashdesc((dir + "/SPLASH.TXT").c_str(), &d), 1);
            EXPECT_STREQ(d.picture, "PIC.BMP");
            EXPECT_EQ(std::string(d.text[0]), std::string(std::min<size_t>(len, 79), 'a'));
            EXPECT_STREQ(d.text[1], "second");
            EXPECT_STREQ(d.text[2], "third");
            EXPECT_EQ(d.time, 4500);
            EXPECT_EQ(d.closable, 1);
        }
    }
}

TEST_F(Splash, OkAndEscCloseOnlyWhenAllowed)
{
    for (const char *closable : {"0", "1"})
        for (int key : {VK_RETURN, VK_ESCAPE}) {
            SCOPED_TRACE(std::string(closable) + " " + std::to_string(key));
            splash_file(std::string("\n\n\n\n60000\n") + closable + "\n");
            SplashRun r;
            r.press = key;
            r.time = closable[0] == '1' ? 60000 : 10000;
            td_dialog_queue_answer("SplashDlg", watch, &r);
            EXPECT_EQ(show_splash(), 1);
            EXPECT_TRUE(r.ok_focused);
            // allowed: closed at once; else open until its time
            EXPECT_EQ(r.steps, closable[0] == '1' ? 1 : 3);
        }
}

TEST_F(Splash, NoDescriptionFileNoDialogNoMessage)
{
    EXPECT_EQ(show_splash(), 0);
    mkdir((dir + "/SPLASH.TXT").c_str(), 0700);  // a folder is no file
    EXPECT_EQ(show_splash(), 0);
    EXPECT_TRUE(td_dialog_log().empty());
    EXPECT_TRUE(td_msgbox_log().empty());
    // found whatever the case of its name
    rmdir((dir + "/SPLASH.TXT").c_str());
    write_text(dir + "/splash.txt", "\n\n\n\n\n1\n");
    SplashRun r;
    r.press = VK_ESCAPE;
    td_dialog_queue_answer("SplashDlg", watch, &r);
    EXPECT_EQ(show_splash(), 1);
    EXPECT_EQ(r.steps, 1);
}

TEST(SplashPicture, FitsWithTenPixelsToSpareOrIsScaled)
{
    struct Case {
        int pw, ph, fw, fh, scale;
        RECT want;
    };
    const Case cases[] = {
        {100, 80, 420, 268, 0, {160, 94, 260, 174}},    // fits: own size, centred
        {100, 80, 420, 268, 1, {55, 10, 365, 258}},     // scaled: (268-20)/80 = 3.1
        {100, 80, 200, 268, 1, {10, 62, 190, 206}},     // the width limits: 180/100
        {400, 80, 420, 268, 0, {10, 94, 410, 174}},     // just fits
        {800, 80, 420, 268, 0, {10, 114, 410, 154}},    // too wide: 400/800
        {280, 165, 420, 268, 0, {70, 51, 350, 216}},    // the logo in the frame
        {100, 256, 420, 268, 0, {162, 10, 258, 258}},   // 248/256 of 100 is 96.875: 96
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph) + " s" + std::to_string(c.scale));
        RECT r = splash_picturerect(c.pw, c.ph, c.fw, c.fh, c.scale);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
    }
}

namespace {
// Reads the frame's picture from the dialog at its first idle point, then
// closes it.
struct Picture {
    RECT frame{};
    std::vector<COLORREF> px;  // frame pixels, row by row
    int w = 0, h = 0;
    COLORREF at(int x, int y) const { return px[(size_t)y * w + x]; }
};
int read_picture(HWND dlg, int, void *ctx)
{
    Picture *p = (Picture *)ctx;
    RECT fr;
    pl_get_window_rect(pl_get_dlg_item(dlg, 104), &fr);
    POINT at{fr.left, fr.top};
    pl_screen_to_client(dlg, &at);
    p->w = fr.right - fr.left;
    p->h = fr.bottom - fr.top;
    for (int y = 0; y < p->h; y++)
        for (int x = 0; x < p->w; x++) p->px.push_back(td_pixel(dlg, at.x + x, at.y + y) & 0xFFFFFF);
    td_key(VK_ESCAPE);
    return 0;
}
}  // namespace

TEST_F(Splash, PictureDrawnInTheFrameOrTheLogoInstead)
{
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    mkdir((dir + "/Pics").c_str(), 0700);
    write_bmp(dir + "/Pics/Pic.bmp", 100, 80, red);
    write_text(dir + "/broken.bmp", "BM not a bitmap");
    struct Case {
        const char *name, *scale;
        int logo;
    };
    const Case cases[] = {
        {"PICS\\PIC.BMP", "0", 0}, {"pics/pic.bmp", "1", 0}, {"missing.bmp", "0", 1},
        {"broken.bmp", "0", 1},    {"", "0", 1},
    };
    HBITMAP logo = pl_load_bitmap("ZELLOGO");
    ASSERT_TRUE(logo);
    HDC logodc = pl_create_compatible_dc(nullptr);
    HGDIOBJ oldlogo = pl_select_object(logodc, logo);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        splash_file(std::string(c.name) + "\n\n\n\n\n1\n" + c.scale + "\n");
        Picture p;
        td_dialog_queue_answer("SplashDlg", read_picture, &p);
        EXPECT_EQ(show_splash(), 1);
        ASSERT_GT(p.w, 100);
        ASSERT_GT(p.h, 80);
        // framed black on white
        EXPECT_EQ(p.at(0, 0), black);
        EXPECT_EQ(p.at(p.w - 1, p.h - 1), black);
        EXPECT_EQ(p.at(p.w / 2, 0), black);
        EXPECT_EQ(p.at(1, 1), white);
        int pw = c.logo ? 280 : 100, ph = c.logo ? 165 : 80;
        RECT r = splash_picturerect(pw, ph, p.w, p.h, c.scale[0] == '1');
        if (!c.logo && c.scale[0] == '0') {
            EXPECT_EQ(r.right - r.left, 100);
            EXPECT_EQ(r.bottom - r.top, 80);
        }
        if (!c.logo && c.scale[0] == '1') {
            EXPECT_TRUE(r.top == 10 || r.left == 10) << r.left << " " << r.top;
        }
        // the picture fills its rectangle and nothing outside it
        int inside = 0, outside = 0, wrong = 0;
        for (int y = 1; y < p.h - 1; y++)
            for (int x = 1; x < p.w - 1; x++) {
                bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                COLORREF v = p.at(x, y);
                if (in) {
                    inside++;
                    if (!c.logo && v != red) wrong++;
                } else if (v != white) {
                    outside++;
                }
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(outside, 0);
        if (c.logo) {
            // unscaled: the logo pixel for pixel
            int diff = 0;
            for (int y = 0; y < ph; y += 7)
                for (int x = 0; x < pw; x += 7)
                    diff += p.at(r.left + x, r.top + y) != (pl_get_pixel(logodc, x, y) & 0xFFFFFF);
            EXPECT_EQ(diff, 0);
        }
    }
    pl_select_object(logodc, oldlogo);
    pl_delete_dc(logodc);
    pl_delete_object(logo);
}

// The splash comes first: before any window of the program exists, and
// so also before the single-instance test.
TEST(SplashAtStart, ShownBeforeAnyWindow)
{
    std::string dir = test_tempdir("splashstart");
    write_text(dir + "/SPLASH.TXT", "\nWelcome aboard\n\n\n\n1\n");
    static bool shown, no_main;
    shown = no_main = false;
    td_init();
    td_dialog_clear();
    td_dialog_queue_answer("SplashDlg", [](HWND, int, void *) {
        shown = true;
        no_main = hwnd_main == nullptr;
        td_key(VK_ESCAPE);
        return 0;
    });
    bool main_after = false;
    EXPECT_EQ(run_plnr(dir, {[&] { main_after = hwnd_main != nullptr; }}), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(no_main);
    EXPECT_TRUE(main_after);
    EXPECT_EQ(td_dialog_log().front(), "SplashDlg");
}
