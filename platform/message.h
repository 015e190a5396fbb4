// The message queue: post, send, get, peek, translate, dispatch, timers,
// the keyboard filter, accelerators. One thread, one queue.
#pragma once
#include "platform/types.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // milliseconds of the layer's clock
    POINT pt;    // cursor position in screen coordinates when posted
    uint32_t chr;  // key messages: the character the key produces (Windows-1252), 0 if none
};

// Messages (our own values of the well-known numbers).
enum : UINT {
    WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003,
    WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E,
    WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014,
    WM_SYSCOLORCHANGE = 0x0015, WM_SHOWWINDOW = 0x0018, WM_SETCURSOR = 0x0020,
    WM_MOUSEACTIVATE = 0x0021, WM_GETMINMAXINFO = 0x0024,
    WM_WINDOWPOSCHANGING = 0x0046, WM_WINDOWPOSCHANGED = 0x0047,
    WM_NCCREATE = 0x0081, WM_NCDESTROY = 0x0082, WM_GETDLGCODE = 0x0087,
    WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106,
    WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115, WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117,
    WM_MENUSELECT = 0x011F, WM_ENTERIDLE = 0x0121,
    WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209, WM_MOUSEWHEEL = 0x020A, WM_MOUSEHWHEEL = 0x020E,
    WM_CAPTURECHANGED = 0x0215,
    WM_USER = 0x0400,
    WM_APP = 0x8000,  // private messages of the program start here (WM_STARTMODE = 0x8002)
};

// WM_ACTIVATE
enum { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// WM_SIZE wParam
enum { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
// WM_SYSCOMMAND wParam
enum { SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
       SC_CLOSE = 0xF060, SC_RESTORE = 0xF120 };
// WM_SETCURSOR hit-test codes (low word of lParam)
enum { HTERROR = -2, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTMENU = 5, HTBORDER = 18 };
// WM_ENTERIDLE wParam
enum { MSGF_DIALOGBOX = 0, MSGF_MENU = 2 };
// WM_GETDLGCODE results
enum { DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4, DLGC_WANTMESSAGE = 0x4,
       DLGC_WANTCHARS = 0x80 };

// Mouse key flags (wParam of mouse messages)
enum { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };

// Virtual keys. Letters and digits are their upper-case ASCII codes.
enum {
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04, VK_BACK = 0x08, VK_TAB = 0x09,
    VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
    VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, VK_F2, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
    VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_PACKET = 0xE7,
};

// Peek flags
enum { PM_NOREMOVE = 0, PM_REMOVE = 1 };

// Waits for the next message (pumping the display underneath). Returns 0 for
// WM_QUIT (exit code in msg->wParam), else 1. Order: posted, then input
// messages, then quit, then WM_PAINT for a window with an invalid region,
// then WM_TIMER.
int pl_get_message(MSG *msg, HWND filter, UINT min, UINT max);
// As get, but never waits: 0 when nothing is there. PM_REMOVE takes it.
int pl_peek_message(MSG *msg, HWND filter, UINT min, UINT max, UINT remove);
// Key-down with a character: puts WM_CHAR (WM_SYSCHAR with Alt) first in the queue.
int pl_translate_message(const MSG *msg);
LRESULT pl_dispatch_message(const MSG *msg);
int pl_post_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT pl_send_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void pl_post_quit_message(int exit_code);
// Runs get/translate/dispatch until *done is non-zero (a modal loop inside a
// window procedure). WM_QUIT ends it too and is posted again for the outer loop.
// Returns 0 when it ended by WM_QUIT, else 1.
int pl_run_modal_loop(const int *done);
// The same for a modal dialog: each time the queue runs empty the owner gets
// WM_ENTERIDLE(MSGF_DIALOGBOX, dialog) before the loop waits.
int pl_run_dialog_loop(const int *done, HWND owner, HWND dialog);
// Wakes a loop waiting for a message (posts WM_NULL to no window): for a
// modal loop whose end was decided by a widget rather than by a message.
void pl_wake_queue(void);
// Milliseconds since start (the message time).
DWORD pl_get_tick_count(void);
DWORD pl_get_message_time(void);

// Timers: WM_TIMER(id, proc) to hwnd; with a proc, dispatch calls
// proc(hwnd, WM_TIMER, id, time) instead of the window procedure.
typedef void (*TIMERPROC)(HWND, UINT, uintptr_t, DWORD);
uintptr_t pl_set_timer(HWND hwnd, uintptr_t id, UINT ms, TIMERPROC proc);
int pl_kill_timer(HWND hwnd, uintptr_t id);

// Key state as of the last message taken from the queue: the high bit
// (result < 0) when down. Works for VK_SHIFT, VK_CONTROL, VK_MENU, mouse
// buttons and every key seen.
short pl_get_key_state(int vk);
short pl_get_async_key_state(int vk);

// Keyboard filter: called for every key message taken from the queue
// (code HC_ACTION; HC_NOREMOVE when only peeked) with the virtual key and the
// key lParam (bit 31 set on key-up, bit 29 with Alt, bit 30 on repeat).
// A non-zero result swallows the key.
typedef struct pl_hook *HHOOK;
typedef LRESULT (*HOOKPROC)(int code, WPARAM wp, LPARAM lp);
enum { HC_ACTION = 0, HC_NOREMOVE = 3 };
HHOOK pl_set_keyboard_hook(HOOKPROC proc);
int pl_unhook(HHOOK hook);
LRESULT pl_call_next_hook(HHOOK hook, int code, WPARAM wp, LPARAM lp);

// Accelerator tables.
typedef struct pl_accel_table *HACCEL;
enum { FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
struct ACCEL {
    BYTE fVirt;  // FVIRTKEY plus modifiers; without FVIRTKEY key is a character
    WORD key;
    WORD cmd;
};
HACCEL pl_load_accelerators(const char *name);  // from the resource tables
HACCEL pl_create_accelerator_table(const ACCEL *entries, int count);
// Copies up to max entries (all when out is null) and returns how many.
int pl_copy_accelerator_table(HACCEL table, ACCEL *out, int max);
int pl_destroy_accelerator_table(HACCEL table);
// A key of the table becomes WM_COMMAND(MAKEWPARAM(cmd, 1), 0) sent to hwnd
// (not sent when hwnd's menu holds the command greyed). Returns 1 when it was
// an accelerator: the key is then not to be dispatched.
int pl_translate_accelerator(HWND hwnd, HACCEL table, const MSG *msg);
