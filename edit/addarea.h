// Low and high areas added one at a time to the current section (mode 18):
// on drains, between drains, on corners, along edges (an arc edge as a
// run of points), between two points, and sumps around drains. Each is
// one object of list 2 (low) or 3 (high) and one undo step.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

enum { ADDAREA_MAXAREAS = 250, LOWARC_MAXPOINTS = 100 };

struct ADDAREAREC {
    int step;     // 0 first pick, 1 second (between drains, between points)
    int sub;      // 0-4 low, 10-14 high, 20 sump on drain
    int list;     // 2 low, 3 high
    pnt first;    // first drain or point
    pnt second;   // second point, the rubber band's end
    int banded;   // 1 while the rubber band is on the screen
};

int mp_addarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The sub-kind's first prompt; the command waits at step 0.
void addarea_prompt(ADDAREAREC *st);
// 1 when the area was placed (or declined) without a pick; the command
// then ends.
int addarea_auto(HWND hwnd, ADDAREAREC *st);
// Stores the area of the sub-kind: one point a (drain, corner), the state's
// first point and a (between drains), a and b (an edge), or the state's two
// points (between points). 1 stored, 0 refused with nothing written.
int addarea_store(HWND hwnd, ADDAREAREC *st, pnt a, pnt b);
// The sump around drain: 1 stored, 0 cancelled or refused.
int addarea_sump(HWND hwnd, ADDAREAREC *st, pnt drain);
// The number of the newest object of list at p, or midway between p and q
// when q is (-1, -1) no point.
void draw_areanumber(pnt p, pnt q, int list);

// The points of an area along an arc: the step angle from a number of
// segments (asknum 1) or a largest segment length in drawing units, the
// points on the arc, or around it (outside 1) so that the segments touch
// it. 0 with the count in *n, else the message of the refusal.
const char *lowarc_points(pnt start, pnt centre, pnt end, int dir, int outside, int asknum, double value,
                          pnt *pts, int *n);
// The area on the arc edge start-marker-centre-end: LowArcDlg, then the
// open run in the state's list; 1 stored, 0 cancelled or refused.
int addarea_lowarc(HWND hwnd, ADDAREAREC *st, pnt start, pnt centre, pnt end, pnt marker);
// Stores the open run of n points (the arc area) with its undo step.
int addarea_storerun(HWND hwnd, ADDAREAREC *st, const pnt *pts, int n);
// The dialog asking number or length for an arc area; list 3 titles it
// for high areas. 1 OK (the settings written), 0 Cancel.
int lowarc_dialog(HWND owner, int list);
