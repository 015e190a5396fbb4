// The installer's start-up, its frame window and the wizard it runs.
#pragma once
#include <string>

#include "platform/types.h"

enum { WM_STARTWIZARD = 0x0400 + 1 };

// The whole program: product check, single copy, frame, wizard, loop.
// medium: the medium's folder (null: the installer's own folder).
int install_main(int argc, char **argv, const char *medium);
LRESULT InstallWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// 1 when the install steps ran, 0 when cancelled or the folder could not
// be made.
int run_wizard(HWND frame);
void finish_install(HWND frame);
void set_typedefaults();
// The lock that keeps a second copy from running for the same user.
std::string install_lockpath();
