// The procedures of modes 0 (no command) and 1 (any click ends).
#include <strings.h>

#include "import/planwindow.h"
#include "model/project.h"
#include "model/records.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "modes/giline.h"
#include "modes/modes.h"
#include "modes/panes.h"
#include "shell/quickmenu.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/scroll.h"
#include "view/transform.h"

// Snaps the pointer's world position to the working angle, then shows that snapped point in both
// the plan window and the coordinates.
static void idle_move(LPARAM lp)
{
    double x, y;
    screentoworld(LOWORD(lp), HIWORD(lp), &x, &y);
    pnt origin;
    // An x of -1.0 marks that no reference point is set; the lower left corner of the drawing area
    // then serves as origin.
    if (refpnt.x != -1.0)
        origin = refpnt;
    else
        screentoworld(draw_left, draw_bottom, &origin.x, &origin.y);
    wa_snappnt(&x, &y, origin.x, origin.y);
    track_planwindow(x, y);
    show_wacomponents(pnt{x, y}, origin, 0);
}

// Tries the section under the pointer first, then an area, then a cricket, and acts on the first
// that differs from the current one. A double click on the area already current thus falls through
// to the crickets.
static void idle_doubleclick(LPARAM lp)
{
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    POINT p = split_lparam(lp);
    char name[SEC_NAMELEN + 1] = "";
    find_picksection(p.x, p.y, 0, name);
    if (strcasecmp(name, cur_sectname) != 0) {
        show_pickedsection(name);
    } else if (strcasecmp(name, "PROJECT") != 0) {
        int item = -1, crik = -1;
        if (find_pickitem(p.x, p.y, SHP_AREAS, &item) && item != cur_area) {
            cur_area = item;
            giline_selitem();
        } else if (find_pickitem(p.x, p.y, SHP_CRICKETS, &crik) && crik != cur_cricket) {
            cur_cricket = crik;
            giline_selcricket();
        }
    }
    pl_set_cursor(old);
}

int mp_idle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_KEYDOWN:
        scroll_bykey((int)wp);
        break;
    case WM_MOUSEMOVE:
        if (proj_open) idle_move(lp);
        break;
    case WM_LBUTTONDBLCLK:
        if (proj_open) idle_doubleclick(lp);
        break;
    case WM_RBUTTONDOWN: {
        POINT pt{(int)LOWORD(lp), (int)HIWORD(lp)};
        show_quickmenu(hwnd, pt);
        break;
    }
    }
    return 0;
}
// Runs before main: the comma expression stores mp_idle in idle_proc_hook and yields true, so the
// constant exists only for that side effect.
const bool modes_idle_hooked = (idle_proc_hook = mp_idle, true);

// Either button ends the mode through mode_end; moves and keys are ignored.
int mp_anyclick(HWND, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) mode_end();
    return 0;
}
