/*
 * Keeps the toolbar's shared state (current group, busy flag, pressed list, group order) and
 * carries out the operations that change it. With a window, press, release and group selection go
 * to it as messages and its procedure updates the state; without one, the state is changed here
 * directly. These operations also append to toolbar_events. Stepping, the group menu, the settings
 * and the dialog all work from one order array, which tb_set_positions rebuilds as a permutation.
 */
#include "modes/toolbar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/ini.h"
#include "services/messages.h"
#include "services/progdir.h"
#include "services/settings_parts.h"

int toolbar_group;
int toolbar_busy;
int toolbar_busygrey[4];
// Must hold each group number exactly once: tb_position_of searches it for a group, and
// tb_step_group walks it as a ring.
int tb_order[TB_GROUPS] = {0, 1, 2, 3, 4, 5, 6, 7};
int tb_loopable[TB_GROUPS] = {1, 1, 1, 1, 1, 1, 1, 1};
std::vector<TBPRESSED> tb_pressed;
std::vector<std::string> toolbar_events;
int toolbar_lastpage = -1, toolbar_lastbutton;

namespace {

void note(const char *what, int a, int b)
{
    toolbar_events.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
}

void repaint_now()
{
    if (!hwnd_toolbar) return;
    pl_invalidate_rect(hwnd_toolbar, nullptr, FALSE);
    pl_update_window(hwnd_toolbar);
}

}  // namespace

int toolbar_ispressed(int page, int button)
{
    for (const TBPRESSED &p : tb_pressed)
        if (p.page == page && p.button == button) return 1;
    return 0;
}

void tb_pressed_add(int page, int button)
{
    // A full list or a duplicate is dropped silently. Since a pair is stored at most once, one
    // release undoes repeated presses.
    if (tb_pressed.size() < TB_PRESSED_MAX && !toolbar_ispressed(page, button)) tb_pressed.push_back({page, button});
}

void tb_pressed_remove(int page, int button)
{
    tb_pressed.erase(std::remove_if(tb_pressed.begin(), tb_pressed.end(),
                                    [&](const TBPRESSED &p) { return p.page == page && p.button == button; }),
                     tb_pressed.end());
}

void toolbar_setbusy(int grey1, int grey3, int grey2, int grey5)
{
    toolbar_busy = 1;
    // The slots follow the parameter order 1, 3, 2, 5, not the button numbers; fixed_form does the
    // same mapping when painting.
    toolbar_busygrey[0] = grey1;
    toolbar_busygrey[1] = grey3;
    toolbar_busygrey[2] = grey2;
    toolbar_busygrey[3] = grey5;
    toolbar_events.push_back("busy");
    repaint_now();
}

void toolbar_clearbusy()
{
    toolbar_busy = 0;
    toolbar_events.push_back("idle");
    repaint_now();
}

// Without the window (tests of commands alone) the list is kept directly.
void toolbar_press(int page, int button)
{
    note("press", page, button);
    // The page is kept as passed, while the pressed list folds a nonzero page to 1.
    toolbar_lastpage = page;
    toolbar_lastbutton = button;
    if (hwnd_toolbar)
        pl_send_message(hwnd_toolbar, WM_PRESSBUTTON, MAKEWPARAM(page, button), 0);
    else
        tb_pressed_add(page == 0 ? 0 : 1, button);
}

void toolbar_release(int page, int button)
{
    note("release", page, button);
    if (hwnd_toolbar)
        pl_send_message(hwnd_toolbar, WM_RELEASEBUTTON, MAKEWPARAM(page, button), 0);
    else
        tb_pressed_remove(page == 0 ? 0 : 1, button);
}

void toolbar_selectgroup(int group)
{
    toolbar_events.push_back("group " + std::to_string(group));
    if (hwnd_toolbar) {
        pl_send_message(hwnd_toolbar, WM_SELECTGROUP, (WPARAM)group, 0);
        return;
    }
    if (group >= 0 && group < TB_GROUPS) toolbar_group = group;
    // Entries hold only a button number, not its group, so one left behind would show as pressed
    // on the new group's button of that number.
    tb_pressed.erase(std::remove_if(tb_pressed.begin(), tb_pressed.end(),
                                    [](const TBPRESSED &p) { return p.page == 1; }),
                     tb_pressed.end());
}

void toolbar_repaintgroup()
{
    toolbar_events.push_back("repaint");
    if (!hwnd_toolbar) return;
    RECT r;
    pl_get_client_rect(hwnd_toolbar, &r);
    // Starts just above the title bar, so the fixed buttons, which end higher up, are not
    // repainted.
    r.top = 140;
    pl_invalidate_rect(hwnd_toolbar, &r, FALSE);
    pl_update_window(hwnd_toolbar);
}

int tb_position_of(int group)
{
    for (int i = 0; i < TB_GROUPS; i++)
        if (tb_order[i] == group) return i;
    return 0;
}

int tb_step_group(int dir)
{
    int start = tb_position_of(toolbar_group);
    int pos = start;
    // Skips groups marked as not loopable. The walk stops on coming back to its start, so with no
    // other loopable group the current one is returned.
    do {
        // Adding TB_GROUPS keeps the remainder from going negative: from position 0 with dir -1,
        // (0 - 1 + 8) % 8 gives 7.
        pos = (pos + dir + TB_GROUPS) % TB_GROUPS;
    } while (pos != start && !tb_loopable[tb_order[pos]]);
    return tb_order[pos];
}

void tb_set_positions(const int positions[TB_GROUPS])
{
    int taken[TB_GROUPS] = {0};
    for (int g = 0; g < TB_GROUPS; g++) {
        int p = positions[g];
        // A position out of range or already taken is replaced by the lowest free one. With wishes
        // 2, 2, 0 for groups 0 to 2, group 0 gets 2, group 1 gets 0 and group 2 gets 1. There are
        // as many slots as groups, so the search finds one.
        if (p < 0 || p >= TB_GROUPS || taken[p]) {
            p = 0;
            while (taken[p]) p++;
        }
        taken[p] = 1;
        tb_order[p] = g;
    }
}

int toolbar_help()
{
    if (!hwnd_toolbar) return 0;
    POINT pt;
    if (!pl_get_cursor_pos(&pt)) return 0;
    pl_screen_to_client(hwnd_toolbar, &pt);
    RECT r;
    pl_get_client_rect(hwnd_toolbar, &r);
    if (!pl_pt_in_rect(&r, pt)) return 0;
    int page, button;
    if (!tb_hit(pt.x, pt.y, &page, &button)) return 0;
    int id = page == 0 ? tb_fixed[button].help : tb_group_buttons[toolbar_group][button].help;
    char file[300];
    snprintf(file, sizeof file, "%splnr.hlp>window1", prog_dir);
    pl_help_context(hwnd_main, file, id);
    return 1;
}

void toolbar_readsettings()
{
    int positions[TB_GROUPS];
    // The default is the group's own number, so without stored keys the order is 0 to 7.
    for (int g = 0; g < TB_GROUPS; g++) positions[g] = inisec_getint("TOOLBAR", tb_position_key[g], g);
    tb_set_positions(positions);
    char text[81];
    inisec_getstr("TOOLBAR", "suppress_popup", "00000000", sizeof text, text);
    size_t n = strlen(text);
    // Only a '1' takes a group out of the stepping. Groups beyond the end of a short text stay in:
    // "01" excludes group 1 alone.
    for (int g = 0; g < TB_GROUPS; g++) tb_loopable[g] = !((size_t)g < n && text[g] == '1');
}

void toolbar_writesettings()
{
    for (int g = 0; g < TB_GROUPS; g++) inisec_putint("TOOLBAR", tb_position_key[g], tb_position_of(g));
    char text[TB_GROUPS + 1];
    for (int g = 0; g < TB_GROUPS; g++) text[g] = tb_loopable[g] ? '0' : '1';
    text[TB_GROUPS] = '\0';
    inisec_putstr("TOOLBAR", "suppress_popup", text);
}

// The assignment runs as this constant is initialised at program start, so the two functions are
// registered without a call from elsewhere.
const bool toolbar_settings_hooked = (toolbar_settingspart = {toolbar_readsettings, toolbar_writesettings}, true);

// "Popup Toolbars": which groups the arrows step through and their order.
intptr_t ToolbarDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        for (int g = 0; g < TB_GROUPS; g++) {
            // Control ids are built from the group number: check boxes from 100, position fields
            // from 120. Positions are shown from 1 but stored from 0.
            pl_check_dlg_button(dlg, 100 + g, tb_loopable[g] ? BST_CHECKED : BST_UNCHECKED);
            pl_send_dlg_item_message(dlg, 120 + g, EM_LIMITTEXT, 2, 0);
            pl_set_dlg_item_int(dlg, 120 + g, (UINT)(tb_position_of(g) + 1), FALSE);
        }
        pl_set_focus(pl_get_dlg_item(dlg, 100));
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 140: {
            int positions[TB_GROUPS];
            for (int g = 0; g < TB_GROUPS; g++) {
                tb_loopable[g] = pl_is_dlg_button_checked(dlg, 100 + g) == BST_CHECKED;
                BOOL ok = FALSE;
                int v = (int)pl_get_dlg_item_int(dlg, 120 + g, &ok, TRUE);
                // An unreadable field becomes -1, which tb_set_positions turns into the lowest
                // free position.
                positions[g] = ok ? v - 1 : -1;
            }
            tb_set_positions(positions);
            // The menu lists groups in tb_order, so it is rebuilt after the order changes.
            if (hwnd_toolbar) pl_send_message(hwnd_toolbar, WM_BUILDGROUPMENU, 0, 0);
            pl_end_dialog(dlg, 1);
            return TRUE;
        }
        case 141:
            // Resets only the controls; the stored order and flags change when 140 is pressed.
            for (int g = 0; g < TB_GROUPS; g++) {
                pl_check_dlg_button(dlg, 100 + g, BST_CHECKED);
                pl_set_dlg_item_int(dlg, 120 + g, (UINT)(g + 1), FALSE);
            }
            return TRUE;
        case 142:
        case IDCANCEL:
            pl_end_dialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
