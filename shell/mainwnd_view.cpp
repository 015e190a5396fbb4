// The view window a resize gives with a project open: the current section,
// or the whole project from the root (its sections and the drawings under
// it), with a margin.
#include <strings.h>

#include "import/dxf.h"
#include "import/planplace.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "shell/mainwnd.h"
#include "services/scale.h"
#include "view/transform.h"

namespace {
struct BOX {
    double xmin, ymin, xmax, ymax;
    bool set;
};

void unite(BOX *b, double xmin, double ymin, double xmax, double ymax)
{
    if (!b->set) {
        *b = BOX{xmin, ymin, xmax, ymax, true};
        return;
    }
    if (xmin < b->xmin) b->xmin = xmin;
    if (ymin < b->ymin) b->ymin = ymin;
    if (xmax > b->xmax) b->xmax = xmax;
    if (ymax > b->ymax) b->ymax = ymax;
}

// The drawings under the project: the DXF image and the plan image, each
// when one is loaded. A resize then frames the plan image as its
// placement did, not the saved view of a project that has only the plan.
void unite_underlays(BOX *b)
{
    double x0, y0, x1, y1;
    if (calc_dxfextents(&x0, &y0, &x1, &y1)) unite(b, x0, y0, x1, y1);
    if (get_planextents(&x1, &y1, &x0, &y0)) unite(b, x0, y0, x1, y1);
}
}  // namespace

void reset_viewtosection(int sizetype)
{
    double margin = 3.2 * dpsqr;
    SECREC root, cur;
    if (s_first_rec(&root) != 1) return;
    BOX box{0, 0, 0, 0, false};
    if (strcasecmp(cur_section, root.file) != 0 && find_sect(cur_section, &cur, 0) == 1) {
        unite(&box, cur.xmin, cur.ymin, cur.xmax, cur.ymax);
    } else if (root.child == -1) {
        unite_underlays(&box);
        if (!box.set) {
            double p0[2], p1[2];
            enter_sect(0, root.file);
            int ok = f_get_view(0, p0) && f_get_view(1, p1);
            leave_sect(0);
            if (ok) {
                view_xmax = p0[0];
                view_ymax = p0[1];
                view_xmin = p1[0];
                view_ymin = p1[1];
            }
        }
    } else {
        SECREC child = root;
        for (int more = s_first_child(&child); more > 0; more = s_next_sibling(&child))
            unite(&box, child.xmin, child.ymin, child.xmax, child.ymax);
        unite_underlays(&box);
    }
    if (box.set) {
        view_xmax = box.xmax + margin;
        view_ymax = box.ymax + margin;
        view_xmin = box.xmin - margin;
        view_ymin = box.ymin - margin;
    }
    if (sizetype != SIZE_MINIMIZED) fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}
