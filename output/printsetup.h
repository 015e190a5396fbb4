// Printer Setup: the report printer and the plot printer chosen among the
// installed printers.
#pragma once
#include <cstdint>

#include "platform/types.h"

enum {
    PRNDLG_REPORT = 100,      // combo box; its Properties button, then the statics
    PRNDLG_PLOT = 200,        // (driver, place, comment, location) follow its id
    PRNDLG_PROPERTIES = 1,
    PRNDLG_OK = 150,
    PRNDLG_CANCEL = 151,
};

// The command: frommenu 1 greys the tool windows around the dialog (the
// plot preview passes 0). 1 when the dialog ran.
int printersetup_fn(HWND parent, int frommenu);
// The enumeration and the index map of the dialog's combo boxes; 1 when at
// least one printer is installed.
int get_printerinfo();
void free_printerinfo();
intptr_t PrinterSetupDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
int init_printersetup(HWND dlg);
void show_printerdetails(HWND dlg, int combo);
// The printer driver's own properties of the selected plot (1) or report
// printer; 1 when its dialog ran.
int change_printerproperties(HWND dlg, int plot);
void save_printersetup(HWND dlg);
