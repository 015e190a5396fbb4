// Setup > Default Project Templates and Copy Roof Properties: the named
// roof-property records of the program folder and the copying of one
// section's or template's record onto sections of the open project.
#pragma once
#include <cstdint>

#include "platform/types.h"

int templates_fn(HWND hwnd);
intptr_t TemplateDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void init_templatedlg(HWND dlg);
void fill_defaulttemplate(HWND combo);
void save_defaulttemplate(HWND dlg);
// The Roof Properties sheet on cur_template; isnew 1 adds it to the lists.
void open_template(HWND dlg, int isnew);
void delete_template(HWND dlg);

// 1 after the dialog, 0 when no project is open.
int copyroofprops_fn(HWND hwnd);
intptr_t ChngDfltsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Fills both lists; the number of sections counted.
int fill_copyrooflists(HWND dlg);
void do_copyroofprops(HWND dlg, int nsections);
