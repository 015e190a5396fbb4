// Test driver: runs the program's real window procedures headless, feeds them
// input at client points, runs the loop until idle, reads back the pictures,
// answers message boxes and pop-up menus, and works the menu bar by command.
#pragma once
#include <string>
#include <vector>
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/types.h"

// Driver mode: an offscreen display unless another was chosen, message boxes
// answered at once, pop-up menus answered from td_popup_queue_choice, and a
// blocking get that finds nothing to do ends with WM_QUIT code 125 instead of
// waiting forever.
void td_init(void);
// Called whenever a blocking get finds the queue empty; returning non-zero
// means it did something (posted, injected) and the loop looks again.
void td_set_idle_hook(int (*fn)(void));
// What the program's loop does before translate/dispatch (its accelerators):
// a non-zero result means the message was used up. td_run_until_idle and
// modal loops call it.
void td_set_pretranslate(int (*fn)(MSG *msg));
// Dispatches until nothing is left (queue, invalid windows, due timers).
// Returns how many messages it dispatched. WM_QUIT is left in the queue.
int td_run_until_idle(void);
// Whether WM_QUIT is waiting, and its exit code.
int td_quit_posted(int *code);
// Empties the queue and forgets pressed keys (between tests).
void td_reset_queue(void);
// Lets the painter's helper threads end (and waits, up to 2 s, until the
// process is down to one thread), so that a child forked next starts its
// own: the parent's do not exist in the child, and a large fill there would
// wait on them for ever.
void td_before_fork(void);
// A clock that moves only when told to (timers fire without waiting).
void td_use_virtual_clock(int on);
void td_advance_clock(unsigned ms);

// Input at client points of a window (coordinates may lie outside it).
enum { TD_LEFT = 1, TD_RIGHT = 2, TD_MIDDLE = 3 };
enum { TD_SHIFT = 1, TD_CTRL = 2, TD_ALT = 4 };
void td_mouse_move(HWND hwnd, int x, int y);
void td_mouse_down(HWND hwnd, int x, int y, int button);
void td_mouse_up(HWND hwnd, int x, int y, int button);
void td_click(HWND hwnd, int x, int y, int button = TD_LEFT, unsigned mods = 0);
void td_double_click(HWND hwnd, int x, int y, int button = TD_LEFT, unsigned mods = 0);
void td_right_click(HWND hwnd, int x, int y, unsigned mods = 0);
// The mouse wheel turned at a client point: notches away from the user
// (negative: towards), with the modifiers held.
void td_wheel(HWND hwnd, int x, int y, int notches, unsigned mods = 0);
// Keys go to the focus window (else the active one), modifiers pressed around them.
void td_key_down(int vk);
void td_key_up(int vk);
void td_key(int vk, unsigned mods = 0);
// Types characters (letters, digits, punctuation, space, \r, \t, \b).
void td_type(const char *text);

// While on, every text handed to the display (titles, labels, list and
// box entries, menus, drawn text) that holds a UTF-8 sequence, as a name
// from the file system not converted to the code page would, is kept.
// Turning it on empties the record.
// Message boxes the driver answers without showing them count as shown.
void td_watch_utf8(int on);
const std::vector<std::string> &td_utf8_shown();
// A text the driver answers in place of showing it, for that watch.
void td_watch_text(const char *text);

// The back-store of a window.
int td_backstore_size(HWND hwnd, int *w, int *h);
// A top-level window's frame resized as a window manager does it: the
// window hears of it (WM_SIZE) the next time the queue is looked at.
int td_display_resize(HWND hwnd, int w, int h);
// A top-level window's close box pressed on the display: the window hears
// of it (WM_SYSCOMMAND SC_CLOSE) the next time the queue is looked at.
int td_display_close(HWND hwnd);
// How many back-stores have been made so far (a window's is made when it is
// first drawn on or shown, and again at each later resize).
int td_backstores_made(void);
// How often the display painted a window's client area plain, its class
// background before the window drew anything (plain 1), or from what the
// window drew (plain 0).
int td_client_paints(int plain);
COLORREF td_pixel(HWND hwnd, int x, int y);  // CLR 0xFFFFFFFF outside
int td_save_png(HWND hwnd, const char *path);

// Menus: choose an item of a window's menu bar by command as a user would
// (init messages, menu select, WM_COMMAND posted); 0 when it is greyed,
// under a greyed pop-up, or missing. The tree: one line per item, two spaces
// per level: `popup "&File"`, `1000 "&Open..." grayed checked`, `-`.
int td_menu_choose(HWND hwnd, unsigned id);
std::string td_menu_tree(HMENU menu);
// How many times a window's menu bar has been built from its records so far.
int td_menu_bars_built(void);
// The next tracked pop-up menu chooses this command (0: closes it unchosen).
void td_popup_queue_choice(unsigned id);
// Trees of the pop-up menus tracked so far.
const std::vector<std::string> &td_popup_log();
void td_popup_clear();

struct TD_MSGBOX {
    std::string caption;
    std::string text;
    UINT flags;
    int answer;
};

// When on, every message box is recorded and answered at once without being
// shown: with the next queued answer, else with its first button.
void td_msgbox_autoanswer(int on);
void td_msgbox_queue_answer(int button);
const std::vector<TD_MSGBOX> &td_msgbox_log();
void td_msgbox_clear();
// With the answers above off: presses a button of the box now shown (from a
// timer or hook running inside its loop); 0 when no box or no such button.
// Queued, the click arrives through the toolkit's events like a user's.
int td_msgbox_press(int button, int queued = 0);
// A key pressed and released on the box now shown (only F1); 0 when none.
int td_msgbox_key(int vk);

// The busy log, for timing the real program from outside: with PLNR_BUSY_LOG
// naming a file when the program starts, the layer appends a line "key VK T"
// for each key pressed on the display as it enters the queue, "idle T" each
// time the loop runs out of work after it handed out messages or the display
// painted a window, and "box TEXT" for each message box; T is the monotonic
// clock in microseconds. Nothing is written without the variable.
void td_busy_note(const char *what, long value, const char *text = nullptr);
