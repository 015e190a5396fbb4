// One change of the project per dispatched command or mode step: what the
// store writes while one runs is journaled (model/commitmark.h) and
// committed, all or nothing, when the outermost step returns.
#pragma once
#include "platform/types.h"

// Around a command body or mode start of do_command (cmd its number).
void cmdstep_enter(int cmd);
// Around a message handed to the running mode: its command names it.
void cmdstep_enter_mode();
// Ends the step; a change put back after a message is drawn again.
void cmdstep_leave();
// mode_dispatch as one step.
LRESULT mode_step(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
