/*
 * Shows a picture with some text for a limited time at start-up. show_splash reads the
 * description, loads the picture and passes both to SplashDlgProc through splash_run, which is set
 * only while the modal dialog runs. The procedure places the text, starts the timer and paints;
 * the timer, or OK and Esc where the description allows them, leads to end_splash. The picture
 * belongs to show_splash, which deletes it once the dialog has returned.
 */
#include "shell/splash.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/textfile.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/progdir.h"

namespace {

enum { SPLASH_OK = 100, LINE1 = 101, LINE2 = 102, LINE3 = 103, FRAME = 104, PAIR1 = 106, PAIR2 = 107 };
// SPARE is the margin in pixels between the picture and each side of the frame.
enum { SPLASH_TIMER = 1, SPARE = 10 };

struct SPLASHRUN {
    const SPLASHDESC *desc;
    HBITMAP picture;
};
const SPLASHRUN *splash_run;

// One line of the file cut to 79 characters (the rest skipped), blanks
// trimmed; empty past the end of the file.
void take_line(const std::vector<std::string> &lines, size_t k, char *out)
{
    std::string line = k < lines.size() ? lines[k] : std::string();
    // 79 characters and the closing zero fill the buffer exactly. The cut comes before the
    // trimming, so leading blanks count towards the 79.
    if (line.size() > SPLASH_LINE - 1) line.resize(SPLASH_LINE - 1);
    // '\r' counts as a blank, so a line ending in CR LF leaves no stray character in a file name.
    // A line of blanks alone finds no start and becomes empty.
    size_t from = line.find_first_not_of(" \t\r");
    size_t to = line.find_last_not_of(" \t\r");
    line = from == std::string::npos ? std::string() : line.substr(from, to - from + 1);
    memcpy(out, line.c_str(), line.size() + 1);
}

// The leading decimal number of a line, 0 when there is none; kept inside
// the int range.
long long line_number(const char *text)
{
    long long v = std::strtoll(text, nullptr, 10);
    // The limits are symmetric, 2147483647 either way, so the absolute value taken for the time
    // still fits an int.
    if (v > INT_MAX) return INT_MAX;
    if (v < -(long long)INT_MAX) return -(long long)INT_MAX;
    return v;
}

void show_item(HWND dlg, int id, const char *text)
{
    HWND item = pl_get_dlg_item(dlg, id);
    if (text) pl_set_window_text(item, text);
    pl_show_window(item, text ? SW_SHOW : SW_HIDE);
}

// The non-empty lines go in the middle (one), in the pair of lines (two)
// or in all three lines (three).
void place_lines(HWND dlg, const SPLASHDESC &d)
{
    const char *t[3];
    int n = 0;
    // t collects the filled lines in order. The texts "A", "" and "B" give n = 2 and go to PAIR1
    // and PAIR2, while the other three controls are hidden.
    for (const char *line : d.text)
        if (line[0]) t[n++] = line;
    show_item(dlg, LINE1, n == 3 ? t[0] : nullptr);
    show_item(dlg, LINE2, n == 3 ? t[1] : n == 1 ? t[0] : nullptr);
    show_item(dlg, LINE3, n == 3 ? t[2] : nullptr);
    show_item(dlg, PAIR1, n == 2 ? t[0] : nullptr);
    show_item(dlg, PAIR2, n == 2 ? t[1] : nullptr);
}

void paint_picture(HWND dlg, HDC hdc, HBITMAP picture, int scale)
{
    RECT fr;
    pl_window_rect_in(pl_get_dlg_item(dlg, FRAME), dlg, &fr);
    POINT at{fr.left, fr.top};
    int fw = fr.right - fr.left, fh = fr.bottom - fr.top;
    if (fw <= 0 || fh <= 0) return;
    // The frame is composed in a memory bitmap and copied to the window in one step, so the white
    // ground does not flash up before the picture.
    HDC off = pl_create_compatible_dc(hdc);
    HBITMAP buf = pl_create_compatible_bitmap(hdc, fw, fh);
    HGDIOBJ oldbuf = pl_select_object(off, buf);
    HGDIOBJ oldpen = pl_select_object(off, pl_get_stock_object(BLACK_PEN));
    HGDIOBJ oldbrush = pl_select_object(off, pl_get_stock_object(WHITE_BRUSH));
    // The white rectangle with its black outline is also what remains to be seen when there is no
    // picture.
    pl_rectangle(off, 0, 0, fw, fh);
    pl_select_object(off, oldbrush);
    pl_select_object(off, oldpen);
    int pw = 0, ph = 0, bpp = 0;
    if (picture && pl_get_bitmap_size(picture, &pw, &ph, &bpp) && pw > 0 && ph > 0) {
        HDC src = pl_create_compatible_dc(hdc);
        HGDIOBJ oldpic = pl_select_object(src, picture);
        RECT r = splash_picturerect(pw, ph, fw, fh, scale);
        pl_set_stretch_blt_mode(off, COLORONCOLOR);
        pl_stretch_blt(off, r.left, r.top, r.right - r.left, r.bottom - r.top, src, 0, 0, pw, ph, SRCCOPY);
        pl_select_object(src, oldpic);
        pl_delete_dc(src);
    }
    pl_bit_blt(hdc, at.x, at.y, fw, fh, off, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted properly while it is selected into a device context, so the old
    // one goes back first.
    pl_select_object(off, oldbuf);
    pl_delete_object(buf);
    pl_delete_dc(off);
}

void end_splash(HWND dlg)
{
    pl_kill_timer(dlg, SPLASH_TIMER);
    pl_end_dialog(dlg, 1);
}

}  // namespace

int read_splashdesc(const char *path, SPLASHDESC *out)
{
    FILE *f = pl_fopen_read(path, PL_MAX_TEXT);
    if (!f) return 0;
    std::vector<std::string> text;
    pl_read_lines(f, &text);
    std::fclose(f);
    char lines[7][SPLASH_LINE];
    // The order is picture, three texts, time, closable, scale. Lines missing from a short file
    // come out empty and count as 0, which means the shortest time, not closable and not forced to
    // scale.
    for (size_t k = 0; k < 7; k++) take_line(text, k, lines[k]);
    memcpy(out->picture, lines[0], SPLASH_LINE);
    for (int i = 0; i < 3; i++) memcpy(out->text[i], lines[1 + i], SPLASH_LINE);
    out->closable = line_number(lines[5]) != 0;
    out->scale = line_number(lines[6]) != 0;
    // A minus sign is ignored. 15000 becomes 10000 unless the splash is closable, and 500 becomes
    // 3000 in both cases; closable is therefore read before the time.
    long long t = std::llabs(line_number(lines[4]));
    if (t > SPLASH_MAXTIME && !out->closable) t = SPLASH_MAXTIME;
    if (t < SPLASH_MINTIME) t = SPLASH_MINTIME;
    out->time = (int)t;
    return 1;
}

// pw and ph must be above 0, as the scale divides by them; paint_picture checks this before the
// call.
RECT splash_picturerect(int pw, int ph, int fw, int fh, int scale)
{
    int w = pw, h = ph;
    if (scale || ph + 2 * SPARE > fh || pw + 2 * SPARE > fw) {
        // The height sets the scale first, and the width takes over if the result would be too
        // wide. A picture of 400 x 200 in a frame of 220 x 220 starts with 200 / 200 = 1, is too
        // wide, and gets 200 / 400 = 0.5. It is drawn 200 x 100 at x 10, y 60.
        double s = double(fh - 2 * SPARE) / ph;
        if (fw - 2 * SPARE < pw * s) s = double(fw - 2 * SPARE) / pw;
        w = (int)(pw * s);
        h = (int)(ph * s);
    }
    int x = (fw - w) / 2, y = (fh - h) / 2;
    return RECT{x, y, x + w, y + h};
}

intptr_t SplashDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    // Without a running show_splash d is null: the dialog is centred, but gets no text, picture or
    // timer.
    const SPLASHDESC *d = splash_run ? splash_run->desc : nullptr;
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        if (!d) return TRUE;
        place_lines(dlg, *d);
        HWND ok = pl_get_dlg_item(dlg, SPLASH_OK);
        pl_set_focus(ok);
        if (!d->closable) pl_show_window(ok, SW_HIDE);
        pl_set_timer(dlg, SPLASH_TIMER, (UINT)d->time, nullptr);
        return FALSE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = pl_begin_paint(dlg, &ps);
        if (d) paint_picture(dlg, hdc, splash_run->picture, d->scale);
        pl_end_paint(dlg, &ps);
        return TRUE;
    }
    case WM_TIMER:
        if (wp != SPLASH_TIMER) return FALSE;
        end_splash(dlg);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == SPLASH_OK || LOWORD(wp) == IDCANCEL) {
            // Esc arrives as IDCANCEL. When the splash is not closable the command is consumed
            // without effect, and only the timer ends the dialog.
            if (d && d->closable) end_splash(dlg);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int show_splash()
{
    std::string desc;
    std::string want = std::string(prog_dir) + "SPLASH.TXT";
    if (!pl_file_exists(want) || !pl_find_path(want, &desc)) return 0;
    SPLASHDESC d;
    if (!read_splashdesc(desc.c_str(), &d)) return 0;
    // The picture is named as on the system the file was written for.
    std::string name = d.picture, file;
    for (char &c : name)
        if (c == '\\') c = '/';
    HBITMAP picture = nullptr;
    if (!name.empty() && pl_find_path(std::string(prog_dir) + name, &file)) picture = pl_load_bitmap_file(file.c_str());
    // The built-in picture serves when none is named, the file is not found or it does not load.
    if (!picture) picture = pl_load_bitmap("ZELLOGO");
    SPLASHRUN run{&d, picture};
    splash_run = &run;
    pl_dialog_box("SplashDlg", nullptr, SplashDlgProc, 0);
    // run and d are locals of this function, so the shared pointer must not outlive them.
    splash_run = nullptr;
    if (picture) pl_delete_object(picture);
    return 1;
}
