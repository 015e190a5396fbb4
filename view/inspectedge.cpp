/*
 * Runs the mode that shows the properties of the edge under the mouse. Mouse moves and redraws are
 * passed on to the edge view held in eds, which exists from WM_STARTMODE until WM_ENDMODE frees it
 * and closes the property viewer.
 */
#include <cstdlib>

#include "platform/message.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/scale.h"
#include "view/edgeview.h"
#include "view/inspect.h"
#include "view/needsect.h"
#include "view/pickmodes.h"
#include "view/propviewer.h"

namespace {

EDGEVIEW *eds;

void eds_init(void *p) { edgeview_init((EDGEVIEW *)p, -1); }

int eds_checks(HWND, void *)
{
    if (need_current_section()) return 1;
    mode_end();
    return 0;
}

}  // namespace

int mp_inspectedgeprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_inspectedgeprops", sizeof(EDGEVIEW), 0, 2, eds_init, eds_checks, 5,
                                     "POINT TO EDGE TO INSPECT"};
        // Any result but MODE_NOSTATE counts as handled, a start that did not leave the mode
        // running included.
        return mode_prologue(hwnd, &ms, (void **)&eds) != MODE_NOSTATE;
    }
    if (msg == WM_ENDMODE) {
        mode_free(eds);
        eds = nullptr;
        destroy_propertyviewer();
        mode_finish(0, 2);
        return 1;
    }
    if (!eds) return 1;
    switch (msg) {
    case WM_MOUSEMOVE:
        track_planmouse(lp);
        edgeview_track(hwnd, eds, lp);
        break;
    case WM_KEYDOWN: do_cmdkey(hwnd, (int)wp, refpnt.x, refpnt.y); break;
    case WM_RBUTTONDOWN:
        // This needs eds, so it comes before mode_end, as WM_ENDMODE frees the state.
        edgeview_forget(hwnd, eds);
        mode_end();
        break;
    case WM_REDRAWMODE:
        edgeview_redraw(hwnd, eds);
        break;
    }
    return 1;
}
