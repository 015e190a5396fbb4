/*
 * Follows the mouse over outline edges, marking the edge found and showing it in the property
 * viewer. edgeview_track does the picking and fills the view, and edgeview_redraw repeats the
 * output from what was stored. A mark is removed by drawing it again at the same place, so marked
 * has to keep its value while the mark is visible. edgeview_init comes first, because the other
 * calls read edge.index to learn whether a mark is there.
 */
#include "view/edgeview.h"

#include "model/arcs.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "view/markpnt.h"
#include "view/pick.h"
#include "view/propviewer.h"

void edgeview_init(EDGEVIEW *v, int shape)
{
    v->edge.index = -1;
    v->shape = shape;
}

void edgeview_mark(HWND hwnd, const EDGEVIEW *v, pnt p)
{
    int shape = v->shape;
    draw_band(hwnd, [p, shape] {
        if (shape < 0) mark_pnt(p.x, p.y);
        else mark_pntshape(p.x, p.y, shape);
    });
}

void edge_markpnt(const SHPREC &start, const SHPREC &end, const SHPREC &marker, const SHPREC &centre, pnt *mark,
                  int *arcturn)
{
    pnt s{start.x, start.y}, e{end.x, end.y};
    if (marker.x == ARC_MARKER || marker.x == ARC_MARKER_ALL) {
        *arcturn = marker.y == ARC_LEFT ? 1 : 2;
        arc_midpnt(mark, s, pnt{centre.x, centre.y}, e, *arcturn == 1);
    } else {
        *arcturn = 0;
        *mark = pnt{(s.x + e.x) / 2, (s.y + e.y) / 2};
    }
}

void edgeview_forget(HWND hwnd, EDGEVIEW *v)
{
    if (v->edge.index == -1) return;
    edgeview_mark(hwnd, v, v->marked);
    v->edge.index = -1;
}

static void show_viewer(const EDGEVIEW *v)
{
    show_propertyviewer(v->anchor.x, v->anchor.y, v->edge.edge, v->edgeangle, v->arcturn);
}

void edgeview_track(HWND hwnd, EDGEVIEW *v, LPARAM lp)
{
    POINT p = split_lparam(lp);
    static const int OUTLINE[1] = {SHP_OUTLINE};
    SHPREC start{}, end{}, marker{}, centre{};
    int index = 0;
    if (!find_pickobject(p.x, p.y, OUTLINE, 1, &start, &end, 1, &index, 0, 0, 0, 1, &marker, &centre)) {
        if (v->edge.index == -1) return;
        edgeview_forget(hwnd, v);
        destroy_propertyviewer();
        return;
    }
    // Still the same edge: a second drawing here would take the mark away.
    if (v->edge.index != -1 && start.index == v->edge.index) return;
    // The old mark goes before marked is overwritten below.
    edgeview_forget(hwnd, v);
    pnt s{start.x, start.y}, e{end.x, end.y};
    v->anchor = pnt{(s.x + e.x) / 2, (s.y + e.y) / 2};
    v->edgeangle = ma_angle(&s, &e);
    edge_markpnt(start, end, marker, centre, &v->marked, &v->arcturn);
    edgeview_mark(hwnd, v, v->marked);
    v->edge = start;
    show_viewer(v);
}

void edgeview_redraw(HWND hwnd, EDGEVIEW *v)
{
    if (v->edge.index == -1) return;
    // Right only after a repaint wiped the mark; with the mark still visible this would remove it.
    edgeview_mark(hwnd, v, v->marked);
    show_viewer(v);
}
