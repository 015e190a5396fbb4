// Add Sequence of Full Crickets: the drains of the current section walked
// in list order, one Full cricket proposed between each drain and the
// next, each accepted, skipped, taken as Tandem or the walk quit in the
// cricket-width strip; the whole walk one undo step.
#pragma once
#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

struct FULLSEQ {
    double width;      // last accepted, drawing units; 0.0 before the first
    double panelsize;  // of the section's cricket letter scheme, feet
    pnt d1, d2;        // the drains of the pair: base ends
    pnt side1, mid, side2, p6;
    pnt mark1, mark2;  // the width's marks
    SHPREC rec;        // the drain read last
};
// The running walk, for the strip; null otherwise.
extern FULLSEQ *fullseq_state;
// Crickets stored by the running walk.
extern int fullseq_count;

// The command: 1 when the strip ran (an undo step recorded, maybe of no
// cricket), 0 when it did not start.
int do_fullseq(HWND hwnd);
// The proposal for the pair: usedefault 1 chooses the width and writes it to
// *width, 0 uses *width (drawing units). 0 when a perpendicular width does
// not fit the pair (a quarter of the drains' distance is used), else 1.
int fullseq_calcpnts(FULLSEQ *state, double *width, int usedefault);
// The proposal drawn inverting with its width marks (show 1; drawn again it
// is gone), or the accepted cricket in the cricket pen (show 0).
void fullseq_drawcrik(int show);
// Stores the pair's cricket of that width in feet (tandem 1: Tandem code);
// a width that does not fit or is not above 0 stores nothing.
void fullseq_accept(double width_ft, int tandem);
// The next pair proposed: 1 with its width in feet, 0 when none is left or
// the cricket maximum is reached.
int fullseq_next(double *width_ft);
void fullseq_end(FULLSEQ *state);

// The cricket-width strip: opened on "CMDLINEDLG" by the full-sequence
// command with the first pair of drains current; ends with 1 when the
// pairs ran out, 0 when the user quit.
intptr_t CrikWidthDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CrikWidthEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp);
