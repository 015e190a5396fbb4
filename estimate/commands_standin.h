// Stand-in: the roof-property, report and setup-table commands until they exist.
#pragma once
#include "platform/types.h"
#include "estimate/title_standin.h"

// Result of the next roof-properties sheet (for the tests); the sheet of a
// section being added (kind 2) answers with roofprops_standin_newsect, OK
// unless a test says otherwise, so that sections can be added.
extern int roofprops_standin_result;
extern int roofprops_standin_newsect;
// Called by the sheet with its kind before it answers (for the tests: the
// edits a user makes), null normally.
extern void (*roofprops_standin_edit)(int kind);
int roofprops_fn(HWND hwnd, int flag);
int copyroofprops_fn(HWND hwnd);
int secsumm_fn(HWND hwnd);
int listroof_fn(HWND hwnd, int flag);
int viewreports_fn(HWND hwnd);
int letterscheme_fn(HWND hwnd);
int setupmaterials_fn(HWND hwnd);
int setupitems_fn(HWND hwnd, int user);
int setupedgetypes_fn(HWND hwnd);
int setupedgeprops_fn(HWND hwnd);
int templates_fn(HWND hwnd);
