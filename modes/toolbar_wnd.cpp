// The toolbar window: painting, the mouse, the group menu and the private
// messages that press and release its buttons.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/menu.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "services/cmdids.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/toolbar.h"

namespace {

// Client y coordinates. The title spans 141 to 161, the click limit is exclusive, and the group's
// cells begin below it.
enum { TITLE_TOP = 141, TITLE_H = 20, TITLE_CLICK_BOTTOM = 162, GROUP_TOP = 164, FIXED_TOP = 1 };

// A hold lasts from button down until button up or loss of the capture. During it drawn_pressed
// follows the pointer, so the button rises when the mouse slides off without the hold ending.
struct MOUSESTATE {
    int held_page = -1, held_button = -1;  // button held down, page -1 none
    int drawn_pressed = 0;
    int hover_page = -1, hover_button = -1;  // button of the hint shown
};
MOUSESTATE ms;
// Owned here: a rebuild destroys the previous menu, and WM_DESTROY resets the handle to null.
HMENU group_menu;

int command_running()
{
    // Whether clicks are accepted depends on these flags and not on toolbar_busy, which here only
    // changes the painting.
    return cur_mode != MODE_IDLE || selectmode_on || selectcur_on;
}

void cell_of(int page, int button, RECT *r)
{
    // Even buttons go left, odd ones right. Cells are 25 wide but 24 apart, so neighbours overlap
    // by one pixel; fixed button 3 starts at x 25, y 25.
    int x = (button % 2) ? 25 : 1;
    int y = page == 0 ? FIXED_TOP + 24 * (button / 2) : GROUP_TOP + 24 * (button / 2);
    pl_set_rect(r, x, y, x + TB_CELL, y + TB_CELL);
}

const TBBUTTON &button_of(int page, int button)
{
    // For page 1 the number is looked up in the current group, so it must be below that group's
    // count.
    return page == 0 ? tb_fixed[button] : tb_group_buttons[toolbar_group][button];
}

void draw_button(HDC hdc, int page, int button, int form)
{
    HBITMAP bmp = tb_bitmap(button_of(page, button).bitmap, form);
    if (!bmp) return;
    int w, h, bpp;
    pl_get_bitmap_size(bmp, &w, &h, &bpp);
    RECT r;
    cell_of(page, button, &r);
    HDC mem = pl_create_compatible_dc(hdc);
    HGDIOBJ old = pl_select_object(mem, bmp);
    pl_bit_blt(hdc, r.left, r.top, w, h, mem, 0, 0, SRCCOPY);
    // The cached bitmap must be released from this device context, or it could not be selected for
    // the next painting.
    pl_select_object(mem, old);
    pl_delete_dc(mem);
}

// Fixed buttons 1, 3, 2 and 5 keep working while busy unless their flag greys them.
int held_down(int page, int b)
{
    return ms.held_page == page && ms.held_button == b && ms.drawn_pressed;
}

int fixed_form(int b)
{
    // Pressed is tested before busy, so the button of a running command stays down instead of
    // turning grey.
    if (toolbar_ispressed(0, b) || held_down(0, b)) return 1;
    // Turns the button number into its slot in toolbar_busygrey. After toolbar_setbusy(0, 0, 0,
    // 1), buttons 1, 2 and 3 look normal and button 5 is greyed through slot 3.
    int exempt = b == 1 ? 0 : b == 3 ? 1 : b == 2 ? 2 : b == 5 ? 3 : -1;
    if (exempt >= 0 && !toolbar_busygrey[exempt]) return 0;
    return toolbar_busy ? 2 : 0;
}

int group_form(int b)
{
    if (toolbar_ispressed(1, b) || held_down(1, b)) return 1;
    return toolbar_busy ? 2 : 0;
}

void draw_title(HDC hdc, int width)
{
    // While busy the arrows are filled with the brush that paint uses for the background, so they
    // blend into it.
    int colour = toolbar_busy ? 2 : 12;
    HGDIOBJ oldb = pl_select_object(hdc, palette_brush[colour]);
    HGDIOBJ oldp = pl_select_object(hdc, palette_pen[0][colour]);
    // Each arrow points outward, its tip at y 151 halfway down the title. The bases stand two
    // pixels either side of the middle.
    POINT left[3] = {{2, 151}, {width / 2 - 2, 141}, {width / 2 - 2, 161}};
    POINT right[3] = {{width - 3, 151}, {width / 2 + 2, 141}, {width / 2 + 2, 161}};
    pl_polygon(hdc, left, 3);
    pl_polygon(hdc, right, 3);
    pl_select_object(hdc, oldb);
    pl_select_object(hdc, oldp);
    char title[32];
    // The border group shows which border is current: a current_border of 0 reads "Border A", 2
    // reads "Border C".
    if (toolbar_group == 7)
        snprintf(title, sizeof title, "Border %c", 'A' + current_border);
    else
        snprintf(title, sizeof title, "%s", tb_group_title[toolbar_group]);
    HGDIOBJ oldf = pl_select_object(hdc, ui_font);
    pl_set_bk_mode(hdc, TRANSPARENT);
    pl_set_text_color(hdc, RGB(0, 0, 0));
    SIZE sz;
    int len = (int)strlen(title);
    pl_get_text_extent(hdc, title, len, &sz);
    pl_text_out(hdc, (width - sz.cx) / 2, TITLE_TOP + (TITLE_H - sz.cy) / 2, title, len);
    pl_select_object(hdc, oldf);
}

void paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = pl_begin_paint(hwnd, &ps);
    RECT r;
    pl_get_client_rect(hwnd, &r);
    // Painting is clipped to the invalidated area, so redrawing one button may run through all of
    // this and still touch only its cell.
    pl_fill_rect(hdc, &r, palette_brush[2]);
    for (int b = 0; b < TB_FIXED; b++) draw_button(hdc, 0, b, fixed_form(b));
    draw_title(hdc, r.right);
    for (int b = 0; b < tb_group_count[toolbar_group]; b++) draw_button(hdc, 1, b, group_form(b));
    pl_end_paint(hwnd, &ps);
}

void redraw_button(HWND hwnd, int page, int button)
{
    RECT r;
    cell_of(page, button, &r);
    pl_invalidate_rect(hwnd, &r, FALSE);
    // Paints at once, so the button is seen to move before a command starts.
    pl_update_window(hwnd);
}

void build_group_menu()
{
    if (group_menu) pl_destroy_menu(group_menu);
    group_menu = pl_create_popup_menu();
    // An item's id is its position, not its group, so the menu has to be rebuilt whenever tb_order
    // changes.
    for (int i = 0; i < TB_GROUPS; i++) pl_append_menu(group_menu, MF_STRING, (uintptr_t)i, tb_group_menu[tb_order[i]]);
}

void show_group(HWND hwnd, int group)
{
    if (group < 0 || group >= TB_GROUPS) return;
    int changed = group != toolbar_group;
    toolbar_group = group;
    tb_pressed.erase(std::remove_if(tb_pressed.begin(), tb_pressed.end(),
                                    [](const TBPRESSED &p) { return p.page == 1; }),
                     tb_pressed.end());
    if (changed) {
        RECT r;
        pl_get_client_rect(hwnd, &r);
        r.top = 140;
        pl_invalidate_rect(hwnd, &r, FALSE);
        pl_update_window(hwnd);
    }
}

void clear_hint()
{
    // Without a hint of its own showing, the toolbar leaves the prompt text alone.
    if (ms.hover_page < 0) return;
    ms.hover_page = ms.hover_button = -1;
    prompt_set("");
}

void hint(int x, int y)
{
    int page, button;
    if (!tb_hit(x, y, &page, &button)) {
        clear_hint();
        return;
    }
    // Mouse moves arrive in quick succession, so the text is loaded only on reaching another
    // button.
    if (page == ms.hover_page && button == ms.hover_button) return;
    ms.hover_page = page;
    ms.hover_button = button;
    char text[81];
    // A button without a string clears the prompt instead of leaving the previous button's text
    // there.
    if (!pl_load_string(tb_text_id(page == 0 ? -1 : toolbar_group, button), text, sizeof text)) text[0] = '\0';
    prompt_set(text);
}

// While a command runs only the drawing aids can be held; the reference
// point only where a reference point makes sense.
int holdable_while_running(int page, int button)
{
    if (page != 0) return 0;
    if (button == 1 || button == 2 || button == 3) return 1;
    if (button == 5)
        return refmode_on != 1 && !border_mode && cur_mode != MODE_WINADJ && cur_mode != MODE_SCALEPLAN;
    return 0;
}

void left_down(HWND hwnd, int x, int y)
{
    giline_endedit(0);
    int page, button;
    if (tb_hit(x, y, &page, &button)) {
        if (command_running() && !holdable_while_running(page, button)) return;
        // No hold is recorded for these two, so the button up that follows finds nothing to
        // finish.
        if (page == 0 && (button == 1 || button == 3)) {
            // the switches act at once and stay pressed while on
            if (do_command_hook) do_command_hook(hwnd_main, tb_fixed[button].cmd, 0);
            return;
        }
        ms.held_page = page;
        ms.held_button = button;
        ms.drawn_pressed = 1;
        redraw_button(hwnd, page, button);
        // With the capture, moves and the button up reach this window even when the pointer has
        // left it.
        pl_set_capture(hwnd);
        return;
    }
    if (y >= TITLE_TOP && y < TITLE_CLICK_BOTTOM && !command_running()) {
        RECT r;
        pl_get_client_rect(hwnd, &r);
        // A click in the left half of the title steps back and one in the right half steps
        // forward, so the arrows need not be hit exactly.
        show_group(hwnd, tb_step_group(x < r.right / 2 ? -1 : 1));
    }
}

// The held button is drawn from ms.drawn_pressed while the mouse is down.
void held_move(HWND hwnd, int x, int y)
{
    if (command_running() && !holdable_while_running(ms.held_page, ms.held_button)) return;
    RECT r;
    cell_of(ms.held_page, ms.held_button, &r);
    POINT pt = {x, y};
    int inside = pl_pt_in_rect(&r, pt);
    // Redraws only when the pointer crosses the edge of the button's cell.
    if (inside == ms.drawn_pressed) return;
    ms.drawn_pressed = inside;
    redraw_button(hwnd, ms.held_page, ms.held_button);
}

// The hold ends with the release of the button that began it, whatever
// happened meanwhile; only a button that may act now acts.
void left_up(HWND hwnd)
{
    int page = ms.held_page, button = ms.held_button;
    bool may_act = !command_running() || holdable_while_running(page, button);
    // The hold is cleared before the capture is released, because releasing it sends
    // WM_CAPTURECHANGED. That handler would otherwise still see a hold and reset drawn_pressed,
    // and the click would be lost.
    ms.held_page = ms.held_button = -1;
    if (pl_get_capture() == hwnd) pl_release_capture();
    if (!command_running()) clear_hint();
    // Letting go outside the button cancels the click.
    if (!ms.drawn_pressed || !may_act) {
        ms.drawn_pressed = 0;
        redraw_button(hwnd, page, button);
        return;
    }
    // Cleared before the command runs, so from here the button looks pressed only if it is in
    // tb_pressed.
    ms.drawn_pressed = 0;
    // the command presses the button itself, and releases it when refused
    // or done, so a refused command leaves nothing pressed
    tb_run_button(hwnd, page, button);
    redraw_button(hwnd, page, button);
}

void right_down(HWND hwnd, int x, int y)
{
    giline_endedit(1);
    // The menu is also refused while a button is held, since changing the group would give the
    // held number another meaning.
    if (command_running() || ms.held_page >= 0) return;
    if (!group_menu) build_group_menu();
    POINT pt = {x, y};
    pl_client_to_screen(hwnd, &pt);
    int chosen = (int)pl_track_popup_menu(group_menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, hwnd);
    if (chosen >= 0 && chosen < TB_GROUPS && !command_running()) show_group(hwnd, tb_order[chosen]);
}

}  // namespace

int toolbar_titlewidth(HWND hwnd)
{
    int widest = 0;
    for (int g = 0; g < TB_GROUPS; g++) widest = std::max(widest, ui_textwidth(hwnd, tb_group_title[g]));
    char border[16];
    // The letter titles are measured as well because draw_title shows them in place of the plain
    // group name.
    for (char letter = 'A'; letter <= 'E'; letter++) {
        snprintf(border, sizeof border, "Border %c", letter);
        widest = std::max(widest, ui_textwidth(hwnd, border));
    }
    return widest;
}

int tb_hit(int x, int y, int *page, int *button)
{
    POINT pt = {x, y};
    RECT r;
    // On the pixel shared by two cells the lower number wins: x 25, y 10 lies in buttons 0 and 1
    // and gives 0. The outputs are written only on a hit.
    for (int b = 0; b < TB_FIXED; b++) {
        cell_of(0, b, &r);
        if (pl_pt_in_rect(&r, pt)) {
            *page = 0;
            *button = b;
            return 1;
        }
    }
    // Stops at the group's count, so empty cells below a short group are no hit.
    for (int b = 0; b < tb_group_count[toolbar_group]; b++) {
        cell_of(1, b, &r);
        if (pl_pt_in_rect(&r, pt)) {
            *page = 1;
            *button = b;
            return 1;
        }
    }
    return 0;
}

// Every button sends the command of its menu item, which presses the
// button, sets the last command and help context and starts its mode.
void tb_run_button(HWND, int page, int button)
{
    const TBBUTTON &tb = button_of(page, button);
    // With no hook installed a click has no effect.
    if (do_command_hook) do_command_hook(hwnd_main, (WPARAM)tb.cmd, 0);
}

LRESULT ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        // From here on the operations in toolbar.cpp go through messages to this window.
        hwnd_toolbar = hwnd;
        // Starts with the group in first position, so the settings must be read before the window
        // is created for a saved order to count.
        toolbar_group = tb_order[0];
        build_group_menu();
        ms = MOUSESTATE();
        return 0;
    case WM_DESTROY:
        if (group_menu) pl_destroy_menu(group_menu);
        group_menu = nullptr;
        // Leaves the handle alone if it already belongs to another window.
        if (hwnd_toolbar == hwnd) hwnd_toolbar = nullptr;
        tb_free_bitmaps();
        return 0;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_PRESSBUTTON:
    case WM_RELEASEBUTTON: {
        // Folds a nonzero page to 1, as the direct path without a window does.
        int page = LOWORD(wp) == 0 ? 0 : 1;
        int button = HIWORD(wp);
        if (msg == WM_PRESSBUTTON)
            tb_pressed_add(page, button);
        else
            tb_pressed_remove(page, button);
        // A number beyond the current group stays in the list but is not redrawn, as it has no
        // cell in use.
        if (page == 0 ? button < TB_FIXED : button < tb_group_count[toolbar_group]) redraw_button(hwnd, page, button);
        return 0;
    }
    case WM_SELECTGROUP:
        show_group(hwnd, (int)wp);
        return 0;
    case WM_BUILDGROUPMENU:
        build_group_menu();
        return 0;
    case WM_CLEARHINT:
        if (!command_running()) clear_hint();
        return 0;
    case WM_MOUSEMOVE: {
        // These macros keep the sign, which matters during a hold, when the captured pointer can
        // be left of or above the window.
        int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        // A hold takes the move for itself, so no tip or hint appears while a button is down.
        if (ms.held_page >= 0) {
            held_move(hwnd, x, y);
            return 0;
        }
        if (hwnd_smartmouse) pl_send_message(hwnd_smartmouse, WM_SHOWTIP, (WPARAM)hwnd, lp);
        if (hwnd_giline) pl_send_message(hwnd_giline, WM_CLEARHINT, 0, 0);
        if (!command_running()) hint(x, y);
        return 0;
    }
    case WM_LBUTTONDOWN:
        left_down(hwnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_LBUTTONUP:
        if (ms.held_page >= 0) left_up(hwnd);
        return 0;
    case WM_CAPTURECHANGED:
        // The mouse was taken away (a window disabled, a dialog shown): the
        // held button comes up without acting.
        if (ms.held_page >= 0 && (HWND)lp != hwnd) {
            // Copied first because the redraw needs the numbers after the hold is cleared; with
            // the hold gone, a later button up does nothing.
            int page = ms.held_page, button = ms.held_button;
            ms.held_page = ms.held_button = -1;
            ms.drawn_pressed = 0;
            redraw_button(hwnd, page, button);
        }
        return 0;
    case WM_RBUTTONDOWN:
        right_down(hwnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}
