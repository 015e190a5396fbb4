/*
 * Shared steps of the line and edge commands: fetching a chosen edge and holding a mouse point to
 * the working angles.
 */
#include "view/linepick.h"

#include "model/workangle.h"
#include "modes/modes.h"
#include "modes/panes.h"
#include "modes/selectmode.h"

int selectedge_chosen(WPARAM wp, SHPREC *r1, SHPREC *r2)
{
    if (wp != 1) {
        mode_end();
        return 0;
    }
    selectmode_getfirst(r1);
    selectmode_getsecond(r2);
    return 1;
}

pnt polar_from(pnt first, pnt w)
{
    // Snapped first, so both panes describe the returned point.
    wa_snappolar(&w.x, &w.y, first.x, first.y);
    show_wacomponents(w, first, 0);
    double angle = ma_angle(&first, &w);
    wa_fromworldangle(&angle);
    set_lowcoord(2, angle, 0.0);
    return w;
}
