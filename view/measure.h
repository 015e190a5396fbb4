// Measure Distance (mode 53): two existing points picked or walked, and a
// dialog with the distance between them, its components along and across
// the working angle and its direction.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

int mp_measuredist(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Marks both points, runs "MeasureDistDlg" and removes the marks; 1 when
// the command is to ask again.
int measure_show(HWND hwnd, pnt first, pnt second);
intptr_t MeasureDistDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// A length of feet as the dialog writes it in unit type 0 (feet and
// inches) to 4 (millimetres).
void measure_lengthtext(double feet, int unittype, char *buf, int size);
// A direction in degrees with two decimals; 359.995 and up read 0.00.
void measure_angletext(double angle, char *buf, int size);

// The two points while the dialog is open.
extern pnt measure_first, measure_second;
