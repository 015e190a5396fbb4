// Checks every editing and cricket store makes before its first write.
#pragma once
#include "model/geometry.h"

// 1 when every point record of the table (n entries; arc markers and
// separators, x -2.0 or -3.0, are no points) has x and y of 0 or more;
// otherwise "Sorry, negative point not accepted." and 0.
int store_pointsok(const pnt *pts, int n);
// Before an item store that empties list 3 of the current section: 1 when
// the list holds no point or the user agreed in a Yes/No box (No default)
// titled caption to lose its high areas; 0 after No.
int highareas_consent(const char *caption);

enum { ITEMS_MAXOBJECTS = 250 };  // objects of the item list
// "WARNING: Only 250 Items Allowed."
void items_limitmessage();
// Before an item command places into list 2: 1 when the list has room
// (else the limit message) and, when list 3 holds high areas, the user
// agreed to lose them in the box titled with the status text of command
// cmd; 0 otherwise.
int items_startok(int cmd);
// "WARNING: Only 250 Areas Allowed.", the limit of the low and high areas.
const char *areas_limittext();
