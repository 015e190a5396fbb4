// Erasing one object (an item or low area, a cricket, a drain) with mode 19,
// and Erase All. An erased object of lists 2-4 keeps its separator, so the
// numbers of the objects after it never shift.
#pragma once
#include <cstdint>

#include "model/records.h"
#include "platform/types.h"

// The sub-kinds of mode 19.
enum { ERASE_ITEM = 0, ERASE_CRICKET = 1, ERASE_DRAIN = 2 };

int mp_delarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Confirm and erase the current item (cur_area) of the list; 1 erased, 0
// none current or cancelled.
int erase_item(HWND hwnd, int list);
// Confirm and erase the current cricket; 1 erased, 0 otherwise.
int erase_cricket(HWND hwnd);
// Erase one drain of list 1 at once.
void erase_drain(HWND hwnd, SHPREC drain);
// Unlinks the point records of object n of the list, its separator kept;
// the number of records unlinked.
int del_object(int list, int n);

// Erase All (no mode): 0 without an open project, else 1.
int eraseall_fn(HWND hwnd);
intptr_t EraseDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Erases what the flags (0 or 1 each) say, as one undo step.
void eraseall_doit(HWND hwnd, int drains, int items, int crickets, int dims, int notes, int arrows, int helplines);

// Erases the named section with every section inside it: records marked
// deleted and unlinked, files removed, names unlisted; 1 done, 0 refused
// (after the message).
int del_section(const char *name);
// Erase Current Roof Section: 0 without a project or current section.
int erase_currentroof(HWND hwnd);
// Erase Multiple Roof Sections: 0 without a project.
int erasems_fn(HWND hwnd);
// Ends with 1 when anything was erased.
intptr_t EraseMSDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
