/*
 * Common control flow for the point commands, which pass their start, keys, clicks and sub-mode
 * answers through here and act on the 1 or 0 returned. After a 0 from pointstep_curchosen or
 * pointstep_chosen the mode has already been ended, so the caller has to stop there. Once a point
 * is stored, pointstep_changed marks what depends on its list.
 */
#include "edit/pointsteps.h"

#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/section.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "view/hit.h"
#include "view/pickmodes.h"
#include "view/transform.h"

int pointstep_list(WPARAM wp) { return HIWORD(wp) == 1 ? SHP_AREAS : SHP_OUTLINE; }

int pointstep_start(HWND hwnd, const MODESTART *ms, int list, void (*ready)())
{
    int r = mode_prologue(hwnd, ms, nullptr);
    // Only MODE_RUNNING gets as far as ready; a start that did not come to run still answers 1,
    // unless there is no state.
    if (r == MODE_NOSTATE) return 0;
    if (r != MODE_RUNNING) return 1;
    if ((list == SHP_AREAS && cur_area == -1) || (list == SHP_CRICKETS && cur_cricket == -1))
        selectcur_start(list, 1);
    else
        ready();
    return 1;
}

void pointstep_pickkey(HWND hwnd, int list, int edges, int key)
{
    if (key == VK_F2) selectmode_start(list, edges, 0);
    else do_cmdkey(hwnd, key, 0, 0);
}

int pointstep_placekey(HWND hwnd, int key)
{
    if (key == 'A') return 1;
    if (key == 'R') refpnt_key();
    else do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
    return 0;
}

int pointstep_hit(LPARAM lp, int list, int pointsonly, const SHPREC *first, const SHPREC *last, SHPREC *hit)
{
    POINT p = split_lparam(lp);
    SHPREC r2{};
    *hit = SHPREC{};
    return hit_objectoutline(p.x, p.y, list, hit, &r2, pointsonly, first, last);
}

int pointstep_click(LPARAM lp, pnt *q)
{
    if (pointsnap_on) return pick_existingpoint(lp, q);
    *q = mouse_world(lp);
    return 1;
}

int pointstep_curchosen(WPARAM wp)
{
    if (LOWORD(wp) == 1) return 1;
    mode_end();
    return 0;
}

int pointstep_chosen(WPARAM wp, SHPREC *rec)
{
    if (LOWORD(wp) != 1) {
        // rec is left unfilled on this path.
        mode_end();
        return 0;
    }
    selectmode_getfirst(rec);
    return 1;
}

void pointstep_changed(int list)
{
    // Drains are not part of the calculation: a full redraw only.
    if (list == SHP_DRAINS) set_fullredraw(1);
    else mark_sect_changed(1);
    if (list == SHP_OUTLINE) mark_parent_changed();
    if (list == SHP_CRICKETS) crik_cache_valid = 0;
    // Drains and crickets leave the help-line points alone; the outline and both area lists have
    // them calculated again.
    if (list == SHP_OUTLINE || list == SHP_AREAS || list == SHP_HIGHAREAS) calc_helplinepnts(0);
}
