// The Plot command: the plot preview dialog, its runs of the plot driver
// (preview or output: printer page, DXF file, plan raster), and the preview
// window in which the header elements are moved with the mouse.
#pragma once
#include <cstdint>

#include "platform/types.h"

// The Options and Move menus' command ids.
enum { PLOTOPT_ALSOPLOT = 600, PLOTOPT_LISTROOFS = 601, PLOTOPT_SAVEPOS = 606, PLOTOPT_LAST = 610 };
enum { PLOTMOVE_SECTIONS = 700, PLOTMOVE_AUTOCENTER = 701, PLOTMOVE_LAST = 710 };

// Kept between Plot commands (not saved): the plot scale times the project
// scale.
extern double plotscale_ratio;
// 1 once a run of this dialog reached the plot driver.
extern int plot_drawn;
// The note, dimension and plot settings dialogs the Options menu opens are
// the settings command's (shell/settingsdlg_fonts.cpp), which sets these
// when the program starts.
extern intptr_t (*notesettings_dlgproc)(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
extern intptr_t (*dimensettings_dlgproc)(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
extern intptr_t (*plotsettings2_dlgproc)(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

int plot_fn();
intptr_t PlotPreviewDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t AlsoPlotDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void plotpreview_layout(HWND dlg);
void plotpreview_initcontrols(HWND dlg);
void plotpreview_readcontrols(HWND dlg, int *mode_a, int *mode_b, int *mode_c, int *mode_d);
// One run: preview 1 draws the preview only. 1 when the output was made
// (or the preview drawn), 0 when refused, cancelled or failed.
int plot_plotpreview(HWND dlg, int preview);
// A preview offset in the run's units to sheet units (thousandths of an
// inch), truncated toward zero.
void plotpreview_worldtoinches(double dx, double dy, int *sx, int *sy);
// 1 when the moved positions were written into the header layout.
int plotpreview_savepositions(HWND dlg);

// The sheet size of the plot run, an index of sheet_size.
int cur_size();

// The preview window "PLNR:PLOTPREVIEW".
extern HWND plotpreview_hwnd;
void plotpreview_register();
void plotpreview_create(HWND dlg);
void plotpreview_destroy();
void plotpreview_getdc();
void plotpreview_releasedc();
void plotpreview_clear();
void plotpreview_redraw();
// Start position counter of the next move: 0 the element's own first
// point, 1 the window centre, 2 .. 5 the corners.
extern int plotpreview_startpos;
extern int plotpreview_moving;
void plotpreview_startmove(int element);
void plotpreview_endmove(int drop, int x, int y);
void plotpreview_dragmove(int x, int y);
void plotpreview_autocenter();
LRESULT PlotPreviewWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
