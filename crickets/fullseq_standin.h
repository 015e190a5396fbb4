// Stand-in: the full-sequence walk over pairs of drains until the cricket
// commands exist. It walks a list of drain pairs set by its user; a width
// above the limit does not fit.
#pragma once
#include <string>
#include <vector>

#include "model/geometry.h"

// Proposal for the current pair in feet (the caller highlights it).
int fullseq_calcpnts(double *width, int which);
// Draws (or, drawn again, removes) the highlight of the proposal.
void fullseq_drawcrik(int xormode);
// Stores a full cricket (tandem 1: a Tandem cricket) for the current pair;
// "Sorry, width is too large!" and 0 when it does not fit.
int fullseq_accept(double width, int tandem);
// Moves to the next pair and highlights its proposal: 1 with its width, 0
// when no pair is left.
int fullseq_next(double *width);
// The drain points of the current pair; 0 when there is none.
int fullseq_drains(pnt *d1, pnt *d2);

// Set-up and record for tests: the pairs, the width that still fits and
// the calls made, one text each ("accept 5.5 0", "draw", "next").
struct FULLSEQ_PAIR {
    pnt d1, d2;
    double proposal;
};
void fullseq_standin_setup(const std::vector<FULLSEQ_PAIR> &pairs, double maxwidth);
extern std::vector<std::string> fullseq_calls;
