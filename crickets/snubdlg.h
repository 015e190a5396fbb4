// SnubDlg, the orientation and offset of a snub-nosed cricket, and the
// start step of the four snub-nosed commands.
#pragma once
#include "platform/types.h"

struct SNUB2REC;
struct SNUB1REC;

// The last answer, kept for the program's run (not in the settings file)
// and shared by the four kinds: the orientation button (100 "Horizontal",
// 101 "Vertical", 102 "Angle") and the offset in feet.
extern int snubdlg_orient;
extern double snubdlg_offset;

// Kind numbers 0-3 (Full, Long, Wide, Quarter) pass as the parameter and
// choose the caption. Ends with 1 (OK) or 0 (Cancel, Esc).
intptr_t SnubDlgProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The start step: SnubDlg, then the state's orientation, offset and first
// step (0, or 5 for an angle line still to be drawn), the Cricket Diagram
// and the first prompt. 1 when the command goes on, 0 when cancelled.
int acfullsnub_start(HWND hwnd, SNUB2REC *st);
int aclongsnub_start(HWND hwnd, SNUB2REC *st);
int acwidesnub_start(HWND hwnd, SNUB1REC *st);
int acqtrsnub_start(HWND hwnd, SNUB1REC *st);
