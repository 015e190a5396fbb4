/*
 * Asks short modal questions in a strip laid over the prompt line: a choice among up to five
 * buttons, or one or two numbers. The cmdline_ functions copy texts and starting values into
 * file-level variables, and choice_proc or number_proc builds the controls from them on
 * WM_INITDIALOG. number_proc writes accepted numbers back to the same variables, from which the
 * caller's values are set only after OK. A strip must therefore close before the next one is
 * prepared.
 */
#include "modes/strips.h"

#include <cstring>

#include "estimate/dlgnum.h"
#include "model/lengthtext.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "modes/prompt.h"

namespace {

// One strip at a time: its texts live here while it is open.
char choice_label[96];
char choice_captions[5][20];
int choice_count;
char num_label1[80], num_unit1[32], num_label2[96], num_unit2[16];
double num_value1, num_value2;
int num_two;
int num_nonzero;  // STRIP_NONZERO... for the strip open now

void copy_text(char *dst, size_t size, const char *src)
{
    // strncpy writes no terminator when src fills the space, so the last byte is set by hand. A
    // null src gives an empty text.
    std::strncpy(dst, src ? src : "", size - 1);
    dst[size - 1] = '\0';
}

HWND make_control(HWND dlg, const char *cls, int id, const char *text, DWORD style, int x, int y, int w, int h)
{
    // For a child window the menu argument carries the control id.
    HWND c = pl_create_window(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dlg, (HMENU)(intptr_t)id,
                              nullptr);
    if (c && ui_font) pl_send_message(c, WM_SETFONT, (WPARAM)ui_font, 0);
    return c;
}

int client_height(HWND dlg)
{
    RECT c;
    pl_get_client_rect(dlg, &c);
    return c.bottom;
}

void prompt_showagain()
{
    // Paints what the closed strip uncovered at once, without waiting for the message loop.
    if (hwnd_cmdline) pl_update_window(hwnd_cmdline);
}

intptr_t choice_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        strip_pin(dlg);
        int lw = 0;
        strip_static(dlg, STRIP_LABEL, choice_label, 5, -1, &lw, nullptr);
        // Five buttons get 70 + 15 pixels each instead of 75 + 20, which makes the row 425 wide
        // instead of 475.
        int bw = choice_count < 5 ? 75 : 70, gap = choice_count < 5 ? 20 : 15;
        // Leaves 2 pixels above and below the controls, which stand at y = 2.
        int h = client_height(dlg) - 4, x = 5 + lw + gap;
        HWND first = nullptr;
        for (int i = 0; i < choice_count; i++, x += bw + gap) {
            HWND b = make_control(dlg, "BUTTON", STRIP_BUTTON + i, choice_captions[i],
                                  WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, 2, bw, h);
            if (i == 0) first = b;
        }
        if (first) pl_set_focus(first);
        return FALSE;
    }
    case WM_WINDOWPOSCHANGING:
        strip_pinmove(dlg, lp);
        return FALSE;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        // The ids count up from STRIP_BUTTON, so 102 gives index 2. An id outside the row gives a
        // number that cmdline_choice turns into -1.
        pl_end_dialog(dlg, id == IDCANCEL ? -1 : id - STRIP_BUTTON);
        return TRUE;
    }
    }
    return FALSE;
}

void format_value(double v, char *dst)
{
    format_num(v, dst, 10, border_mode ? 0 : 4);
}

HWND make_edit(HWND dlg, int id, int x, int w, double value)
{
    // Ten characters and the terminator, the same ten that the box is limited to below.
    char text[11];
    format_value(value, text);
    HWND e = make_control(dlg, "EDIT", id, text, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, x, 2, w,
                          client_height(dlg) - 4);
    pl_send_message(e, EM_LIMITTEXT, 10, 0);
    // With the whole text selected, the first key typed replaces the value shown.
    pl_send_message(e, EM_SETSEL, 0, -1);
    return e;
}

intptr_t number_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        strip_pin(dlg);
        int lw = 0, uw = 0;
        strip_static(dlg, STRIP_LABEL, num_label1, 5, -1, &lw, nullptr);
        int ex = 5 + lw + 20, eh = client_height(dlg) - 4;
        HWND e1 = make_edit(dlg, STRIP_EDIT, ex, 100, num_value1);
        // A y from 100000 up tells strip_static where the bottom edge goes. The box reaches from 2
        // to 2 + eh, so the unit ends level with it.
        if (num_unit1[0]) strip_static(dlg, STRIP_UNIT, num_unit1, ex + 102, 100000 + 2 + eh, &uw, nullptr);
        if (num_two) {
            // The 120 covers the first box, 100 wide, and a gap of 20; a unit adds its width and
            // 4. With the box at 150 and a unit 12 wide the second label starts at 150 + 16 + 120
            // = 286.
            int l2x = ex + (num_unit1[0] ? uw + 4 : 0) + 120, l2w = 0;
            strip_static(dlg, STRIP_LABEL2, num_label2, l2x, -1, &l2w, nullptr);
            int e2x = l2x + l2w + 20;
            make_edit(dlg, STRIP_EDIT2, e2x, 100, num_value2);
            if (num_unit2[0]) strip_static(dlg, STRIP_UNIT2, num_unit2, e2x + 102, 100000 + 2 + eh, nullptr, nullptr);
        }
        pl_set_focus(e1);
        pl_send_message(e1, EM_SETSEL, 0, -1);
        // Posted, not sent, so it is handled only after this message has returned.
        pl_post_message(dlg, WM_STRIPSELECT, 0, 0);
        return FALSE;
    }
    case WM_STRIPSELECT:
        strip_selectfocus(dlg);
        return TRUE;
    case WM_WINDOWPOSCHANGING:
        strip_pinmove(dlg, lp);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            // Nothing is taken while a box holds no number; the strip stays.
            double v1 = num_value1, v2 = num_value2;
            // The numbers are read into locals, so a bad second box leaves the stored first value
            // unchanged. strip_readnum has already shown the refusal when it returns 0.
            if (!strip_readnum(dlg, STRIP_EDIT, num_label1, &v1)) return TRUE;
            if (num_two && !strip_readnum(dlg, STRIP_EDIT2, num_label2, &v2)) return TRUE;
            // For a pair a single zero is allowed: 0 and 5 pass, 0 and 0 are refused.
            if ((num_nonzero == STRIP_NONZERO && v1 == 0.0) ||
                (num_nonzero == STRIP_NONZERO_PAIR && v1 == 0.0 && v2 == 0.0)) {
                strip_refuse(dlg, STRIP_EDIT, "Sorry, zero length not accepted.");
                return TRUE;
            }
            num_value1 = v1;
            num_value2 = v2;
            pl_end_dialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            // 0 differs from IDOK, so run_number_strip reports the strip as cancelled.
            pl_end_dialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int run_number_strip(HWND owner)
{
    prompt_set("");
    intptr_t r = modal_dialog("CMDLINEDLG", owner, number_proc, 0, 1);
    // The rule holds for one strip only and is dropped after OK and Esc alike. cmdline_nonzero
    // must be called again before each strip that needs it.
    num_nonzero = STRIP_ANYVALUE;
    prompt_showagain();
    return r == IDOK ? 1 : 0;
}

}  // namespace

void cmdline_nonzero(int how) { num_nonzero = how; }

int cmdline_choice(HWND owner, const char *label, const char *const *captions, int n)
{
    // Held to the five rows of choice_captions. captions, unless null, must have an entry for each
    // button that remains; null gives blank buttons.
    if (n < 1) n = 1;
    if (n > 5) n = 5;
    copy_text(choice_label, sizeof choice_label, label);
    for (int i = 0; i < n; i++) copy_text(choice_captions[i], sizeof choice_captions[i], captions ? captions[i] : "");
    choice_count = n;
    intptr_t r = modal_dialog("CMDLINEDLG", owner, choice_proc, 0, 1);
    prompt_showagain();
    return r >= 0 && r < n ? (int)r : -1;
}

int cmdline_getnum(HWND owner, const char *label, double *value, const char *unit)
{
    copy_text(num_label1, sizeof num_label1, label);
    copy_text(num_unit1, sizeof num_unit1, unit);
    // Clears what an earlier strip with two numbers left behind.
    num_label2[0] = num_unit2[0] = '\0';
    num_value1 = value ? *value : 0.0;
    num_two = 0;
    int r = run_number_strip(owner);
    if (r == 1 && value) *value = num_value1;
    return r;
}

int cmdline_get2nums(HWND owner, const char *label1, const char *label2, double *value1, double *value2,
                     const char *unit1, const char *unit2)
{
    copy_text(num_label1, sizeof num_label1, label1);
    copy_text(num_unit1, sizeof num_unit1, unit1);
    copy_text(num_label2, sizeof num_label2, label2);
    copy_text(num_unit2, sizeof num_unit2, unit2);
    // A null pointer starts its box at 0, and the number typed there is dropped at the end.
    num_value1 = value1 ? *value1 : 0.0;
    num_value2 = value2 ? *value2 : 0.0;
    num_two = 1;
    int r = run_number_strip(owner);
    if (r == 1) {
        if (value1) *value1 = num_value1;
        if (value2) *value2 = num_value2;
    }
    return r;
}
