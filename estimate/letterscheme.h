// The letter scheme being created or edited (one at a time), its whole
// read and write, its panel list, and the scheme lists and summary lines
// the dialogs show.
#pragma once
#include "model/ltrfile.h"
#include "platform/types.h"

struct LTRNODE {
    LTRPANEL p;
    LTRNODE *next;
};

extern char ltr_name[LTR_NAMELEN];
extern LTRINFO ltr_info;
extern LTRNODE *ltr_panels;  // in file order; indexes set when written
extern int ltr_printflag;

// Panels in ltr_panels.
int ltr_panelcount();
// Defaults of a new scheme of the type: Fill naming, "+" separator; the
// panel list emptied, the zone records left as they are.
void init_letterinfo(int type);
// Reads the scheme ltr_name (a missing one is created with the defaults of
// a new file). 1; 0 after its message when it cannot be read, with
// ltr_info and ltr_panels unchanged.
int read_letterinfo();
// Replaces the file of ltr_name with ltr_info and ltr_panels. 1; 0 after
// its message, the old file kept.
int write_letterinfo();
void free_ltrpanels();
// Appends a panel at the end of ltr_panels; 0 after a message when memory
// is short or the scheme already holds the most panels a file can index.
int append_ltrpanel(const char *name, const char *suffix, double tmin, double tmax, double fill, double slope);
// Test hook: the next n appends succeed, then they fail as for memory; -1
// normally.
extern int ltr_allocs_left;

// Fills a combo box (combo 1) or list box (combo 0) with the scheme names
// of the program folder in upper case, sorted without regard to case,
// leaving out exclude (whatever its case).
void fill_letterschemelist(HWND box, int combo, const char *exclude);
// Selects the named scheme, else entry 0 (with the warning when warn is 1).
void init_letterscheme(HWND combo, const char *name, int warn);
// Description, panel size and slope, and thickness range of the scheme in
// the three statics; all three empty when it cannot be opened.
void show_letterschemeinfo(HWND dlg, int id1, int id2, int id3, int brief, const char *scheme, double thickness);
