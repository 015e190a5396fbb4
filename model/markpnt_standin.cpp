/*
 * Toggles points in a list instead of drawing them.
 */
#include "model/markpnt_standin.h"

#include <cstddef>

std::vector<pnt> marked_points;

void mark_pnt(double x, double y)
{
    // Only exactly equal coordinates match; a nearby point is added separately.
    for (std::size_t i = 0; i < marked_points.size(); i++)
        if (marked_points[i].x == x && marked_points[i].y == y) {
            marked_points.erase(marked_points.begin() + (long)i);
            return;
        }
    marked_points.push_back({x, y});
}
