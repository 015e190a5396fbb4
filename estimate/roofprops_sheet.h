// What the Roof Properties and Edge Properties sheets share: the working
// record, the flags of the sheet running and its page procedures.
#pragma once
#include "model/records.h"
#include "platform/propsheet.h"

// The working record; its edge block is also the Edge Properties sheet's.
extern INFREC roofprops_work;
extern int roofprops_kind;  // 0 section or PROJECT, 1 template, 2 new section
extern int roofprops_ok;    // set by the first page that applies

// Clears the centred, filled and changed flags and roofprops_ok.
void roofprops_clearflags();
intptr_t RoofPropsPageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
intptr_t UpperEdgePageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
intptr_t LowerEdgePageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Runs a modal sheet without Apply on its first page; the sheet's result.
intptr_t roofprops_runsheet(HWND owner, const char *caption, const PROPSHEETPAGE *pages, int n);
