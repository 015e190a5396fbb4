// The one message queue: posted messages, input, quit, paint, timers.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/testdrv.h"
#include "platform/window_qt.h"

namespace {
// Merges what the program's loops can receive into one stream of messages: posted messages, input,
// quit, repaints and timers, handed out in that order of precedence. Only the first two wait in
// real queues; WM_QUIT is a flag, WM_PAINT comes from windows with an invalid region, and WM_TIMER
// from timers that are due. The pl_input_ calls append events from the display, pl_get_message and
// pl_peek_message pump Qt and take the next message, and pl_dispatch_message hands it to the
// window procedure. Key state is kept twice, as of arrival and as of the last input message taken.
// The td_ calls let a test drive the same queue under a clock of its own.
struct InputMsg {
    MSG msg;
    std::array<uint8_t, 256> keys;
};
struct Timer {
    HWND hwnd;
    uintptr_t id;
    UINT interval;
    DWORD due;
    TIMERPROC proc;
};
struct pl_hook_rec {
    HOOKPROC proc;
};

std::deque<MSG> posted;
std::deque<InputMsg> input;
std::vector<Timer> timers;
std::vector<pl_hook_rec *> hooks;  // the last installed is called first
bool quit_pending = false;
int quit_code = 0;
std::array<uint8_t, 256> async_keys{};
// pl_get_key_state reads this one: if Shift is released while a typed letter still waits, the
// letter is still taken with Shift down.
std::array<uint8_t, 256> sync_keys{};
POINT cursor_pt{0, 0};
DWORD last_msg_time = 0;
bool driver = false;
int (*idle_hook)(void) = nullptr;
int (*pretranslate)(MSG *) = nullptr;
bool virtual_clock = false;
DWORD virtual_now = 0;
uintptr_t next_timer_id = 0x1000;

QElapsedTimer &run_clock()
{
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t;
}

bool matches(const MSG &m, HWND filter, UINT mn, UINT mx)
{
    if (filter && m.hwnd != filter && !pl_is_child(filter, m.hwnd)) return false;
    if (mn == 0 && mx == 0) return true;
    return m.message >= mn && m.message <= mx;
}

bool is_key(UINT m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }
bool is_mouse(UINT m) { return m >= WM_MOUSEMOVE && m <= WM_MOUSEWHEEL; }

// Climbs from a child through its parents and stops at the first window without WS_CHILD; what
// lies beyond it does not count.
bool enabled_chain(HWND w)
{
    for (; w; w = (w->style & WS_CHILD) ? w->parent : nullptr)
        if (!w->enabled) return false;
    return true;
}

bool call_hooks(const MSG &m, int code)
{
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        if ((*it)->proc(code, m.wParam, m.lParam)) return true;
        break;  // the chain goes on only through pl_call_next_hook
    }
    return false;
}

void fill(MSG *out, HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    out->hwnd = h;
    out->message = m;
    out->wParam = wp;
    out->lParam = lp;
    out->time = pl_get_tick_count();
    out->pt = cursor_pt;
    out->chr = 0;
}

// Takes the next message other than paint and timer; false when none.
bool take_queued(MSG *out, HWND filter, UINT mn, UINT mx, UINT remove)
{
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        // A message posted to no window is still handed out; one whose window is dead is passed
        // over.
        if (it->hwnd && !pl_alive(it->hwnd)) continue;
        if (!matches(*it, filter, mn, mx)) continue;
        *out = *it;
        if (remove & PM_REMOVE) posted.erase(it);
        return true;
    }
    for (auto it = input.begin(); it != input.end();) {
        // Keys typed ahead belong to the window that has the focus when they
        // are taken, as a modal window shown meanwhile expects them.
        if (is_key(it->msg.message)) {
            HWND f = pl_get_focus();
            if (f) it->msg.hwnd = f;
        }
        // Decided when the key is taken, not when it was typed, so a window disabled meanwhile
        // gets none of the keys typed ahead.
        if (!pl_alive(it->msg.hwnd) || (is_key(it->msg.message) && !enabled_chain(it->msg.hwnd))) {
            it = input.erase(it);
            continue;
        }
        if (!matches(it->msg, filter, mn, mx)) {
            ++it;
            continue;
        }
        InputMsg im = *it;
        if (remove & PM_REMOVE) it = input.erase(it);
        // Before the hooks run, so a hook that calls pl_get_key_state sees the state that belongs
        // to this key. A mere peek updates it too.
        sync_keys = im.keys;
        *out = im.msg;
        if (is_key(out->message) && call_hooks(*out, (remove & PM_REMOVE) ? HC_ACTION : HC_NOREMOVE)) {
            // A swallowed key must go even when only peeked at. It is searched for by its
            // contents, since the hook may have changed the queue and left the iterator invalid;
            // the scan restarts for the same reason.
            if (!(remove & PM_REMOVE)) {
                for (auto j = input.begin(); j != input.end(); ++j)
                    if (j->msg.time == im.msg.time && j->msg.message == im.msg.message &&
                        j->msg.wParam == im.msg.wParam && j->msg.hwnd == im.msg.hwnd) {
                        input.erase(j);
                        break;
                    }
            }
            it = input.begin();
            continue;
        }
        if ((remove & PM_REMOVE) && is_mouse(out->message)) {
            if (out->message == WM_LBUTTONDOWN || out->message == WM_RBUTTONDOWN ||
                out->message == WM_MBUTTONDOWN) {
                // A button press activates its top-level window before the program sees the
                // message, unless that window is active already or has WS_EX_NOACTIVATE.
                HWND top = pl_top_level(out->hwnd);
                if (top && top != pl_get_active_window() && !(top->exstyle & WS_EX_NOACTIVATE))
                    pl_set_active_window(top);
            }
            if (!pl_get_capture() && pl_alive(out->hwnd))
                pl_send_message(out->hwnd, WM_SETCURSOR, (WPARAM)out->hwnd, MAKELPARAM(HTCLIENT, out->message));
            // The activation and WM_SETCURSOR above run window procedures, which may destroy the
            // target; then the next message is looked for instead.
            if (!pl_alive(out->hwnd)) {
                it = input.begin();
                continue;
            }
        }
        return true;
    }
    return false;
}

bool take_paint(MSG *out, HWND filter)
{
    // Nothing is removed here: the window is offered again until its invalid region is emptied.
    for (HWND w : pl_all_windows()) {
        if (!w->alive || w->invalid.isEmpty() || !pl_is_window_visible(w)) continue;
        if (filter && w != filter && !pl_is_child(filter, w)) continue;
        fill(out, w, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

bool take_timer(MSG *out, HWND filter, UINT remove)
{
    DWORD now = pl_get_tick_count();
    for (auto &t : timers) {
        // Signed difference, so the test holds across the wrap of the tick count: now 5 and due
        // 0xFFFFFFF0 give 21, which is due.
        if ((int32_t)(now - t.due) < 0) continue;
        if (filter && t.hwnd != filter && !pl_is_child(filter, t.hwnd)) continue;
        fill(out, t.hwnd, WM_TIMER, t.id, (LPARAM)t.proc);
        // Counted from now, not from the old due time, so missed ticks are not made up: interval
        // 100, due at 1000, taken at 1350, next at 1450.
        if (remove & PM_REMOVE) t.due = now + std::max<UINT>(t.interval, 1);
        return true;
    }
    return false;
}

bool in_range(UINT m, UINT mn, UINT mx) { return (mn == 0 && mx == 0) || (m >= mn && m <= mx); }

bool take_any(MSG *msg, HWND filter, UINT mn, UINT mx, UINT remove)
{
    if (take_queued(msg, filter, mn, mx, remove)) {
        last_msg_time = msg->time;
        return true;
    }
    if (quit_pending && in_range(WM_QUIT, mn, mx)) {
        fill(msg, nullptr, WM_QUIT, (WPARAM)quit_code, 0);
        if (remove & PM_REMOVE) quit_pending = false;
        return true;
    }
    if (in_range(WM_PAINT, mn, mx) && take_paint(msg, filter)) return true;
    if (in_range(WM_TIMER, mn, mx) && take_timer(msg, filter, remove)) return true;
    return false;
}

// Milliseconds until the nearest timer: 0 when one is overdue, -1 when there are none.
int next_timer_wait()
{
    if (timers.empty()) return -1;
    DWORD now = pl_get_tick_count();
    int best = -1;
    for (auto &t : timers) {
        int d = std::max(0, (int)(int32_t)(t.due - now));
        if (best < 0 || d < best) best = d;
    }
    return best;
}
}  // namespace

bool pl_is_driver_mode() { return driver; }
void pl_set_driver_mode(bool on) { driver = on; }
std::array<uint8_t, 256> &pl_async_keys() { return async_keys; }

// Keys the display gives to its own pop-ups (menus, message boxes) never pass
// the queue; their state is kept all the same, as a menu's own loop would.
unsigned noted_keys = 0;
void pl_note_key_state(int vk, bool down)
{
    if (vk <= 0 || vk > 255) return;
    ++noted_keys;
    async_keys[(size_t)vk] = down ? 0x80 : 0;
    sync_keys[(size_t)vk] = down ? 0x80 : 0;
}
void pl_set_logical_cursor(POINT p) { cursor_pt = p; }
POINT pl_logical_cursor() { return cursor_pt; }

DWORD pl_get_tick_count(void)
{
    if (virtual_clock) return virtual_now;
    return (DWORD)run_clock().elapsed();
}

DWORD pl_get_message_time(void) { return last_msg_time; }

int pl_peek_message(MSG *msg, HWND filter, UINT mn, UINT mx, UINT remove)
{
    if (!msg) return 0;
    pl_qt_pump(false, 0);
    if (take_any(msg, filter, mn, mx, remove)) return 1;
    pl_qt_paint_shown();
    return 0;
}

// Work done since the loop last ran out of it: messages handed out, other
// than timers, and the display's paints (the busy log's "idle" lines).
static unsigned long handed_out = 0, handed_at_idle = 0;

int pl_get_message(MSG *msg, HWND filter, UINT mn, UINT mx)
{
    if (!msg) return -1;
    bool idle_sent = false;
    unsigned keys_seen = noted_keys;
    for (;;) {
        pl_qt_pump(false, 0);
        if (take_any(msg, filter, mn, mx, PM_REMOVE)) {
            if (msg->message != WM_TIMER) handed_out++;
            return msg->message == WM_QUIT ? 0 : 1;
        }
        if (pl_qt_menu_active() && (!idle_sent || keys_seen != noted_keys)) {
            // A menu is open: its owner hears that the loop is idle, again
            // after each key the menu took (F1 held on an item).
            idle_sent = true;
            // Noted before the send, so a key the menu takes while the owner handles WM_ENTERIDLE
            // brings another round.
            keys_seen = noted_keys;
            HWND a = pl_get_active_window();
            if (a) pl_send_message(a, WM_ENTERIDLE, MSGF_MENU, 0);
            continue;
        }
        pl_qt_paint_shown();
        int wait = next_timer_wait();
        if (driver) {
            // Under a test driver an empty queue first goes to the idle hook; a non-zero answer
            // makes the loop look again.
            if (idle_hook && idle_hook()) continue;
            if (wait >= 0 && virtual_clock) {
                // Jumps straight to the next due timer: with 250 ms to go, the clock moves on 250
                // and the timer is due next round.
                virtual_now += (DWORD)wait;
                continue;
            }
            // No messages and no timers left: waiting would hang the test, so it gets a quit with
            // code 125.
            if (wait < 0) {
                std::fprintf(stderr, "pl_get_message: the test left the loop with nothing to do\n");
                fill(msg, nullptr, WM_QUIT, 125, 0);
                return 0;
            }
        }
        unsigned long work = handed_out + (unsigned long)pl_qt_client_paints(false) + (unsigned long)pl_qt_client_paints(true);
        if (work != handed_at_idle) {
            handed_at_idle = work;
            td_busy_note("idle", -1);
        }
        // With no timer it waits in turns of 1000 ms; an overdue timer's 0 becomes 1.
        pl_qt_pump(true, wait < 0 ? 1000 : std::max(1, wait));
    }
}

int pl_translate_message(const MSG *msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) || !msg->chr) return 0;
    MSG m = *msg;
    m.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    m.wParam = msg->chr;
    m.chr = 0;
    // At the front, so the character is the next message taken, ahead of anything posted before
    // the key.
    posted.push_front(m);
    return 1;
}

LRESULT pl_dispatch_message(const MSG *msg)
{
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        ((TIMERPROC)msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!pl_alive(msg->hwnd)) return 0;
    // While a menu is open, Enter and Esc posted to its owner work the menu.
    if (msg->message == WM_KEYDOWN && pl_qt_menu_keydown((int)msg->wParam)) return 0;
    if (msg->message == WM_PAINT) {
        HWND w = msg->hwnd;
        // Cleared first, so that after the call it tells whether the procedure began painting this
        // time.
        w->painting = false;
        LRESULT r = pl_call_window_proc(w->proc, w, WM_PAINT, msg->wParam, msg->lParam);
        // A procedure that never begins painting would get WM_PAINT forever.
        if (pl_alive(w) && !w->painting) pl_validate_rect(w, nullptr);
        return r;
    }
    return pl_call_window_proc(msg->hwnd->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

int pl_post_message(HWND hwnd, UINT m, WPARAM wp, LPARAM lp)
{
    if (hwnd && !pl_alive(hwnd)) return 0;
    MSG msg;
    fill(&msg, hwnd, m, wp, lp);
    posted.push_back(msg);
    return 1;
}

LRESULT pl_send_message(HWND hwnd, UINT m, WPARAM wp, LPARAM lp)
{
    if (!pl_alive(hwnd)) return 0;
    return pl_call_window_proc(hwnd->proc, hwnd, m, wp, lp);
}

void pl_post_quit_message(int code)
{
    // Only a flag: posted messages and input are still handed out first, and a second call
    // replaces the code.
    quit_pending = true;
    quit_code = code;
}

int pl_run_dialog_loop(const int *done, HWND owner, HWND dialog)
{
    MSG msg;
    while (!*done) {
        // Peeks without removing, so pl_get_message below still takes the message; the owner hears
        // WM_ENTERIDLE only when nothing waits.
        if (owner && !pl_peek_message(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            pl_send_message(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)dialog);
            // The owner's handler may have closed the dialog; without this check pl_get_message
            // could wait for a message that never comes.
            if (*done) break;
        }
        int r = pl_get_message(&msg, nullptr, 0, 0);
        if (r == 0) {
            // The quit is raised again for the loop outside this one, which would otherwise not
            // see it.
            pl_post_quit_message((int)msg.wParam);
            return 0;
        }
        if (r < 0) continue;
        pl_translate_message(&msg);
        pl_dispatch_message(&msg);
    }
    return 1;
}

// Gives a waiting loop a message to return with, so it tests its done flag again.
void pl_wake_queue(void) { pl_post_message(nullptr, WM_NULL, 0, 0); }

int pl_run_modal_loop(const int *done) { return pl_run_dialog_loop(done, nullptr, nullptr); }

void pl_queue_purge(HWND hwnd)
{
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG &m) { return m.hwnd == hwnd; }),
                 posted.end());
    input.erase(std::remove_if(input.begin(), input.end(), [&](const InputMsg &m) { return m.msg.hwnd == hwnd; }),
                input.end());
}

int pl_queue_take_posted_key(HWND hwnd, WPARAM *vk)
{
    for (auto it = posted.begin(); it != posted.end(); ++it)
        if (it->hwnd == hwnd && it->message == WM_KEYDOWN &&
            (it->wParam == VK_RETURN || it->wParam == VK_ESCAPE)) {
            *vk = it->wParam;
            posted.erase(it);
            return 1;
        }
    return 0;
}

// ---- timers ----

uintptr_t pl_set_timer(HWND hwnd, uintptr_t id, UINT ms, TIMERPROC proc)
{
    if (hwnd && !pl_alive(hwnd)) return 0;
    // A timer without a window ignores the caller's id and gets a new one from 0x1000 up, so each
    // call makes another timer.
    if (!hwnd) id = next_timer_id++;
    DWORD due = pl_get_tick_count() + std::max<UINT>(ms, 1);
    // The same window and id resets the timer in place. Id 0 is reported as 1, since 0 means
    // failure, but it is stored as 0 and pl_kill_timer needs 0.
    for (auto &t : timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = ms;
            t.due = due;
            t.proc = proc;
            return id ? id : 1;
        }
    timers.push_back({hwnd, id, ms, due, proc});
    return id ? id : 1;
}

int pl_kill_timer(HWND hwnd, uintptr_t id)
{
    auto n = timers.size();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; }),
                 timers.end());
    return timers.size() != n;
}

void pl_timers_purge(HWND hwnd)
{
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer &t) { return t.hwnd == hwnd; }),
                 timers.end());
}

// ---- key state ----

short pl_get_key_state(int vk)
{
    if (vk < 0 || vk > 255) return 0;
    // The down bit becomes the sign bit of the short, so callers can test for < 0.
    return (sync_keys[(size_t)vk] & 0x80) ? (short)0x8000 : 0;
}

short pl_get_async_key_state(int vk)
{
    if (vk < 0 || vk > 255) return 0;
    return (async_keys[(size_t)vk] & 0x80) ? (short)0x8000 : 0;
}

WPARAM pl_mouse_key_flags()
{
    WPARAM f = 0;
    if (async_keys[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (async_keys[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (async_keys[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (async_keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (async_keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

// ---- keyboard filter ----

HHOOK pl_set_keyboard_hook(HOOKPROC proc)
{
    if (!proc) return nullptr;
    auto *h = new pl_hook_rec{proc};
    hooks.push_back(h);
    return (HHOOK)h;
}

int pl_unhook(HHOOK hook)
{
    auto *h = (pl_hook_rec *)hook;
    auto it = std::find(hooks.begin(), hooks.end(), h);
    if (it == hooks.end()) return 0;
    hooks.erase(it);
    delete h;
    return 1;
}

LRESULT pl_call_next_hook(HHOOK hook, int code, WPARAM wp, LPARAM lp)
{
    auto *h = (pl_hook_rec *)hook;
    auto it = std::find(hooks.begin(), hooks.end(), h);
    // Goes to the hook installed before this one: of A, B and C, C leads to B, and A ends the
    // chain with 0.
    if (it == hooks.end() || it == hooks.begin()) return 0;
    --it;
    return (*it)->proc(code, wp, lp);
}

int pl_key_hooks_swallow(int vk, bool down)
{
    MSG m;
    fill(&m, pl_get_focus(), down ? WM_KEYDOWN : WM_KEYUP, (WPARAM)vk, 1);
    if (!down) m.lParam = (LPARAM)(int32_t)(uint32_t)0xC0000001u;
    return call_hooks(m, HC_ACTION) ? 1 : 0;
}

bool pl_f1_press(const QEvent *e)
{
    if (e->type() != QEvent::KeyPress) return false;
    auto *k = static_cast<const QKeyEvent *>(e);
    return k->key() == Qt::Key_F1 && !k->isAutoRepeat() && !(k->modifiers() & Qt::AltModifier);
}

// ---- input ----

void pl_input_mouse(HWND target, UINT m, POINT screen, bool on_client)
{
    POINT want = screen;
    pl_cursor_confine(&screen);
    // If confining the cursor moved it, the window under the new point is the target, unless one
    // holds the capture.
    if ((want.x != screen.x || want.y != screen.y) && !pl_get_capture()) {
        HWND t = pl_window_from_point(screen);
        if (t) target = t;
    }
    cursor_pt = screen;
    // State changes even when the message is dropped below, and before the flags are built: a
    // press carries its own MK_LBUTTON, a release does not.
    switch (m) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: async_keys[VK_LBUTTON] = 0x80; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: async_keys[VK_RBUTTON] = 0x80; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: async_keys[VK_MBUTTON] = 0x80; break;
    case WM_LBUTTONUP: async_keys[VK_LBUTTON] = 0; break;
    case WM_RBUTTONUP: async_keys[VK_RBUTTON] = 0; break;
    case WM_MBUTTONUP: async_keys[VK_MBUTTON] = 0; break;
    default: break;
    }
    HWND cap = pl_get_capture();
    // The capture window gets the mouse wherever it is, without the client-area and enabled checks
    // below.
    if (cap) target = cap;
    if (!pl_alive(target)) return;
    if (!cap) {
        if (!on_client) return;
        for (HWND w = target; w; w = (w->style & WS_CHILD) ? w->parent : nullptr)
            if (!w->enabled) return;
        // WM_LBUTTONDBLCLK 0x203 minus 2 is WM_LBUTTONDOWN 0x201, and the other buttons' codes lie
        // the same way.
        if ((m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK) &&
            !(target->cls->wc.style & CS_DBLCLKS))
            m -= 2;  // the class takes no double clicks: a second press
    } else if (m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK) {
        if (!(target->cls->wc.style & CS_DBLCLKS)) m -= 2;
    }
    POINT c = screen;
    pl_screen_to_client(target, &c);
    InputMsg im;
    fill(&im.msg, target, m, pl_mouse_key_flags(), MAKELPARAM(c.x, c.y));
    im.keys = async_keys;
    // Consecutive moves to one window fold into the latest.
    if (m == WM_MOUSEMOVE && !input.empty() && input.back().msg.message == WM_MOUSEMOVE &&
        input.back().msg.hwnd == target) {
        // Replaced only when the move is the newest entry, so a move never jumps over a click.
        input.back() = im;
        return;
    }
    input.push_back(im);
}

void pl_input_wheel(HWND target, POINT screen, int delta, bool sideways)
{
    if (!delta) return;
    pl_cursor_confine(&screen);
    cursor_pt = screen;
    HWND cap = pl_get_capture();
    if (cap) target = cap;
    if (!pl_alive(target) || !enabled_chain(target)) return;
    InputMsg im;
    fill(&im.msg, target, sideways ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
         MAKEWPARAM(pl_mouse_key_flags(), (WORD)(short)delta), MAKELPARAM(screen.x, screen.y));
    im.keys = async_keys;
    input.push_back(im);
}

void pl_input_key(HWND target, bool down, int vk, uint32_t chr, int repeat)
{
    if (vk <= 0 || vk > 255) return;
    if (down) td_busy_note("key", vk);
    // Read before the state is overwritten on the next line. A repeat of 0 or more is the caller's
    // word; below 0 the old state decides.
    bool was_down = repeat >= 0 ? (down && repeat) : (async_keys[(size_t)vk] & 0x80) != 0;
    async_keys[(size_t)vk] = down ? 0x80 : 0;
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        // keep left/right twins out of it: one state per modifier
    }
    // The window is settled when the key is taken from the queue.
    HWND focus = pl_get_focus();
    if (!focus) focus = target;
    if (!focus) focus = pl_get_active_window();
    if (!pl_alive(focus)) return;
    bool alt = async_keys[VK_MENU] & 0x80;
    bool ctrl = async_keys[VK_CONTROL] & 0x80;
    // Ctrl with Alt makes an ordinary key. VK_MENU is named by itself because on its release the
    // Alt state has already been cleared.
    bool sys = (alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU);
    UINT m = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lp = 1;
    // Bit 29 tells Alt, 30 that the key was down before, 31 a release: a first Alt+X press gives
    // 0x20000001, a release without Alt 0xC0000001, sign-extended.
    if (alt) lp |= (LPARAM)1 << 29;
    if (was_down) lp |= (LPARAM)1 << 30;
    if (!down) lp |= (LPARAM)((uint32_t)1 << 31) | ((LPARAM)1 << 30);
    lp = (LPARAM)(int32_t)(uint32_t)lp;
    InputMsg im;
    fill(&im.msg, focus, m, (WPARAM)vk, lp);
    im.msg.chr = down ? chr : 0;
    im.keys = async_keys;
    input.push_back(im);
}

// ---- test driver hooks into the loop ----

void td_set_idle_hook(int (*fn)(void)) { idle_hook = fn; }
void td_set_pretranslate(int (*fn)(MSG *)) { pretranslate = fn; }

void td_use_virtual_clock(int on)
{
    // Starts at the real clock's reading, so timers already set keep their due times and the tick
    // count does not jump back.
    if (on && !virtual_clock) virtual_now = (DWORD)run_clock().elapsed();
    virtual_clock = on != 0;
}

void td_advance_clock(unsigned ms)
{
    if (!virtual_clock) td_use_virtual_clock(1);
    virtual_now += ms;
}

int td_run_until_idle(void)
{
    int n = 0;
    MSG msg;
    for (;;) {
        if (!pl_peek_message(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        if (msg.message == WM_QUIT) {
            // Leave it for the program's own loop.
            pl_post_quit_message((int)msg.wParam);
            break;
        }
        ++n;
        if (pretranslate && pretranslate(&msg)) continue;
        pl_translate_message(&msg);
        pl_dispatch_message(&msg);
    }
    return n;
}

int td_quit_posted(int *code)
{
    // Reports without consuming; the code is written even when no quit is pending.
    if (code) *code = quit_code;
    return quit_pending ? 1 : 0;
}

void td_reset_queue(void)
{
    // Timers, hooks and the clock keep their state.
    posted.clear();
    input.clear();
    quit_pending = false;
    quit_code = 0;
    async_keys.fill(0);
    sync_keys.fill(0);
}
