// Test driver: input injection and back-store reading.
#include <QApplication>
#include <QImage>
#include <QThreadPool>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/controls.h"
#include "platform/testdrv.h"
#include "platform/window_qt.h"

namespace {
// Picks the window a mouse event goes to. A point inside hwnd's client area goes to hwnd itself,
// whatever lies over it on the screen; a point outside goes to the window found at that screen
// position, possibly none. *on_client tells whether the point falls in the chosen window's client
// area or on its frame.
HWND target_at(HWND hwnd, int x, int y, POINT *screen, bool *on_client)
{
    POINT p{x, y};
    pl_client_to_screen(hwnd, &p);
    *screen = p;
    *on_client = true;
    if (x >= 0 && y >= 0 && x < hwnd->cw && y < hwnd->ch) return hwnd;
    HWND w = pl_window_from_point(p);
    if (w) {
        POINT c = p;
        pl_screen_to_client(w, &c);
        *on_client = c.x >= 0 && c.y >= 0 && c.x < w->cw && c.y < w->ch;
    }
    return w;
}

void mouse(HWND hwnd, int x, int y, UINT msg)
{
    // Checked before target_at, which reads the window's fields.
    if (!pl_alive(hwnd)) return;
    POINT s;
    bool on;
    HWND t = target_at(hwnd, x, y, &s, &on);
    pl_input_mouse(t, msg, s, on);
}

UINT down_msg(int button)
{
    // An unknown button number counts as the left one. Callers add 1 for the release and 2 for the
    // double click, relying on Windows' numbering: 0x201 down, 0x202 up, 0x203 double for the left
    // button.
    return button == TD_RIGHT ? WM_RBUTTONDOWN : button == TD_MIDDLE ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
}

void mods_down(unsigned mods)
{
    if (mods & TD_SHIFT) td_key_down(VK_SHIFT);
    if (mods & TD_CTRL) td_key_down(VK_CONTROL);
    if (mods & TD_ALT) td_key_down(VK_MENU);
}

void mods_up(unsigned mods)
{
    // Released in the reverse order of mods_down, so the presses nest as they do by hand.
    if (mods & TD_ALT) td_key_up(VK_MENU);
    if (mods & TD_CTRL) td_key_up(VK_CONTROL);
    if (mods & TD_SHIFT) td_key_up(VK_SHIFT);
}

// The character a key gives on a US keyboard with the modifiers now down.
uint32_t char_of(int vk)
{
    auto &k = pl_async_keys();
    bool shift = k[VK_SHIFT] & 0x80, ctrl = k[VK_CONTROL] & 0x80, alt = k[VK_MENU] & 0x80;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code, so Ctrl+C is 3. With Alt held too, the plain
        // letter is given.
        if (ctrl && !alt) return (uint32_t)(vk - 'A' + 1);
        return (uint32_t)(shift ? vk : vk + 32);
    }
    if (ctrl) return 0;
    // The string is indexed by digit, in the order 0 to 9: Shift+2 takes index 2, '@'.
    if (vk >= '0' && vk <= '9') return shift ? (uint32_t)")!@#$%^&*("[vk - '0'] : (uint32_t)vk;
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_TAB: return 9;
    case VK_BACK: return 8;
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    case VK_DECIMAL: return '.';
    default: return 0;
    }
}
}  // namespace

void td_init(void)
{
    // Qt reads this variable when the application object is built, so it must be set before
    // pl_ensure_app. A platform already chosen in the environment is kept.
    if (!QApplication::instance() && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pl_ensure_app();
    pl_set_driver_mode(true);
    td_msgbox_autoanswer(1);
}

void td_mouse_move(HWND hwnd, int x, int y) { mouse(hwnd, x, y, WM_MOUSEMOVE); }
void td_mouse_down(HWND hwnd, int x, int y, int button) { mouse(hwnd, x, y, down_msg(button)); }
void td_mouse_up(HWND hwnd, int x, int y, int button) { mouse(hwnd, x, y, down_msg(button) + 1); }

void td_click(HWND hwnd, int x, int y, int button, unsigned mods)
{
    mods_down(mods);
    td_mouse_down(hwnd, x, y, button);
    td_mouse_up(hwnd, x, y, button);
    mods_up(mods);
}

void td_double_click(HWND hwnd, int x, int y, int button, unsigned mods)
{
    mods_down(mods);
    td_mouse_down(hwnd, x, y, button);
    td_mouse_up(hwnd, x, y, button);
    // The second press arrives as the double-click message in place of another button down,
    // followed by its own release, as Windows orders them.
    mouse(hwnd, x, y, down_msg(button) + 2);
    td_mouse_up(hwnd, x, y, button);
    mods_up(mods);
}

void td_right_click(HWND hwnd, int x, int y, unsigned mods) { td_click(hwnd, x, y, TD_RIGHT, mods); }

void td_wheel(HWND hwnd, int x, int y, int notches, unsigned mods)
{
    if (!pl_alive(hwnd)) return;
    POINT s;
    bool on;
    HWND t = target_at(hwnd, x, y, &s, &on);
    mods_down(mods);
    // Away from the user is positive: with WHEEL_DELTA at 120, -2 notches send -240. The target
    // was chosen before the modifiers went down.
    pl_input_wheel(t, s, notches * WHEEL_DELTA, false);
    mods_up(mods);
}

void td_key_down(int vk)
{
    // The state changes first so the character follows the modifiers.
    bool mod = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
    // Modifiers carry no character. For other keys char_of looks at the modifiers already held,
    // which is why td_key presses them first.
    uint32_t c = mod ? 0 : char_of(vk);
    pl_input_key(nullptr, true, vk, c);
}

void td_key_up(int vk) { pl_input_key(nullptr, false, vk, 0); }

void td_key(int vk, unsigned mods)
{
    mods_down(mods);
    td_key_down(vk);
    td_key_up(vk);
    mods_up(mods);
}

void td_type(const char *text)
{
    for (; text && *text; ++text) {
        char c = *text;
        int vk = 0;
        unsigned mods = 0;
        if (c >= 'a' && c <= 'z') vk = c - 32;
        else if (c >= 'A' && c <= 'Z') {
            vk = c;
            mods = TD_SHIFT;
        } else if (c >= '0' && c <= '9') vk = c;
        else if (c == ' ') vk = VK_SPACE;
        else if (c == '\r' || c == '\n') vk = VK_RETURN;
        else if (c == '\t') vk = VK_TAB;
        else if (c == '\b') vk = VK_BACK;
        else {
            // The reverse of char_of for punctuation, on the same US layout; the two must agree.
            // '@' is found as key '2' with Shift, which char_of turns back into '@'.
            static const struct { char c; int vk; bool shift; } p[] = {
                {',', VK_OEM_COMMA, false}, {'.', VK_OEM_PERIOD, false}, {'-', VK_OEM_MINUS, false},
                {'=', VK_OEM_PLUS, false},  {';', VK_OEM_1, false},      {'/', VK_OEM_2, false},
                {'`', VK_OEM_3, false},     {'[', VK_OEM_4, false},      {'\\', VK_OEM_5, false},
                {']', VK_OEM_6, false},     {'\'', VK_OEM_7, false},     {'<', VK_OEM_COMMA, true},
                {'>', VK_OEM_PERIOD, true}, {'_', VK_OEM_MINUS, true},   {'+', VK_OEM_PLUS, true},
                {':', VK_OEM_1, true},      {'?', VK_OEM_2, true},       {'~', VK_OEM_3, true},
                {'{', VK_OEM_4, true},      {'|', VK_OEM_5, true},       {'}', VK_OEM_6, true},
                {'"', VK_OEM_7, true},      {')', '0', true},            {'!', '1', true},
                {'@', '2', true},           {'#', '3', true},            {'$', '4', true},
                {'%', '5', true},           {'^', '6', true},            {'&', '7', true},
                {'*', '8', true},           {'(', '9', true}};
            for (auto &e : p)
                if (e.c == c) {
                    vk = e.vk;
                    mods = e.shift ? TD_SHIFT : 0;
                }
        }
        // A character with no key, such as an accented letter, is skipped without notice.
        if (vk) td_key(vk, mods);
    }
}

int td_backstore_size(HWND hwnd, int *w, int *h)
{
    if (!pl_alive(hwnd)) return 0;
    if (w) *w = hwnd->cw;
    if (h) *h = hwnd->ch;
    return 1;
}

int td_display_resize(HWND hwnd, int w, int h)
{
    // Only a window with a display frame of its own (outer) can be resized this way; sizes below 1
    // are refused.
    if (!pl_alive(hwnd) || !hwnd->outer || w <= 0 || h <= 0) return 0;
    hwnd->outer->resize(w, h);
    hwnd->qt_geometry_changed = true;
    return 1;
}

int td_display_close(HWND hwnd)
{
    if (!pl_alive(hwnd) || !hwnd->outer) return 0;
    // The 1 returned says the close was requested, not that the window has gone.
    hwnd->outer->close();
    return 1;
}

int td_backstores_made(void) { return pl_backstores_made(); }

int td_client_paints(int plain) { return pl_qt_client_paints(plain != 0); }

COLORREF td_pixel(HWND hwnd, int x, int y)
{
    // The value for "outside" cannot be mistaken for a colour, since RGB leaves the top byte zero.
    if (!pl_alive(hwnd) || x < 0 || y < 0 || x >= hwnd->cw || y >= hwnd->ch) return 0xFFFFFFFFu;
    QRgb p = pl_backstore(hwnd).pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

int td_save_png(HWND hwnd, const char *path)
{
    if (!pl_alive(hwnd) || !path) return 0;
    // Only the client area is saved. An empty one becomes 1 by 1, because Qt cannot write an image
    // without pixels.
    return pl_backstore(hwnd).copy(0, 0, std::max(1, hwnd->cw), std::max(1, hwnd->ch)).save(QString::fromLocal8Bit(path), "PNG")
               ? 1
               : 0;
}

void td_before_fork(void)
{
    // Ends the pool's work first; the loop below then watches the threads themselves disappear.
    QThreadPool::globalInstance()->waitForDone();
    // A finished helper thread still frees its allocator caches on the way
    // out, under a lock the child would inherit held: wait until it is gone.
    for (int i = 0; i < 2000; i++) {
        int threads = 0;
        // Each entry here except "." and ".." is one thread, the main one included. If the folder
        // cannot be opened the count stays 0 and the wait ends at once.
        if (DIR *d = opendir("/proc/self/task")) {
            while (struct dirent *e = readdir(d))
                if (e->d_name[0] != '.') threads++;
            closedir(d);
        }
        if (threads <= 1) return;
        usleep(1000);
    }
}

// Straight to the file, past the write gate: a line the program's own
// commands never depend on must not count as one of their failed writes.
void td_busy_note(const char *what, long value, const char *text)
{
    // -2 means not tried yet, -1 no log. The variable is therefore read once, at the first note,
    // and a failed open is not retried.
    static int fd = -2;
    if (fd == -2) {
        const char *path = std::getenv("PLNR_BUSY_LOG");
        fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
    }
    if (fd < 0) return;
    std::string line = what;
    if (text) {
        line += ' ';
        // Line breaks become spaces, so a note stays on one line.
        for (const char *c = text; *c; c++) line += *c == '\n' || *c == '\r' ? ' ' : *c;
    } else {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // A negative value is left out. Value 13 at 5 s and 250000 ns adds " 13 5000250".
        if (value >= 0) line += ' ' + std::to_string(value);
        line += ' ' + std::to_string((long)ts.tv_sec * 1000000L + ts.tv_nsec / 1000);
    }
    line += '\n';
    // A lost line shows as a key without its end, which the reader reports.
    if (write(fd, line.data(), line.size()) < 0) return;
}

namespace {
// Shared by the watch functions below: the switch, and copies of the texts caught since the last
// td_watch_utf8 call.
bool watching_utf8;
std::vector<std::string> utf8_shown;

// A text the program shows is the code page's: a run that reads as UTF-8
// (a lead byte and its continuation bytes) is a file system name that was
// never converted.
bool holds_utf8(const char *s, int len)
{
    for (int i = 0; i < len; i++) {
        unsigned char c = (unsigned char)s[i];
        // The number of continuation bytes the lead byte asks for, 0 when it is no lead byte.
        // 0xC0, 0xC1 and values above 0xF4 never occur in UTF-8.
        int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
        if (!more || i + more >= len) continue;
        int k = 1;
        while (k <= more && ((unsigned char)s[i + k] & 0xC0) == 0x80) k++;
        // k passes more only if every continuation byte matched: C3 A9 is caught, while a code
        // page E9 followed by plain letters is not.
        if (k > more) return true;
    }
    return false;
}

void watch(const char *s, int len)
{
    // The switch is tested here as well as through the hook, because td_watch_text calls this
    // directly.
    if (watching_utf8 && holds_utf8(s, len)) utf8_shown.emplace_back(s, (size_t)len);
}
}  // namespace

void td_watch_utf8(int on)
{
    watching_utf8 = on != 0;
    // Turning the watch off empties the record too, so read td_utf8_shown before that.
    utf8_shown.clear();
    pl_text_shown_hook = watching_utf8 ? watch : nullptr;
}

// Refers to the live record, not a copy: later texts and the next td_watch_utf8 call change it.
const std::vector<std::string> &td_utf8_shown() { return utf8_shown; }

void td_watch_text(const char *text) { watch(text, (int)std::strlen(text)); }
