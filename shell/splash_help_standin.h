// Stand-in: the splash screen and the help window until they exist.
#pragma once
#include "platform/types.h"

void show_splash();
// Help file file at its contents, at a context id, and closed.
void winhelp_contents(HWND owner, const char *file);
void winhelp_context(HWND owner, const char *file, int context);
void winhelp_quit(HWND owner, const char *file);
