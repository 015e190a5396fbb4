// Add Roof Section (mode 40): the outline of a new section drawn with the
// mouse, typed steps and arcs, closed, and stored as a section.
#pragma once
#include "estimate/roofprops.h"
#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

enum {
    ADDROOF_MAXPOINTS = 200,  // outline entries
    ADDROOF_ARCLIMIT = 197,   // an arc may start only up to this count
};

// Steps of the command.
enum { AR_CORNER = 0, AR_START = 1, AR_NEXT = 2, AR_ARCMID = 3 };

// Closing choices (also the preset the digitizer sets; -1 asks).
enum { CLOSE_ASK = -1, CLOSE_SLOPED = 0, CLOSE_HORIZONTAL = 1, CLOSE_VERTICAL = 2, CLOSE_ARC = 3,
       CLOSE_RIGHTANGLE = 4 };

struct ADDROOFSTATE {
    int closing;      // 1 while the arc being entered closes the outline
    int polar;        // 1: polar snapping (key M)
    int ignoresnap;   // first point taken unsnapped
    int state;        // AR_CORNER .. AR_ARCMID
    int count;        // outline entries so far
    pnt *pts;         // ADDROOF_MAXPOINTS + 1 entries; entry count is the rubber point
    double chordangle;
    double archeight; // 0: the arc is a straight edge
    pnt marker;       // x -2.0, y 3.0 or 2.0
    pnt bisect1, bisect2;
    pnt arcstart, arcend, arccentre, chordmid;
    int edgecolor;
    EDGEPROPS defedge;
    int preset;       // preset closing choice, CLOSE_ASK by default
};

// The running command's state, null while mode 40 is not running (the
// digitizer reads its step and sets its preset closing choice).
extern ADDROOFSTATE *addroof_state;

int mp_addroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Outline entry.
void addroof_state2key(HWND hwnd, ADDROOFSTATE *st, int key);
void addroof_state3key(HWND hwnd, ADDROOFSTATE *st, int key);
void addroof_state3move(HWND hwnd, ADDROOFSTATE *st, pnt q);
void addroof_state3click(HWND hwnd, ADDROOFSTATE *st, pnt q);
void addroof_shiftclick(HWND hwnd, ADDROOFSTATE *st, pnt end);
void addroof_keyedpoint(HWND hwnd, int key, ADDROOFSTATE *st, double v, double w);
void addroof_startarc(HWND hwnd, ADDROOFSTATE *st);
// mode 0 edge colour, 1 XOR rubber arc, other: background.
void addroof_drawarc(ADDROOFSTATE *st, int mode);
void addroof_eraseoutline(HWND hwnd, ADDROOFSTATE *st);
// One stored edge or arc from entry a, in the pen already selected.
void addroof_drawedge(const pnt *t, int a);
// Enters the arc's middle point step with the rubber arc drawn.
void addroof_arcmode(HWND hwnd, ADDROOFSTATE *st);
// The outline so far in the edge colour (after a repaint).
void addroof_drawoutline(HWND hwnd, ADDROOFSTATE *st);
void addroof_close(HWND hwnd, ADDROOFSTATE *st);
int calc_rightcorner(const pnt *table, int n, pnt *out, int mode);
// Rubber band from the last entry to the rubber point (XOR).
void addroof_band(ADDROOFSTATE *st);
// Next-point prompt, and the panes for the rubber point.
void addroof_nextprompt();
void addroof_panes(ADDROOFSTATE *st);
// 1 when no coordinate is negative; else the message and 0.
int addroof_pointok(pnt p);

// Committing.
void addroof_commit(HWND hwnd, ADDROOFSTATE *st);

// AddRoofDlg.
intptr_t AddRoofDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void ret_addroof_choices(char *name, int *type, int *usereference, int *ignoresnap);
