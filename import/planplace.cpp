/*
 * Keeps the world extents of the plan image and fits the view around them. place_planimage derives
 * them from size, resolution, scale factor and offsets; showing, drawing and pixel lookup then
 * read plan_place, so it must run first.
 */
#include "import/planplace.h"

#include <algorithm>

#include "import/planimage.h"
#include "import/plandraw.h"
#include "import/planwindow.h"
#include "services/scale.h"
#include "view/redraw.h"
#include "view/scroll.h"
#include "view/transform.h"

PLANPLACE plan_place;
PLANBGCACHE plan_bgcache;

void place_planimage()
{
    const PLANIMAGE &p = plan_image;
    plan_place.xmin = 100.0 + plan_place.offx;
    plan_place.ymin = 100.0 + plan_place.offy;
    // At 3400 pixels, xres 200, factor 1 and no offset, xmax is 3400 * 100 / 200 + 100 = 1800.
    // Both resolutions must be non-zero by now.
    plan_place.xmax = p.width * 100.0 * p.scalefactor / p.xres + 100.0 + plan_place.offx;
    plan_place.ymax = p.scalefactor * (p.height * 100.0) / p.yres + 100.0 + plan_place.offy;
}

pnt plan_pixelworld(double c, double r)
{
    // Dividing by width - 1 puts the last column exactly on xmin.
    double cols = std::max(plan_image.width - 1, 1), rows = std::max(plan_image.height - 1, 1);
    return pnt{plan_place.xmax - (plan_place.xmax - plan_place.xmin) * c / cols,
               plan_place.ymin + (plan_place.ymax - plan_place.ymin) * r / rows};
}

void show_placedplan(HWND hwnd, int imported)
{
    double m = dpsqr * 3.2;
    view_xmax = plan_place.xmax + m;
    view_xmin = plan_place.xmin - m;
    view_ymax = plan_place.ymax + m;
    view_ymin = plan_place.ymin - m;
    fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    plan_shown = 1;
    if (imported) {
        enable_planbutton(1);
        show_planwindow(1);
    } else {
        // An import needs no mark here, because unload_planimage has already set it.
        plan_bgcache.dirty = 1;
    }
    full_redraw(hwnd);
    update_scrollbars(1, 1);
}

void unload_planimage()
{
    free_plantiles(&plan_image);
    plan_shown = 0;
    plan_bgcache.dirty = 1;
    enable_planbutton(0);
    show_planwindow(0);
}

int get_planextents(double *xmax, double *ymax, double *xmin, double *ymin)
{
    // Callers must keep the order of maxima before minima; swapped pointers would still compile.
    if (!plan_image.loaded) return 0;
    *xmax = plan_place.xmax;
    *ymax = plan_place.ymax;
    *xmin = plan_place.xmin;
    *ymin = plan_place.ymin;
    return 1;
}

// The view's lower bounds make room for a plan image moved below them.
const bool planextents_hooked = (planextents_hook = get_planextents, true);

// The view paints the placed image and the world map's background through
// these; set beside the placement they read, so whatever places links them.
const bool plan_underlay_hooked =
    (draw_planimage_hook = draw_planimage, draw_viewbackground_hook = draw_viewbackground, true);
