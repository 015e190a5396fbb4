// The choice dialogs of the spreadsheet: one value out of a fixed list for
// a cell (F2 or the right button in its edit box), or for a whole column
// (a click on its header: Column Change).
#pragma once
#include "platform/types.h"
#include "services/ssdata.h"

// The choice kinds of a column (SSCOLUMN choicekind).
enum {
    SSCHOICE_TEXT = 0, SSCHOICE_MATERIAL = 1, SSCHOICE_LETTERSCHEME = 2, SSCHOICE_VALLEYHIP = 3,
    SSCHOICE_FONT = 21, SSCHOICE_LAST = 25
};
// Controls of the three dialogs.
enum { SSC_LABEL = 99, SSC_VALUE = 100, SSC_OK = 101, SSC_CANCEL = 102, SSC_UNITS = 500, SSC_INFO1 = 130,
       SSC_INFO2 = 131, SSC_INFO3 = 132 };

// The value the last dialog chose; also the start text of a cell choice.
extern char ss_choice[256];

// For the edited cell of a choice column that is not read-only: its list
// with the edit box text preselected. 1 when a value was chosen (in
// ss_choice), else 0.
int ss_cellchoice(HWND control, SSDATA *data);
// The Column Change of column pressedcol: on OK every line's cell of the
// column takes the value, at most maxchars of it.
void ss_columnchange(HWND control, SSDATA *data);

intptr_t SSNormalDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t SSSpecialDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// The list of a dialog parameter (2 x kind - 2 for a cell, 2 x kind - 1 for
// a column), filled and preselected; and the chosen value into ss_choice
// (0 when no entry is selected).
void ss_initchoice(HWND dlg, int param);
int ss_readchoice(HWND dlg, int param);

// The material and letter-scheme lists are estimate/'s, a floor above,
// which sets these when the program starts (estimate/matfile.cpp,
// estimate/ltrlist.cpp); while unset those lists stay empty.
extern void (*ss_fillmaterials_hook)(HWND combo);
extern void (*ss_selectmaterial_hook)(HWND combo, int material, int warn);
extern void (*ss_fillletterschemes_hook)(HWND box, int combo, const char *exclude);
extern void (*ss_selectletterscheme_hook)(HWND combo, const char *name, int warn);
extern void (*ss_letterschemeinfo_hook)(HWND dlg, int id1, int id2, int id3, int brief, const char *scheme,
                                        double thickness);
