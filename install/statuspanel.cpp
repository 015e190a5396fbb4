/*
 * Loads the frame's background and logo, draws the status panel and paints the header band of the
 * wizard pages. load_bitmaps runs first, since the panel's size and text position follow from the
 * logo; free_bitmaps undoes it. Step texts pass through show_status into status_text, and a
 * message sent to the panel window then draws them at once from that shared buffer. Pages call
 * paint_page with their number, which selects the title and subtitle.
 */
#include "install/statuspanel.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "install/product.h"
#include "install/findcopies.h"
#include "model/folderlist.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/window.h"

HBITMAP back_bmp, logo_bmp;
int back_w, back_h, back_stretched;
int logo_w, logo_h;
int panel_w, panel_h, panel_textx;
HWND panel_wnd;
char status_text[128];

void load_bitmaps()
{
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    // Assume the picture from the medium; the flag is cleared below when the built-in one is used,
    // and the frame's painting reads it to choose between one copy and tiling.
    back_stretched = 1;
    back_w = back_h = 0;
    char path[INST_PATHLEN + 16];
    snprintf(path, sizeof path, "%sBACKGRND.BMP", media_dir);
    HBITMAP pic = pl_load_bitmap_file(path);
    if (pic) {
        int bpp;
        // For a stretched background these stay the size of the source picture, not of back_bmp;
        // the frame then just tests them for nonzero.
        pl_get_bitmap_size(pic, &back_w, &back_h, &bpp);
        RECT screen;
        pl_get_window_rect(pl_get_desktop_window(), &screen);
        int sw = screen.right + 1, sh = screen.bottom + 1;
        HDC sdc = pl_create_compatible_dc(nullptr);
        // Scaling is done once, into a screen-sized bitmap, so that each later repaint is a plain
        // copy.
        back_bmp = pl_create_compatible_bitmap(nullptr, sw, sh);
        HDC ddc = pl_create_compatible_dc(nullptr);
        HGDIOBJ os = pl_select_object(sdc, pic);
        HGDIOBJ od = pl_select_object(ddc, back_bmp);
        pl_stretch_blt(ddc, 0, 0, sw, sh, sdc, 0, 0, back_w, back_h, SRCCOPY);
        // Both bitmaps are deselected before their contexts go: pic can then be deleted, and
        // back_bmp stays usable by other contexts.
        pl_select_object(sdc, os);
        pl_select_object(ddc, od);
        pl_delete_dc(sdc);
        pl_delete_dc(ddc);
        pl_delete_object(pic);
    } else {
        back_stretched = 0;
        back_bmp = pl_load_bitmap(product.col[PC_BACKBMP]);
        int bpp;
        if (!back_bmp || !pl_get_bitmap_size(back_bmp, &back_w, &back_h, &bpp)) back_w = back_h = 0;
    }
    logo_bmp = pl_load_bitmap(product.col[PC_LOGOBMP]);
    int bpp;
    if (!logo_bmp || !pl_get_bitmap_size(logo_bmp, &logo_w, &logo_h, &bpp)) logo_w = logo_h = 0;
    status_text[0] = '\0';
    // The text starts 10 right of the logo's width, as the logo is drawn at 5 with 5 to spare
    // after it. A 100 x 70 logo gives a panel of 515 x 80 with text at x 110.
    if (logo_w && logo_h) {
        panel_w = logo_w + 415;
        panel_h = logo_h + 10;
        panel_textx = logo_w + 10;
    } else {
        panel_w = 410;
        panel_h = 80;
        panel_textx = 5;
    }
    pl_set_cursor(old);
}

void free_bitmaps()
{
    if (back_bmp) pl_delete_object(back_bmp);
    if (logo_bmp) pl_delete_object(logo_bmp);
    // Cleared so that a paint or a second call after this finds no deleted handles.
    back_bmp = logo_bmp = nullptr;
    back_w = back_h = logo_w = logo_h = 0;
}

static HFONT panel_font(int height, int weight)
{
    LOGFONT lf = {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    strcpy(lf.lfFaceName, "Times New Roman");
    return pl_create_font_indirect(&lf);
}

// Measures with the font selected for a moment and puts the old one back, so the caller may still
// delete the font.
static int font_height(HDC dc, HFONT font)
{
    HGDIOBJ old = pl_select_object(dc, font);
    TEXTMETRIC tm;
    pl_get_text_metrics(dc, &tm);
    pl_select_object(dc, old);
    return tm.tmHeight;
}

// Draws the whole panel into a memory bitmap and copies it to the window in one go, so quickly
// changing texts do not flicker. The text comes from status_text, which the caller must have set
// before.
static void paint_messagewnd(HWND hwnd, HDC wdc)
{
    RECT rc;
    pl_get_client_rect(hwnd, &rc);
    HDC mdc = pl_create_compatible_dc(wdc);
    HBITMAP mbmp = pl_create_compatible_bitmap(wdc, rc.right, rc.bottom);
    HGDIOBJ obmp = pl_select_object(mdc, mbmp);
    HGDIOBJ obr = pl_select_object(mdc, pl_get_stock_object(LTGRAY_BRUSH));
    HGDIOBJ open = pl_select_object(mdc, pl_get_stock_object(WHITE_PEN));
    pl_rectangle(mdc, 0, 0, rc.right, rc.bottom);
    if (logo_bmp) {
        HDC ldc = pl_create_compatible_dc(mdc);
        HGDIOBJ ol = pl_select_object(ldc, logo_bmp);
        pl_bit_blt(mdc, 5, 5, logo_w, logo_h, ldc, 0, 0, SRCCOPY);
        pl_select_object(ldc, ol);
        pl_delete_dc(ldc);
    }
    pl_set_bk_mode(mdc, TRANSPARENT);
    pl_set_bk_color(mdc, RGB(192, 192, 192));
    HFONT head = panel_font(18, FW_BOLD), step = panel_font(16, FW_NORMAL);
    int h1 = font_height(mdc, head), h2 = font_height(mdc, step);
    // Centres a block of title, one blank step line and the step text. With a height of 80, h1 18
    // and h2 16, y1 is (80 - 18 - 32) / 2 = 15 and y2 is 49.
    int y1 = (rc.bottom - h1 - 2 * h2) / 2, y2 = y1 + h1 + h2;
    char title[PRODUCT_COLLEN];
    strcpy(title, product.col[PC_TITLE]);
    // The cast keeps bytes above 127 from reaching toupper as negative values, which it does not
    // accept.
    for (char *p = title; *p; p++) *p = (char)toupper((unsigned char)*p);
    HGDIOBJ ofont = pl_select_object(mdc, head);
    pl_set_text_color(mdc, RGB(0, 0, 255));
    pl_text_out(mdc, panel_textx, y1, title, -1);
    pl_select_object(mdc, step);
    pl_set_text_color(mdc, RGB(0, 0, 0));
    pl_text_out(mdc, panel_textx, y2, status_text, -1);
    pl_select_object(mdc, ofont);
    pl_delete_object(head);
    pl_delete_object(step);
    pl_bit_blt(wdc, 0, 0, rc.right, rc.bottom, mdc, 0, 0, SRCCOPY);
    // The original objects go back in before the bitmap and the context are deleted, as a selected
    // bitmap cannot be deleted.
    pl_select_object(mdc, obr);
    pl_select_object(mdc, open);
    pl_select_object(mdc, obmp);
    pl_delete_object(mbmp);
    pl_delete_dc(mdc);
}

LRESULT MessageWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = pl_begin_paint(hwnd, &ps);
        paint_messagewnd(hwnd, dc);
        pl_end_paint(hwnd, &ps);
        return 0;
    }
    // Sent by show_status to draw now through a plain window context, without waiting for a paint
    // message that a busy step would not fetch.
    case WM_UPDATESTATUS: {
        HDC dc = pl_get_dc(hwnd);
        paint_messagewnd(hwnd, dc);
        pl_release_dc(hwnd, dc);
        return 0;
    }
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

void show_messagewnd()
{
    status_text[0] = '\0';
    // Before the panel window exists, clearing the text is all there is to do.
    if (!panel_wnd) return;
    pl_show_window(panel_wnd, SW_SHOW);
    // The window is created with no size; it gets its place and its size from load_bitmaps here.
    pl_move_window(panel_wnd, 5, 5, panel_w, panel_h, TRUE);
}

void hide_messagewnd()
{
    if (panel_wnd) pl_show_window(panel_wnd, SW_HIDE);
    if (install_frame) pl_set_foreground_window(install_frame);
}

// The steps run outside the message loop, the search for many seconds: each
// text is put on the display as its step starts, the search's folders at a
// screen's pace (every: each time).
static void show_status(const char *text, int every)
{
    // Stored even without a panel; longer texts are cut to 127 characters.
    strcpy_max(text, status_text, (int)sizeof status_text - 1);
    if (!panel_wnd) return;
    pl_send_message(panel_wnd, WM_UPDATESTATUS, 0, 0);
    static DWORD shown;
    DWORD now = pl_get_tick_count();
    // The panel is already drawn by now; just the peek below is skipped within 20 ms of the last
    // one. Being unsigned, the difference stays right when the tick count wraps.
    if (!every && now - shown < 20) return;
    shown = now;
    MSG m;
    // Nothing is taken from the queue: the call gives the platform its turn, and input waits for
    // the real loop.
    pl_peek_message(&m, nullptr, 0, 0, PM_NOREMOVE);
}

void set_status(const char *text) { show_status(text, 1); }

void show_searchstatus(const char *folder)
{
    char dir[INST_PATHLEN];
    strcpy_max(folder, dir, INST_PATHLEN - 1);
    set_trailslash(dir, INST_PATHLEN, 0);
    std::string shown = pl_shown_name(dir);
    char head[36];
    strcpy_max(shown.c_str(), head, 35);
    char text[128];
    // A name of 36 bytes or more loses its end and gets a "~" to show it: of 40 bytes the first 35
    // remain. The size is tested on the full name, since head is already cut.
    snprintf(text, sizeof text, shown.size() >= 36 ? "Searching [%d] %s~..." : "Searching [%d] %s...", search_count,
             head);
    show_status(text, 0);
}

void center_window(HWND hwnd)
{
    RECT pr, wr;
    HWND parent = pl_get_parent(hwnd);
    pl_get_window_rect(parent ? parent : pl_get_desktop_window(), &pr);
    pl_get_window_rect(hwnd, &wr);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    // Half the difference in size is added to the parent's edge: 300 wide in a parent from 100 to
    // 900 gives 100 + 250 = 350. A window larger than its parent gets an offset below zero.
    int x = pr.left + ((pr.right - pr.left) - w) / 2;
    int y = pr.top + ((pr.bottom - pr.top) - h) / 2;
    pl_set_window_pos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void pageheader_texts(int number, char *title, char *subtitle, int size)
{
    static const struct {
        int number;
        const char *title, *subtitle;
    } pages[] = {
        {0, "Welcome", "Welcome to the %s installation wizard."},
        {2, "Search for %s", "Search for currently installed versions of %s."},
        {3, "Install Type", "Specify install type."},
        {4, "Install Folder", "Specify install folder."},
        {5, "Install Components and Tasks", "Specify components to install and tasks to accomplish."},
        {6, "Install Overview", "Confirm install folder, components and tasks."},
        {7, "View README.TXT File", "Read information in README.TXT file."},
        {8, "Finish", "Finish the %s installation wizard."},
    };
    title[0] = subtitle[0] = '\0';
    for (const auto &p : pages)
        if (p.number == number) {
            // The product name is passed for every page; snprintf ignores it where the text has no
            // %s.
            snprintf(title, size, p.title, product.col[PC_NAME]);
            snprintf(subtitle, size, p.subtitle, product.col[PC_NAME]);
        }
}

void paint_pageheader(HWND page, int number)
{
    HWND band = pl_get_dlg_item(page, 300);
    // Every page's template uses the frame font, 8 point "MS Sans Serif".
    LOGFONT lf = {};
    // A negative height asks for character height without the internal leading: 8 point at 96 dpi
    // is 8 * 96 / 72, about 11.
    lf.lfHeight = -11;
    strcpy(lf.lfFaceName, "MS Sans Serif");
    lf.lfWeight = FW_BOLD;
    HFONT bold = pl_create_font_indirect(&lf);
    lf.lfWeight = FW_NORMAL;
    HFONT normal = pl_create_font_indirect(&lf);
    int band_h = 0;
    if (band) {
        RECT r;
        pl_window_rect_in(band, page, &r);
        // The band reaches down to the top of control 300; without that control its height stays
        // 0.
        band_h = r.top;
    }
    RECT rc;
    pl_get_client_rect(page, &rc);
    HDC dc = pl_get_dc(page);
    HGDIOBJ obr = pl_select_object(dc, pl_get_stock_object(WHITE_BRUSH));
    HGDIOBJ open = pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
    // Left, top and right edges fall outside the client area, so of the black outline only the
    // bottom line at band_h shows.
    pl_rectangle(dc, -1, -1, rc.right + 1, band_h + 1);
    HGDIOBJ ofont = pl_select_object(dc, bold);
    TEXTMETRIC tm;
    pl_get_text_metrics(dc, &tm);
    // Three line heights are centred: title, gap, subtitle. With band_h 59 and h 13, y is 10 and
    // the subtitle stands at 36.
    int h = tm.tmHeight, y = (band_h - 3 * h) / 2;
    char title[128], subtitle[128];
    pageheader_texts(number, title, subtitle, sizeof title);
    pl_set_bk_mode(dc, TRANSPARENT);
    pl_set_text_color(dc, RGB(0, 0, 0));
    pl_text_out(dc, 20, y, title, -1);
    pl_select_object(dc, normal);
    pl_text_out(dc, 30, y + 2 * h, subtitle, -1);
    pl_select_object(dc, ofont);
    pl_select_object(dc, obr);
    pl_select_object(dc, open);
    pl_release_dc(page, dc);
    pl_delete_object(bold);
    pl_delete_object(normal);
}

void paint_page(HWND page, int number)
{
    PAINTSTRUCT ps;
    // This pair draws nothing but marks the page as painted; without it WM_PAINT would keep
    // coming. The header then goes through a normal context, not clipped to the update region.
    pl_begin_paint(page, &ps);
    pl_end_paint(page, &ps);
    paint_pageheader(page, number);
}
