// A small project built with the store's own functions for the drawing
// tests: a regular section holding an interior and a void, edge types with
// abbreviations, a drain, a rotated skylight, an expansion joint, a low area
// and a cricket.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "estimate/setuptables.h"
#include "model/outline.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/view/view_support.h"
#include "view/scrolllist.h"

// Palette indices the fixture gives each thing, all different.
enum {
    FX_PAR = 4,      // red: edge type 1 "PAR"
    FX_GS = 10,      // magenta: edge type 2 "GS"
    FX_NONE = 7,     // dark green: edges without a type
    FX_DRAIN = 9,    // dark blue: New Drain
    FX_SKY = 5,      // dark red: Skylight
    FX_EJ = 3,       // dark grey: Expansion Joint
    FX_CURB = 14,    // yellow: Curb
    FX_LOWAREA = 13, // dark cyan
    FX_CRICKET = 11, // dark magenta
};

inline void fx_outline(const pnt *pts, int n, const int16_t *upper, const int16_t *lower)
{
    for (int i = 0; i < n; i++) {
        EDGEPROPS props;
        edgeprops_default(&props);
        if (upper) props.upper.edgetype = upper[i];
        if (lower) props.lower.edgetype = lower[i];
        addto_shplist_full(SHP_OUTLINE, pts[i].x, pts[i].y, 0, props, shp_lastrec(SHP_OUTLINE), -1);
    }
    update_sect_extents();
}

inline void fx_object(int list, const pnt *pts, int n, int16_t type, double sep)
{
    EDGEPROPS props;
    edgeprops_default(&props);
    for (int i = 0; i < n; i++) addto_shplist_full(list, pts[i].x, pts[i].y, 0, props, shp_lastrec(list), -1);
    addto_shplist_full(list, SEP_X, sep, type, props, shp_lastrec(list), -1);
}

inline ITEMDEF *fx_itemdef(int16_t id, const char *abbrev, int geom, int colour, ITEMDEF *next)
{
    ITEMDEF *d = (ITEMDEF *)calloc(1, sizeof(ITEMDEF));
    d->id = id;
    snprintf(d->name, sizeof d->name, "%s", abbrev);
    snprintf(d->abbrev, sizeof d->abbrev, "%s", abbrev);
    d->geom = (int16_t)geom;
    d->color = colour;
    d->next = next;
    return d;
}

// The fixture's item and edge types in place of the program's while a test
// runs; fx_untables puts the program's back for the tests that follow.
inline ITEMDEF *fx_saved_items;
inline EDGETYPEDEF *fx_saved_edges;

inline void fx_tables()
{
    static ITEMDEF *items;
    static EDGETYPEDEF gs = {2, "Gravel Stop", "GS", FX_GS, nullptr};
    static EDGETYPEDEF par = {1, "Parapet", "PAR", FX_PAR, &gs};
    if (!items) {
        ITEMDEF *l = fx_itemdef(2, "ND", 0, FX_DRAIN, nullptr);
        l = fx_itemdef(20, "SKY", 2, FX_SKY, l);
        l = fx_itemdef(24, "EJ", 1, FX_EJ, l);
        items = fx_itemdef(17, "CB", 2, FX_CURB, l);
    }
    if (stditem_list != items) fx_saved_items = stditem_list;
    if (edgetype_list != &par) fx_saved_edges = edgetype_list;
    stditem_list = items;
    edgetype_list = &par;
}

inline void fx_untables()
{
    stditem_list = fx_saved_items;
    edgetype_list = fx_saved_edges;
}

// A fresh project folder under the test's temp folder, open, root current.
inline std::string fx_newproject(const char *tag) { return sectfix_newproject(tag); }

inline void fx_link(const char *file, int16_t child, int16_t next)
{
    SECREC r;
    find_sect(file, &r, 1);
    r.child = child;
    r.next = next;
    s_put_rec(r.index, &r);
}

inline int16_t fx_index(const char *file)
{
    SECREC r;
    find_sect(file, &r, 1);
    return r.index;
}

// World units: one per pixel of a 400 x 300 view, dpsqr 10.
inline void fx_build(const char *tag)
{
    fx_tables();
    fx_newproject(tag);
    dpsqr = 10.0;
    pick_tol = 0.5;
    draw_pointobjectsize = 2.0;
    noneedgetype = FX_NONE;
    lowarea = FX_LOWAREA;
    cricket = FX_CRICKET;
    letter1 = 0;
    screen = 1;
    show_outlines = 0;
    show_edgeabbrev = show_itemabbrev = show_itemlabel = 1;

    create_section("MAIN", '0');
    char main_file[SEC_NAMELEN + 1];
    snprintf(main_file, sizeof main_file, "%s", cur_section);
    const pnt mo[4] = {{350, 50}, {50, 50}, {50, 250}, {350, 250}};
    const int16_t mup[4] = {1, 2, -1, -1};
    fx_outline(mo, 4, mup, nullptr);
    const pnt drain = {200, 200};
    EDGEPROPS props;
    edgeprops_default(&props);
    addto_shplist_full(SHP_DRAINS, drain.x, drain.y, 2, props, -1, -1);
    const pnt low[3] = {{180, 160}, {140, 160}, {160, 190}};
    fx_object(SHP_AREAS, low, 3, 0, SEP_CLOSED);
    const pnt sky[4] = {{300, 180}, {280, 200}, {300, 220}, {320, 200}};
    fx_object(SHP_AREAS, sky, 4, 20, SEP_CLOSED);
    const pnt ej[2] = {{100, 180}, {100, 230}};
    fx_object(SHP_AREAS, ej, 2, 24, SEP_OPEN);
    const pnt crik[3] = {{260, 235}, {230, 235}, {245, 215}};
    fx_object(SHP_CRICKETS, crik, 3, 0, 'F');

    create_section("INNER", 'I');
    char inner_file[SEC_NAMELEN + 1];
    snprintf(inner_file, sizeof inner_file, "%s", cur_section);
    const pnt io[4] = {{300, 80}, {220, 80}, {220, 140}, {300, 140}};
    const int16_t ilow[4] = {2, -1, -1, -1};
    fx_outline(io, 4, nullptr, ilow);

    create_section("HOLE", '1');
    char hole_file[SEC_NAMELEN + 1];
    snprintf(hole_file, sizeof hole_file, "%s", cur_section);
    const pnt vo[4] = {{150, 80}, {80, 80}, {80, 140}, {150, 140}};
    fx_outline(vo, 4, nullptr, nullptr);
    const pnt curb[4] = {{140, 90}, {90, 90}, {90, 130}, {140, 130}};
    fx_object(SHP_AREAS, curb, 4, 17, SEP_CLOSED);

    // The tree: root > MAIN > (INNER, HOLE).
    fx_link("FILE00", fx_index(main_file), -1);
    fx_link(main_file, fx_index(inner_file), -1);
    fx_link(inner_file, -1, fx_index(hole_file));
    fx_link(hole_file, -1, -1);
    enter_sect(1, "FILE00");
    sect_stack_top = -1;
}

// The fixture project open for full redraws: the view draws into the back
// buffer ViewDrawing made, opening and closing its own drawing pair on it.
class FixtureRedraw : public ViewDrawing {
protected:
    void SetUp() override
    {
        ViewDrawing::SetUp();
        draw_hdc = nullptr;
        end_drawing(nullptr);
        autoredraw = 1;
        show_notes = show_dimensions = show_arrows = 0;
        line_thickness = 3;
        fx_build(::testing::UnitTest::GetInstance()->current_test_info()->name());
        set_view(0, 0, W, H, W, H, 0, 0);
        td_reset_queue();
    }
    // A pixel of the back buffer, read in a drawing pair of its own.
    COLORREF px(int x, int y)
    {
        begin_drawing(nullptr);
        COLORREF c = at(x, y);
        draw_hdc = nullptr;
        end_drawing(nullptr);
        return c;
    }
    void TearDown() override
    {
        show_notes = show_dimensions = show_arrows = 0;
        fx_untables();
        free_scrolllist();
        close_storefile(0);
        proj_open = 0;
        begin_drawing(nullptr);
        ViewDrawing::TearDown();
    }
};
