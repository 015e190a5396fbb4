// A mode reduced to its bare protocol, for tests that exercise the shell's
// mode machinery without a real command's work: without a project the message and the end;
// otherwise menus greyed, selector bar off, toolbar busy, the cursor and a
// prompt (the command's status text); a right click or Esc ends, R takes
// the reference point; at the end mode_finish with the button the command
// pressed.
#pragma once
#include "modes/modes.h"

int mp_standin(const char *name, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Mode and sub-kind of the last stand-in start, and its name.
extern int standin_mode, standin_sub;
extern const char *standin_modename;
// WM_RESUMEMODE and WM_REDRAWMODE received, with the mode they came in.
extern int standin_resumes, standin_redraws, standin_redrawmode;

#define MP_STANDIN(name) \
    int name(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return mp_standin(#name, hwnd, msg, wp, lp); }
