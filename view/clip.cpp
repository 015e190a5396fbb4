/*
 * Cuts a segment down to the view window by giving each end a bit for every window edge it lies
 * beyond and moving outside ends onto those edges until both are inside or both lie beyond one
 * edge. Points exactly on an edge count as inside.
 */
#include "view/clip.h"

#include <utility>

#include "view/transform.h"

namespace {

enum { BELOW_YMIN = 1, ABOVE_YMAX = 2, ABOVE_XMAX = 4, BELOW_XMIN = 8 };

int outcode(double x, double y)
{
    int c = 0;
    if (y < view_ymin) c |= BELOW_YMIN;
    if (y > view_ymax) c |= ABOVE_YMAX;
    if (x > view_xmax) c |= ABOVE_XMAX;
    if (x < view_xmin) c |= BELOW_XMIN;
    return c;
}

}  // namespace

int clip_toview(double x1, double y1, double x2, double y2, pnt *out1, pnt *out2)
{
    // Each end needs at most two moves; a fifth means the numbers misbehave.
    for (int moves = 0;; moves++) {
        int c1 = outcode(x1, y1), c2 = outcode(x2, y2);
        if (c1 & c2) return 0;
        if (c1 == 0 && c2 == 0) {
            out1->x = x1;
            out1->y = y1;
            out2->x = x2;
            out2->y = y2;
            return 1;
        }
        if (moves == 5) return 0;
        // End 1 is made the outside one. In a window of 0 to 100 both ways, (-50,20)-(150,100)
        // first becomes (0,40)-(150,100), then swaps and ends as (100,80)-(0,40).
        if (c1 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        if (c1 & (BELOW_YMIN | ABOVE_YMAX)) {
            double yb = (c1 & BELOW_YMIN) ? view_ymin : view_ymax;
            if (y1 != y2) {
                x1 += (x2 - x1) * (yb - y1) / (y2 - y1);
                y1 = yb;
            }
        } else {
            double xb = (c1 & ABOVE_XMAX) ? view_xmax : view_xmin;
            if (x1 != x2) {
                y1 += (y2 - y1) * (xb - x1) / (x2 - x1);
                x1 = xb;
            }
        }
    }
}
