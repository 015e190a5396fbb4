// Export and import of the materials file through the text file
// "MATERIAL.TXT", and the material choice lists of the spreadsheets.
#pragma once
#include <cstdint>
#include <cstdio>

#include "estimate/matfile.h"
#include "platform/types.h"

enum { MATFIELDS = 8, MATFIELD_SIZE = 80 };

// One material read from "MATERIAL.TXT"; incomplete when it had more
// entry lines than a record holds.
struct IMPMAT {
    MATREC rec;
    int incomplete;
    IMPMAT *next;
};

enum {
    IMPMATDLG_LIST = 100, IMPMATDLG_MARKALL = 101, IMPMATDLG_UNMARKALL = 102, IMPMATDLG_OPTION = 103,
    IMPMATDLG_IMPORT = 104, IMPMATDLG_CANCEL = 105,
};

// Removes every comma in place.
void strip_commas(char *s);
int export_materials();
// One line of "MATERIAL.TXT" into the eight fields; 1 when it has exactly
// eight, 0 at the end (stop 1) or after a message (stop 1).
int importmat_getline(FILE *f, char field[MATFIELDS][MATFIELD_SIZE], int *stop, int line);
// Reads the whole file into a list (null when nothing was read).
IMPMAT *read_importlist(FILE *f);
void free_importlist(IMPMAT **list);
int import_materials(HWND parent);
intptr_t ImportMatDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void init_importmatdlg(HWND dlg);
// Stores the marked materials by the chosen option; 1 when the dialog may
// close.
int save_importmatdlg(HWND dlg);

void fill_materialcombo(HWND combo);
void select_materialcombo(HWND combo, int material, int warn);
