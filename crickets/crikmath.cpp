#include "crickets/crikmath.h"

#include <cmath>

#include "services/scale.h"

double crik_turn(double a, double d) { return ma_mod360(a + 360.0 + d); }

pnt crik_polar(const pnt &p, double dist, double angle)
{
    pnt out;
    ma_polarpnt(&out, &p, dist, angle);
    return out;
}

pnt crik_mid(const pnt &a, const pnt &b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

static bool finite_pnt(const pnt &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A second point of the line through p in direction a. The line is formed
// by p itself and one far end: the far ends of both directions come from
// slopes rounded apart and miss p by up to 1e-5 units.
static pnt far_end(const pnt &p, double a)
{
    pnt f;
    ma_rayend(&p, a, &f);
    if (f.x == p.x && f.y == p.y) ma_rayend(&p, ma_oppangle(a), &f);
    return f;
}

int crik_cross(pnt *out, const pnt &p, double a, const pnt &q, double b)
{
    pnt p2 = far_end(p, a), q2 = far_end(q, b);
    // ma_dcross leaves its target alone for parallel lines
    pnt c = {NAN, NAN};
    ma_dcross(&c, &p, &p2, &q, &q2);
    if (!finite_pnt(c)) return 0;
    *out = c;
    return 1;
}

double crik_feet(double len)
{
    if (!(dpsqr > 0.0)) return len;
    double f = std::floor(len / dpsqr);
    return (f < 1.0 ? 1.0 : f) * dpsqr;
}
