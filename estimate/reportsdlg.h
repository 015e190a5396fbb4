// The Reports command: "RPT.TXT" of the open project in a scrolling
// fixed-pitch list, generated anew for the current section, all sections,
// a summary or marked sections, paged by report page and printed.
#pragma once
#include <cstdint>

#include "platform/types.h"

enum { RPT_MAXPAGESTARTS = 1000 };

// List lines that start a report page after the first, rebuilt with the
// view.
extern int32_t rpt_pagestarts[RPT_MAXPAGESTARTS];
extern int rpt_npagestarts;

// 0 after the message when no project is open, else 1.
int viewreports_fn(HWND parent);
void load_rptview(HWND dialog);
void rpt_notgenerated(char *line);
void rpt_path(char *dst, int dstlen);
// 1 printed, 0 after a message.
int print_report();
void init_genreportdlg(HWND dialog);
intptr_t ViewReportsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t GenerateReportDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
