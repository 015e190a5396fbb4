// The Section Summary sheet: the taper, fill, low/high area, cricket,
// edge-strip, layer and slope settings of every section side by side, one
// spreadsheet line per section on each of four pages.
#pragma once
#include "model/records.h"
#include "platform/types.h"

struct SSDATA;

// One live section while the sheet is open: its records as read, edited in
// the copy until OK writes them back.
struct SECSUMM_LIST {
    SECREC sect;
    INFREC inf;
    SECSUMM_LIST *next;
};

enum { SECSUMM_NPAGES = 4, SECSUMM_NPRINTOPTS = 9 };

extern SECSUMM_LIST *secsumm_inflist;
// Compressed layout, then section taper, section fill, low/high area,
// cricket taper, cricket fill, base, overlay and thermal layer tables; for
// the program run only.
extern int secsumm_printopts[SECSUMM_NPRINTOPTS];
// The data of each page, null while a page was never shown.
extern SSDATA *secsumm_pagedata[SECSUMM_NPAGES];

// 1 when the sheet was applied, else 0.
int secsumm_fn(HWND hwnd);
intptr_t SecSummPageHandler(HWND page, UINT msg, WPARAM wp, LPARAM lp, int k);
intptr_t SecSummPODlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

int init_secsumm_inflist();
// 1 when every record was written.
int writeout_secsumm_inflist();
void free_secsumm_inflist();

void fill_secsumm_section();
void fill_secsumm_lowarea();
void fill_secsumm_crickets();
void fill_secsumm_layers();
void apply_secsumm_section();
void apply_secsumm_lowarea();
void apply_secsumm_crickets();
void apply_secsumm_layers();
