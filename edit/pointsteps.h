// The steps the point commands (Add, Remove and Adjust Point) take alike:
// picking a point or edge of the outline or the current item, the answers
// of the select sub-modes, and what a stored point change marks.
#pragma once
#include "edit/pointedit.h"
#include "model/records.h"
#include "platform/types.h"
#include "view/redraw.h"

struct MODESTART;

// The list Add and Remove Point work on, by the sub-mode of their start:
// 1 the current item's, else the outline.
int pointstep_list(WPARAM wp);

// Runs mode_prologue; on a running mode whose list is an item list
// without a current item the select-current sub-mode starts, else ready
// is called. The mouse procedure's answer to its start.
int pointstep_start(HWND hwnd, const MODESTART *ms, int list, void (*ready)());

// A key while picking: F2 walks the list (edges 1: its edges, 0: its
// points), any other key is a command key.
void pointstep_pickkey(HWND hwnd, int list, int edges, int key);

// A key while placing: R interrupts for the reference point, any other but
// A is a command key at the reference point. 1 for A: the caller lets the
// point be typed.
int pointstep_placekey(HWND hwnd, int key);

// The record hit at the click within first..last (pointsonly 0 lets an
// edge be hit), 1 when one was.
int pointstep_hit(LPARAM lp, int list, int pointsonly, const SHPREC *first, const SHPREC *last, SHPREC *hit);

// The point of a click while placing: with point snap on the existing
// point under the mouse (0 when there is none), else the mouse's point,
// which the caller holds to its own snapping.
int pointstep_click(LPARAM lp, pnt *q);

// The answers of the select sub-modes: 1 with what was chosen, otherwise
// the mode ends and 0.
int pointstep_curchosen(WPARAM wp);
int pointstep_chosen(WPARAM wp, SHPREC *rec);

// A point of the list was stored: the section (or only the screen, for
// drains) and the outline's parent are marked changed, the cricket cache
// and the help-line points follow.
void pointstep_changed(int list);

// pointstep_changed, the undo record of the change, then a redraw.
template <class R>
void pointstep_end(POINTUNDO *pu, int list, int kind, int size, R *rec, void (*encode)(const R *, unsigned char *))
{
    pointstep_changed(list);
    pointundo_end_boxed(pu, kind, size, rec, encode);
    request_redraw(0, 0);
}
