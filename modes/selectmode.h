// Two sub-modes that run on top of a command without ending it: the walk
// through the points or edges of a list (or the annotations) with Tab,
// Enter and Esc, and the choice of a current item or cricket. Their
// answers reach the command as WM_SELECTDONE and WM_SELECTCURDONE.
#pragma once
#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"
#include "view/annot.h"

// Kinds of the walk: 0 outline, 1 drains, 2 item or low area, 3 high area,
// 4 cricket, 6 outline of another section, 7 dimensions, 8 notes, 9 arrows.
enum { WALK_OUTLINE = 0, WALK_DRAINS = 1, WALK_AREA = 2, WALK_HIGHAREA = 3, WALK_CRICKET = 4, WALK_OTHERSECT = 6,
       WALK_DIMS = 7, WALK_NOTES = 8, WALK_ARROWS = 9 };

void selectmode_start(int kind, int edges, int wholearcs);
void selectmode_getfirst(SHPREC *rec);
// Where the first chosen record lies.
pnt selectmode_firstpoint();
void selectmode_getsecond(SHPREC *rec);
// 1 with the arc's centre and marker records when the accepted edge is an
// outline arc walked whole; 0 otherwise.
int selectmode_getarc(SHPREC *mid, SHPREC *marker);
void selectmode_getannot(DIMREC *rec);

// Chooser "SELECTDLG" of the kinds 0, 2 and 6 among those passed: 1 and
// the kind, or 0 after Cancel.
int select_listtype(HWND owner, const int *kinds, int n, int *kindout);

// kind 2 (item or area), 3 (high area) or 4 (cricket); takesingle 1 takes a
// lone one at once.
void selectcur_start(int kind, int takesingle);

int mp_selectmode(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_selectcur(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Program exit: leaves a section the walk entered and frees its state.
void selectmode_abort();
