// Editing what the title header says: the values of the project header's
// labels, the reset of the project header to the default layout, and the
// five header notes.
#pragma once
#include <cstdint>

#include "model/header.h"
#include "platform/types.h"
#include "services/ssdata.h"

// Header Values: frommenu 1 disables the world map and plan image around it.
int hdrval_fn(HWND parent, int frommenu);
intptr_t HdrvalDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void init_hdrvalsheet(SSDATA *ss);
// 1, or 0 after its message when a write failed.
int save_hdrvalsheet(SSDATA *ss);
// Whether a record of the open header is listed in the values sheet.
int hdrval_listed(const HDRREC *rec);

// 1 when the project header was reset, 0 when nothing happened.
int reset_projheader(HWND parent);

// deflt 1: the default notes of the program folder; 0: the project's.
int hdrnotes_fn(HWND parent, int deflt);
intptr_t HdrNotePageHandler(HWND page, UINT msg, WPARAM wp, LPARAM lp, int n);
// 1 when the note's text is in the page's edit (empty for a missing file).
int load_hdrnote(HWND page, int n);
// 1, or 0 after its message.
int save_hdrnote(HWND page, int n);
