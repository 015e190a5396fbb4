/*
 * Keeps the strips over the prompt line and supplies their common parts: labels sized to their
 * text, selection of a box's text, and the reading of numbers. strip_pin places a strip once when
 * it opens, and strip_pinmove holds it there when a later move is announced. strip_readnum hands
 * bad input to strip_refuse, which shows the message and returns the user to the box.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "estimate/dlgnum.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/strips.h"

void strip_pin(HWND dlg)
{
    RECT r;
    // Without a prompt line the strip stays where the dialog was created.
    if (!hwnd_cmdline || !pl_get_window_rect(hwnd_cmdline, &r)) return;
    pl_move_window(dlg, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// A move away from the prompt line is turned into a move onto it.
int strip_pinmove(HWND, LPARAM lp)
{
    WINDOWPOS *pos = (WINDOWPOS *)lp;
    RECT r;
    if (!pos || (pos->flags & SWP_NOMOVE) || !hwnd_cmdline || !pl_get_window_rect(hwnd_cmdline, &r)) return 0;
    // Changing the structure in place redirects the move before it happens; the size is not
    // touched.
    pos->x = r.left;
    pos->y = r.top;
    return 1;
}

static int strip_textheight(HWND dlg)
{
    HDC dc = pl_get_dc(dlg);
    if (!dc) return 0;
    // Measured in the font the label will get, so that the static fits its text.
    HGDIOBJ old = ui_font ? pl_select_object(dc, ui_font) : nullptr;
    SIZE sz{0, 0};
    pl_get_text_extent(dc, "Xg", 2, &sz);
    if (old) pl_select_object(dc, old);
    pl_release_dc(dlg, dc);
    return sz.cy;
}

HWND strip_static(HWND dlg, int id, const char *text, int x, int y, int *width, int *height)
{
    int w = ui_textwidth(dlg, text), h = strip_textheight(dlg);
    if (y < 0) {  // centred vertically
        RECT c;
        pl_get_client_rect(dlg, &c);
        y = (c.bottom - h) / 2;
    } else if (y >= 100000) {  // bottom at y - 100000
        // With text 16 high, a y of 100022 gives 22 - 16 = 6.
        y = y - 100000 - h;
    }
    HWND s = pl_create_window(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x, y, w, h, dlg,
                              (HMENU)(intptr_t)id, nullptr);
    if (s && ui_font) pl_send_message(s, WM_SETFONT, (WPARAM)ui_font, 0);
    if (width) *width = w;
    if (height) *height = h;
    return s;
}

void strip_selectfocus(HWND dlg)
{
    HWND f = pl_get_focus();
    // A focus outside the strip is left alone.
    if (f && pl_is_child(dlg, f)) pl_send_message(f, EM_SETSEL, 0, -1);
}

void strip_refuse(HWND dlg, int id, const char *text)
{
    // The message comes first, because it takes the focus while it is open.
    error_box(text);
    HWND box = pl_get_dlg_item(dlg, id);
    if (!box) return;
    pl_set_focus(box);
    pl_send_message(box, EM_SETSEL, 0, -1);
}

int strip_readnum(HWND dlg, int id, const char *label, double *value)
{
    if (read_dlgnum(dlg, id, 10, value)) return 1;
    // The field as its label names it: "LENGTH OF BASE    H:" is LENGTH OF BASE H.
    std::string name;
    // A space is kept only after another character, which drops leading spaces and shrinks runs to
    // one. A null label gives an empty name.
    for (const char *p = label ? label : ""; *p; p++)
        if (*p != ' ' || (!name.empty() && name.back() != ' ')) name += *p;
    while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
    char text[160];
    std::snprintf(text, sizeof text, "Sorry, %s is not a number.", name.c_str());
    strip_refuse(dlg, id, text);
    return 0;
}
