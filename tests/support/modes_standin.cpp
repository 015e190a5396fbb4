/*
 * Plays a mode's message protocol without its work and records what arrived for tests to check.
 * WM_STARTMODE logs the name, notes sub-kind and button and hands them to mode_prologue with the
 * command's text as prompt; WM_ENDMODE gives the same noted button to mode_finish. The notes are
 * kept per mode, so starting another mode in between leaves them intact.
 */
#include "tests/support/modes_standin.h"

#include "platform/message.h"
#include "platform/resource.h"
#include "shell/command.h"
#include "services/runstate.h"
#include "tests/support/standin_log.h"
#include "modes/toolbar.h"

int standin_mode = -1, standin_sub = -1;
const char *standin_modename = "";
int standin_resumes, standin_redraws, standin_redrawmode;

static int running_sub[MODE_COUNT];
static int running_page[MODE_COUNT], running_button[MODE_COUNT];

// The button the starting command pressed, as mode_finish takes it: its
// row's, or for a mode that a body starts (a follow-on), the one pressed last.
static void note_button(int mode)
{
    CMDINFO ci;
    int cmd = command_for_mode(mode, running_sub[mode]);
    int page = toolbar_lastpage, button = toolbar_lastbutton;
    if (cmd && command_info(cmd, &ci)) {
        page = ci.page;
        button = ci.button;
    }
    // Page 1 is stored as 0, page 0 as -2 and other pages as -1; a negative page also stores
    // button 0.
    running_page[mode] = page == 1 ? 0 : page == 0 ? -2 : -1;
    running_button[mode] = page >= 0 ? button : 0;
}

int mp_standin(const char *name, HWND hwnd, UINT msg, WPARAM wp, LPARAM)
{
    // The mode comes from cur_mode, not from name, and indexes the arrays, hence the range check.
    int mode = cur_mode;
    if (mode < 0 || mode >= MODE_COUNT) return 0;
    switch (msg) {
    case WM_STARTMODE: {
        standin_called(name);
        standin_modename = name;
        standin_mode = mode;
        // Set before note_button, which looks up the command by this sub-kind.
        standin_sub = running_sub[mode] = HIWORD(wp);
        note_button(mode);
        char text[81] = "";
        pl_load_string(command_for_mode(mode, running_sub[mode]), text, sizeof text);
        MODESTART ms = {name, 0, running_page[mode], running_button[mode], nullptr, nullptr, 4, text};
        return mode_prologue(hwnd, &ms, nullptr) == MODE_RUNNING;
    }
    case WM_RBUTTONDOWN:
        mode_end();
        return 0;
    case WM_KEYDOWN:
        if (wp == 'R')
            mode_start(MODE_REFPNT, 0);
        else if (wp == VK_ESCAPE)
            mode_end();
        return 0;
    case WM_RESUMEMODE:
        standin_resumes++;
        set_drawcursor(4);
        return 0;
    case WM_REDRAWMODE:
        standin_redraws++;
        standin_redrawmode = mode;
        return 0;
    case WM_ENDMODE:
        mode_finish(running_page[mode], running_button[mode]);
        return 0;
    }
    return 0;
}
