/*
 * Routes window messages to the procedure of the running command and carries that command from
 * start to end. cur_mode selects the procedure, though a select sub-mode takes precedence while
 * its flag is set. Starts and ends are sent, not posted, so they run nested inside whichever
 * procedure asked for them; a depth count keeps ended state records readable until the outermost
 * call returns. The reference-point mode parks the interrupted command in saved_mode and hands
 * control back with a resume message.
 */
#include "modes/modes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/project.h"
#include "model/recfile.h"
#include "model/section.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "services/settings.h"
#include "modes/toolbar.h"
#include "view/clearview.h"
#include "view/redraw.h"
#include "view/transform.h"

int saved_mode;
int selectcur_on;
int mode_allocs_left = -1;

// Filled by refmode_enter only when a command is interrupted, so they mean something only while
// saved_mode is not 0.
static HCURSOR saved_cursor;
static int saved_help;

// How many mode procedures are on the stack, and the state records ended
// meanwhile: a procedure that ended its own mode (through a dialog, a strip,
// a message box or mode_end) still holds its record until it returns.
static int proc_depth;
static std::vector<void *> ended_states;

// Hand a record over once: the list is not searched for duplicates, and each entry is freed.
// mode_release guards this by clearing the mode's pointer.
void mode_free(void *state)
{
    if (!state) return;
    if (proc_depth > 0)
        ended_states.push_back(state);
    else
        free(state);
}

// Ask only inside a procedure call. Once the outermost one returns, the list is emptied and a
// stale pointer would count as alive.
int mode_alive(const void *state)
{
    return state && std::find(ended_states.begin(), ended_states.end(), state) == ended_states.end();
}

namespace {

// Every call of a mode procedure: the records ended during the outermost one
// are freed when it returns.
int call_proc(MOUSEPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    proc_depth++;
    int r = proc(hwnd, msg, wp, lp);
    // A command at depth 1 that calls mode_end gets its WM_ENDMODE handled at depth 2; going back
    // to 1 frees nothing, and the record goes when the command itself returns.
    if (--proc_depth == 0) {
        for (void *st : ended_states) free(st);
        ended_states.clear();
    }
    return r;
}

}  // namespace

POINT split_lparam(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

int is_bordermode(int mode) { return mode >= MODE_ADDBORDER && mode <= MODE_MOVEHEADER; }

LRESULT mode_start(int mode, int sub)
{
    // Mode 15 with sub 2 travels as 0x2000F.
    WPARAM wp = (WPARAM)(mode & 0xFFFF) | ((WPARAM)(sub & 0xFFFF) << 16);
    return pl_send_message(hwnd_main, WM_STARTMODE, wp, 0);
}

void mode_end()
{
    pl_send_message(hwnd_main, WM_ENDMODE, 0, 0);
}

namespace {

void release_button(int page, int button)
{
    if (page == 0)
        toolbar_release(1, button);
    else if (page == -2)
        toolbar_release(0, button);
    else if (page == -3)
        giline_releasebutton(button);
}

}  // namespace

int mode_prologue(HWND hwnd, const MODESTART *ms, void **state)
{
    void *st = nullptr;
    if (ms->size) {
        st = mode_allocs_left == 0 ? nullptr : calloc(1, ms->size);
        if (mode_allocs_left > 0) mode_allocs_left--;
        if (!st) {
            char text[120];
            snprintf(text, sizeof text, "ERROR(%s): Could not allocate memory!", ms->proc);
            error_box(text);
            // No record exists, so an end message would have nothing to release; start_message
            // sees MODE_IDLE and does the rest.
            cur_mode = MODE_IDLE;
            release_button(ms->page, ms->button);
            return MODE_NOSTATE;
        }
    }
    if (st && ms->init) ms->init(st);
    // Stored before the checks because mode_end runs the WM_ENDMODE handler at once: mode_msgtable
    // passes a message over when the mode's pointer is null, and the record would never be given
    // back.
    if (state) *state = st;
    // The border view's modes edit files of the program folder.
    bool border = cur_mode >= MODE_ADDBORDER && cur_mode <= MODE_MOVEHEADER;
    if (!proj_open && !border) {
        error_box("No Project is Currently Open.");
        mode_end();
        return MODE_ENDED;
    }
    if (ms->checks && !ms->checks(hwnd, st)) return MODE_ENDED;
    disable_menus();
    giline_disable();
    toolbar_setbusy(0, 0, 0, 0);
    if (ms->cursor) {
        set_drawcursor(ms->cursor);
        prompt_set(ms->prompt ? ms->prompt : "");
    }
    return MODE_RUNNING;
}

void mode_finish(int page, int button)
{
    set_drawcursor(1);
    prompt_set("");
    enable_menus();
    giline_enable();
    toolbar_clearbusy();
    reopen_cursect(0);
    release_button(page, button);
}

MOUSEPROC (*mode_proc_hook)(int mode) = nullptr;
MOUSEPROC idle_proc_hook = nullptr;

int mode_route(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (selectcur_on == 1) return call_proc(mp_selectcur, hwnd, msg, wp, lp);
    if (selectmode_on == 1) return call_proc(mp_selectmode, hwnd, msg, wp, lp);
    MOUSEPROC proc = mode_proc(cur_mode);
    return proc ? call_proc(proc, hwnd, msg, wp, lp) : 0;
}

void refpnt_key()
{
    toolbar_press(0, 5);
    mode_start(MODE_REFPNT, 0);
}

void refmode_enter()
{
    if (cur_mode != MODE_IDLE) {
        prompt_save();
        saved_cursor = (HCURSOR)pl_get_class_long(hwnd_main, GCLP_HCURSOR);
        saved_help = help_context;
    }
    help_context = 1004;
    refmode_on = 1;
    saved_mode = cur_mode;
    cur_mode = MODE_REFPNT;
}

void refmode_leave()
{
    refmode_on = 0;
    // 0 means the mode was started from idle, with nothing to restore.
    if (saved_mode != 0) {
        prompt_restore();
        pl_set_class_long(hwnd_main, GCLP_HCURSOR, (uintptr_t)saved_cursor);
        help_context = saved_help;
        // Set before WM_RESUMEMODE is sent, since mode_route picks the receiver by cur_mode.
        cur_mode = saved_mode;
        pl_send_message(hwnd_main, WM_RESUMEMODE, 0, 0);
        // the system shows the restored cursor and a mouse move follows
        POINT pt;
        if (pl_get_cursor_pos(&pt)) pl_set_cursor_pos(pt.x, pt.y);
    } else {
        cur_mode = MODE_IDLE;
        help_context = 0;
    }
}

static LRESULT start_message(HWND hwnd, WPARAM wp)
{
    int mode = LOWORD(wp);
    if (mode == MODE_REFPNT)
        refmode_enter();
    else
        cur_mode = mode;
    LRESULT r = mode_route(hwnd, WM_STARTMODE, wp, 0);
    // A procedure that could not start resets the mode without an end
    // message; an interrupted command then takes over again.
    if (cur_mode == MODE_IDLE) {
        if (refmode_on)
            refmode_leave();
        else
            help_context = 0;
    }
    return r;
}

static void end_message(HWND hwnd)
{
    // cur_mode must still name the ending mode here, or the message would reach another procedure.
    mode_route(hwnd, WM_ENDMODE, 0, 0);
    // The mode's records reach the disk together, once per file.
    store_sync_changed();
    // Both are read before cur_mode changes: refmode_leave may put a border command back there,
    // which has not ended and must not trigger the border redraw.
    int border = is_bordermode(cur_mode);
    int was_ref = cur_mode == MODE_REFPNT;
    if (was_ref) {
        refmode_leave();
    } else {
        cur_mode = MODE_IDLE;
        help_context = 0;
    }
    if (border) {
        if (proj_open) {
            redraw_view(1);
        } else {
            begin_drawing(hwnd);
            clear_view();
            end_drawing(hwnd);
        }
    } else if (!was_ref) {
        request_redraw(0, 0);
    }
}

LRESULT mode_dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_STARTMODE:
        return start_message(hwnd, wp);
    case WM_ENDMODE:
        end_message(hwnd);
        return 0;
    case WM_LBUTTONDBLCLK:
        // Windows sends a double-click message in place of the second press, so quick clicks would
        // be lost to a command if they were not turned back into presses.
        if (cur_mode == MODE_IDLE && !selectmode_on && !selectcur_on)
            return idle_proc_hook ? idle_proc_hook(hwnd, msg, wp, lp) : 0;
        return pl_send_message(hwnd, WM_LBUTTONDOWN, wp, lp);
    case WM_RBUTTONDBLCLK:
        return pl_send_message(hwnd, WM_RBUTTONDOWN, wp, lp);
    }
    return mode_route(hwnd, msg, wp, lp);
}

void mode_redrawband(HWND hwnd)
{
    if (cur_mode == MODE_REFPNT && saved_mode != 0) {
        // The swap works because the message is sent: it is handled before cur_mode is put back.
        cur_mode = saved_mode;
        pl_send_message(hwnd, WM_REDRAWMODE, 0, 0);
        cur_mode = MODE_REFPNT;
    } else {
        pl_send_message(hwnd, WM_REDRAWMODE, 0, 0);
    }
}

// The sub-mode flags go first, since mode_route would otherwise hand the sub-mode the command's
// WM_ENDMODE. The reference-point mode is then ended without refmode_leave, so no resume message
// goes from here to the interrupted command before its own end.
void abort_mode(HWND hwnd)
{
    if (selectcur_on == 1) {
        pl_release_capture();
        selectcur_on = 0;
    }
    if (selectmode_on == 1) {
        selectmode_abort();
        pl_release_capture();
        selectmode_on = 0;
    }
    if (cur_mode == MODE_REFPNT) {
        MOUSEPROC ref = mode_proc(MODE_REFPNT);
        if (ref) call_proc(ref, hwnd, WM_ENDMODE, 0, 0);
        refmode_on = 0;
        cur_mode = saved_mode;
    }
    // the program is ending: cur_mode stays
    mode_route(hwnd, WM_ENDMODE, 0, 0);
}

void drawcursor_name(int type, char *buf, int size)
{
    const char *base;
    char tmp[32];
    if (type == 2 || (type == 4 && !pointsnap_on)) {
        base = "CrossCursor";
    } else if (type == 3 || (type == 4 && pointsnap_on)) {
        // Sizes outside 0 to 4 fall back to 3: size 7 with screen 0 and dichromatic_cursor 1 gives
        // "SelectCursor3_+".
        int n = selectboxsize >= 0 && selectboxsize <= 4 ? selectboxsize : 3;
        snprintf(tmp, sizeof tmp, "SelectCursor%d", n);
        base = tmp;
    } else if (type == 5) {
        snprintf(buf, size, "HandCursor");
        return;
    } else if (type == 6) {
        snprintf(buf, size, "SmartCursor");
        return;
    } else {
        snprintf(buf, size, "%s", "");
        return;
    }
    snprintf(buf, size, "%s%s%s", base, screen == 0 ? "_" : "", dichromatic_cursor == 1 ? "+" : "");
}

void set_drawcursor(int type)
{
    char name[40];
    drawcursor_name(type, name, sizeof name);
    HCURSOR cur = name[0] ? pl_load_cursor(name) : pl_load_system_cursor(IDC_ARROW);
    if (!cur) cur = pl_load_system_cursor(IDC_ARROW);
    if (!hwnd_main) return;
    // The class cursor takes effect at the next mouse move; pl_set_cursor below shows it at once
    // when the mouse already rests on the drawing area.
    pl_set_class_long(hwnd_main, GCLP_HCURSOR, (uintptr_t)cur);
    POINT pt;
    if (!pl_get_cursor_pos(&pt)) return;
    if (pl_window_from_point(pt) != hwnd_main) return;
    pl_screen_to_client(hwnd_main, &pt);
    if (pt.x >= draw_left && pt.x <= draw_right && pt.y >= draw_top && pt.y <= draw_bottom)
        pl_set_cursor(cur);
}
