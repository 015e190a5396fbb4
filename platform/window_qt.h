// Internal to platform/*.cpp: the records behind the window handles and the
// glue between them and Qt. Includes Qt; never included outside platform/.
#pragma once
#include <QEvent>
#include <QImage>
#include <QRegion>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"

class QWidget;
class QMenuBar;
class QMenu;

struct pl_class {
    std::string name;
    WNDCLASS wc;
    std::string menu_name;
};

struct pl_window {
    bool alive = true;
    bool destroying = false;
    pl_class *cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0, exstyle = 0;
    HWND parent = nullptr, owner = nullptr;
    std::vector<HWND> children;  // creation order; the last is on top
    intptr_t id = 0;
    HMENU menu = nullptr;
    std::string text;  // Windows-1252
    std::string name;  // the file system's name the text was set from (pl_set_dlg_item_name)
    RECT rect{};       // child: parent client coordinates; else screen
    bool visible = false, enabled = true, maximized = false, minimized = false;
    std::vector<unsigned char> extra;
    intptr_t userdata = 0;
    QImage back;   // the back-store, client size (at least 1 x 1); null until first needed (pl_backstore)
    // Filled whole with one colour before its back-store was made: that
    // colour stands for the picture until something else is drawn.
    bool plain_set = false;
    QRgb plain = 0;
    int cw = 0, ch = 0;  // client size
    QRegion invalid;
    bool erase = false;
    bool painting = false;  // pl_begin_paint called since the WM_PAINT was dispatched
    int open_dcs = 0;
    uint64_t z = 0;  // stacking of top-level windows: higher is on top
    // Non-client widths inside rect (frame of the window manager, menu bar, border).
    int nc_left = 0, nc_top = 0, nc_right = 0, nc_bottom = 0;
    int frame_l = 0, frame_t = 0, frame_r = 0, frame_b = 0;  // window manager frame
    bool frame_known = false;  // the frame is known only once the window is shown
    // A dialog keeps the client area its template gives whatever frame the
    // window manager adds; any other window keeps the outer size it was given.
    bool client_sized = false;
    int bar_h = 0;
    QWidget *outer = nullptr;   // the whole window (top-level: without the WM frame)
    QWidget *client = nullptr;  // the client area; parent of the children's widgets
    QMenuBar *bar = nullptr;
    bool bar_dirty = false;
    bool qt_geometry_changed = false;
};

// The window's back-store, made (white, then the class background, or the
// one colour it was filled with) when it is first drawn on, painted or read.
QImage &pl_backstore(HWND w);
int pl_backstores_made();
// A back-store not made yet that would hold one colour: true, with it.
bool pl_backstore_plain(HWND w, QRgb *color);
// A DC on the window's back-store for painting it: while the back-store is
// not made, a whole fill with one colour leaves it unmade (the display
// shows the colour), anything else makes it first.
HDC pl_dc_for_unmade(HWND w);

// The live windows in creation order. A destroyed window's record is freed
// (platform/handlemem.h keeps its handle from ever naming a later window).
std::vector<HWND> &pl_all_windows();
bool pl_alive(HWND hwnd);
HWND pl_top_level(HWND hwnd);
// Screen position of the client area's top-left corner.
POINT pl_client_origin(HWND hwnd);
bool pl_is_driver_mode();
void pl_set_driver_mode(bool on);
// The Qt application, created on first use.
void pl_ensure_app();

// Text conversion between the program's Windows-1252 and Qt.
QString pl_qstring(const char *cp1252);
QString pl_qstring_n(const char *cp1252, int len);
QString pl_qstring(const std::string &cp1252);
// Every text converted for the display passes by it when set: the test
// driver's watch sets it while it looks for names never converted.
extern void (*pl_text_shown_hook)(const char *cp1252, int len);
std::string pl_cp1252(const QString &s);
// Copies text into a caller's buffer of size bytes (size > 0), cut to fit
// and ended with a NUL; the bytes copied.
size_t pl_copy_text(const std::string &text, char *buf, size_t size);

// Input entering the queue (from Qt events or the test driver).
void pl_input_mouse(HWND target, UINT msg, POINT screen, bool on_client);
// repeat: 1 when the display says the key repeats, 0 when not, -1 to take
// it from the key state.
void pl_input_key(HWND target, bool down, int vk, uint32_t chr, int repeat = -1);
// A key a window of the toolkit's own took (a message box) shown to the
// keyboard filter as a key of the queue; 1 when the filter swallowed it.
int pl_key_hooks_swallow(int vk, bool down);
// F1 pressed (not repeated, without Alt) in such a window: the key it
// shows to the filter, as the program asks help with it from any window.
bool pl_f1_press(const QEvent *e);
void pl_set_logical_cursor(POINT screen);
void pl_cursor_confine(POINT *screen);
POINT pl_logical_cursor();
std::array<uint8_t, 256> &pl_async_keys();
void pl_note_key_state(int vk, bool down);
WPARAM pl_mouse_key_flags();

// Qt side of windows (platform/widget.cpp).
void pl_qt_create(HWND hwnd);
void pl_qt_destroy(HWND hwnd);
void pl_qt_sync_geometry(HWND hwnd);
void pl_qt_sync_visible(HWND hwnd, bool activate);
// Whether the display lets input reach the window (it and every window it
// lies in are enabled).
bool pl_qt_input_reaches(HWND hwnd);
void pl_qt_sync_title(HWND hwnd);
void pl_qt_update(HWND hwnd, const QRect &r);
void pl_qt_activate(HWND hwnd);
void pl_qt_set_capture(HWND hwnd, bool on);
void pl_qt_apply_cursor(HCURSOR c);
// Pumps Qt once (wait: block until an event or ms elapse) and applies what
// the display changed (geometry, close requests, menu bar rebuilds).
void pl_qt_pump(bool wait, int ms);
// The queue ran empty: the windows shown since are painted now.
void pl_qt_paint_shown();
// How often the toolkit painted a client area plain (one colour and no
// back-store: nothing drawn on it yet, or filled whole with one colour) or
// from its back-store.
int pl_qt_client_paints(bool plain);
bool pl_qt_menu_active();
// A window's menu bar (platform/menu.cpp); the keyboard put into it (F10),
// and whether the keyboard is in it now.
QMenuBar *pl_new_menu_bar(QWidget *outer);
void pl_qt_menu_keyboard(HWND w);
int pl_qt_menu_keyboard_on(HWND w);
void pl_qt_menu_key(int vk);
bool pl_qt_menu_keydown(int vk);
// Takes a posted WM_KEYDOWN of Enter or Esc for hwnd out of the queue.
int pl_queue_take_posted_key(HWND hwnd, WPARAM *vk);

// Where a new top-level window of size w x h belonging to owner goes, as a
// window manager would put it: beside the owner, else over the free part of
// its client area; inside the screen and clear of the title, menu and docked
// bars of the windows it belongs to. The second tells whether a rectangle
// asked for covers those.
POINT pl_new_window_place(HWND owner, int w, int h);
int pl_new_window_needs_place(HWND owner, const RECT &r);

// Whether a top-level window of this style gets the window manager's frame.
bool pl_qt_framed(DWORD style);
// The frame the window manager gave the last window of the kind (a dialog
// or not) shown: a new one is laid out with it before its own is known.
// All zero while none is known (no window manager).
void pl_qt_frame_estimate(bool dialog, int *l, int *t, int *r, int *b);
// A modal dialog is marked so for the window manager (and the toolkit
// blocks its owner, the top-level window it serves, or none) before it is
// shown.
void pl_qt_set_modal(HWND hwnd, HWND owner);

// Window internals used across files.
void pl_window_resized(HWND hwnd, int cw, int ch, bool send);
void pl_menu_bar_changed(HWND hwnd);
void pl_menu_rebuild_bar(HWND hwnd);
void pl_menu_fill_qmenu(QMenu *qm, HMENU menu, HWND owner);
HMENU pl_menu_find_command(HMENU menu, UINT id, int *pos);
void pl_menu_set_owner(HMENU menu, HWND owner);
int pl_menu_item_flags(HMENU menu, int pos);
void pl_queue_purge(HWND hwnd);
void pl_timers_purge(HWND hwnd);
void pl_msgbox_disable_all(std::vector<HWND> &disabled);
void pl_msgbox_enable_again(const std::vector<HWND> &disabled);
HCURSOR pl_cursor_of_window(HWND hwnd);
// Window scroll bars (controls_scroll.cpp): the non-client room they take
// on the right and at the bottom, and placing their widgets beside the client.
void pl_scroll_nonclient(HWND w, int *right, int *bottom);
void pl_scroll_place(HWND w);
// The wheel message msg (wParam wp) over w turned into scrolling; 0 when w
// has no bars for it.
int pl_scroll_wheel(HWND w, UINT msg, WPARAM wp);
// Wheel input from the display or the driver: delta in WHEEL_DELTA units
// per notch, at a screen point.
void pl_input_wheel(HWND target, POINT screen, int delta, bool sideways);
// Non-client room changed (a scroll bar shown or hidden): client resized.
void pl_window_frame_changed(HWND w);
