// The generated project of the drawing benchmarks: n square sections side
// by side under the root, each with 20 items of every kind, and the view
// of a W x H output showing them all.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/outline.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/testdrv.h"
#include "shell/drawing.h"
#include "shell/gdiobjs.h"
#include "shell/scale.h"
#include "shell/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "view/redraw.h"
#include "view/transform.h"

const int COLS = 40;  // sections per row, 100 x 100 world units each

inline void gen_add(int list, double x, double y, int attr)
{
    EDGEPROPS props;
    edgeprops_default(&props);
    props.upper.edgetype = -1;
    addto_shplist_full(list, x, y, attr, props, shp_lastrec(list), -1);
}

inline void build_project(int n, int W, int H)
{
    sectfix_newproject("bench-redraw");
    int16_t prev = -1;
    for (int i = 0; i < n; i++) {
        SECREC root, rec;
        s_get_rec(0, &root);
        memset(&rec, 0, sizeof rec);
        snprintf(rec.name, sizeof rec.name, "S%04d", i);
        snprintf(rec.file, sizeof rec.file, "G%04d", i);
        rec.kind = SECT_REGULAR;
        s_add_rec(&root, 1, &rec);
        enter_sect(1, rec.file);
        double x0 = 100.0 * (i % COLS) + 100, y0 = 100.0 * (i / COLS) + 100;
        gen_add(SHP_OUTLINE, x0 + 95, y0 + 5, 0);
        gen_add(SHP_OUTLINE, x0 + 5, y0 + 5, 0);
        gen_add(SHP_OUTLINE, x0 + 5, y0 + 95, 0);
        gen_add(SHP_OUTLINE, x0 + 95, y0 + 95, 0);
        update_sect_extents();
        for (int k = 0; k < 20; k++) {
            double x = x0 + 10 + 20 * (k % 4), y = y0 + 10 + 18 * (k / 4);
            int type = 2 + k;  // point items, area items, joints
            gen_add(SHP_AREAS, x + 8, y, 0);
            gen_add(SHP_AREAS, x, y, 0);
            gen_add(SHP_AREAS, x, y + 8, 0);
            gen_add(SHP_AREAS, x + 8, y + 8, 0);
            gen_add(SHP_AREAS, SEP_X, SEP_CLOSED, type);
        }
        find_sect(rec.file, &rec, 1);
        if (prev == -1) {
            SECREC r0;
            s_get_rec(0, &r0);
            r0.child = rec.index;
            s_put_rec(0, &r0);
        } else {
            SECREC p;
            s_get_rec(prev, &p);
            p.next = rec.index;
            s_put_rec(prev, &p);
        }
        rec.next = -1;
        s_put_rec(rec.index, &rec);
        prev = rec.index;
    }
    SECREC r0;
    s_get_rec(0, &r0);
    r0.next = -1;
    s_put_rec(0, &r0);
    enter_sect(1, "FILE00");
    sect_stack_top = -1;
    store_sync_changed();
    draw_left = draw_top = 0;
    draw_right = W;
    draw_bottom = H;
    view_xmax = 100.0 * COLS + 200;
    view_ymax = view_xmax * H / W;
    view_xmin = view_ymin = 0;
}


// The drawing objects, the back buffer and the scale, once.
inline void setup_objects(int W, int H)
{
    static bool done = false;
    if (done) return;
    done = true;
    ensure_gui_app();
    td_msgbox_autoanswer(1);
    line_thickness = 2;
    create_brushes();
    create_thinpens();
    create_thickpens();
    create_uifonts();
    back_bitmap = pl_create_compatible_bitmap(nullptr, W, H);
    if (!sh_abv) sh_abv = (unsigned char *)malloc(SH_ABV_SIZE);
    if (!cr_abv) cr_abv = (unsigned char *)malloc(CR_ABV_SIZE);
    dpsqr = 5.0;
    pick_tol = 0.5;
    autoredraw = 1;
    show_notes = show_dimensions = show_arrows = 0;
}

inline void prepare_project(int n, int W, int H)
{
    static int built = -1;
    setup_objects(W, H);
    if (built != n) {
        build_project(n, W, H);
        built = n;
    }
}

