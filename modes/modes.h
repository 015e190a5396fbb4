// Interactive modes: the private messages of the program, the mode
// dispatcher, the start/end protocol shared by every mouse procedure, the
// reference-point interruption and the drawing cursor.
#pragma once
#include <cstddef>

#include "services/messages.h"


// Every mouse procedure has this shape.
typedef int (*MOUSEPROC)(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The mode numbers, fixed: tables and files hold them. Modes 2-9 and 32
// have no procedure.
enum {
    MODE_IDLE = 0, MODE_ANYCLICK = 1, MODE_INSPECT = 10, MODE_WINADJ = 11, MODE_ZOOM = 12, MODE_ADJUST = 13,
    MODE_GISELECT = 14, MODE_REFPNT = 15, MODE_EXPLODECRIK = 16, MODE_RIDGE = 17, MODE_ADDAREA = 18,
    MODE_DELAREA = 19, MODE_ADDDRAIN = 20, MODE_ERASEPNT = 21, MODE_AUTOAREA = 22, MODE_ADDPNT = 23,
    MODE_MOVEROOF = 24, MODE_MOVEAREA = 25, MODE_WACRICKET = 26, MODE_EAAREA = 27, MODE_EXTENDAREA = 28,
    MODE_MANUALAREA = 29, MODE_DUALAREA = 30, MODE_COPYAREA = 31, MODE_SPLITROOF = 33, MODE_MIRRORROOF = 34,
    MODE_POLYAREA = 35, MODE_ADDCRIK = 36, MODE_ADDDIMEN = 37, MODE_DELDIMEN = 38, MODE_CHNGDIMEN = 39,
    MODE_ADDROOF = 40, MODE_STRETCH = 41, MODE_ACFULLSNUB = 42, MODE_ACLONGSNUB = 43, MODE_ACWIDESNUB = 44,
    MODE_ACQTRSNUB = 45, MODE_ADDNOTE = 46, MODE_DELNOTE = 47, MODE_CHNGNOTE = 48, MODE_MOVECRIK = 49,
    MODE_COPYCRIK = 50, MODE_MIRRORCRIK = 51, MODE_ADDHELPLINE = 52, MODE_MEASUREDIST = 53,
    MODE_DELHELPLINE = 54, MODE_ADDBORDER = 55, MODE_DELBORDER = 56, MODE_PABORDER = 57, MODE_MOVEBORDER = 58,
    MODE_MOVEHEADER = 59, MODE_OPENCLOSEAREA = 60, MODE_ROTATEROOF = 61, MODE_ORIENTAREA = 62,
    MODE_CHNGCRIKTYPE = 63, MODE_MOVEDXF = 64, MODE_VOIDSEQUENCE = 65, MODE_MOVEPLAN = 66, MODE_SCALEPLAN = 67,
    MODE_ADDARROW = 68, MODE_DELARROW = 69, MODE_HELPGRIDPROPS = 70, MODE_WORKINGANGLE = 71,
    MODE_EDGEPROPS = 72, MODE_INSPECTEDGEPROPS = 73, MODE_COUNT = 74,
};
// The border modes redraw the whole view when they end.
int is_bordermode(int mode);

extern int saved_mode;    // mode interrupted by the reference-point mode
extern int selectcur_on;  // select-current sub-mode runs

// The procedure of a mode, null for the numbers without one. The table of
// every mode, and the idle mode, are the main window's, which sets these
// hooks as the program starts.
extern MOUSEPROC (*mode_proc_hook)(int mode);
extern MOUSEPROC idle_proc_hook;
inline MOUSEPROC mode_proc(int mode) { return mode_proc_hook ? mode_proc_hook(mode) : nullptr; }
// Test hook: runs proc in place of a mode's own procedure; null puts the
// own one back.
void mode_override(int mode, MOUSEPROC proc);

// Sends WM_STARTMODE(mode | sub << 16) to the main window; its result.
LRESULT mode_start(int mode, int sub);
// Sends WM_ENDMODE to the main window.
void mode_end();
// What a mouse procedure's start hands to mode_prologue.
struct MODESTART {
    const char *proc;  // the procedure's name, for the allocation message
    size_t size;       // bytes of its zeroed state record, 0 for none
    int page, button;  // the command's button, as for mode_finish
    // Fills the fresh record before anything can end the mode; may be null.
    void (*init)(void *state);
    // The command's own checks after the project's, with the state record
    // already handed out; 0 when one failed and it called mode_end.
    int (*checks)(HWND hwnd, void *state);
    int cursor;          // set_drawcursor type; 0 leaves cursor and prompt
    const char *prompt;  // the first prompt
};
enum { MODE_NOSTATE = -1, MODE_ENDED = 0, MODE_RUNNING = 1 };
// The start of every mouse procedure at WM_STARTMODE: the state record
// allocated into *state (on failure the message, the mode reset without an
// end message, the button released: MODE_NOSTATE); "No Project is Currently
// Open." and the command's checks, each failure ending the mode
// (MODE_ENDED); then menus, selector bar and toolbar greyed, the cursor and
// the first prompt (MODE_RUNNING).
int mode_prologue(HWND hwnd, const MODESTART *ms, void **state);
// Test hook: state records mode_prologue may still allocate before the
// next one fails; -1 no limit.
extern int mode_allocs_left;
// A mouse procedure gives its state record back at WM_ENDMODE with this,
// never with free: when the end came from inside one of its own calls (a
// modal dialog, a strip, a message box, mode_end), the record stays readable
// until the outermost procedure call returns.
void mode_free(void *state);
// 1 while state is the record of a mode that still runs, 0 once mode_free
// took it: what a procedure asks after a call that can end its mode, before
// it touches its state again.
int mode_alive(const void *state);
// Clean-up of a mouse procedure at WM_ENDMODE, after its state is freed.
// page 0: release group button; -2: fixed button; -3: selector-bar label.
void mode_finish(int page, int button);

// The end of a mode's WM_ENDMODE: its state record given back, the mode's
// pointer to it cleared, then mode_finish.
template <class S>
void mode_release(S *&state, int page, int button)
{
    mode_free(state);
    state = nullptr;
    mode_finish(page, button);
}

// One line of a mode's message table: what the mode does with msg while
// its state record st is out.
template <class S>
struct MODEMSG {
    UINT msg;
    void (*handle)(HWND hwnd, S *st, WPARAM wp, LPARAM lp);
};

// A mouse procedure given as a table: WM_STARTMODE goes to start, every
// later message to its line of the table while the mode's state record is
// out; a message without a line, or one arriving without a record, is
// passed over. The WM_ENDMODE line ends with mode_release.
template <class S, size_t N>
int mode_msgtable(S *state, int (*start)(HWND, WPARAM), const MODEMSG<S> (&table)[N], HWND hwnd, UINT msg,
                  WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd, wp);
    if (!state) return 1;
    for (const MODEMSG<S> &m : table)
        if (m.msg == msg) {
            m.handle(hwnd, state, wp, lp);
            break;
        }
    return 1;
}
// Every mouse, key and private message the main window passes on:
// WM_STARTMODE makes the mode current (or interrupts for the reference
// point) and starts its procedure; WM_ENDMODE ends it and returns to idle
// or to the interrupted mode; double clicks arrive as single presses
// while a mode runs; everything else goes to mode_route.
LRESULT mode_dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// To the select sub-modes while they run, else to the running mode.
int mode_route(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Repaint hook: lets the interrupted command draw its band again while
// the reference-point mode runs.
void mode_redrawband(HWND hwnd);

// R in a running command: the reference-point mode interrupts it, its
// button pressed.
void refpnt_key();

void refmode_enter();
void refmode_leave();

// Ends whatever runs (program exit).
void abort_mode(HWND hwnd);

// The mouse point of a mouse message, signed: a captured mouse left of or
// above the window gives negative coordinates.
POINT split_lparam(LPARAM lp);

// Cursor of the drawing area: 1 arrow, 2 cross, 3 select box, 4 cross or
// select box by point snap, 5 hand, 6 smart.
void set_drawcursor(int type);
// Resource name of a cursor type ("" for the system arrow).
void drawcursor_name(int type, char *buf, int size);

// The WM_SELECTCURDONE line of a command that acts on the chosen object at
// once: chosen, the arrow cursor and act; otherwise the mode ends.
template <class S, void (*act)(HWND, S *)>
void mode_curchosen(HWND hwnd, S *st, WPARAM wp, LPARAM)
{
    if (wp != 1) {
        mode_end();
        return;
    }
    set_drawcursor(1);
    act(hwnd, st);
}

int mp_idle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_anyclick(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
