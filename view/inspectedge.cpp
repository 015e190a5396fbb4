#include <cstdlib>

#include "edit/sectguards.h"
#include "model/arcs.h"
#include "model/records.h"
#include "platform/message.h"
#include "shell/drawing.h"
#include "shell/keystep.h"
#include "shell/modes.h"
#include "shell/scale.h"
#include "view/inspect.h"
#include "view/markpnt.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/propviewer.h"

namespace {

struct EDGESTATE {
    pnt marked;
    SHPREC edge;  // first record of the edge shown; index -1 while none
    pnt anchor;
    double edgeangle;
    int arcturn;  // 0 straight, 1 or 2 by the arc's turn
};
EDGESTATE *eds;

void toggle_mark(HWND hwnd, pnt p)
{
    draw_band(hwnd, [p] { mark_pnt(p.x, p.y); });
}

void show_viewer()
{
    show_propertyviewer(eds->anchor.x, eds->anchor.y, eds->edge.edge, eds->edgeangle, eds->arcturn);
}

void forget_edge(HWND hwnd)
{
    if (eds->edge.index == -1) return;
    toggle_mark(hwnd, eds->marked);
    eds->edge.index = -1;
}

void pick_edge(HWND hwnd, LPARAM lp)
{
    POINT p = split_lparam(lp);
    static const int OUTLINE[1] = {SHP_OUTLINE};
    SHPREC start{}, end{}, marker{}, centre{};
    int index = 0;
    if (!find_pickobject(p.x, p.y, OUTLINE, 1, &start, &end, 1, &index, 0, 0, 0, 1, &marker, &centre)) {
        if (eds->edge.index == -1) return;
        forget_edge(hwnd);
        destroy_propertyviewer();
        return;
    }
    if (eds->edge.index != -1 && start.index == eds->edge.index) return;
    forget_edge(hwnd);
    pnt s{start.x, start.y}, e{end.x, end.y};
    eds->anchor = pnt{(s.x + e.x) / 2, (s.y + e.y) / 2};
    eds->edgeangle = ma_angle(&s, &e);
    if (marker.x == ARC_MARKER || marker.x == ARC_MARKER_ALL) {
        eds->arcturn = marker.y == ARC_LEFT ? 1 : 2;
        arc_midpnt(&eds->marked, s, pnt{centre.x, centre.y}, e, eds->arcturn == 1);
    } else {
        eds->arcturn = 0;
        eds->marked = eds->anchor;
    }
    toggle_mark(hwnd, eds->marked);
    eds->edge = start;
    show_viewer();
}

void eds_init(void *p) { ((EDGESTATE *)p)->edge.index = -1; }

int eds_checks(HWND, void *)
{
    if (need_current_section()) return 1;
    mode_end();
    return 0;
}

}  // namespace

int mp_inspectedgeprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_inspectedgeprops", sizeof(EDGESTATE), 0, 2, eds_init, eds_checks, 5,
                                     "POINT TO EDGE TO INSPECT"};
        return mode_prologue(hwnd, &ms, (void **)&eds) != MODE_NOSTATE;
    }
    if (msg == WM_ENDMODE) {
        free(eds);
        eds = nullptr;
        destroy_propertyviewer();
        mode_finish(0, 2);
        return 1;
    }
    if (!eds) return 1;
    switch (msg) {
    case WM_MOUSEMOVE:
        track_planmouse(lp);
        pick_edge(hwnd, lp);
        break;
    case WM_KEYDOWN: do_cmdkey(hwnd, (int)wp, refpnt.x, refpnt.y); break;
    case WM_RBUTTONDOWN:
        forget_edge(hwnd);
        mode_end();
        break;
    case WM_REDRAWMODE:
        if (eds->edge.index != -1) {
            toggle_mark(hwnd, eds->marked);
            show_viewer();
        }
        break;
    }
    return 1;
}
