// Edge Properties (mode 72): outline edges picked one by one (each pick
// toggles one) or all at once, then the Edge Properties sheet on the first
// and its result written to every picked edge in one undo step. The
// property viewer beside the edge under the cursor is switched with T.
#pragma once
#include "model/records.h"
#include "platform/types.h"
#include "view/edgeview.h"

enum { EDGESEL_MAX = 200 };

struct EDGESELSTATE {
    int count;
    SHPREC sel[EDGESEL_MAX];  // start records in selection order
    pnt marks[EDGESEL_MAX];   // the middle of each edge (of the arc for an arc)
    EDGEVIEW view;            // the edge under the cursor in the viewer
};

int mp_edgeprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The selection marks drawn, or taken away by a second call; marks at one
// place drawn once.
void edgeprops_drawmarks(HWND hwnd, EDGESELSTATE *st);
// The edge (start, end; centre and marker for an arc, marker x 0 for a
// straight one) taken out of the selection when there, else added while
// fewer than 200 are.
void edgeprops_toggle(HWND hwnd, EDGESELSTATE *st, SHPREC start, SHPREC end, SHPREC centre, SHPREC marker);
// Every edge of the outline in list order, at most 200.
void edgeprops_selectall(HWND hwnd, EDGESELSTATE *st);
// The sheet on the first selected edge; on OK its result written into
// every selected start record: 1, else 0.
int edgeprops_apply(HWND hwnd, EDGESELSTATE *st);
