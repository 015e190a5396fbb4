// Point Adjust (mode 13): one stored point of the current section moved by
// dragging, clicking or typed offsets; sub-kind 0 outline, 1 drains, 2 the
// current item or low area, 3 the current cricket. Arcs at the point keep
// their height and bulge side; an arc's centre record changes its height.
#pragma once
#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

struct ADJSTATE {
    int phase;        // 0 picking, 1 adjusting
    int sub;          // the sub-kind
    int list;         // record list 0, 1, 2 or 4
    int pcase;        // 0 lone, 1 one neighbour, 2 two, 3 arc start, 4 arc end, 5 centre, 6 joint
    double chord_angle;   // case 5
    double h_end, h_start; // kept heights of the arcs ending and starting at the point
    SHPREC picked, first, last;
    int c_end, c_start;   // centre records of those arcs
    pnt cur, old, a, b;
    pnt m5, m_end, m_start; // markers
    int shown;        // rubber band on the screen
};

int mp_adjust(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Works out the point case, the neighbours, markers and kept heights of
// st->picked in st->list.
void adjust_classify(ADJSTATE *st);
// Writes st->cur as the picked point, re-centres its arcs, records the undo
// step; 0 when a point would be negative (after the message, nothing written).
int adjust_store(ADJSTATE *st);
