/*
 * Drives two modes by messages: WM_STARTMODE sets up a state record behind gis or refst, input is
 * handled only while that pointer is set, and WM_ENDMODE frees and clears it. An existing point
 * comes from a click or from F2, which chains the list chooser, the select-current sub-mode if no
 * item or cricket is current, and the walk. The sub-modes answer by messages, so the chosen list
 * waits in the state record between them. Either way the point ends in the take callback.
 */
#include "view/pickmodes.h"

#include <cmath>
#include <cstdlib>

#include "model/reclist.h"
#include "model/records.h"
#include "model/shapefile.h"
#include "model/workangle.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "view/needsect.h"
#include "view/pick.h"
#include "view/redraw.h"
#include "view/transform.h"

void show_pickedsection(const char *name)
{
    giline_setsection(name);
    // Takes cur_sectname rather than name, so the bar follows whatever section is current after
    // the call above.
    giline_showsection(cur_sectname);
    // With force 0 the plan is redrawn only when autoredraw is 1.
    request_redraw(0, 0);
}

int pick_existingpoint(LPARAM lp, pnt *out)
{
    static const int ALL[SHP_NLISTS] = {0, 1, 2, 3, 4};
    POINT p = split_lparam(lp);
    SHPREC r1{}, r2{};
    int index = -1;
    // The three ones admit other sections, DXF points and help lines; arcs 0 asks for no marker or
    // centre, hence the null pointers. A miss leaves *out untouched.
    if (!find_pickobject(p.x, p.y, ALL, SHP_NLISTS, &r1, &r2, 0, &index, 1, 1, 1, 0, nullptr, nullptr)) return 0;
    *out = pnt{r1.x, r1.y};
    return 1;
}

int walk_chosenlist(HWND hwnd, const void *state, int *kind, int edges)
{
    static const int KINDS[] = {WALK_OUTLINE, WALK_DRAINS, WALK_AREA, WALK_CRICKET, WALK_OTHERSECT};
    int k = 0;
    int chosen = select_listtype(hwnd, KINDS, (int)(sizeof KINDS / sizeof KINDS[0]), &k);
    // Ended under the choice: nothing is left to walk for.
    if (!mode_alive(state)) return 1;
    // Tested only after mode_alive: a 0 makes existingpoint_input call mode_end, which must not
    // happen once this mode is already over.
    if (!chosen) return 0;
    // ret_itemlist decides which list an item walk uses, so both area kinds are tested below.
    if (k == WALK_AREA) k = ret_itemlist();
    // Stored first: a lone item is taken at once and answered at once.
    *kind = k;
    bool area = k == WALK_AREA || k == WALK_HIGHAREA;
    if ((area && cur_area == -1) || (k == WALK_CRICKET && cur_cricket == -1))
        selectcur_start(k, 1);
    else
        selectmode_start(k, edges, 0);
    // Reports only that a sub-mode was started; its result arrives as WM_SELECTCURDONE or
    // WM_SELECTDONE.
    return 1;
}

void track_planmouse(LPARAM lp)
{
    POINT p = split_lparam(lp);
    double x = 0.0, y = 0.0;
    screentoworld(p.x, p.y, &x, &y);
    follow_planwindow(x, y);
}

void existingpoint_input(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, const void *state, int *listkind,
                         void (*take)(HWND hwnd, pnt p))
{
    switch (msg) {
    case WM_MOUSEMOVE:
        track_planmouse(lp);
        break;
    case WM_LBUTTONDOWN: {
        pnt p;
        // take may end the mode and with it the record that listkind points into, so neither is
        // used after the call.
        if (pick_existingpoint(lp, &p)) take(hwnd, p);
        break;
    }
    case WM_RBUTTONDOWN:
        mode_end();
        break;
    case WM_KEYDOWN:
        if (wp == VK_F2) {
            if (!walk_chosenlist(hwnd, state, listkind, 0)) mode_end();
        } else {
            do_cmdkey(hwnd, (int)wp, 0.0, 0.0);
        }
        break;
    // Second leg of F2 for items and crickets: once one is current, the walk that walk_chosenlist
    // put off starts with the kind it stored. Any wp but 1 ends the mode.
    case WM_SELECTCURDONE:
        if (wp == 1)
            selectmode_start(*listkind, 0, 0);
        else
            mode_end();
        break;
    case WM_SELECTDONE:
        if (wp == 1)
            take(hwnd, selectmode_firstpoint());
        else
            mode_end();
        break;
    }
}

namespace {

// --- mode 14 ---

struct GISTATE {
    int list;  // 0 sections, 2 or 3 items and areas, 4 crickets
};
GISTATE *gis;
// Set before the prologue because gis_init reads it, and kept outside the record because
// mode_finish needs it after the record is freed.
int gis_sub;

// Subs 0, 1 and 2 become lists 0, 2 and 4; list 3 is reached only through gis_checks.
void gis_init(void *p) { ((GISTATE *)p)->list = gis_sub == 0 ? 0 : (gis_sub == 1 ? 2 : 4); }

// Items and crickets need a current section holding some.
int gis_checks(HWND, void *p)
{
    GISTATE *st = (GISTATE *)p;
    if (st->list == 0) return 1;
    if (!need_current_section()) {
        mode_end();
        return 0;
    }
    const char *none = nullptr;
    if (st->list == 2) {
        // A head of -1 marks an empty list. An empty list 2 falls back to list 3, and the message
        // appears only if that is empty too; the change stays in the record, so gis_start opens
        // the list that has entries.
        if (f_ret_head(2) == -1) st->list = 3;
        if (f_ret_head(st->list) == -1) none = "No Items Exist for the Current Section!";
    } else if (f_ret_head(4) == -1) {
        none = "No Crickets Exist for the Current Section!";
    }
    if (!none) return 1;
    error_box(none);
    mode_end();
    return 0;
}

int gis_start(HWND hwnd, WPARAM wp)
{
    // A sub above 2 counts as a section pick: 5 gives gis_sub 0 and so list 0.
    gis_sub = HIWORD(wp) <= 2 ? HIWORD(wp) : 0;
    MODESTART ms = {"mp_giselect", sizeof(GISTATE), -3, gis_sub, gis_init, gis_checks, 3,
                    gis_sub == 0 ? "SELECT ROOF SECTION" : ""};
    int r = mode_prologue(hwnd, &ms, (void **)&gis);
    // MODE_ENDED still answers 1, any other result that is not running answers 0; gis is not read
    // in either case.
    if (r != MODE_RUNNING) return r == MODE_ENDED;
    // The select-current sub-mode may answer at once and so end the mode.
    if (gis->list != 0) selectcur_start(gis->list, 1);
    return 1;
}

}  // namespace

int mp_giselect(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return gis_start(hwnd, wp);
    if (msg == WM_ENDMODE) {
        mode_free(gis);
        gis = nullptr;
        mode_finish(-3, gis_sub);
        return 1;
    }
    // Input that comes without a state record is swallowed.
    if (!gis) return 1;
    switch (msg) {
    case WM_MOUSEMOVE:
        track_planmouse(lp);
        break;
    case WM_KEYDOWN:
        do_cmdkey(hwnd, (int)wp, 0.0, 0.0);
        break;
    case WM_LBUTTONDOWN:
        if (gis->list == 0) {
            POINT p = split_lparam(lp);
            char name[SEC_NAMELEN + 1] = "";
            // The result can be ignored: a miss fills in "PROJECT", so a click beside all sections
            // makes the root current.
            find_picksection(p.x, p.y, 0, name);
            show_pickedsection(name);
        }
        mode_end();
        break;
    case WM_RBUTTONDOWN:
    // Ends the mode whatever wp holds, so an accepted and a cancelled choice look the same here.
    case WM_SELECTCURDONE:
        mode_end();
        break;
    }
    return 1;
}

// --- mode 15 ---

namespace {

struct REFSTATE {
    int listkind;  // the list chosen for the walk
};
REFSTATE *refst;

// The reference point moves there and the cursor with it; the
// interrupted command resumes.
void take_refpnt(HWND hwnd, pnt p)
{
    begin_drawing(hwnd);
    set_refpnt(p.x, p.y);
    end_drawing(hwnd);
    place_cursor(hwnd, p.x, p.y);
    mode_end();
}

void ref_end()
{
    mode_free(refst);
    refst = nullptr;
    // An interrupted command keeps its menus, bar and toolbar greyed.
    if (!(refmode_on && saved_mode != 0)) {
        enable_menus();
        giline_enable();
        toolbar_clearbusy();
    }
    // Unlike the three calls above, these run even when a command was interrupted.
    set_drawcursor(1);
    prompt_set("");
    toolbar_release(0, 5);
}

}  // namespace

int mp_selectrefpnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_selectrefpnt", sizeof(REFSTATE), -2, 5, nullptr, nullptr, 3,
                                     "SELECT REFERENCE POINT (F2 to walk thru list)"};
        return mode_prologue(hwnd, &ms, (void **)&refst) == MODE_RUNNING;
    }
    if (msg == WM_ENDMODE) {
        ref_end();
        return 0;
    }
    // The kind lives in the record, not in a local, because a sub-mode may answer in a later
    // message.
    if (refst) existingpoint_input(hwnd, msg, wp, lp, refst, &refst->listkind, take_refpnt);
    return 0;
}

int ask_refoffset(HWND hwnd, pnt *p)
{
    double along, across;
    wa_components(p->x, p->y, refpnt.x, refpnt.y, &along, &across);
    // Signs are dropped and dpsqr turns world units into feet: an along of -3 * dpsqr is offered
    // as 3.
    double h = std::fabs(along) / dpsqr, v = std::fabs(across) / dpsqr;
    if (cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "ft", "ft") != 1) return 0;
    wa_offsetpnt(p->x, p->y, refpnt.x, refpnt.y, h, v, &p->x, &p->y);
    return 1;
}
