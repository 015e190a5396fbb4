// The plan image in a view: each visible tile stretched from its bitmap
// onto the part of the view it covers, bands stacked without seams.
#include <algorithm>
#include <cmath>

#include "import/planimage.h"
#include "import/plandraw.h"
#include "import/planplace.h"
#include "view/transform.h"

uint64_t plan_drawn_pixels = 0;

int draw_planimage(HDC hdc)
{
    const PLANIMAGE &p = plan_image;
    if (!p.loaded || p.width == 0 || p.height == 0) return 0;
    VIEWWIN w;
    get_worldwindow(&w);
    const PLANPLACE &P = plan_place;
    // One column or row spans the whole extent rather than dividing by zero.
    double cols = std::max(p.width - 1, 1), rows = std::max(p.height - 1, 1);
    HDC mem = pl_create_compatible_dc(hdc);
    if (!mem) return 1;
    int oldmode = pl_set_stretch_blt_mode(hdc, BLACKONWHITE);
    HGDIOBJ oldbmp = nullptr;
    bool any = false, band_drawn = false;
    int prev_sx2 = 0, prev_sy1 = 0, prev_sy2 = 0;
    for (const PLANTILE *t = p.tiles; t; t = t->next) {
        if (t->first_in_band) band_drawn = false;
        double L = P.xmax - (P.xmax - P.xmin) * t->x0 / cols;
        double R = P.xmax - (P.xmax - P.xmin) * t->x1 / cols;
        double T = P.ymin + (P.ymax - P.ymin) * t->y0 / rows;
        double B = P.ymin + (P.ymax - P.ymin) * t->y1 / rows;
        if (!(L >= w.xmin && B >= w.ymin && R <= w.xmax && T <= w.ymax)) continue;
        double cL = std::min(L, w.xmax), cT = std::max(T, w.ymin);
        double cR = std::max(R, w.xmin), cB = std::min(B, w.ymax);
        int sx1, sy1, sx2, sy2;
        worldtoscreen(cL, cT, &sx1, &sy1);
        worldtoscreen(cR, cB, &sx2, &sy2);
        if (any) {
            if (!band_drawn) {
                sy1 = prev_sy2 + 1;
            } else {
                sx1 = prev_sx2 + 1;
                sy1 = prev_sy1;
            }
        }
        int tw = t->x1 - t->x0, th = t->y1 - t->y0;
        double spanx = L - R, spany = B - T;
        int sX = spanx > 0 ? (int)std::floor(tw * (L - cL) / spanx) : 0;
        int sY = spany > 0 ? (int)std::floor(th * (cT - T) / spany) : 0;
        int eX = spanx > 0 ? (int)std::ceil(tw * (L - cR) / spanx) : tw;
        int eY = spany > 0 ? (int)std::ceil(th * (cB - T) / spany) : th;
        int swid = std::min(eX - sX + 1, tw - sX + 1), shgt = std::min(eY - sY + 1, th - sY + 1);
        HGDIOBJ was = pl_select_object(mem, t->bitmap);
        if (!oldbmp) oldbmp = was;
        // A tile without ink gives the same picture from any one of its
        // pixels: its rows are not read at all.
        if (swid > 0 && shgt > 0 && plan_iswhite(t)) swid = shgt = 1;
        if (swid > 0 && shgt > 0) {
            pl_stretch_blt(hdc, sx1, sy1, sx2 - sx1 + 1, sy2 - sy1 + 1, mem, sX, sY, swid, shgt, SRCCOPY);
            plan_drawn_pixels += (uint64_t)swid * (uint64_t)shgt;
        }
        any = band_drawn = true;
        prev_sx2 = sx2;
        prev_sy1 = sy1;
        prev_sy2 = sy2;
    }
    if (oldbmp) pl_select_object(mem, oldbmp);
    pl_delete_dc(mem);
    pl_set_stretch_blt_mode(hdc, oldmode);
    return 1;
}
