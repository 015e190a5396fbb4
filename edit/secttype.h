// Renaming the current section and changing the type of one or several
// sections, which moves them in the section tree: a Regular section hangs
// under the root, an Interior or Void one first under its encloser.
#pragma once
#include <functional>
#include <vector>

#include "model/records.h"
#include "platform/dialog.h"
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
// Every live section after the root, trimmed and upper case, into a list
// box; the caret on the first line.
void list_sections(HWND list);
// The combo box's selected text into out (21 bytes); 0 when none.
int combo_seltext(HWND combo, char *out);

// Relinking, all or nothing: every record of the section list as read
// before the change, so that a failed write puts back those already
// written.
std::vector<SECREC> sect_saveall();
void sect_putback(const std::vector<SECREC> &saved);
// Takes the record out of its parent's or previous sibling's chain (deleted
// records included); 0 after the store's message when the write failed.
int sect_unlink(int index);
// Takes the record out of its parent's or previous sibling's chain and
// makes it the first child of parent with kind. 0 after the store's
// message when a write failed.
int sect_relink(int index, int parent, char kind);
// The change relink makes, all or nothing, under the wait cursor, as one
// undo step of kind 30 (what 0 one section, 1 several): 1 done, 0 when
// relink failed or a write failed meanwhile (every record is then as read).
int sect_change(int what, const std::function<int()> &relink);
// The chosen type's kind and the parent (the root for Regular, else the
// encloser box's section): 0 after the message when no encloser is there.
int chosen_place(HWND dlg, char *kind, int *parent);
// WM_COMMAND of the controls both type dialogs share: the type box, OK
// (ends with apply's result) and Cancel; 1 when handled.
int typedlg_command(HWND dlg, WPARAM wp, int (*apply)(HWND dlg));
// Either command: the project check (and need_current_section when
// need_section), the dialog, a redraw when it changed something; 1 once
// the dialog ran.
int typedlg_run(HWND hwnd, const char *tmpl, DLGPROC proc, int need_section);
