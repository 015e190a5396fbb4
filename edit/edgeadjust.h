// Edge Adjust (mode 27) and Dual Adjust (mode 30) of the areas of the item
// list: an edge set parallel at a typed distance from a reference edge or
// point, or two facing edges of two areas each moved by half the change.
// Each stored adjust is one undo step.
#pragma once
#include "model/records.h"
#include "platform/types.h"

struct EDGEADJREC {
    int stage;       // 0 pick the area edge, 1 pick the reference
    int list;        // the item list
    int reflist;     // list kind chosen with F2 for the reference
    SHPREC a1, a2;   // the area edge
    SHPREC r1, r2;   // the reference edge
};

struct DUALADJREC {
    int stage;         // 0 first edge, 1 second edge
    int list;
    int area1, area2;  // object numbers in the list
    SHPREC a1, a2;     // first edge
    SHPREC b1, b2;     // second edge
};

int mp_eaarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_dualarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// 1 when the area (cur_area) was changed and recorded; 0 when refused or
// cancelled.
int edgeadjustarea(HWND hwnd, EDGEADJREC *st);
// 1 when both areas were changed and recorded; 0 when refused or
// cancelled.
int dualadjustareas(HWND hwnd, DUALADJREC *st);
