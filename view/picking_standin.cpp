/*
 * Runs the reference-point mode without searching for existing points: a left click converts its
 * pixel to world units, puts the reference point exactly there and ends the mode. A right click or
 * Esc ends it with the point unchanged. Controls are restored by the WM_ENDMODE branch alone, so
 * each way out shares one cleanup.
 */
#include "view/picking_standin.h"

#include "platform/message.h"
#include "shell/drawing.h"
#include "shell/giline.h"
#include "shell/mainwnd.h"
#include "shell/modes_standin.h"
#include "shell/prompt.h"
#include "shell/refpnt.h"
#include "shell/runstate.h"
#include "shell/standin_log.h"
#include "shell/toolbar.h"
#include "view/transform.h"

MP_STANDIN(mp_giselect)

int mp_selectrefpnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_STARTMODE: {
        standin_called("mp_selectrefpnt");
        MODESTART ms = {"mp_selectrefpnt", 0, -2, 5, nullptr, nullptr, 3, "SELECT REFERENCE POINT (F2 to walk thru list)"};
        return mode_prologue(hwnd, &ms, nullptr) == MODE_RUNNING;
    }
    case WM_LBUTTONDOWN: {
        double x, y;
        screentoworld(LOWORD(lp), HIWORD(lp), &x, &y);
        begin_drawing(hwnd);
        set_refpnt(x, y);
        end_drawing(hwnd);
        mode_end();
        return 0;
    }
    case WM_RBUTTONDOWN:
        mode_end();
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) mode_end();
        return 0;
    case WM_ENDMODE:
        // While another command stands interrupted, its menus, bar and toolbar must stay disabled.
        if (!(refmode_on && saved_mode != 0)) {
            enable_menus();
            giline_enable();
            toolbar_clearbusy();
        }
        set_drawcursor(1);
        prompt_set("");
        toolbar_release(0, 5);
        return 0;
    }
    return 0;
}
