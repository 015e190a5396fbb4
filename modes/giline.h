// The selector bar along the top of the main window: the current section
// and item in two drop-down lists, each behind a label button that starts
// the selection in the drawing.
#pragma once
#include "model/section.h"  // cur_sectname, giline_setsection
#include "platform/types.h"

enum { GI_SECTBOX = 50, GI_ITEMBOX = 51 };

extern int giline_disabled;  // 1 while a command runs
extern int giline_editing;   // 1 while a box has the keyboard focus

void giline_enable();
void giline_disable();
void giline_fillsections();
void giline_fillitems();
void giline_fillcrickets();
void giline_selcricket();
void giline_selsection();
void giline_selitem();
void giline_gotosection(const char *name);
// Makes the named section current and shows it: the bar's boxes refilled
// and selected, the reference point moved to the section (redraw not asked).
void giline_showsection(const char *name);
// The same for the section already current.
void giline_showcurrent();
// The three lists filled again after sections were added or removed, the
// current section, item and cricket selected in them.
void giline_refill();
void giline_releasebutton(int label);
void giline_endedit(int rbutton);
void giline_setfocus(int box);
void giline_itemfocus();

LRESULT GilineWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT GilineBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The label (0 "Section:", 1 "Item:") at a client point of the bar, or -1.
int giline_labelat(int x, int y);
// The button face of label 0 or 1 in the bar's client coordinates.
RECT giline_labelrect(int label);
// The two boxes (null before the bar exists).
HWND giline_box(int id);
