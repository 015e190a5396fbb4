// The working angle as the user sets it: the Set Working Angle command,
// the project's stored angle and the rotation of the whole project to it.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

// The dialog's Working Angle field and its Rotate check box; they outlive
// the dialog while the two points are picked.
extern double wa_dlgangle;
extern int wa_dlgrotate;


// "projectangle" of the project settings: 0 without a project.
double ret_projectangle();
void put_projectangle(double angle);
// At project open: the working angle from the project angle, with a note
// when it is not 0.
void load_workingangle();

// Applies the dialog: reset 1 rotates back to 0, else the working angle
// is set and the project rotated to it when the box was ticked.
void apply_workingangle(int reset);
// Turns every stored point of the project by angle degrees about the
// tablet's centre and shifts all so no coordinate is negative. 0 without a
// project or when a write failed (every file then as before), else 1.
int rotate_project(double angle);

// Undo (1) or redo (0) of Set Working Angle; called by apply_undo only.
void undoredo_workingangle(const unsigned char *rec, int len, int undo);

// Set Working Angle, mode 71 (sub 1 reopens the dialog with the picked angle).
int mp_workingangle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
