// A point of the plane in world units, which every floor passes, the
// snapping of the shell's services as much as the store's geometry.
#pragma once

struct pnt {
    double x;
    double y;
};
