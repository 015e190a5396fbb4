// Dimensions: the three adding commands (mode 37), Delete Dimension (38),
// Change Dimension Text (39), their text dialog, the one write every
// annotation change makes with its undo step, and Auto Dimension.
#pragma once
#include <cstddef>

#include "platform/dialog.h"
#include "platform/types.h"
#include "view/annot.h"

int mp_adddimen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_deldimen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_chngdimen(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// What "DimenDlg" shows and edits: the length (feet, or metres for unit
// types 2-4) and the text, at most 19 characters.
extern double dimen_length;
extern char dimen_textbuf[DIM_TEXTMAX];
intptr_t DimenDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// The text field of the annotation dialogs: limited to 19 characters,
// filled with text, selected and focused; what it holds, cut to 19
// characters, into text (DIM_TEXTMAX bytes).
void annot_textfield_show(HWND dlg, int id, const char *text);
void annot_textfield_read(HWND dlg, int id, char *text);
// Runs "DimenDlg" with the tool windows greyed: 1 after OK.
int dimen_askdlg(HWND hwnd);

// The modes that choose one annotation by a click or an F2 walk and act
// on it. The state record starts with ANNOTPICK_STATE.
struct ANNOTPICK_STATE {
    int walking;  // the annotation file is open for the F2 walk
};
struct ANNOTPICK {
    const char *proc;  // for the allocation message
    size_t size;       // of the state record
    int button;        // the toolbar group button
    int kind;          // ANNOT_*: what is picked and walked
    const char *prompt;
    // The chosen record's action: 1 ask for the next, 0 end the mode, 2
    // the command went on to a step of its own.
    int (*act)(HWND hwnd, DIMREC *rec);
};
int annot_pickproc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, const ANNOTPICK *ap, void **state);
// A new live record of the kind from a to b in a free slot, with the undo
// step what; text null: all zero bytes. 1 stored, 0 after the message.
int annot_add(int kind, pnt a, pnt b, const char *text, int what);
// Marks rec deleted with the undo step what: 1 when the mode is to ask
// for the next (it repeats).
int annot_delete(DIMREC *rec, int what, int mode);
// A dialog of the annotation commands with the tool windows greyed: 1
// after OK.
int annot_dialog(HWND hwnd, const char *name, DLGPROC proc);

// Writes rec into slot (a free one when slot is -1) of the open project's
// annotation file: 1, or 0 after the message.
int annot_put(DIMREC *rec, int slot);
// One annotation change as an undo step of kind 7: snapshots around the
// write, old (null: rec itself) and rec recorded. 1 stored; 0 when the
// write failed, after its message, with no step recorded.
int annot_store(DIMREC *rec, int slot, int what, const DIMREC *old);

// Command 6505: 1 done, 0 without a project or after Cancel.
int auto_dimension(HWND hwnd);
// The current section and those below it (depth 0: its children only,
// unless the type takes all); 0 when the user cancelled.
int auto_dimension_tree(HWND hwnd, int depth);
// Every edge of the current section's outline; 0 after a cancel, a failed
// write or when memory ran out.
int auto_dimension_currentsection(HWND hwnd);
intptr_t AutoDimenDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Test hook: point buffers auto_dimension_currentsection may still
// allocate before the next one fails; -1 no limit.
extern int autodimen_allocs_left;
