// Stand-in: the letter-scheme names and their information lines until the
// letter-scheme files are read; there are no schemes yet.
#pragma once
#include "platform/types.h"

// Fills a combo box (combo 1) or list box (combo 0) with the scheme names,
// leaving out exclude.
void fill_letterschemelist(HWND box, int combo, const char *exclude);
// Selects the named scheme, else entry 0 (with the warning when warn is 1).
void init_letterscheme(HWND combo, const char *name, int warn);
// Three information lines about the scheme into the three statics.
void show_letterschemeinfo(HWND dlg, int id1, int id2, int id3, int brief, const char *scheme, double thickness);
