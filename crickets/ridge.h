// Valley/Hip Adjust: two crickets meeting at a common point share one
// valley or hip on the bisector of their picked edges.
#pragma once
#include "model/records.h"
#include "platform/types.h"

struct RIDGEREC {
    int step;          // 0 the first edge, 1 the second
    int crik1, crik2;  // their crickets, objects of list 4
    SHPREC edge1[2];
    SHPREC edge2[2];
};

// Moves each cricket's valley/hip point along its next edge onto the
// bisector at the common point. 1 when both changed; 0 after a message
// (silently when a cricket number is -1); nothing written then.
int ridge_adjust(HWND hwnd, SHPREC e1a, SHPREC e1b, SHPREC e2a, SHPREC e2b, int crik1, int crik2);
int mp_ridge(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
