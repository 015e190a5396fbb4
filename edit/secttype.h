// Renaming the current section and changing the type of one or several
// sections, which moves them in the section tree: a Regular section hangs
// under the root, an Interior or Void one first under its encloser.
#pragma once
#include <vector>

#include "model/records.h"
#include "platform/types.h"

int rename_roof(HWND hwnd);
int rooftype_fn(HWND hwnd);
int multrooftype_fn(HWND hwnd);

intptr_t RoofTypeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t MultRoofTypeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// ---- Shared by both type dialogs ----

// The type box's lines, in this order.
enum { SECTTYPE_REGULAR = 0, SECTTYPE_INTERIOR = 1, SECTTYPE_VOID = 2 };
void fill_typebox(HWND combo, int sel);
// Adds to combo the trimmed, upper-case name of every live section below the
// root that is not left out; left(rec) says whether a section is left out
// together with everything below it.
void fill_enclosers(HWND combo, bool (*left)(const SECREC &rec, void *ctx), void *ctx);
// Trimmed and upper case, 21 bytes.
void sect_trimupper(const char *src, char *dst);
// The combo box's selected text into out (21 bytes); 0 when none.
int combo_seltext(HWND combo, char *out);

// Relinking, all or nothing: every record of the section list as read
// before the change, so that a failed write puts back those already
// written.
std::vector<SECREC> sect_saveall();
void sect_putback(const std::vector<SECREC> &saved);
// Takes the record out of its parent's or previous sibling's chain and
// makes it the first child of parent with kind. 0 after the store's
// message when a write failed.
int sect_relink(int index, int parent, char kind);
// Records a change of the section list as one undo step of kind 30 with
// the before-snapshot taken (recording 0: none was taken).
void sect_record_type(int recording, char *sec_before, int what);
// Drops a before-snapshot of a change that did not happen.
void sect_drop_type(int recording, char *sec_before);
