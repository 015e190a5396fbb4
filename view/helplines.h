// Help lines: construction lines of the project, kept in "HELPLINE.E80",
// drawn clipped to the view in the help-line colour and offered to picking
// with their snap points (model/hlplist.h holds the lists).
#pragma once
#include <cstdint>

#include "model/hlplist.h"
#include "platform/types.h"

// 1 while help lines are shown and offered for snapping.
extern int show_helplines;
// 1 while the open project's file could not be read: it is then never
// written over, so that an unreadable file is not replaced by an empty one.
extern int helplines_unreadable;

// The project's file into the list and its snap points; a missing file
// means none. 0 without a project.
int read_helplines();
// The list into the project's file, replaced whole; free 1 then frees it.
// 0 without a project, or after the message when the file was not written.
int write_helplines(int free);
// Adds the line from p to the drawing limit at angle, with its undo step;
// 0, the list as it was, when a snapshot of the step failed (said so).
int add_helpline(pnt p, double angle);
// Deletes the line of that id, with its undo step; 0 when there is none,
// or, the line kept, when a snapshot of the step failed (said so).
int delete_helpline(HWND hwnd, int id);
// Erase All's help-line part: every line blanked and freed.
int erase_helplines(HWND hwnd);

// Every line in the help-line colour (draw 1) or the background colour.
void draw_helplines(int draw);
// One line in the pen already chosen, recorded in the display list and
// drawn clipped to the view.
void draw_helpline(pnt p1, pnt p2);

// One line drawn (1) or blanked at once in a drawing frame of its own,
// the reference marker kept.
void draw_helpline_framed(HWND hwnd, int draw, pnt p1, pnt p2);

// The first snap point in the box whose section is section or -1 (mode 1),
// or neither (mode 0).
int find_helplinepnt(const pnt *min, const pnt *max, pnt *out, int mode, int16_t section);
// The first line touching the box.
int pick_helpline(const pnt *min, const pnt *max, int *id, pnt *p1, pnt *p2);

// The line bisecting edges a1-a2 and b1-b2 (picked at pa and pb) across the
// drawing limits: 1 with its two ends, 0 when there is none.
int helpline_bisector(pnt a1, pnt a2, pnt pa, pnt b1, pnt b2, pnt pb, pnt *out1, pnt *out2);

// Add Help Line (mode 52) and Delete Help Line (mode 54).
int mp_addhelpline(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_delhelpline(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
