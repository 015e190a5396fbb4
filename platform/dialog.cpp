// Dialogs: windows of the class "#32770" built from templates, the modal
// loop, the default dialog procedure and the item helpers.
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/dialog_qt.h"
#include "platform/files.h"
#include "platform/gdi_qt.h"

namespace {
// Builds dialog windows from templates, keeps a record for each in a map, and runs the modal loop
// and keyboard navigation. pl_dialog_build creates the window and its items and then sends
// WM_INITDIALOG; modal callers go on to pl_dialog_run_modal, which pumps messages until
// pl_end_dialog marks the record as ended. dialog_wndproc asks the program's procedure first and
// falls back to pl_def_dlg_proc, while pl_is_dialog_message turns keys into focus moves and button
// presses before normal dispatch. A modal dialog's record outlives its window and is freed by the
// code that ran it; a modeless one goes with WM_NCDESTROY.
const char *const DIALOG_CLASS = "#32770";

// Entries are added by pl_dialog_build only after the window exists, so messages sent during its
// creation find no record and get the default handling.
std::map<HWND, pl_dialog *> &dialogs()
{
    static std::map<HWND, pl_dialog *> m;
    return m;
}

std::string upper(std::string s)
{
    for (auto &c : s) c = (char)std::toupper((unsigned char)c);
    return s;
}

LRESULT dialog_wndproc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    pl_dialog *d = pl_dialog_of(h);
    if (d && d->proc) {
        // Cleared before each call so that a procedure which returns nonzero without setting a
        // result answers 0, not the value left by an earlier message.
        pl_set_window_long(h, DWLP_MSGRESULT, 0);
        intptr_t r = d->proc(h, msg, wp, lp);
        // FALSE from WM_INITDIALOG: the procedure set the focus itself
        if (msg == WM_INITDIALOG || !pl_alive(h)) return r;
        if (r) {
            return pl_get_window_long(h, DWLP_MSGRESULT);
        }
    }
    if (msg == WM_NCDESTROY) {
        auto it = dialogs().find(h);
        if (it != dialogs().end()) {
            // a modal loop may still look at the record: it is freed there
            it->second->hwnd = nullptr;
            if (!it->second->modal) delete it->second;
            dialogs().erase(it);
        }
        return 0;
    }
    return pl_def_dlg_proc(h, msg, wp, lp);
}

}  // namespace

// The dialog class "#32770" is one of the standard classes.
void pl_register_dialog_class()
{
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = dialog_wndproc;
    wc.cbWndExtra = 24;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hbrBackground = pl_dialog_face_brush();
    wc.lpszClassName = DIALOG_CLASS;
    pl_register_class(&wc);
}

namespace {
void register_dialog_class() { pl_register_controls(); }

// The key holds the face in upper case, so spellings that differ only in case share one font.
// Callers must not delete the result, since the cache owns it.
HFONT dialog_font(const char *face, int pointsize)
{
    // kept for the run; the fonts go with the cache at exit
    static struct FONTS : std::map<std::pair<std::string, int>, HFONT> {
        ~FONTS()
        {
            for (auto &f : *this) pl_delete_object(f.second);
        }
    } cache;
    auto key = std::make_pair(upper(face ? face : ""), pointsize);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    LOGFONT lf{};
    // Points become pixels at 96 dpi: 8 points give 10.67, rounded to 11. The minus sign asks for
    // that character height rather than a cell height.
    lf.lfHeight = -(int)std::lround(pointsize * 96.0 / 72.0);
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face ? face : "MS Sans Serif");
    HFONT f = pl_create_font_indirect(&lf);
    cache[key] = f;
    return f;
}

DWORD style_of(HWND h) { return (DWORD)pl_get_window_long(h, GWL_STYLE); }

// cls must be given in upper case, because only the window's own class name is converted.
bool is_class(HWND h, const char *cls)
{
    char b[64];
    pl_get_class_name(h, b, sizeof b);
    return upper(b) == cls;
}

bool is_push(HWND h)
{
    if (!is_class(h, "BUTTON")) return false;
    DWORD t = style_of(h) & BS_TYPEMASK;
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
}

bool is_auto_radio(HWND h) { return is_class(h, "BUTTON") && (style_of(h) & BS_TYPEMASK) == BS_AUTORADIOBUTTON; }

// A child dialog that is a part of its parent (property pages).
bool is_control_parent(HWND h) { return pl_dialog_of(h) && (style_of(h) & DS_CONTROL) && (style_of(h) & WS_CHILD); }

// The controls of a dialog in tab order, nested pages included.
void collect(HWND dlg, std::vector<HWND> &out)
{
    HWND kids[1024];
    // The cap keeps the loop inside the array even if the reported number of children is larger
    // than 1024.
    int n = std::min(pl_get_children(dlg, kids, 1024), 1024);
    for (int i = 0; i < n; ++i) {
        if (is_control_parent(kids[i])) {
            // A nested page is never listed itself, and a hidden one hides all its controls from
            // navigation. Other hidden or disabled controls are still listed, so callers test
            // usable().
            if (style_of(kids[i]) & WS_VISIBLE) collect(kids[i], out);
            continue;
        }
        out.push_back(kids[i]);
    }
}

// Visible itself (the dialog may not be shown yet) and enabled.
bool usable(HWND h) { return (style_of(h) & WS_VISIBLE) && pl_is_window_enabled(h); }

// The control of dlg's list that holds h (h itself, or the combo box of an edit child).
HWND control_of(HWND dlg, HWND h, const std::vector<HWND> &all)
{
    for (HWND w = h; w && w != dlg; w = pl_get_parent(w))
        if (std::find(all.begin(), all.end(), w) != all.end()) return w;
    return nullptr;
}

// Matches by id alone, whatever the control's class, and searches visible nested pages too. The
// first match in tab order wins.
HWND find_button(HWND dlg, int id)
{
    std::vector<HWND> all;
    collect(dlg, all);
    for (HWND w : all)
        if (pl_get_dlg_ctrl_id(w) == id) return w;
    return nullptr;
}

void focus_control(HWND ctl, bool select_text)
{
    pl_set_focus(ctl);
    // The control is checked again because handlers run by the focus change may have destroyed it.
    // The range 0 to -1 selects the whole text.
    if (select_text && pl_alive(ctl) && is_class(ctl, "EDIT")) pl_send_message(ctl, EM_SETSEL, 0, -1);
}

// Returns the upper-case character after the first single "&", or 0 if there is none. A doubled
// "&&" is skipped as a literal: "Save && E&xit" gives 'X'. The loop stops before the last
// character, so a trailing "&" counts for nothing.
char mnemonic_of(const std::string &t)
{
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == '&') {
            if (t[i + 1] == '&') {
                ++i;
                continue;
            }
            return (char)std::toupper((unsigned char)t[i + 1]);
        }
    return 0;
}

// Alt+letter (or a letter where the focus takes no characters): the control
// with that mnemonic is pressed, or, for a label, the control after it gets the focus.
bool do_mnemonic(HWND dlg, int vk)
{
    std::vector<HWND> all;
    collect(dlg, all);
    int n = (int)all.size();
    if (!n) return false;
    HWND cur = control_of(dlg, pl_get_focus(), all);
    // The search begins after the focused control and wraps round, so repeated presses step
    // through controls that share a letter. With five controls and the focus on index 3, the order
    // is 4, 0, 1, 2, 3.
    int start = 0;
    for (int i = 0; i < n; ++i)
        if (all[(size_t)i] == cur) start = i + 1;
    for (int j = 0; j < n; ++j) {
        HWND w = all[(size_t)((start + j) % n)];
        if (!usable(w)) continue;
        bool stat = is_class(w, "STATIC"), btn = is_class(w, "BUTTON");
        if (!stat && !btn) continue;
        if (stat && (style_of(w) & SS_NOPREFIX)) continue;
        if (stat && ((style_of(w) & SS_TYPEMASK) == SS_ICON || (style_of(w) & SS_TYPEMASK) == SS_BITMAP)) continue;
        // Virtual key codes for letters and digits equal their upper-case ASCII characters, so the
        // two can be compared directly.
        if (mnemonic_of(w->text) != (char)vk) continue;
        bool group = btn && (style_of(w) & BS_TYPEMASK) == BS_GROUPBOX;
        if (stat || group) {
            int k = (int)(std::find(all.begin(), all.end(), w) - all.begin());
            // The search for a label's target also wraps, and passes over other labels and group
            // boxes. If nothing can take the focus, the key is still used up.
            for (int m = 1; m < n; ++m) {
                HWND x = all[(size_t)((k + m) % n)];
                if (usable(x) && !is_class(x, "STATIC") &&
                    !(is_class(x, "BUTTON") && (style_of(x) & BS_TYPEMASK) == BS_GROUPBOX)) {
                    focus_control(x, true);
                    return true;
                }
            }
            return true;
        }
        DWORD t = style_of(w) & BS_TYPEMASK;
        if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_AUTOCHECKBOX || t == BS_AUTO3STATE ||
            t == BS_AUTORADIOBUTTON || t == BS_CHECKBOX || t == BS_3STATE || t == BS_RADIOBUTTON)
            pl_send_message(w, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// A disabled button blocks the command. A missing one does not: WM_COMMAND is then sent with a
// null control, so Escape still reports IDCANCEL in a dialog that has no such button.
void press(HWND dlg, int id)
{
    HWND b = find_button(dlg, id);
    if (b && !pl_is_window_enabled(b)) return;
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)b);
}
}  // namespace

// Yields null for a window that is no longer alive, even while its entry is still in the map.
pl_dialog *pl_dialog_of(HWND hwnd)
{
    auto it = dialogs().find(hwnd);
    return it == dialogs().end() || !pl_alive(hwnd) ? nullptr : it->second;
}

void pl_dialog_base_units(const char *face, int pointsize, int *cx, int *cy)
{
    pl_ensure_app();
    HFONT f = dialog_font(face, pointsize);
    // The tiny image is never shown; it only gives a device context in which the font can be
    // measured.
    QImage img(4, 4, QImage::Format_RGB32);
    HDC dc = pl_dc_for_image(&img);
    pl_select_object(dc, f);
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    pl_delete_dc(dc);
    // The fallbacks of 6 and 13 keep the base units positive, so template sizes do not collapse to
    // zero.
    if (cx) *cx = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 6;
    if (cy) *cy = tm.tmHeight > 0 ? tm.tmHeight : 13;
}

// Returns null if the template is null, the window cannot be created, or the dialog was destroyed
// during WM_INITDIALOG. With child set, the result is a page inside owner without a frame of its
// own.
HWND pl_dialog_build(const DLGTEMPLATE *t, HWND owner, DLGPROC proc, LPARAM param, bool child)
{
    if (!t) return nullptr;
    register_dialog_class();
    auto *d = new pl_dialog;
    d->proc = proc;
    d->tmpl = t->name;
    // Noted before the new window can disturb them; pl_modal_give_back uses them when a modal
    // dialog ends.
    d->active_before = pl_get_active_window();
    d->focus_before = pl_get_focus();
    d->font = dialog_font(t->font.c_str(), t->pointsize);
    pl_dialog_base_units(t->font.c_str(), t->pointsize, &d->base_x, &d->base_y);
    // Template units are a quarter of the average character width and an eighth of the character
    // height. With base units 6 and 13, a 50 by 14 button becomes 75 by 22 pixels, fractions being
    // cut off.
    auto px = [d](int v) { return v * d->base_x / 4; };
    auto py = [d](int v) { return v * d->base_y / 8; };

    // The dialog is created hidden so that WM_INITDIALOG can fill it in first. The template's own
    // flag is looked at again near the end.
    DWORD style = t->style & ~(DWORD)WS_VISIBLE;
    if (child) style = (style & ~(DWORD)(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME)) | WS_CHILD;
    int w = px(t->cx), h = py(t->cy);
    // a thin border lies outside the client area the template gives
    if (!child && (style & WS_BORDER) && (style & WS_CAPTION) != WS_CAPTION) w += 2, h += 2;
    // the window manager's frame too: the template gives the client area
    if (!child && pl_qt_framed(style)) {
        int fl, ft, fr, fb;
        pl_qt_frame_estimate(true, &fl, &ft, &fr, &fb);
        w += fl + fr, h += ft + fb;
    }
    int x = px(t->x), y = py(t->y);
    if (!child) {
        RECT area;
        // With an owner, the template position counts from the owner's client corner. With
        // DS_CENTER or no owner the dialog is centred instead, over the owner's top-level window
        // or in the work area: a width of 300 in an area from 0 to 1000 starts at 350.
        if (owner && !(style & DS_CENTER)) {
            POINT o{0, 0};
            pl_client_to_screen(owner, &o);
            x += o.x, y += o.y;
        } else {
            if (owner) pl_get_window_rect(pl_top_level(owner), &area);
            else pl_get_work_area(&area);
            x = area.left + (area.right - area.left - w) / 2;
            y = area.top + (area.bottom - area.top - h) / 2;
        }
    }
    HWND dlg = pl_create_window(t->exstyle, DIALOG_CLASS, t->caption.c_str(), style, x, y, w, h, owner, nullptr, nullptr);
    if (!dlg) {
        delete d;
        return nullptr;
    }
    d->hwnd = dlg;
    dlg->client_sized = !child;
    // From here on the program's procedure receives the dialog's messages, including those caused
    // by creating the items below.
    dialogs()[dlg] = d;
    pl_set_window_long(dlg, DWLP_DLGPROC, (intptr_t)proc);
    for (const DLGITEMTEMPLATE &it : t->items) {
        DWORD cs = it.style | WS_CHILD;
        DWORD ex = 0;
        std::string cls = upper(it.cls);
        // the system draws these borders sunken, as part of the control
        if ((cls == "EDIT" || cls == "LISTBOX" || cls == "COMBOBOX") && (cs & WS_BORDER)) {
            cs &= ~(DWORD)WS_BORDER;
            ex |= WS_EX_CLIENTEDGE;
        }
        // If a template has several default buttons, the last one is recorded.
        if (it.kind == DLGK_DEFPUSHBUTTON) d->defid = it.id;
        HWND c = pl_create_window(ex, it.cls.c_str(), it.text.c_str(), cs, px(it.x), py(it.y), px(it.cx), py(it.cy),
                                  dlg, (HMENU)(intptr_t)it.id, nullptr);
        if (!c) {
            std::fprintf(stderr, "dialog %s: control %d of class %s could not be created\n", t->name.c_str(), it.id,
                         it.cls.c_str());
            // One failed control does not stop the dialog; the remaining items are still created.
            continue;
        }
        pl_send_message(c, WM_SETFONT, (WPARAM)d->font, 0);
    }
    std::vector<HWND> all;
    collect(dlg, all);
    HWND first = nullptr;
    // The first visible, enabled tab stop is offered to WM_INITDIALOG in wp and is the initial
    // focus unless the procedure chooses another.
    for (HWND c : all)
        if ((style_of(c) & WS_TABSTOP) && usable(c)) {
            first = c;
            break;
        }
    d->last_focus = first;
    HWND before = pl_get_focus();
    intptr_t r = pl_send_message(dlg, WM_INITDIALOG, (WPARAM)first, param);
    // The procedure may have destroyed the dialog, and its record is then freed too, so d must not
    // be touched past this point without the check.
    if (!pl_alive(dlg)) return nullptr;
    HWND now = pl_get_focus();
    // A focus chosen by the procedure is kept only if it returned 0, the focus really moved and it
    // lies inside this dialog.
    if (!r && now != before && now && pl_is_child(dlg, now)) d->last_focus = now;
    if (t->style & WS_VISIBLE) {
        pl_show_window(dlg, SW_SHOW);
        if (d->last_focus && pl_alive(d->last_focus) && !child) focus_control(d->last_focus, true);
    }
    return dlg;
}

HWND pl_create_dialog_indirect(const DLGTEMPLATE *t, HWND owner, DLGPROC proc, LPARAM param)
{
    return pl_dialog_build(t, owner, proc, param, t && (t->style & WS_CHILD));
}

HWND pl_create_dialog(const char *tmpl, HWND owner, DLGPROC proc, LPARAM param)
{
    const DLGTEMPLATE *t = pl_find_dialog_template(tmpl);
    if (!t) {
        std::fprintf(stderr, "dialog template %s not found\n", tmpl ? tmpl : "(null)");
        return nullptr;
    }
    return pl_create_dialog_indirect(t, owner, proc, param);
}

// Without an owner to take it, activation goes back to the window that had it
// before, as the desktop gives it back; else the focus would be nowhere and
// keys typed next would be lost. Without a window manager nobody gives the
// display's keyboard back either: the active window asks for it again.
void pl_modal_give_back(HWND active_before, HWND focus_before)
{
    HWND active = pl_get_active_window();
    if (!active && pl_alive(active_before) && pl_is_window_visible(active_before) &&
        pl_is_window_enabled(active_before))
        pl_set_active_window(active = active_before);
    if (!active) return;
    pl_qt_activate(active);
    if (pl_alive(focus_before) && pl_top_level(focus_before) == active && pl_is_window_visible(focus_before) &&
        pl_is_window_enabled(focus_before))
        pl_set_focus(focus_before);
}

// Returns the value given to pl_end_dialog, or -1 if dlg is no dialog or WM_QUIT arrived. The
// window and its record are both gone afterwards.
intptr_t pl_dialog_run_modal(HWND dlg, HWND owner)
{
    pl_dialog *d = pl_dialog_of(dlg);
    if (!d) return -1;
    // Must be set before messages are pumped: it stops WM_NCDESTROY from freeing the record, which
    // the loop and the code after it still read.
    d->modal = true;
    HWND active_before = d->active_before;
    HWND top_owner = owner ? pl_top_level(owner) : nullptr;
    // An owner that was already disabled, for instance by an outer modal dialog, is left alone
    // here and is not enabled at the end.
    bool disabled = top_owner && pl_is_window_enabled(top_owner);
    if (disabled) pl_enable_window(top_owner, FALSE);
    pl_qt_set_modal(dlg, top_owner);
    pl_show_window(dlg, SW_SHOW);
    if (d->last_focus && pl_alive(d->last_focus)) focus_control(d->last_focus, true);
    std::string name = d->tmpl;
    int step = 0;
    bool idle_sent = false, quit = false;
    int quit_code = 0;
    MSG m;
    while (!d->ended && pl_alive(dlg)) {
        // The peek leaves the message in the queue and only tells whether the loop is idle.
        // WM_ENTERIDLE goes out once per idle spell, then the queue is checked again before
        // pl_get_message waits; the next message starts a new spell.
        if (!pl_peek_message(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!idle_sent) {
                // the owner may work while the dialog waits (one step per idle)
                idle_sent = true;
                if (pl_alive(owner)) pl_send_message(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)dlg);
                continue;
            }
            if (pl_is_driver_mode() && td_dialog_answer_step(dlg, name.c_str(), &step)) continue;
            if (d->ended || !pl_alive(dlg)) break;
        }
        int r = pl_get_message(&m, nullptr, 0, 0);
        // WM_QUIT belongs to the program's outer loop as well. Its code is kept and posted again
        // once the dialog is gone, so that loop ends too.
        if (r == 0) {
            quit = true;
            quit_code = (int)m.wParam;
            break;
        }
        if (r < 0) continue;
        idle_sent = false;
        // keys typed ahead go where the focus is now
        if (m.message >= WM_KEYDOWN && m.message <= WM_SYSCHAR && (m.hwnd == dlg || pl_is_child(dlg, m.hwnd))) {
            HWND f = pl_get_focus();
            if (f && (f == dlg || pl_is_child(dlg, f))) m.hwnd = f;
        }
        if (pl_is_dialog_message(dlg, &m)) continue;
        pl_translate_message(&m);
        pl_dispatch_message(&m);
    }
    // Result and earlier focus are copied out while the record still exists; it is deleted below.
    intptr_t result = quit ? -1 : d->result;
    HWND focus_before = d->focus_before;
    // the owner comes back before the dialog goes, so it is activated again
    if (disabled && pl_alive(top_owner)) pl_enable_window(top_owner, TRUE);
    if (pl_alive(dlg)) pl_destroy_window(dlg);
    delete d;
    pl_modal_give_back(active_before, focus_before);
    if (quit) pl_post_quit_message(quit_code);
    return result;
}

intptr_t pl_dialog_box_indirect(const DLGTEMPLATE *t, HWND owner, DLGPROC proc, LPARAM param)
{
    if (!t) return -1;
    // A copy of the template is made hidden so that pl_dialog_build does not show the dialog.
    // pl_dialog_run_modal shows it after disabling the owner.
    DLGTEMPLATE hidden = *t;
    hidden.style &= ~(DWORD)WS_VISIBLE;
    HWND dlg = pl_dialog_build(&hidden, owner, proc, param, false);
    if (!dlg) return -1;
    pl_dialog *d = pl_dialog_of(dlg);
    if (d->ended) {
        // ended inside WM_INITDIALOG
        intptr_t r = d->result;
        HWND before = d->active_before, focus_before = d->focus_before;
        // Marks the record as modal so that destroying the window leaves it to the delete below
        // instead of freeing it twice.
        d->modal = true;
        pl_destroy_window(dlg);
        delete d;
        pl_modal_give_back(before, focus_before);
        return r;
    }
    return pl_dialog_run_modal(dlg, owner);
}

intptr_t pl_dialog_box(const char *tmpl, HWND owner, DLGPROC proc, LPARAM param)
{
    const DLGTEMPLATE *t = pl_find_dialog_template(tmpl);
    if (!t) {
        std::fprintf(stderr, "dialog template %s not found\n", tmpl ? tmpl : "(null)");
        return -1;
    }
    return pl_dialog_box_indirect(t, owner, proc, param);
}

// Only records the result: a modal dialog is destroyed later by its loop, and a modeless one is
// merely hidden. During WM_INITDIALOG the modal flag is not set yet, so the hiding branch runs and
// pl_dialog_box_indirect then finds the dialog ended.
int pl_end_dialog(HWND dlg, intptr_t result)
{
    pl_dialog *d = pl_dialog_of(dlg);
    if (!d) return 0;
    d->ended = true;
    d->result = result;
    // A real click on a control ends the dialog inside the toolkit's event
    // processing; the waiting loop must hear of it.
    if (d->modal) pl_wake_queue();
    else pl_show_window(dlg, SW_HIDE);
    return 1;
}

LRESULT pl_def_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    pl_dialog *d = pl_dialog_of(dlg);
    switch (msg) {
    // Closing counts as pressing Cancel and destroys nothing by itself. If the IDCANCEL button is
    // disabled, the request has no effect.
    case WM_CLOSE:
        press(dlg, IDCANCEL);
        return 0;
    case WM_ACTIVATE:
        if (!d) break;
        // The focused control is remembered when the dialog loses activation and gets the focus
        // back when it returns, unless a child already has it.
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND f = pl_get_focus();
            if (f && pl_is_child(dlg, f)) d->last_focus = f;
        } else {
            HWND f = pl_get_focus();
            if (!f || !pl_is_child(dlg, f)) {
                if (d->last_focus && pl_alive(d->last_focus) && pl_is_child(dlg, d->last_focus)) pl_set_focus(d->last_focus);
                else pl_set_focus(dlg);
            }
        }
        return 0;
    case WM_SETFOCUS:
        if (d && d->last_focus && pl_alive(d->last_focus) && pl_is_child(dlg, d->last_focus) &&
            usable(d->last_focus))
            pl_set_focus(d->last_focus);
        return 0;
    case WM_GETFONT: return d ? (LRESULT)d->font : 0;
    case DM_GETDEFID: return d ? MAKELONG(d->defid, DC_HASDEFID) : 0;
    // The old default button loses its heavy style before the new one gets it. Only push buttons
    // are restyled, so a check box with that id keeps its type. The id is stored even without a
    // matching button, and Enter then reports it.
    case DM_SETDEFID: {
        if (!d) return 0;
        HWND old = find_button(dlg, d->defid);
        if (old && is_push(old)) pl_send_message(old, BM_SETSTYLE, BS_PUSHBUTTON, 1);
        d->defid = (int)wp;
        HWND b = find_button(dlg, d->defid);
        if (b && is_push(b)) pl_send_message(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
        return 1;
    }
    case WM_NEXTDLGCTL: {
        // A nonzero lp means wp is the control itself; otherwise wp only gives the direction,
        // nonzero for backwards.
        HWND to = lp ? (HWND)wp : pl_get_next_dlg_tab_item(dlg, pl_get_focus(), wp != 0);
        if (to) focus_control(to, true);
        return 0;
    }
    case WM_INITDIALOG: return 1;
    default: break;
    }
    return pl_def_window_proc(dlg, msg, wp, lp);
}

HWND pl_get_next_dlg_tab_item(HWND dlg, HWND ctl, BOOL previous)
{
    std::vector<HWND> all;
    collect(dlg, all);
    int n = (int)all.size();
    if (!n) return nullptr;
    HWND cur = control_of(dlg, ctl, all);
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (all[(size_t)i] == cur) at = i;
    // For a control outside the list, the start is chosen so that the first step lands on index 0
    // going forwards or on n - 1 going backwards.
    if (at < 0) at = previous ? 0 : n - 1;
    for (int j = 1; j <= n; ++j) {
        // Adding 2 * n keeps the dividend from going negative: with n = 3, at = 1 and j = 3 it is
        // 4, giving index 1. As j runs up to n, the starting control is itself the last candidate.
        int i = previous ? (at - j + 2 * n) % n : (at + j) % n;
        HWND w = all[(size_t)i];
        if (!(style_of(w) & WS_TABSTOP) || !usable(w)) continue;
        // into a radio group: its checked button
        if (is_auto_radio(w) && !pl_send_message(w, BM_GETCHECK, 0, 0)) {
            // Walks the group from the unchecked button until a checked one turns up. If none is
            // checked, the button first found is used.
            HWND g = w;
            for (int k = 0; k < n; ++k) {
                g = pl_get_next_dlg_group_item(dlg, g, FALSE);
                if (!g || g == w) break;
                if (is_auto_radio(g) && pl_send_message(g, BM_GETCHECK, 0, 0)) return g;
            }
        }
        return w;
    }
    return nullptr;
}

HWND pl_get_next_dlg_group_item(HWND dlg, HWND ctl, BOOL previous)
{
    std::vector<HWND> all;
    collect(dlg, all);
    HWND cur = control_of(dlg, ctl, all);
    int n = (int)all.size(), at = -1;
    for (int i = 0; i < n; ++i)
        if (all[(size_t)i] == cur) at = i;
    if (at < 0) return nullptr;
    // A group runs from the nearest WS_GROUP control at or before this one up to the control
    // before the next WS_GROUP, or to the ends of the list.
    int first = at;
    while (first > 0 && !(style_of(all[(size_t)first]) & WS_GROUP)) --first;
    int last = at;
    while (last + 1 < n && !(style_of(all[(size_t)last + 1]) & WS_GROUP)) ++last;
    int size = last - first + 1;
    for (int j = 1; j < size; ++j) {
        // Wraps inside the group. For indexes 4 to 6, forwards from 6 gives 4 + 3 % 3 = 4, and
        // backwards from 4 gives 4 + 5 % 3 = 6.
        int i = first + (previous ? (at - first - j + 2 * size) % size : (at - first + j) % size);
        HWND w = all[(size_t)i];
        if (usable(w) && !is_class(w, "STATIC")) return w;
    }
    // With no other usable member the control itself is returned, so callers compare the result
    // with where they started.
    return cur;
}

// Returns 1 if the key was used up, and the caller must then not translate or dispatch the
// message. A 0 means the message should take its normal course.
int pl_is_dialog_message(HWND dlg, MSG *msg)
{
    if (!pl_alive(dlg) || !msg || !msg->hwnd) return 0;
    if (msg->hwnd != dlg && !pl_is_child(dlg, msg->hwnd)) return 0;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR) return 0;
    int vk = (int)msg->wParam;
    if (pl_sheet_page_key(dlg, msg)) return 1;
    LRESULT code = pl_send_message(msg->hwnd, WM_GETDLGCODE, msg->wParam, (LPARAM)msg);
    // Asking the control runs its handlers, which may end the dialog. The message then counts as
    // handled because its target is gone.
    if (!pl_alive(dlg)) return 1;
    if (code & DLGC_WANTALLKEYS) return 0;
    if (msg->message == WM_CHAR) return 0;
    bool alt = msg->message == WM_SYSKEYDOWN;
    bool ctrl = pl_get_key_state(VK_CONTROL) < 0;
    if (alt) {
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return do_mnemonic(dlg, vk) ? 1 : 0;
        return 0;
    }
    switch (vk) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return 0;
        if (ctrl) return 0;
        bool back = pl_get_key_state(VK_SHIFT) < 0;
        HWND to = pl_get_next_dlg_tab_item(dlg, pl_get_focus(), back);
        if (to) focus_control(to, true);
        return 1;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return 0;
        HWND f = pl_get_focus();
        if (!f) return 1;
        HWND to = pl_get_next_dlg_group_item(dlg, f, vk == VK_LEFT || vk == VK_UP);
        if (to && to != f) {
            pl_set_focus(to);
            // Arrow keys move the check mark along with the focus in a group of automatic radio
            // buttons.
            if (is_auto_radio(to)) pl_send_message(to, BM_CLICK, 0, 0);
        }
        return 1;
    }
    case VK_RETURN: {
        HWND f = pl_get_focus();
        // Such an edit control takes Enter as a line break. Otherwise a focused push button is
        // clicked, and only failing that does the default button's command go out.
        if (f && is_class(f, "EDIT") && (style_of(f) & ES_MULTILINE) && (style_of(f) & ES_WANTRETURN)) return 0;
        if (f && is_push(f) && pl_is_child(dlg, f)) {
            pl_send_message(f, BM_CLICK, 0, 0);
            return 1;
        }
        LRESULT def = pl_send_message(dlg, DM_GETDEFID, 0, 0);
        // The high word tells a real answer from a plain 0; without it, Enter stands for IDOK.
        int id = HIWORD(def) == DC_HASDEFID ? (int)LOWORD(def) : IDOK;
        press(dlg, id);
        return 1;
    }
    case VK_ESCAPE: press(dlg, IDCANCEL); return 1;
    default: break;
    }
    // A letter where the focus takes no characters works as a mnemonic.
    if (!(code & DLGC_WANTCHARS) && !ctrl && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        HWND f = pl_get_focus();
        // Plain letters act as mnemonics only when nothing, a button or the dialog itself has the
        // focus.
        if (!f || is_class(f, "BUTTON") || f == dlg) return do_mnemonic(dlg, vk) ? 1 : 0;
    }
    return 0;
}

// ---- item helpers ----

int pl_set_dlg_item_text(HWND dlg, int id, const char *text)
{
    HWND c = pl_get_dlg_item(dlg, id);
    return c ? pl_set_window_text(c, text) : 0;
}

int pl_get_dlg_item_text(HWND dlg, int id, char *buf, int max)
{
    // Emptied first, so the caller gets an empty string even if the control does not exist.
    if (buf && max > 0) buf[0] = 0;
    HWND c = pl_get_dlg_item(dlg, id);
    return c ? pl_get_window_text(c, buf, max) : 0;
}

int pl_set_dlg_item_name(HWND dlg, int id, const std::string &stored)
{
    HWND c = pl_get_dlg_item(dlg, id);
    if (!c || !pl_set_window_text(c, pl_shown_name(stored).c_str())) return 0;
    // The window shows the display form, while the stored form stays with the control for
    // pl_get_dlg_item_name to use when turning the text back.
    c->name = stored;
    return 1;
}

std::string pl_get_dlg_item_name(HWND dlg, int id)
{
    HWND c = pl_get_dlg_item(dlg, id);
    if (!c) return std::string();
    // One extra character makes room for the terminating zero; the string is then cut to the
    // length actually copied.
    std::string text((size_t)pl_get_window_text_length(c) + 1, '\0');
    text.resize((size_t)pl_get_window_text(c, &text[0], (int)text.size()));
    return pl_stored_name(text, c->name);
}

int pl_set_dlg_item_int(HWND dlg, int id, UINT value, BOOL is_signed)
{
    char b[24];
    if (is_signed) std::snprintf(b, sizeof b, "%d", (int)value);
    else std::snprintf(b, sizeof b, "%u", value);
    return pl_set_dlg_item_text(dlg, id, b);
}

// Allows spaces around the number but nothing else: " 42 " gives 42, "42x" gives 0 with *ok FALSE.
// As 0 is also a valid value, only ok tells failure apart.
UINT pl_get_dlg_item_int(HWND dlg, int id, BOOL *ok, BOOL is_signed)
{
    if (ok) *ok = FALSE;
    char b[64];
    if (!pl_get_dlg_item(dlg, id)) return 0;
    pl_get_dlg_item_text(dlg, id, b, sizeof b);
    const char *p = b;
    while (*p == ' ') ++p;
    char *end;
    long long v = is_signed ? std::strtoll(p, &end, 10) : (long long)std::strtoull(p, &end, 10);
    // strtoull accepts a minus sign and wraps the value round, so "-1" has to be refused
    // explicitly.
    if (end == p || (!is_signed && *p == '-')) return 0;
    while (*end == ' ') ++end;
    if (*end) return 0;
    // Unsigned 4294967295 passes and 4294967296 does not. On overflow strtoull returns its largest
    // value, which turns into -1 in v and is refused as well.
    if (is_signed ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > (long long)UINT32_MAX)) return 0;
    if (ok) *ok = TRUE;
    return (UINT)v;
}

int pl_check_dlg_button(HWND dlg, int id, UINT check)
{
    return (int)pl_send_dlg_item_message(dlg, id, BM_SETCHECK, check, 0) == 0;
}

UINT pl_is_dlg_button_checked(HWND dlg, int id) { return (UINT)pl_send_dlg_item_message(dlg, id, BM_GETCHECK, 0, 0); }

int pl_check_radio_button(HWND dlg, int first, int last, int check)
{
    // Clears every other button in the id range, both ends included, and skips ids that have no
    // control.
    for (int id = first; id <= last; ++id)
        if (HWND c = pl_get_dlg_item(dlg, id)) pl_send_message(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return 1;
}

LRESULT pl_send_dlg_item_message(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND c = pl_get_dlg_item(dlg, id);
    return c ? pl_send_message(c, msg, wp, lp) : 0;
}

int pl_map_dialog_rect(HWND dlg, RECT *r)
{
    pl_dialog *d = pl_dialog_of(dlg);
    if (!d || !r) return 0;
    // Converts in place with the same rule as pl_dialog_build, so results line up with the
    // template's items: at a base width of 6, 10 units become 15 pixels.
    r->left = r->left * d->base_x / 4;
    r->right = r->right * d->base_x / 4;
    r->top = r->top * d->base_y / 8;
    r->bottom = r->bottom * d->base_y / 8;
    return 1;
}
