// Scroll bar controls and the scroll bars of windows. A bar never moves by
// itself: the owner hears WM_HSCROLL / WM_VSCROLL and sets the position.
#include <QPointer>
#include <QScrollBar>
#include <cstdlib>
#include <map>

#include "platform/dialog_qt.h"

namespace {
// Window bars (SB_HORZ, SB_VERT): the range and position the owner set.
struct WinBar {
    // Until the owner sets something, a window's bar runs from 0 to 100 with no page, at position
    // 0.
    SCROLLINFO si{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    bool shown = true;
    UINT arrows = ESB_ENABLE_BOTH;
    // The pointer turns null by itself when Qt deletes the bar along with its parent widget.
    QPointer<QScrollBar> sb;
};
// One entry for each window and direction. Map entries stay where they are when others are added,
// so a reference to one may be held across an insert.
std::map<std::pair<HWND, int>, WinBar> &win_bars()
{
    static std::map<std::pair<HWND, int>, WinBar> m;
    return m;
}

void clamp(SCROLLINFO &si)
{
    // The last position is the one where the final page is in view: range 0 to 99 with page 10
    // gives 99 - 9 = 90. Pages 0 and 1 both allow the full range, and a page larger than the range
    // leaves just the minimum.
    int maxpos = si.nMax - std::max(0, (int)si.nPage - 1);
    if (maxpos < si.nMin) maxpos = si.nMin;
    si.nPos = std::max(si.nMin, std::min(si.nPos, maxpos));
}

// Tells the built-in controls by their window procedure. They get no window bars from here; a list
// box, for one, has those of its own widget.
bool is_control(HWND w)
{
    WNDPROC p = w->cls ? w->cls->wc.lpfnWndProc : nullptr;
    return p == pl_edit_proc || p == pl_listbox_proc || p == pl_combo_proc || p == pl_scrollbar_proc ||
           p == pl_static_proc || p == pl_button_proc;
}

// A window's bar shows while its style asks for it, nobody hid it, and
// its range is not empty.
bool wants(HWND w, int bar)
{
    if (!w->cls || is_control(w)) return false;
    if (!(w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return false;
    auto it = win_bars().find({w, bar});
    // Without an entry nobody has hidden the bar or set a range, so the style alone decides.
    if (it == win_bars().end()) return true;
    return it->second.shown && it->second.si.nMax > it->second.si.nMin;
}

// The scroll code of a slider action; -1 for the thumb, which is heard
// through sliderMoved / sliderReleased.
int action_code(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    }
    return -1;
}

// Carries the stored state over to the Qt bar. If that has not been made yet there is nothing to
// do, as make_bar() calls this once it exists.
void apply_bar(HWND w, int bar)
{
    auto it = win_bars().find({w, bar});
    if (it == win_bars().end() || !it->second.sb) return;
    WinBar &b = it->second;
    // Setting range and value would otherwise send signals as if the bar had been moved.
    QSignalBlocker block(b.sb);
    int page = (int)b.si.nPage;
    b.sb->setRange(b.si.nMin, std::max(b.si.nMin, b.si.nMax - std::max(0, page - 1)));
    b.sb->setPageStep(std::max(1, page));
    b.sb->setValue(b.si.nPos);
    // The Qt bar is switched as a whole, so it is disabled when both arrows are; disabling one
    // arrow leaves it working.
    b.sb->setEnabled(b.arrows != ESB_DISABLE_BOTH);
}

// Returns the bar, making it the first time. It is a child of the outer widget, as it lies beside
// the client area and not in it.
QScrollBar *make_bar(HWND w, int bar)
{
    WinBar &b = win_bars()[{w, bar}];
    if (b.sb) return b.sb;
    auto *sb = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, w->outer);
    sb->setFocusPolicy(Qt::NoFocus);
    b.sb = sb;
    UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    QObject::connect(sb, &QAbstractSlider::actionTriggered, [w, bar, msg](int action) {
        if (!pl_alive(w)) return;
        int code = action_code(action);
        if (code < 0) return;
        WinBar &b = win_bars()[{w, bar}];
        // Qt has moved the slider by now but not yet taken over the value. Putting the slider back
        // cancels Qt's own step, so the bar ends where the owner sets it while handling the
        // message.
        if (b.sb) b.sb->setSliderPosition(b.si.nPos);
        pl_send_message(w, msg, MAKEWPARAM(code, 0), 0);
        // The owner may destroy the window while handling a message, so it is checked again before
        // each further use.
        if (pl_alive(w)) pl_send_message(w, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    });
    QObject::connect(sb, &QAbstractSlider::sliderMoved, [w, bar, msg](int pos) {
        if (!pl_alive(w)) return;
        // The message has 16 bits for the position, so 70000 would arrive as 4464. The full value
        // is kept here, where the owner can read it with SIF_TRACKPOS.
        win_bars()[{w, bar}].si.nTrackPos = pos;
        pl_send_message(w, msg, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
    });
    QObject::connect(sb, &QAbstractSlider::sliderReleased, [w, bar, msg]() {
        if (!pl_alive(w)) return;
        int pos = win_bars()[{w, bar}].si.nTrackPos;
        pl_send_message(w, msg, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
        if (pl_alive(w)) pl_send_message(w, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        // Puts the thumb at the owner's position; if the owner did not take up the new one, the
        // thumb goes back.
        if (pl_alive(w)) apply_bar(w, bar);
    });
    apply_bar(w, bar);
    return sb;
}

// After a change of range or visibility: the client gives room or takes it back.
void bar_changed(HWND w, int bar, bool was)
{
    // The caller must work out was with wants() before its change, since afterwards the old answer
    // is lost. The frame is laid out anew only if the bar appears or disappears, not at each new
    // position.
    apply_bar(w, bar);
    if (wants(w, bar) != was) pl_window_frame_changed(w);
}

// The counterpart of apply_bar() for scroll bar controls. Here the quiet count keeps the handlers
// in create() silent, where window bars block the signals.
void apply(pl_ctl *c)
{
    auto *sb = qobject_cast<QScrollBar *>(c->w);
    if (!sb) return;
    ++c->quiet;
    int page = (int)c->si.nPage;
    sb->setRange(c->si.nMin, c->si.nMax - std::max(0, page - 1));
    sb->setPageStep(std::max(1, page));
    sb->setSingleStep(1);
    sb->setValue(c->si.nPos);
    --c->quiet;
}

void update_info(SCROLLINFO &dst, const SCROLLINFO *si)
{
    if (si->fMask & SIF_RANGE) dst.nMin = si->nMin, dst.nMax = si->nMax;
    if (si->fMask & SIF_PAGE) dst.nPage = si->nPage;
    if (si->fMask & SIF_POS) dst.nPos = si->nPos;
    // Done after all fields are in, so a new range or page also pulls in the old position:
    // position 90 with a new range of 0 to 50 and page 10 becomes 41.
    clamp(dst);
}

// Writes just the fields the caller's mask asks for and leaves the others as they were.
void read_info(const SCROLLINFO &src, SCROLLINFO *si)
{
    if (si->fMask & SIF_RANGE) si->nMin = src.nMin, si->nMax = src.nMax;
    if (si->fMask & SIF_PAGE) si->nPage = src.nPage;
    if (si->fMask & SIF_POS) si->nPos = src.nPos;
    if (si->fMask & SIF_TRACKPOS) si->nTrackPos = src.nTrackPos;
}

void create(pl_ctl *c, HWND h)
{
    bool vert = pl_get_window_long(h, GWL_STYLE) & SBS_VERT;
    auto *sb = new QScrollBar(vert ? Qt::Vertical : Qt::Horizontal);
    // A control starts with the empty range 0 to 0, unlike a window's bar, and cannot move until
    // the owner sets a range.
    c->si = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    sb->setFocusPolicy(Qt::NoFocus);
    pl_ctl_host(c, sb);
    apply(c);
    UINT msg = vert ? WM_VSCROLL : WM_HSCROLL;
    QObject::connect(sb, &QAbstractSlider::actionTriggered, [h, msg](int action) {
        pl_ctl *c = pl_ctl_of(h);
        if (!c || c->quiet) return;
        int code = action_code(action);
        if (code < 0) return;
        auto *sb = qobject_cast<QScrollBar *>(c->w);
        // the bar stays where the owner put it until the owner moves it
        sb->setSliderPosition(c->si.nPos);
        // The parent gets the control's handle in lp, which tells it apart from the parent's own
        // bars; those send 0 there.
        pl_send_message(pl_get_parent(h), msg, MAKEWPARAM(code, 0), (LPARAM)h);
        if (pl_alive(h)) pl_send_message(pl_get_parent(h), msg, MAKEWPARAM(SB_ENDSCROLL, 0), (LPARAM)h);
    });
    QObject::connect(sb, &QAbstractSlider::sliderMoved, [h, msg](int pos) {
        pl_ctl *c = pl_ctl_of(h);
        if (!c || c->quiet) return;
        c->si.nTrackPos = pos;
        pl_send_message(pl_get_parent(h), msg, MAKEWPARAM(SB_THUMBTRACK, pos), (LPARAM)h);
    });
    QObject::connect(sb, &QAbstractSlider::sliderReleased, [h, msg]() {
        pl_ctl *c = pl_ctl_of(h);
        if (!c || c->quiet) return;
        int pos = c->si.nTrackPos;
        pl_send_message(pl_get_parent(h), msg, MAKEWPARAM(SB_THUMBPOSITION, pos), (LPARAM)h);
        if (!pl_alive(h)) return;
        pl_send_message(pl_get_parent(h), msg, MAKEWPARAM(SB_ENDSCROLL, 0), (LPARAM)h);
        // The control is looked up again because the messages above may have ended it, and c would
        // then be stale.
        if ((c = pl_ctl_of(h))) apply(c);
    });
}
// Scroll bar controls that take the wheel for a window which shows no bar of its own in that
// direction.
struct WheelBars {
    HWND vbar, hbar;
};
std::map<HWND, WheelBars> &wheel_bars()
{
    static std::map<HWND, WheelBars> m;
    return m;
}

bool usable_bar(HWND b) { return pl_alive(b) && pl_is_window_visible(b) && pl_is_window_enabled(b); }
}  // namespace

void pl_set_wheel_bars(HWND hwnd, HWND vbar, HWND hbar)
{
    if (!pl_alive(hwnd)) return;
    // Two nulls remove the entry; a single null leaves the wheel without a target in that
    // direction.
    if (!vbar && !hbar) wheel_bars().erase(hwnd);
    else wheel_bars()[hwnd] = WheelBars{vbar, hbar};
}

// Turns a wheel turn into line scrolls for the window's own bar or, failing that, the control set
// with pl_set_wheel_bars(). Returns 0 when there is no bar to scroll, otherwise 1.
int pl_scroll_wheel(HWND w, UINT msg, WPARAM wp)
{
    // The delta is signed, so the high word goes through short: 0xFF88 is -120, not 65416.
    int keys = LOWORD(wp), delta = (short)HIWORD(wp);
    // With Ctrl held nothing scrolls, yet the answer is 1.
    if (keys & MK_CONTROL) return 1;
    bool sideways = msg == WM_MOUSEHWHEEL || (keys & MK_SHIFT);
    int bar = sideways ? SB_HORZ : SB_VERT;
    UINT sm = sideways ? WM_HSCROLL : WM_VSCROLL;
    HWND to = nullptr, ctl = nullptr;
    if (wants(w, bar)) {
        to = w;
    } else {
        auto it = wheel_bars().find(w);
        if (it != wheel_bars().end()) {
            HWND b = sideways ? it->second.hbar : it->second.vbar;
            if (usable_bar(b)) {
                ctl = b;
                to = pl_get_parent(b);
            }
        }
    }
    if (!to) return 0;
    // Away from the user (a positive delta; right for a sideways wheel, which
    // counts the other way) is up or left.
    int up = msg == WM_MOUSEHWHEEL ? delta < 0 : delta > 0;
    int notches = std::abs(delta) / WHEEL_DELTA;
    // A turn of less than a notch still counts as one line: 60 / 120 is 0 and becomes 1, while 240
    // gives 2.
    if (!notches && delta) notches = 1;
    // Each message may close the window, so it is checked before the next one.
    for (int i = 0; i < notches && pl_alive(to); ++i)
        pl_send_message(to, sm, MAKEWPARAM(up ? SB_LINEUP : SB_LINEDOWN, 0), (LPARAM)ctl);
    if (pl_alive(to)) pl_send_message(to, sm, MAKEWPARAM(SB_ENDSCROLL, 0), (LPARAM)ctl);
    return 1;
}

namespace {
// The state in c->si is what counts: the setters change and clamp it there, then apply() shows it
// on the Qt bar, and the getters never ask the Qt bar.
LRESULT scrollbar_message(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND h = c->hwnd;
    switch (msg) {
    case WM_CREATE: create(c, h); return 0;
    case SBM_SETPOS: {
        int old = c->si.nPos;
        c->si.nPos = (int)wp;
        clamp(c->si);
        apply(c);
        // The answer is the position before the change, while SBM_SETSCROLLINFO returns the new
        // one after clamping.
        return old;
    }
    case SBM_GETPOS: return c->si.nPos;
    case SBM_SETRANGE:
        c->si.nMin = (int)wp;
        c->si.nMax = (int)lp;
        clamp(c->si);
        apply(c);
        return 1;
    case SBM_GETRANGE:
        if (wp) *(int *)wp = c->si.nMin;
        if (lp) *(int *)lp = c->si.nMax;
        return 1;
    case SBM_SETSCROLLINFO:
        if (lp) update_info(c->si, (const SCROLLINFO *)lp);
        apply(c);
        return c->si.nPos;
    case SBM_GETSCROLLINFO:
        if (lp) read_info(c->si, (SCROLLINFO *)lp);
        return 1;
    case SBM_ENABLE_ARROWS:
        if (c->w) c->w->setEnabled(wp != ESB_DISABLE_BOTH);
        return 1;
    case WM_GETDLGCODE: return 0;
    case WM_KEYDOWN: {
        bool vert = pl_get_window_long(h, GWL_STYLE) & SBS_VERT;
        UINT m = vert ? WM_VSCROLL : WM_HSCROLL;
        int code = -1;
        switch (wp) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
        }
        // A key does not move the bar; the parent is told and sets the position, as with the
        // mouse.
        if (code >= 0) pl_send_message(pl_get_parent(h), m, MAKEWPARAM(code, 0), (LPARAM)h);
        return 0;
    }
    default: break;
    }
    return pl_ctl_default(c, msg, wp, lp);
}
}  // namespace

LRESULT pl_scrollbar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    return pl_ctl_dispatch(h, msg, wp, lp, DLGK_SCROLLBAR, scrollbar_message);
}

// For SB_CTL the handle is that of the scroll bar control itself. Otherwise it is the window whose
// bar is meant, and the position returned is the one after clamping.
int pl_set_scroll_info(HWND hwnd, int bar, const SCROLLINFO *si, BOOL)
{
    if (!pl_alive(hwnd) || !si) return 0;
    if (bar == SB_CTL) return (int)pl_send_message(hwnd, SBM_SETSCROLLINFO, 1, (LPARAM)si);
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    bool was = wants(hwnd, bar);
    WinBar &b = win_bars()[{hwnd, bar}];
    update_info(b.si, si);
    // Taken before the frame change, so the answer is the position this call has set.
    int pos = b.si.nPos;
    bar_changed(hwnd, bar, was);
    return pos;
}

int pl_get_scroll_info(HWND hwnd, int bar, SCROLLINFO *si)
{
    if (!pl_alive(hwnd) || !si) return 0;
    if (bar == SB_CTL) return (int)pl_send_message(hwnd, SBM_GETSCROLLINFO, 0, (LPARAM)si);
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    // Asking for a bar that was never set makes its entry, so the caller gets the default range of
    // 0 to 100.
    read_info(win_bars()[{hwnd, bar}].si, si);
    return 1;
}

// Returns the position before the change, or 0 if it cannot be read, since old starts out zeroed.
int pl_set_scroll_pos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO old{sizeof old, SIF_POS, 0, 0, 0, 0, 0};
    pl_get_scroll_info(hwnd, bar, &old);
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    pl_set_scroll_info(hwnd, bar, &si, redraw);
    return old.nPos;
}

int pl_get_scroll_pos(HWND hwnd, int bar)
{
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
    pl_get_scroll_info(hwnd, bar, &si);
    return si.nPos;
}

int pl_set_scroll_range(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
    return pl_set_scroll_info(hwnd, bar, &si, redraw) >= 0;
}

int pl_get_scroll_range(HWND hwnd, int bar, int *min, int *max)
{
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    if (!pl_get_scroll_info(hwnd, bar, &si)) return 0;
    // Either pointer may be null; on failure above, neither target is written.
    if (min) *min = si.nMin;
    if (max) *max = si.nMax;
    return 1;
}

int pl_show_scroll_bar(HWND hwnd, int bar, BOOL show)
{
    if (!pl_alive(hwnd)) return 0;
    if (bar == SB_CTL) return pl_show_window(hwnd, show ? SW_SHOW : SW_HIDE), 1;
    for (int b : {SB_HORZ, SB_VERT})
        if (bar == b || bar == SB_BOTH) {
            bool was = wants(hwnd, b);
            // Showing does not add the style bit: wants() asks for both, so a window without the
            // scroll style still gets no bar.
            win_bars()[{hwnd, b}].shown = show != 0;
            bar_changed(hwnd, b, was);
        }
    return 1;
}

int pl_enable_scroll_bar(HWND hwnd, int bar, UINT arrows)
{
    if (!pl_alive(hwnd)) return 0;
    if (bar == SB_CTL) return (int)pl_send_message(hwnd, SBM_ENABLE_ARROWS, arrows, 0);
    for (int b : {SB_HORZ, SB_VERT})
        if (bar == b || bar == SB_BOTH) {
            // Kept in the entry even if the Qt bar does not exist yet; make_bar() applies it
            // later.
            win_bars()[{hwnd, b}].arrows = arrows;
            apply_bar(hwnd, b);
        }
    return 1;
}

// The room the bars take from the client area. It rests on the same wants() as pl_scroll_place(),
// so the space left and the bars shown agree. Both pointers must be valid.
void pl_scroll_nonclient(HWND w, int *right, int *bottom)
{
    *right = wants(w, SB_VERT) ? pl_get_system_metrics(SM_CXVSCROLL) : 0;
    *bottom = wants(w, SB_HORZ) ? pl_get_system_metrics(SM_CYHSCROLL) : 0;
}

// Puts the bars along the right and bottom edges of the client area, so the client must have its
// new geometry first. This is where bars are made, the first time one is wanted.
void pl_scroll_place(HWND w)
{
    if (!w->outer || !w->client || !(w->style & (WS_VSCROLL | WS_HSCROLL)) || is_control(w)) return;
    QRect g = w->client->geometry();
    for (int bar : {SB_VERT, SB_HORZ}) {
        bool want = wants(w, bar);
        auto it = win_bars().find({w, bar});
        // A bar that is not wanted and was never made needs no work; one that exists goes on to be
        // hidden.
        if (!want && (it == win_bars().end() || !it->second.sb)) continue;
        QScrollBar *sb = make_bar(w, bar);
        if (!want) {
            sb->hide();
            continue;
        }
        // QRect's right edge is its last pixel, hence the + 1: a client at 0 and 200 wide ends at
        // 199, and the bar starts at 200.
        if (bar == SB_VERT) sb->setGeometry(g.right() + 1, g.top(), pl_get_system_metrics(SM_CXVSCROLL), g.height());
        else sb->setGeometry(g.left(), g.bottom() + 1, g.width(), pl_get_system_metrics(SM_CYHSCROLL));
        sb->show();
    }
}

// Test driver: presses on a window's bar as the user would (code SB_LINEUP ...).
int td_window_scroll(HWND hwnd, int bar, int code)
{
    auto it = win_bars().find({hwnd, bar});
    if (it == win_bars().end() || !it->second.sb || !it->second.sb->isVisibleTo(hwnd->outer)) return 0;
    // The order follows the codes SB_LINEUP, SB_LINEDOWN, SB_PAGEUP and SB_PAGEDOWN, which are 0
    // to 3, so the code serves as index.
    static const int actions[] = {QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd,
                                  QAbstractSlider::SliderPageStepSub, QAbstractSlider::SliderPageStepAdd};
    if (code < 0 || code > 3) return 0;
    // Raises actionTriggered just as a press does, so the test goes through the handler from
    // make_bar().
    it->second.sb->triggerAction((QAbstractSlider::SliderAction)actions[code]);
    return 1;
}
