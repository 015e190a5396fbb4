/*
 * Keeps the flag giline_disabled up to date; the other calls log their name or do nothing.
 */
#include "shell/giline_standin.h"

#include "shell/standin_log.h"

int giline_disabled;

void giline_enable() { giline_disabled = 0; }
void giline_disable() { giline_disabled = 1; }
void giline_releasebutton(int) { standin_called("giline_releasebutton"); }
// Any box other than 0 is logged as 2.
void giline_setfocus(int box) { standin_called(box == 0 ? "giline_setfocus(0)" : "giline_setfocus(2)"); }
void giline_gotosection(const char *) { standin_called("giline_gotosection"); }
void giline_fillitems() {}
void giline_fillcrickets() {}
void giline_selsection() {}
void giline_selitem() {}
void giline_selcricket() {}
void giline_itemfocus() { standin_called("giline_itemfocus"); }
