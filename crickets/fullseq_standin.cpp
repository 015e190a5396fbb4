/*
 * Plays the walk back from a list of drain pairs held in memory, with current as the position and
 * each step except fullseq_drains logged in fullseq_calls. Run fullseq_standin_setup first, as it
 * resets the position, the width limit and the log.
 */
#include "crickets/fullseq_standin.h"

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
    // Stops at the size of the list, so further calls after the last pair keep returning 0 and
    // leave *width alone.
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
