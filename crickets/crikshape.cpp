/*
 * Draws a cricket's outline as inverted world lines, choosing by kind which of the six points are
 * joined and in what order. A closed run of points goes through ring, and edges outside such a run
 * are added with seg. A letter without a case draws nothing, though the drawing class and
 * inversion are still set.
 */
#include "crickets/crikshape.h"

#include <initializer_list>

#include "view/drawclass.h"
#include "view/screen.h"

namespace {

void seg(const pnt &a, const pnt &b) { scr_wline(a.x, a.y, b.x, b.y); }

// A closed run of points, last back to first.
void ring(std::initializer_list<const pnt *> pts)
{
    // Starting from the last point makes the first line the closing one; the list must not be
    // empty.
    const pnt *prev = *(pts.end() - 1);
    for (const pnt *p : pts) {
        seg(*prev, *p);
        prev = p;
    }
}

}  // namespace

void draw_crikshape(CRIKSHAPE s)
{
    set_drawclass(DRAW_CONTRAST, 1);
    scr_xormode(1);
    switch (s.kind) {
    case '4': ring({&s.p1, &s.p2, &s.p4, &s.p3}); break;
    case 'F': ring({&s.p1, &s.p3, &s.p2, &s.p5}); break;
    case 'L': ring({&s.p1, &s.p3, &s.p2}); break;
    case 'Q': ring({&s.p1, &s.p2, &s.p3}); break;
    case 'W': ring({&s.p1, &s.p3, &s.p4}); break;
    case 'T':
        ring({&s.p1, &s.p3, &s.p2, &s.p4, &s.p5});
        seg(s.p3, s.p6);
        break;
    case 'V':
        ring({&s.p1, &s.p2, &s.p5, &s.p4, &s.p3});
        // When p4 lies on the base p1-p2 the V is flat, and the line to p6 is left out.
        if (!ma_ptonseg(&s.p1, &s.p4, &s.p2)) seg(s.p4, s.p6);
        break;
    case 'S': ring({&s.p1, &s.p2, &s.p6, &s.p4, &s.p5, &s.p3}); break;
    case 'X':
        seg(s.p1, s.p2);
        seg(s.p4, s.p5);
        if (ma_dist(&s.p2, &s.p3) >= ma_dist(&s.p1, &s.p3)) {
            seg(s.p1, s.p4);
            seg(s.p2, s.p3);
            seg(s.p3, s.p5);
        } else {
            seg(s.p2, s.p5);
            seg(s.p1, s.p3);
            seg(s.p3, s.p4);
        }
        break;
    case 'Y':
        if (ma_samedir(ma_angle(&s.p1, &s.p2), ma_angle(&s.p3, &s.p4)))
            ring({&s.p1, &s.p4, &s.p3, &s.p2});
        else
            ring({&s.p1, &s.p3, &s.p4, &s.p2});
        break;
    default: break;
    }
}
