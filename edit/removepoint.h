// Remove Point (mode 21): one point of the current section's outline
// (sub-kind 0) or of the current item or low area (sub-kind 1) deleted;
// arcs that start or end at it go with it, an arc's centre straightens the
// arc. One undo step per point.
#pragma once
#include "model/records.h"
#include "platform/types.h"

int mp_erasepnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Removes picked from the object first..last of the list; 1 removed, 0
// refused ("WARNING: Can't remove last point.").
int erasepnt_doit(HWND hwnd, int list, SHPREC picked, SHPREC first, SHPREC last);
