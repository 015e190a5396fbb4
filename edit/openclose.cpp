// Open/Close Low/High Area (mode 60): the closing edge of the current area
// taken away or put back.
#include <cstdlib>
#include <memory>

#include "edit/areamodes.h"
#include "edit/itemundo.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "view/drawclass.h"
#include "view/hit.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

// Points to the list number, the whole state of this mode; ended releases it.
int *openclose_state;

void init_state(void *p)
{
    openclose_state = (int *)p;
    *openclose_state = SHP_AREAS;
}

void ended(HWND, int *, WPARAM, LPARAM) { mode_release(openclose_state, 0, 13); }

const MODESTART START = {"mp_openclosearea", sizeof(int), 0, 13, init_state, areacmd_checks, 0, nullptr};

}  // namespace

// Runs go at once when an area is current. Otherwise it starts the selection and go is not called,
// so the mode's own procedure has to do the work on WM_SELECTCURDONE. Returns 0 when the prologue
// gave no state, 1 otherwise.
int areacmd_start(HWND hwnd, const MODESTART *ms, void (*go)(HWND hwnd))
{
    int r = mode_prologue(hwnd, ms, nullptr);
    if (r == MODE_NOSTATE) return 0;
    if (r != MODE_RUNNING) return 1;
    if (cur_area == -1)
        selectcur_start(2, 1);
    else
        go(hwnd);
    return 1;
}

// Ends the mode when there is no current section or the area list is empty.
int areacmd_checks(HWND, void *)
{
    if (!need_current_section() || f_ret_head(SHP_AREAS) == -1) {
        mode_end();
        return 0;
    }
    return 1;
}

void openclosearea_doit(HWND hwnd, int list)
{
    SHPREC first, last, after;
    if (ret_endpnts(list, &first, &last) != 0) return;
    // One or two points have no closing edge of their own.
    if (first.index == last.index) return;
    // If the record after the first is already the last, there are just two points.
    if (f_get_rec(list, first.index, &after) == -1 || f_next_rec(list, &after) == -1 ||
        after.index == last.index)
        return;
    std::unique_ptr<UNDO_OPENCLOSE> u(new UNDO_OPENCLOSE());
    // Taken before the toggle so that the undo step holds the list as it was.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    // Refused whole (said so): nothing is changed.
    if (undo_enabled && !recording) return;
    int v = shp_toggleclosed(list, cur_area, 0);
    begin_drawing(hwnd);
    draw_refpnt();
    // -3 means the area is now open, so its closing edge is painted over in the background class;
    // any other result draws the edge.
    set_drawclass(v == -3 ? DRAW_BACKGROUND : DRAW_LOWAREA, 1);
    scr_wline(last.x, last.y, first.x, first.y);
    draw_refpnt();
    end_drawing(hwnd);
    mark_sect_changed(1);
    calc_helplinepnts(0);
    u->state = v;
    u->last = pnt{last.x, last.y};
    u->first = pnt{first.x, first.y};
    record_shapestep(5, u.get(), UNDO_OPENCLOSE_SIZE, recording, undo_openclose_encode);
    request_redraw(0, 0);
}

namespace {

// The command's one step on the current area, then its end.
void open_or_close(HWND hwnd, int *st)
{
    openclosearea_doit(hwnd, *st);
    if (mode_alive(st)) mode_end();
}

int start(HWND hwnd, WPARAM)
{
    // The lambda cannot capture, as areacmd_start takes a plain function pointer, so it reads the
    // state from openclose_state.
    return areacmd_start(hwnd, &START, [](HWND h) { open_or_close(h, openclose_state); });
}

}  // namespace

int mp_openclosearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return areacmd_proc<int, open_or_close>(openclose_state, start, ended, hwnd, msg, wp, lp);
}
