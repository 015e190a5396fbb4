// Stand-in: the selector bar's operations until the selector bar exists.
#pragma once

extern int giline_disabled;  // 1 while a mode has the bar disabled

void giline_enable();
void giline_disable();
void giline_releasebutton(int button);
void giline_setfocus(int box);
void giline_gotosection(const char *name);
void giline_fillitems();
void giline_fillcrickets();
void giline_selsection();
void giline_selitem();
void giline_selcricket();
// Enables and focuses the item box for a choice from its list.
void giline_itemfocus();
