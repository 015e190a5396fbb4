// A section for the point-editing tests: an outline with two arcs made
// from a keyed square, run through the real loop, and readers of its arcs.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "model/arcs.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"
#include "view/transform.h"
#include "view/zoom.h"

namespace pointedit_support {


inline const char NEGATIVE[] = "Sorry, negative point not accepted.";

inline std::string newest_label()
{
    if (!undo_newest) return "";
    char out[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, out);
    return out;
}

inline pnt xy(const SHPREC &r) { return pnt{r.x, r.y}; }

// An outline A, B, arc B-C, C, arc C-D, D (each arc bulging outward, its
// centre inside) made from an 8 ft square, with B's edge given edge type 5
// so that new records show the section's default instead.
struct PtRun : ArRun {
    pnt A, B, C, D, C1, C2;
    explicit PtRun(const char *tag, bool arcs = true) : ArRun(tag)
    {
        start("P");
        key('R', "num:8");
        key('U', "num:8");
        key('L', "num:8");
        key('Q', "choose:&Sloped");
        step([this, arcs] {
            A = at(1, 1);
            B = at(6, 1.5);
            C = at(6.8, 6.2);
            D = at(1.5, 7);
            std::vector<SHPREC> recs;
            SHPREC r;
            for (int k = f_get_rec(0, f_ret_head(0), &r); k != -1; k = f_next_rec(0, &r)) recs.push_back(r);
            ASSERT_EQ(recs.size(), 4u);
            pnt want[4] = {A, B, C, D};
            for (int i = 0; i < 4; i++) {
                recs[i].x = want[i].x;
                recs[i].y = want[i].y;
                if (i == 1) recs[i].edge.upper.edgetype = 5;
                f_put_rec(0, recs[i].index, &recs[i]);
            }
            if (arcs) {
                C1 = arc_between(recs[1], recs[2], 1.0);
                C2 = arc_between(recs[2], recs[3], 0.8);
            }
            update_sect_extents();
            store_sync_changed();
            // Close enough to pick single points apart.
            zoom_current(hwnd_main);
            refpnt = s;
        });
    }
    // Marker and centre between s and e for an arc of height h ft bulging
    // to the right of s->e in feet (outward for this outline).
    pnt arc_between(const SHPREC &sr, const SHPREC &er, double h)
    {
        pnt S = xy(sr), E = xy(er);
        pnt mid{(S.x + E.x) / 2, (S.y + E.y) / 2};
        // In feet the normal (dy, -dx) of (dx, dy) points right of s->e; in
        // world units right and up are negative.
        double dx = -(E.x - S.x), dy = -(E.y - S.y), len = std::hypot(dx, dy);
        pnt M{mid.x - dy / len * h * d, mid.y + dx / len * h * d};
        pnt c;
        arc_centre3p(&c, &S, &M, &E);
        double my = arc_sameside(S, E, 3, M) ? 3.0 : 2.0;
        EDGEPROPS e = sr.edge;
        addto_shplist_full(0, -2.0, my, 0, e, sr.index, er.index);
        SHPREC again;
        f_get_rec(0, er.index, &again);
        addto_shplist_full(0, c.x, c.y, 0, e, again.prev, er.index);
        return c;
    }
    // An open Expansion Joint polyline (2,2)-(4,3)-(6,2) in the items
    // list, no closing edge, then the command of that menu id.
    void polyline_step(int menu)
    {
        step([this, menu] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (pnt p : {at(2, 2), at(4, 3), at(6, 2)}) addto_shplist_full(2, p.x, p.y, 24, e, shp_lastrec(2), -1);
            addto_shplist_full(2, -2.0, -3.0, 24, e, shp_lastrec(2), -1);
            store_sync_changed();
            cur_area = 0;
            td_menu_choose(hwnd_main, menu);
        });
    }
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
    std::string file(const char *name) { return read_file_bytes(r.proj + name); }
    std::vector<SHPREC> outline() { return ar_outline(r.proj, "FILE01"); }
};

struct ARC {
    pnt s, marker, c, e;
};

inline std::vector<ARC> arcs_of(const std::vector<SHPREC> &o)
{
    std::vector<ARC> out;
    for (size_t i = 1; i + 1 < o.size(); i++)
        if (o[i].x == -2.0) {
            pnt e = i + 2 < o.size() ? xy(o[i + 2]) : xy(o[0]);
            out.push_back({xy(o[i - 1]), xy(o[i]), xy(o[i + 1]), e});
        }
    return out;
}

inline double height(const ARC &a)
{
    pnt m, mid{(a.s.x + a.e.x) / 2, (a.s.y + a.e.y) / 2};
    arc_midpnt(&m, a.s, a.c, a.e, a.marker.y == 3.0);
    return ma_dist(&m, &mid);
}

inline double radius(const ARC &a) { return ma_dist(&a.s, &a.c); }

inline void type_two(double h, double v)
{
    char a[80];
    snprintf(a, sizeof a, "two:%.9f|%.9f", h, v);
    ar_queue_strip(a);
    ar_key('A');
}

inline void expect_at(pnt got, pnt want)
{
    // Typed distances pass through the strip's text.
    EXPECT_NEAR(got.x, want.x, 1e-6);
    EXPECT_NEAR(got.y, want.y, 1e-6);
}


}  // namespace pointedit_support
using namespace pointedit_support;
