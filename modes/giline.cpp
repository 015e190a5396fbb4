/*
 * Runs the strip with the Section and Item label buttons and their drop-down boxes, which show and
 * change the current section and area. Choices in a box reach take_box, from the list's
 * notifications, a focus change or the Enter and Escape messages; a section goes on through
 * giline_showsection, which enters it and refills the items. Lists are filled before a selection
 * is made, since selecting searches the box's entries. The labels start MODE_GISELECT and share
 * their pressed state with the toolbar as group 2.
 */
#include "modes/giline.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/commitmark.h"
#include "model/project.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/controls.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "services/settings.h"
#include "modes/toolbar.h"
#include "view/redraw.h"

// Greys the label texts; giline_enable and giline_disable keep it in step with the boxes.
int giline_disabled;
// 1 while a box has the focus, as its focus notifications report; giline_endedit does nothing at
// 0.
int giline_editing;

namespace {

enum { LABEL_W = 50, LABEL_TOP = 2, LABEL_BOTTOM = 26, BOX_W = 175, BOX_GAP = 5, GROUP_GAP = 15 };
// Each label button is at least 50 wide and grows to hold its text whole;
// the boxes and the second label follow it.
int label_left[2] = {5, 250}, label_w[2] = {LABEL_W, LABEL_W}, box_left[2] = {60, 305};
const char *const label_text[2] = {"Section:", "Item:"};

HWND sectbox, itembox;
WNDPROC box_proc;  // the boxes' own procedure
// 1 from the section list's closing until the choice made in it arrives:
// the toolkit may tell the new selection after the list closed.
int choice_pending;
// held is the label the mouse button went down on, held_drawn whether the pointer is still over
// it, and hovered the label whose hint is in the prompt; -1 stands for none.
int held = -1, held_drawn = 0, hovered = -1;

int command_running()
{
    return cur_mode != MODE_IDLE || selectmode_on || selectcur_on;
}

// Strips spaces only, at both ends; a string of nothing but spaces comes back empty.
std::string trimmed(const char *s)
{
    std::string t(s);
    size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

std::string upper(std::string s)
{
    for (char &c : s) c = (char)toupper((unsigned char)c);
    return s;
}

// The root's display entry: the project name cut to 20 when asked for.
std::string root_entry()
{
    if (refer_mainsection == 1) return proj_shownname().substr(0, 20);
    return "PROJECT";
}

std::string box_text(HWND box, int index)
{
    char buf[256] = "";
    // The length leaves out the terminator, so 255 characters still fit; a longer entry reads as
    // empty.
    if ((int)pl_send_message(box, CB_GETLBTEXTLEN, (WPARAM)index, 0) < (int)sizeof buf)
        pl_send_message(box, CB_GETLBTEXT, (WPARAM)index, (LPARAM)buf);
    return buf;
}

// The right and bottom edges are outside: with the starting layout, x 54 is on label 0 and x 55 is
// not.
int label_at(int x, int y)
{
    if (y < LABEL_TOP || y >= LABEL_BOTTOM) return -1;
    for (int i = 0; i < 2; i++)
        if (x >= label_left[i] && x < label_left[i] + label_w[i]) return i;
    return -1;
}

void draw_label(HDC hdc, int label)
{
    // Pressed while the mouse holds it, or while group 2 lists it because its command runs.
    int pressed = toolbar_ispressed(2, label) || (held == label && held_drawn);
    int l = label_left[label];
    draw_3dbutton(hdc, l, LABEL_TOP, l + label_w[label] - 1, LABEL_BOTTOM - 1, pressed);
    HGDIOBJ oldf = pl_select_object(hdc, ui_font);
    pl_set_bk_mode(hdc, TRANSPARENT);
    const char *t = label_text[label];
    int len = (int)strlen(t);
    SIZE sz;
    pl_get_text_extent(hdc, t, len, &sz);
    int x = l + (label_w[label] - sz.cx) / 2, y = LABEL_TOP + (LABEL_BOTTOM - LABEL_TOP - sz.cy) / 2;
    if (pressed) {
        x += 2;
        y += 2;
    }
    // The white copy one pixel right and down under the grey text gives the engraved look of a
    // disabled button.
    if (giline_disabled && !pressed) {
        pl_set_text_color(hdc, RGB(255, 255, 255));
        pl_text_out(hdc, x + 1, y + 1, t, len);
        pl_set_text_color(hdc, RGB(144, 144, 144));
    } else {
        pl_set_text_color(hdc, RGB(0, 0, 0));
    }
    pl_text_out(hdc, x, y, t, len);
    pl_select_object(hdc, oldf);
}

// Paints at once instead of waiting for the next paint message, so a press shows before its
// command starts.
void redraw_label(int label)
{
    if (!hwnd_giline) return;
    RECT r = {label_left[label], LABEL_TOP, label_left[label] + label_w[label], LABEL_BOTTOM};
    pl_invalidate_rect(hwnd_giline, &r, FALSE);
    pl_update_window(hwnd_giline);
}

void clear_hint()
{
    // Only a hint set by this strip is wiped; a prompt from elsewhere stays.
    if (hovered < 0) return;
    hovered = -1;
    prompt_set("");
}

// The text of the box's selected entry (at most 20 characters), the
// section box's project entry read as "PROJECT"; false with none selected.
bool box_choice(HWND box, std::string *text)
{
    int sel = (int)pl_send_message(box, CB_GETCURSEL, 0, 0);
    if (sel < 0) return false;
    *text = box_text(box, sel).substr(0, 20);
    // The root's entry keeps the project name's case, so both sides are raised before comparing.
    if (box == sectbox && refer_mainsection == 1 && upper(*text) == upper(proj_shownname().substr(0, 20)))
        *text = "PROJECT";
    return true;
}

// Takes what the box shows as the new current section or item.
void take_box(HWND box)
{
    if (!proj_open || !box) return;
    std::string text;
    // With nothing selected, the current section and area stay and only the selection below is set
    // again.
    if (box_choice(box, &text)) {
        if (box == sectbox) {
            giline_showsection(text.c_str());
            request_redraw(0, 0);
        } else {
            // Entries begin with the object's number, so "12 NAME" gives 12.
            cur_area = atoi(text.c_str());
        }
    }
    if (box == sectbox)
        giline_selsection();
    else
        giline_selitem();
}

// A section chosen in the section box's dropped list (by the list's own
// Enter or a click, which the box's Enter handling never sees) is taken at
// once, and so drawn as current.
void take_listchoice()
{
    std::string text;
    // The current section is not taken again: that would enter it anew and reset cur_area to -1.
    if (proj_open && box_choice(sectbox, &text) && strcasecmp(trimmed(text.c_str()).c_str(), cur_sectname) != 0)
        take_box(sectbox);
}

void leave_box(HWND focus)
{
    // The focus is read before it moves, since it tells which box to take. When it then goes to
    // the main window, GilineBoxProc's WM_KILLFOCUS sees a window that is not a box and does not
    // take the choice a second time.
    HWND had = pl_get_focus();
    if (had == sectbox || had == itembox) take_box(had);
    giline_editing = 0;
    pl_set_focus(focus);
    if (selectcur_on) {
        // giline_itemfocus enabled the box for this command; it is shut again before the command
        // hears that the list is done.
        if (had == itembox) pl_enable_window(itembox, FALSE);
        mp_selectcur(hwnd_main, WM_SELECTLISTDONE, 0, 0);
    }
}

// Places label, box, label, box from left to right. Texts up to 42 wide keep the 50 minimum: the
// first box is at 5 + 50 + 5 = 60, the second label at 60 + 175 + 15 = 250, its box at 305. A text
// of 60 makes the label 68 and moves all after it by 18.
void layout_labels(HWND hwnd)
{
    int x = label_left[0];
    for (int i = 0; i < 2; i++) {
        // room for the text moved 2 pixels when pressed, and the frame
        label_w[i] = std::max<int>(LABEL_W, ui_textwidth(hwnd, label_text[i]) + 8);
        label_left[i] = x;
        box_left[i] = x + label_w[i] + BOX_GAP;
        x = box_left[i] + BOX_W + GROUP_GAP;
    }
}

HWND make_box(HWND parent, int id, int x)
{
    // The height of 300 includes the dropped list. There is no sorting style, so entries stay in
    // the order they are added.
    HWND box = pl_create_window(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL,
                                x, 2, BOX_W, 300, parent, (HMENU)(intptr_t)id, nullptr);
    if (!box) return nullptr;
    if (ui_font) pl_send_message(box, WM_SETFONT, (WPARAM)ui_font, 0);
    WNDPROC old = (WNDPROC)pl_set_window_long(box, GWLP_WNDPROC, (intptr_t)GilineBoxProc);
    // Both boxes are of one window class, so the procedure replaced in the first serves for both.
    if (!box_proc) box_proc = old;
    return box;
}

void label_mouse(HWND hwnd, UINT msg, int x, int y)
{
    switch (msg) {
    case WM_MOUSEMOVE: {
        // Tips and the toolbar's hint are left alone while a label is held down.
        if (held < 0) {
            if (hwnd_smartmouse) pl_send_message(hwnd_smartmouse, WM_SHOWTIP, (WPARAM)hwnd, MAKELPARAM(x, y));
            if (hwnd_toolbar) pl_send_message(hwnd_toolbar, WM_CLEARHINT, 0, 0);
        }
        if (command_running()) return;
        if (held >= 0) {
            // Dragging off the held label draws it up and coming back draws it down again; it is
            // redrawn only on a change.
            int inside = label_at(x, y) == held;
            if (inside != held_drawn) {
                held_drawn = inside;
                redraw_label(held);
            }
            return;
        }
        int l = label_at(x, y);
        if (l < 0) {
            clear_hint();
        } else if (l != hovered) {
            hovered = l;
            char text[81];
            // Strings 35 and 36 are the hints of labels 0 and 1; one that cannot be loaded gives
            // an empty prompt.
            if (!pl_load_string(35 + l, text, sizeof text)) text[0] = '\0';
            prompt_set(text);
        }
        return;
    }
    case WM_LBUTTONDOWN: {
        // A box being edited is settled before anything else, even when a running command then
        // makes the click do nothing.
        giline_endedit(0);
        if (command_running()) return;
        int l = label_at(x, y);
        if (l < 0) return;
        held = l;
        held_drawn = 1;
        // The capture brings the button's release here even when it happens outside the strip.
        pl_set_capture(hwnd);
        redraw_label(l);
        return;
    }
    case WM_LBUTTONUP: {
        if (held < 0 || command_running()) return;
        int l = held, was = held_drawn;
        pl_release_capture();
        clear_hint();
        held = -1;
        held_drawn = 0;
        if (was) {
            // Registered as pressed before the command starts, so the label stays down after held
            // is cleared; giline_releasebutton takes it off.
            tb_pressed_add(2, l);
            redraw_label(l);
            mode_start(MODE_GISELECT, l);
        } else {
            redraw_label(l);
        }
        return;
    }
    }
}

}  // namespace

// A label other than 0 counts as the item label.
RECT giline_labelrect(int label)
{
    int i = label ? 1 : 0;
    return RECT{label_left[i], LABEL_TOP, label_left[i] + label_w[i], LABEL_BOTTOM};
}

int giline_labelat(int x, int y)
{
    return label_at(x, y);
}

HWND giline_box(int id)
{
    return id == GI_SECTBOX ? sectbox : id == GI_ITEMBOX ? itembox : nullptr;
}

void giline_enable()
{
    giline_disabled = 0;
    if (sectbox) pl_enable_window(sectbox, TRUE);
    if (itembox) pl_enable_window(itembox, TRUE);
    if (hwnd_giline) {
        pl_invalidate_rect(hwnd_giline, nullptr, FALSE);
        pl_update_window(hwnd_giline);
    }
}

void giline_disable()
{
    giline_disabled = 1;
    if (sectbox) pl_enable_window(sectbox, FALSE);
    if (itembox) pl_enable_window(itembox, FALSE);
    if (hwnd_giline) {
        pl_invalidate_rect(hwnd_giline, nullptr, FALSE);
        pl_update_window(hwnd_giline);
    }
}

namespace {
// The section list comes first: giline_showcurrent looks the current name up in it and refills
// only the items itself.
void show_aftercommit()
{
    giline_fillsections();
    giline_showcurrent();
}
}  // namespace

// A change put back leaves the sections as they were before it.
const bool commit_showsection_hooked = (commit_showsection_hook = show_aftercommit, true);

void giline_fillsections()
{
    if (!sectbox) return;
    // Emptied before the project test, so that a closed project leaves an empty list.
    pl_send_message(sectbox, CB_RESETCONTENT, 0, 0);
    if (!proj_open) return;
    std::vector<std::string> names;
    int root = 0;
    SECREC rec;
    for (int ok = s_first_rec(&rec); ok != -1; ok = s_next_rec(&rec)) {
        std::string name = upper(trimmed(rec.name));
        if (name == "PROJECT") {
            // The root is set aside and put at the head after sorting, whatever its name: ROOF,
            // PROJECT and ADDITION are listed as root, ADDITION, ROOF.
            root = 1;
            continue;
        }
        names.push_back(name);
    }
    // Equal names keep their order.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    if (root) names.insert(names.begin(), root_entry());
    for (const std::string &n : names) pl_send_message(sectbox, CB_ADDSTRING, 0, (LPARAM)n.c_str());
}

// Walks the points of list 2, where a record with x equal to SEP_X closes an object and its attr
// gives the item.
void giline_fillitems()
{
    if (!itembox) return;
    pl_send_message(itembox, CB_RESETCONTENT, 0, 0);
    if (!proj_open) return;
    int head = f_ret_head(2);
    if (head < 0) return;
    SHPREC rec;
    int object = 0, points = 0;
    for (int ok = f_get_rec(2, head, &rec); ok != -1; ok = f_next_rec(2, &rec)) {
        if (rec.x == SEP_X) {
            // An object without points gets no entry but still uses up its number: point,
            // separator, separator, point, separator lists objects 0 and 2.
            if (points > 0) {
                ITEMDEF def;
                find_itemdef(rec.attr, &def);
                char entry[80];
                snprintf(entry, sizeof entry, "%d %s", object, def.name);
                pl_send_message(itembox, CB_ADDSTRING, 0, (LPARAM)entry);
            }
            object++;
            points = 0;
        } else {
            points++;
        }
    }
}

// There is no cricket box.
void giline_fillcrickets() {}
void giline_selcricket() {}

// Selects the entry with the current section's name, case ignored; when none matches, the
// selection stays, apart from the root case at the end.
void giline_selsection()
{
    if (!sectbox) return;
    if (!proj_open) {
        pl_send_message(sectbox, CB_SETCURSEL, (WPARAM)-1, 0);
        return;
    }
    int n = (int)pl_send_message(sectbox, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        if (strcasecmp(box_text(sectbox, i).c_str(), cur_sectname) == 0) {
            pl_send_message(sectbox, CB_SETCURSEL, (WPARAM)i, 0);
            return;
        }
    }
    // The root may be listed under the project's name, which the search cannot match; it is the
    // first entry then.
    if (refer_mainsection == 1 && strcmp(cur_sectname, "PROJECT") == 0 && n > 0)
        pl_send_message(sectbox, CB_SETCURSEL, 0, 0);
}

void giline_selitem()
{
    if (!itembox) return;
    if (!proj_open || cur_area == -1) {
        pl_send_message(itembox, CB_SETCURSEL, (WPARAM)-1, 0);
        return;
    }
    int n = (int)pl_send_message(itembox, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        // Matched by the leading number, not by position, because objects without points are
        // missing from the list: object 2 may be entry 1.
        if (atoi(box_text(itembox, i).c_str()) == cur_area) {
            pl_send_message(itembox, CB_SETCURSEL, (WPARAM)i, 0);
            return;
        }
    }
}

// Enters the first section with that name, ignoring case and outer spaces; an unknown name changes
// nothing.
void giline_gotosection(const char *name)
{
    std::string want = trimmed(name);
    SECREC rec;
    for (int ok = s_first_rec(&rec); ok != -1; ok = s_next_rec(&rec)) {
        if (strcasecmp(trimmed(rec.name).c_str(), want.c_str()) != 0) continue;
        enter_sect(1, rec.file);
        giline_setsection(trimmed(rec.name).c_str());
        // The area and cricket numbers belonged to the section just left.
        cur_area = cur_cricket = -1;
        return;
    }
}

void giline_showsection(const char *name)
{
    giline_gotosection(name);
    giline_showcurrent();
}

// Refills the items and sets both selections; the section list must already be filled.
void giline_showcurrent()
{
    giline_fillitems();
    giline_fillcrickets();
    giline_selsection();
    giline_selitem();
    giline_selcricket();
    begin_drawing(hwnd_main);
    // The reference point is drawn once as it stood and once as the reset leaves it, within one
    // drawing pair.
    draw_refpnt();
    reset_refpnt();
    draw_refpnt();
    end_drawing(hwnd_main);
}

// Refills the section list as well, and unlike giline_showcurrent leaves the reference point
// alone.
void giline_refill()
{
    giline_fillsections();
    giline_fillitems();
    giline_fillcrickets();
    giline_selsection();
    giline_selitem();
    giline_selcricket();
}

// Without a window to take the message, the label is still removed from the pressed group, so a
// strip created later does not draw it down.
void giline_releasebutton(int label)
{
    if (hwnd_giline)
        pl_send_message(hwnd_giline, WM_RELEASEBUTTON, MAKEWPARAM(0, label), 0);
    else
        tb_pressed_remove(2, label);
}

// Sent, not posted, so the box's choice is taken before this returns; the main window goes along
// as the one to get the focus.
void giline_endedit(int rbutton)
{
    if (!giline_editing || !hwnd_giline) return;
    pl_send_message(hwnd_giline, rbutton ? WM_GIESCAPE : WM_GIENTER, 0, (LPARAM)hwnd_main);
}

void giline_setfocus(int box)
{
    // 0 is the section box and 2 the item box; other numbers do nothing.
    if (box == 0 && sectbox) pl_set_focus(sectbox);
    if (box == 2 && itembox) pl_set_focus(itembox);
}

void giline_itemfocus()
{
    if (!itembox) return;
    // A disabled window cannot take the focus, so enabling comes first.
    pl_enable_window(itembox, TRUE);
    pl_set_focus(itembox);
}

LRESULT GilineBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_KILLFOCUS:
        // wp is the window getting the focus: moving from one box to the other takes the choice of
        // the one left. For other windows leave_box does it.
        if ((HWND)wp == sectbox || (HWND)wp == itembox) take_box(hwnd);
        break;
    case WM_SETCURSOR:
        if (hwnd_smartmouse) pl_send_message(hwnd_smartmouse, WM_HIDETIP, 0, 0);
        if (hwnd_toolbar) pl_send_message(hwnd_toolbar, WM_CLEARHINT, 0, 0);
        if (hwnd_giline) pl_send_message(hwnd_giline, WM_CLEARHINT, 0, 0);
        break;
    case WM_KEYDOWN:
        // keys in the closed box change its selection, to be taken as it is left
        choice_pending = 0;
        if (wp == VK_RETURN || wp == VK_ESCAPE) {
            pl_send_message(hwnd_giline, wp == VK_RETURN ? WM_GIENTER : WM_GIESCAPE, 0, (LPARAM)hwnd_main);
            return 0;
        }
        break;
    case WM_KEYUP:
        // The key's release and its character are swallowed too, so the box's own procedure gets
        // no part of Enter or Escape.
        if (wp == VK_RETURN || wp == VK_ESCAPE) return 0;
        break;
    case WM_CHAR:
        if (wp == '\r' || wp == 27) return 0;
        // the list's names are upper case
        if (wp >= 'a' && wp <= 'z') wp = wp - 'a' + 'A';
        break;
    }
    return pl_call_window_proc(box_proc, hwnd, msg, wp, lp);
}

LRESULT GilineWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        hwnd_giline = hwnd;
        held = hovered = -1;
        held_drawn = 0;
        // Must come before the boxes are made, which are placed at box_left.
        layout_labels(hwnd);
        sectbox = make_box(hwnd, GI_SECTBOX, box_left[0]);
        itembox = make_box(hwnd, GI_ITEMBOX, box_left[1]);
        return 0;
    case WM_DESTROY:
        if (hwnd_giline == hwnd) hwnd_giline = nullptr;
        sectbox = itembox = nullptr;
        giline_editing = 0;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = pl_begin_paint(hwnd, &ps);
        fill_client(hwnd, hdc, palette_brush[2]);
        draw_label(hdc, 0);
        draw_label(hdc, 1);
        pl_end_paint(hwnd, &ps);
        return 0;
    }
    case WM_COMMAND:
        // Going from one box to the other clears the flag and then sets it again, so it ends at 1.
        if (HIWORD(wp) == CBN_SETFOCUS) giline_editing = 1;
        if (HIWORD(wp) == CBN_KILLFOCUS) giline_editing = 0;
        if ((HWND)lp == sectbox) {
            int code = HIWORD(wp);
            if (code == CBN_DROPDOWN || code == CBN_SETFOCUS || code == CBN_KILLFOCUS) choice_pending = 0;
            if (code == CBN_CLOSEUP) choice_pending = 1;
            // The two notifications may come in either order. After a closing that comes first,
            // the selection may still be the old one and nothing is taken; the change then finds
            // choice_pending at 1 and is taken. A change that comes first waits for the closing,
            // so moving through the open list does not switch sections.
            if (code == CBN_CLOSEUP || (code == CBN_SELCHANGE && choice_pending)) take_listchoice();
            if (code == CBN_SELCHANGE) choice_pending = 0;
        }
        return 0;
    case WM_PRESSBUTTON:
    case WM_RELEASEBUTTON: {
        int label = HIWORD(wp);
        if (label > 1) return 0;
        if (msg == WM_PRESSBUTTON)
            tb_pressed_add(2, label);
        else
            tb_pressed_remove(2, label);
        redraw_label(label);
        return 0;
    }
    case WM_GIENTER:
    case WM_GIESCAPE:
        leave_box((HWND)lp);
        return 0;
    case WM_CLEARHINT:
        // While a command runs the prompt may be its own, so the hint is not cleared.
        if (!command_running()) clear_hint();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        label_mouse(hwnd, msg, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_RBUTTONDOWN:
        giline_endedit(1);
        return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}
