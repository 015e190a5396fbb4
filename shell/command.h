// Command dispatch: every menu item, accelerator, toolbar button and
// shortcut delivers a command number to do_command.
#pragma once
#include "platform/types.h"
#include "services/cmdids.h"  // the command numbers

// What the command table says of one command number.
struct CMDINFO {
    int last;       // 1: sets last_cmdid
    int help;       // help id; 0 none
    int helpmap;    // 1: the help id serves only F1 on the menu item
    int group;      // toolbar group shown first, -1 none
    int page;       // pressed button: page 0 fixed, 1 group; -1 none
    int button;
    int mode;       // mode started, -1 for a body command
    int sub;
    int toolwins;   // 1: plan window and world map disabled around the body
};

// 1 and *out filled when the table lists the number.
int command_info(int cmd, CMDINFO *out);
// The command whose row starts that mode and sub-kind; 0 when none.
int command_for_mode(int mode, int sub);

// Runs one command (low word of wp).
void do_command(HWND hwnd, WPARAM wp, LPARAM lp = 0);
// F1 held on a menu item: the command's help page instead of the command.
void help_map(WPARAM wp);
