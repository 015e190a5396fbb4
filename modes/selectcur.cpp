/*
 * Lets the user choose the current item or cricket by clicking it in the plan or by switching to
 * the list with F2. selectcur_start stores the request and sends WM_STARTSELECTCUR, and
 * mp_selectcur then handles mouse and keys while the choice runs. The choice ends through answer,
 * which reports WM_SELECTCURDONE with 1 or 0. After F2, clicks and keys are ignored here until
 * WM_SELECTLISTDONE arrives.
 */
#include "model/reclist.h"
#include "platform/message.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "view/pick.h"
#include "view/transform.h"

namespace {

int cur_kind = 2, cur_takesingle, f2_state;

void make_current(int n)
{
    if (cur_kind == 4) {
        cur_cricket = n;
        giline_selcricket();
    } else {
        cur_area = n;
        giline_selitem();
    }
}

void answer(HWND hwnd, int result)
{
    // Cleared before the send, so that a new choice started by the receiver keeps its flag when
    // the send returns.
    selectcur_on = 0;
    pl_send_message(hwnd, WM_SELECTCURDONE, result, 0);
}

void start(HWND hwnd)
{
    static int objects[SHP_MAXOBJECTS];
    int count = shp_polylist(cur_kind, objects);
    if (count <= 0) {
        answer(hwnd, 0);
        return;
    }
    // A lone candidate is answered before the capture is taken, so there is nothing to release on
    // this path.
    if (cur_takesingle == 1 && count == 1) {
        make_current(objects[0]);
        answer(hwnd, 1);
        return;
    }
    set_drawcursor(3);
    pl_set_capture(hwnd);
    f2_state = 0;
    prompt_set(cur_kind == 4 ? "SELECT CRICKET     (F2 to select from list)"
                             : "SELECT ITEM     (F2 to select from list)");
}

}  // namespace

void selectcur_start(int kind, int takesingle)
{
    // High areas (list 3) are taken in a section without low areas.
    cur_kind = kind == 3 || kind == 4 ? kind : 2;
    cur_takesingle = takesingle;
    selectcur_on = 1;
    if (hwnd_main) pl_send_message(hwnd_main, WM_STARTSELECTCUR, 0, 0);
}

int mp_selectcur(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_STARTSELECTCUR:
        start(hwnd);
        break;
    case WM_LBUTTONDOWN: {
        if (f2_state) break;
        int n = -1;
        // A click that hits nothing leaves the choice running, with the capture still held.
        if (find_pickitem(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), cur_kind, &n) != 1 || n < 0) break;
        make_current(n);
        pl_release_capture();
        answer(hwnd, 1);
        break;
    }
    case WM_RBUTTONDOWN:
        if (f2_state) break;
        pl_release_capture();
        answer(hwnd, 0);
        break;
    case WM_KEYDOWN:
        if (f2_state) break;
        if (wp == VK_F2) {
            // While this window holds the capture, mouse input would not reach the list.
            pl_release_capture();
            set_drawcursor(1);
            f2_state = 1;
            giline_itemfocus();
        } else {
            do_cmdkey(hwnd, (int)wp, 0.0, 0.0);
        }
        break;
    case WM_SELECTLISTDONE:
        // The result is read from the current index, not from the message: -1 gives 0, any other
        // index gives 1.
        answer(hwnd, (cur_kind == 4 ? cur_cricket : cur_area) != -1 ? 1 : 0);
        break;
    case WM_MOUSEMOVE: {
        double x, y;
        screentoworld(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), &x, &y);
        follow_planwindow(x, y);
        break;
    }
    }
    return 1;
}
