/*
 * Draws, places and moves the reference point marker. The marker is drawn in XOR mode, so drawing
 * it again at the same place removes it, and set_refpnt relies on this to move it. An x of -1
 * stands for no point and draws nothing. reset_refpnt only changes the stored point and leaves the
 * drawing to its caller.
 */
#include "modes/refpnt.h"

#include <strings.h>

#include "model/project.h"
#include "model/records.h"
#include "model/shapefile.h"
#include "model/workangle.h"
#include "modes/giline.h"
#include "modes/workangleshow.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/drawclass.h"
#include "view/screen.h"
#include "view/transform.h"

void draw_refpnt()
{
    if (refpnt.x == -1.0 || show_refpnt == 0) return;
    if (refpnt.x > view_xmax || refpnt.x < view_xmin || refpnt.y > view_ymax || refpnt.y < view_ymin)
        return;
    set_drawclass(DRAW_CONTRAST, 0);
    // The former mode is kept and put back, so later drawing is not left in XOR.
    int was = scr_xormode(1);
    int px, py;
    worldtoscreen(refpnt.x, refpnt.y, &px, &py);
    scr_nullbrush();
    scr_ellipse(px - 4, py - 4, px + 5, py + 5);
    scr_ellipse(px - 6, py - 6, px + 7, py + 7);
    scr_xormode(was);
    if (show_refpnt == 2 || (show_refpnt == 1 && ret_workingangle() != 0.0)) draw_waindicator();
}

int reset_refpnt()
{
    refpnt = {-1.0, -1.0};
    if (!proj_open) return 0;
    if (strcasecmp(cur_sectname, "PROJECT") == 0) {
        // The default lies 95% of the way across and up the view: limits of 0 and 200 give 190
        // before rounding.
        double x = view_xmin + 0.95 * (view_xmax - view_xmin);
        double y = view_ymin + 0.95 * (view_ymax - view_ymin);
        round_double(&x);
        round_double(&y);
        refpnt = {x, y};
    } else {
        SHPREC rec;
        // With no shape file open, or no head record to read, the point stays at -1 and so has no
        // marker.
        int head = shp_fd >= 0 ? f_ret_head(0) : -1;
        if (head >= 0 && f_get_rec(0, head, &rec) >= 0) refpnt = {rec.x, rec.y};
    }
    return 1;
}

void set_refpnt(double x, double y)
{
    // The first call erases the marker at the old point, so it must run before refpnt changes.
    draw_refpnt();
    refpnt = {x, y};
    draw_refpnt();
}
