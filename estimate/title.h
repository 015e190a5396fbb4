// Project > Title: the project scale, the title values of the title header,
// the project comments and, for a project being created, its template.
#pragma once
#include <cstdint>
#include <string>

#include "platform/types.h"

// Scale text (inches per foot, evaluated) the dialog leaves for a new
// project; at most 11 characters are used.
extern char newproj_scale[32];

// What the Title command asks of the floors above it; each sets its hook
// when the program starts. After the project scale changed, the plan image
// follows it (1 when it was re-placed and the view redrawn); an empty
// project header gets the default header appended (1 when done).
extern int (*title_rescaleplan_hook)(HWND owner, double old_inverse);
extern int (*title_defheader_hook)();

// existing 1: the Title command on the open project; 0: a project being
// created (the dialog can only be left with OK or Print).
int title_fn(HWND owner, int existing);
intptr_t TitleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void init_titledlg(HWND dlg, int existing);
void apply_titledlg(HWND dlg, int existing);

// Fills a combo box (combo 1) or list box (0) with the names of the
// template files of the program folder, upper case, in name order.
void fill_templatelist(HWND box, int combo);
// Selects the entry equal to setting "templatename", else entry 0, whose
// name is then written back to the setting.
void select_templatename(HWND combo);

// "COMMENTS.TXT" of the open project: 1 loaded into *text (lines joined by
// CR LF), 0 missing, -1 there but unreadable.
int load_comments(std::string *text);
// Writes the lines of text (any line break), each longer line as several
// lines of at most 150 characters, CR LF between lines and none after the
// last; through a temporary file. 1 when written.
int save_comments(const std::string &text);
