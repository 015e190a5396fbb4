/*
 * Holds the one line of text shown to the user and decides when it is painted. Commands and menu
 * highlighting both go through prompt_set, which stores the text and sends WM_REPAINTPROMPT to the
 * window; its procedure draws whatever prompt_text holds then. Between prompt_batch(1) and the
 * matching prompt_batch(0), paints from prompt_set are spaced out by a clock, and the closing call
 * paints a text that was held back. Without a window the text is still stored.
 */
#include "modes/prompt.h"

#include <cstdio>
#include <cstring>

#include "services/settings.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/panel.h"
#include "model/section.h"
#include "view/screen.h"

char prompt_text[PROMPT_LEN + 1];
HWND hwnd_cmdline;
static char saved_prompt[PROMPT_LEN + 1];

DWORD (*prompt_clock_hook)() = nullptr;
void (*prompt_painted_hook)(const char *text) = nullptr;

static int repaint_prompt()
{
    if (prompt_painted_hook) prompt_painted_hook(prompt_text);
    if (!hwnd_cmdline) return 0;
    return (int)pl_send_message(hwnd_cmdline, WM_REPAINTPROMPT, 0, 0);
}

void (*prompt_hook)(const char *text) = nullptr;

namespace {
struct BATCH {
    int depth = 0;
    int painted = 0;   // a text was painted in this batch, at painted_at
    DWORD painted_at = 0;
    int pending = 0;   // the text set last is not painted yet
} batch;

DWORD batch_clock() { return prompt_clock_hook ? prompt_clock_hook() : pl_get_tick_count(); }
}  // namespace

void prompt_batch(int on)
{
    if (on) {
        // Only the outermost call resets the pacing, with depth 1 and nothing painted yet; nested
        // calls just count.
        if (batch.depth++ == 0) batch = BATCH{1};
        return;
    }
    // An off call without a matching on is ignored, and inner ones only lower the depth.
    if (batch.depth == 0 || --batch.depth > 0) return;
    if (batch.pending) repaint_prompt();
    batch = BATCH{};
}

int prompt_set(const char *text)
{
    // A nonzero flag ends the call before the hook or the stored text is touched.
    int bb = backbuffer_only(0, 0);
    if (bb) return bb;
    if (prompt_hook) prompt_hook(text ? text : "");
    strncpy(prompt_text, text ? text : "", PROMPT_LEN);
    // strncpy writes no terminator when the text has 100 characters or more.
    prompt_text[PROMPT_LEN] = '\0';
    if (batch.depth > 0) {
        DWORD now = batch_clock();
        // Unsigned subtraction keeps this right when the tick count wraps: painted at 0xFFFFFFF0
        // and now 0x10 is 32 ms, still under 40. The painted flag lets the first text of a batch
        // through whatever the clock says.
        if (batch.painted && now - batch.painted_at < (DWORD)PROMPT_BATCH_MS) {
            batch.pending = 1;
            return 1;
        }
        batch.painted = 1;
        batch.painted_at = now;
        batch.pending = 0;
    }
    return repaint_prompt();
}

int prompt_setfmt(const char *fmt, int listkind)
{
    int bb = backbuffer_only(0, 0);
    if (bb) return bb;
    snprintf(prompt_text, sizeof prompt_text, fmt, listkind == 3 ? "HIGH" : "LOW");
    return repaint_prompt();
}

void prompt_save()
{
    // There is a single slot, so a second save overwrites the first and saves do not nest.
    memcpy(saved_prompt, prompt_text, sizeof saved_prompt);
}

void prompt_restore()
{
    memcpy(prompt_text, saved_prompt, sizeof prompt_text);
    repaint_prompt();
}

// String id of a pop-up item by the menu holding it and its position.
static int popup_stringid(HMENU menu, UINT pos)
{
    HMENU bar = hwnd_main ? pl_get_menu(hwnd_main) : nullptr;
    if (!bar) return 0;
    // Items of the bar itself are numbered in tens: position 3 gives 11030.
    if (menu == bar) return 11000 + 10 * (int)pos;
    int barpos = -1;
    int n = pl_get_menu_item_count(bar);
    for (int i = 0; i < n; i++)
        if (pl_get_sub_menu(bar, i) == menu) barpos = i;
    switch (barpos) {
    case 1:
        if (pos == 1 || pos == 2) return 11011;
        break;
    case 2:
        if (pos == 0) return 11021;
        if (pos == 1) return 11022;
        break;
    case 4:
        if (pos == 1) return 11041;
        break;
    case 5: {
        // The ids do not simply follow the positions: 9 gives 11055 and 10 gives 11054. Positions
        // outside 6-10 get no text.
        static const int ids[] = {11051, 11052, 11053, 11055, 11054};
        if (pos >= 6 && pos <= 10) return ids[pos - 6];
        break;
    }
    case 7:
        if (pos == 6) return 11073;
        if (pos == 7) return 11072;
        break;
    }
    return 0;
}

int prompt_menutext(UINT item, UINT flags, HMENU menu, char *buf, int size)
{
    buf[0] = '\0';
    // Windows sends flags 0xFFFF with a null menu when the menu closes; returning 1 with an empty
    // buffer makes prompt_menuselect blank the line.
    if ((flags & 0xFFFF) == 0xFFFF && !menu) return 1;
    if (flags & MF_GRAYED) return 0;
    char text[81];
    if (flags & MF_POPUP) {
        // For an item that opens a pop-up, WM_MENUSELECT carries its position rather than a
        // command id, hence the lookup by menu and place. If no string is found the buffer stays
        // empty and the line is blanked.
        int id = popup_stringid(menu, item);
        if (id && pl_load_string(id, text, sizeof text)) snprintf(buf, size, "%s", text);
        return 1;
    }
    if (item >= 1601 && item <= 1605) {
        // Ids 1601 to 1605 map to entries 0 to 4 of recent_projects.
        snprintf(buf, size, "Open Project %s", recent_projects[item - 1601]);
        return 1;
    }
    if (pl_load_string(item, text, sizeof text)) snprintf(buf, size, "%s", text);
    return 1;
}

void prompt_menuselect(UINT item, UINT flags, HMENU menu)
{
    char text[300];
    if (prompt_menutext(item, flags, menu, text, sizeof text)) prompt_set(text);
}

void prompt_menuselect(WPARAM wp, LPARAM lp)
{
    prompt_menuselect((UINT)LOWORD(wp), (UINT)HIWORD(wp), (HMENU)lp);
}

static void paint_text(HWND hwnd, HDC hdc, int)
{
    RECT rc;
    pl_get_client_rect(hwnd, &rc);
    draw_panel_text(hdc, rc.right, rc.bottom, prompt_text, 10);
}

LRESULT CmdlineWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        hwnd_cmdline = hwnd;
        return 0;
    case WM_PAINT: panel_paint(hwnd, paint_text, 0); return 0;
    // The 1 travels back through repaint_prompt as the result of prompt_set.
    case WM_REPAINTPROMPT: panel_repaint(hwnd, paint_text, 0); return 1;
    case WM_DESTROY:
        if (hwnd_cmdline == hwnd) hwnd_cmdline = nullptr;
        return 0;
    }
    if (panel_mousemsg(hwnd, msg, lp)) return 0;
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

int register_cmdline_class()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = CmdlineWndProc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.lpszClassName = "PLNR:CMDLINE";
    return pl_register_class(&wc);
}

int create_section_shown(const char *name, int kind, const char *file)
{
    char text[128];
    // The fixed words take 28 characters, the name at most 40 and the full stop 1, so the 69 fit
    // in the prompt uncut.
    snprintf(text, sizeof text, "CREATING FILES FOR SECTION: %.40s.", name);
    // Set before the work begins, so the user can read it while the files are made.
    prompt_set(text);
    return create_section(name, kind, file);
}

int shp_create_shown(const char *name)
{
    // Here the work comes first, and a failure leaves the prompt as it was.
    if (!shp_create()) return 0;
    char text[128];
    snprintf(text, sizeof text, "ADDING %s TO DRAWING.", name);
    prompt_set(text);
    return 1;
}
