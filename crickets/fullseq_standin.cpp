#include "crickets/fullseq_standin.h"

#include <cmath>
#include <cstdio>

#include "shell/msgbox.h"

std::vector<std::string> fullseq_calls;

namespace {
std::vector<FULLSEQ_PAIR> pairs;
size_t current;
double limit = 1e9;
}  // namespace

void fullseq_standin_setup(const std::vector<FULLSEQ_PAIR> &p, double maxwidth)
{
    pairs = p;
    current = 0;
    limit = maxwidth;
    fullseq_calls.clear();
}

int fullseq_calcpnts(double *width, int)
{
    fullseq_calls.push_back("calcpnts");
    if (current >= pairs.size()) return 0;
    *width = pairs[current].proposal;
    return 1;
}

void fullseq_drawcrik(int) { fullseq_calls.push_back("draw"); }

int fullseq_accept(double width, int tandem)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "accept %g %d", width, tandem);
    fullseq_calls.push_back(buf);
    if (width > limit) {
        error_box("Sorry, width is too large!");
        return 0;
    }
    return 1;
}

int fullseq_next(double *width)
{
    fullseq_calls.push_back("next");
    if (current < pairs.size()) current++;
    if (current >= pairs.size()) return 0;
    *width = pairs[current].proposal;
    fullseq_drawcrik(1);
    return 1;
}

int fullseq_drains(pnt *d1, pnt *d2)
{
    if (current >= pairs.size()) return 0;
    *d1 = pairs[current].d1;
    *d2 = pairs[current].d2;
    return 1;
}

// The tips lie where lines from both drains at atan(1/3) to the drain line
// meet: on the perpendicular through the midpoint, a sixth of the distance out.
int calc_crikpnts(char kind, pnt d1, pnt d2, pnt *t1, pnt *t2)
{
    if (kind != 'F') return 0;
    double dx = d2.x - d1.x, dy = d2.y - d1.y;
    double mx = (d1.x + d2.x) / 2, my = (d1.y + d2.y) / 2;
    t1->x = mx - dy / 6, t1->y = my + dx / 6;
    t2->x = mx + dy / 6, t2->y = my - dx / 6;
    return 1;
}
