/*
 * Keeps the last value set for each of two status panes and turns it into text when the pane
 * paints. A setter stores the mode and numbers, then sends WM_REPAINTCOORD; the window procedure
 * draws through pane_text, which reads the stored value back and formats it with the decimals in
 * force at that moment. Both windows share one procedure, told apart by the upper flag. A value
 * set before its window exists is kept and appears at the first paint.
 */
#include "modes/panes.h"

#include <algorithm>
#include <cstdio>

#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/panel.h"
#include "services/settings.h"

HWND hwnd_upcoord, hwnd_lowcoord;

// The meaning of a and b depends on mode, and one mode can read differently on the two panes: mode
// 1 is width and height on the upper pane but a distance on the lower.
struct PANEVAL {
    int mode;
    double a, b;
};
static PANEVAL up_val, low_val;

int pane_decimals()
{
    if (border_mode) return 0;
    // Accuracies outside 0-3, negative ones included, become 4, so the precision handed to %.*f
    // stays within 0 to 4.
    return cb_accuracy >= 0 && cb_accuracy <= 3 ? cb_accuracy : 4;
}

namespace {

// Mode 3 with n 2, a 12.5 and b 90 gives "12.50 @ 90" and the degree sign. Modes other than 0 and
// 3 come out as width and height.
void format_up(int mode, int n, double a, double b, char *buf, int size)
{
    if (mode == 0)
        snprintf(buf, size, "X: %.*f Y: %.*f", n, a, n, b);
    else if (mode == 3)
        snprintf(buf, size, "%.*f @ %.0f\xB0", n, a, b);
    else
        snprintf(buf, size, "Wid: %.*f Ht: %.*f", n, a, n, b);
}

// Modes 1, 2 and 4 ignore b, and the two angle modes also ignore n because their decimals are
// fixed at 0 and 4.
void format_low(int mode, int n, double a, double b, char *buf, int size)
{
    switch (mode) {
    case 0: snprintf(buf, size, "X: %.*f Y: %.*f", n, a, n, b); break;
    case 1: snprintf(buf, size, "Distance: %.*f", n, a); break;
    case 2: snprintf(buf, size, "Angle: %.0f\xB0", a); break;
    case 4: snprintf(buf, size, "Angle: %.4f\xB0", a); break;
    default: snprintf(buf, size, "%.*f @ %.0f\xB0", n, a, b); break;
    }
}

}  // namespace

void upcoord_text(int mode, double a, double b, char *buf, int size)
{
    format_up(mode, pane_decimals(), a, b, buf, size);
}

void lowcoord_text(int mode, double a, double b, char *buf, int size)
{
    format_low(mode, pane_decimals(), a, b, buf, size);
}

int pane_widest_text(HWND hwnd)
{
    // the widest values either pane shows: five whole digits, a sign and
    // four decimals, angles up to 359.9999 degrees
    const double far = -99999.9999, angle = 359.9999;
    char text[128];
    int widest = 0;
    // Modes 0 to 4 reach each branch of both formatters. Four decimals are used whatever
    // pane_decimals returns, so the width still suffices after the accuracy setting changes.
    for (int mode = 0; mode < 5; mode++) {
        format_up(mode, 4, far, mode == 3 ? angle : far, text, sizeof text);
        widest = std::max(widest, ui_textwidth(hwnd, text));
        format_low(mode, 4, mode == 2 || mode == 4 ? angle : far, angle, text, sizeof text);
        widest = std::max(widest, ui_textwidth(hwnd, text));
    }
    return widest;
}

void upcoord_current(char *buf, int size)
{
    upcoord_text(up_val.mode, up_val.a, up_val.b, buf, size);
}

void lowcoord_current(char *buf, int size)
{
    lowcoord_text(low_val.mode, low_val.a, low_val.b, buf, size);
}

void set_upcoord(int mode, double a, double b)
{
    // Stored before the send, because the repaint handler reads up_val back to build the text.
    up_val = {mode, a, b};
    if (hwnd_upcoord) pl_send_message(hwnd_upcoord, WM_REPAINTCOORD, 0, 0);
}

void set_lowcoord(int mode, double a, double b)
{
    low_val = {mode, a, b};
    if (hwnd_lowcoord) pl_send_message(hwnd_lowcoord, WM_REPAINTCOORD, 0, 0);
}

static void pane_text(HWND hwnd, HDC hdc, int upper)
{
    char text[128];
    if (upper)
        upcoord_current(text, sizeof text);
    else
        lowcoord_current(text, sizeof text);
    RECT rc;
    pl_get_client_rect(hwnd, &rc);
    draw_panel_text(hdc, rc.right, rc.bottom, text, -1);
}

static LRESULT pane_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int upper)
{
    HWND *handle = upper ? &hwnd_upcoord : &hwnd_lowcoord;
    switch (msg) {
    case WM_CREATE:
        *handle = hwnd;
        return 0;
    case WM_PAINT:
        panel_paint(hwnd, pane_text, upper);
        return 0;
    case WM_REPAINTCOORD: panel_repaint(hwnd, pane_text, upper); return 1;
    case WM_DESTROY:
        // Cleared only while it still names this window, so the end of an older pane cannot drop
        // the handle of a newer one.
        if (*handle == hwnd) *handle = nullptr;
        return 0;
    }
    if (panel_mousemsg(hwnd, msg, lp)) return 0;
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

LRESULT UpcoordWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return pane_proc(hwnd, msg, wp, lp, 1);
}

LRESULT LowcoordWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return pane_proc(hwnd, msg, wp, lp, 0);
}

int register_pane_classes()
{
    WNDCLASS wc{};
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.lpfnWndProc = UpcoordWndProc;
    wc.lpszClassName = "PLNR:UPCOORD";
    int ok = pl_register_class(&wc);
    wc.lpfnWndProc = LowcoordWndProc;
    wc.lpszClassName = "PLNR:LOWCOORD";
    // The call stands before ok in the &&, so the second class is registered even when the first
    // failed.
    return pl_register_class(&wc) && ok;
}
