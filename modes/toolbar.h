// The toolbar down the left edge: ten fixed buttons, a title bar with two
// arrows, and one of eight groups of command buttons. Commands press and
// release its buttons and mark it busy through the operations below.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/types.h"

enum { TB_GROUPS = 8, TB_FIXED = 10, TB_MAXBUTTONS = 14, TB_PRESSED_MAX = 10 };

// One button: picture name (without "ICON_"), dispatched command, help id
// for F1 and the string id of its text.
struct TBBUTTON {
    const char *bitmap;
    int cmd;   // the command number the click sends to do_command
    int help;  // F1 help id
};

extern const TBBUTTON tb_fixed[TB_FIXED];
extern const TBBUTTON *const tb_group_buttons[TB_GROUPS];
extern const int tb_group_count[TB_GROUPS];
extern const char *const tb_group_title[TB_GROUPS];
extern const char *const tb_group_menu[TB_GROUPS];
extern const char *const tb_position_key[TB_GROUPS];

// State.
extern int toolbar_group;                  // current group, 0-7
extern int toolbar_busy;                   // 1 while a command runs
extern int toolbar_busygrey[4];            // fixed buttons 1, 3, 2, 5 greyed too
extern int tb_order[TB_GROUPS];            // position -> group
extern int tb_loopable[TB_GROUPS];
struct TBPRESSED {
    int page, button;
};
extern std::vector<TBPRESSED> tb_pressed;  // at most TB_PRESSED_MAX
// Trace of the operations for the tests: "group 4", "press 1 0",
// "release 0 5", "busy", "idle", "repaint".
extern std::vector<std::string> toolbar_events;
// The button pressed last through toolbar_press.
extern int toolbar_lastpage, toolbar_lastbutton;

// The pressed list, shared with the selector bar's label buttons (page 2).
// Adding keeps at most ten entries and no duplicates.
void tb_pressed_add(int page, int button);
void tb_pressed_remove(int page, int button);
int toolbar_ispressed(int page, int button);

void toolbar_setbusy(int grey1, int grey3, int grey2, int grey5);
void toolbar_clearbusy();
void toolbar_press(int page, int button);
void toolbar_release(int page, int button);
void toolbar_selectgroup(int group);
void toolbar_repaintgroup();
// Stepping with the title-bar arrows: dir +1 right, -1 left; returns the new group.
int tb_step_group(int dir);
// Normalises group positions (in group order) and builds tb_order from them.
void tb_set_positions(const int positions[TB_GROUPS]);
int tb_position_of(int group);
// F1 over the toolbar: opens the help page of the button under the mouse.
int toolbar_help();

void toolbar_readsettings();
void toolbar_writesettings();

// Dialog procedure of "TOOLBARDLG" ("Popup Toolbars"): 1 OK, 0 cancelled.
intptr_t ToolbarDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Width in ui_font of the widest title-bar name ("Border A" to "E" included).
int toolbar_titlewidth(HWND hwnd);
// Window procedure of "PLNR:TOOLBAR".
LRESULT ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The button (page 0 fixed, 1 group) at a client point; 0 when none.
int tb_hit(int x, int y, int *page, int *button);
// The string id of a button's text: group -1 the fixed buttons (10 + b),
// else 50 + 50 group + b.
int tb_text_id(int group, int button);
// Starts what a click on that button starts (page 0 fixed, 1 current group).
void tb_run_button(HWND hwnd, int page, int button);

// Pictures: "ICON_" + name, with "_" pressed and "+" greyed; null when missing.
HBITMAP tb_bitmap(const char *name, int form);  // form 0 normal, 1 pressed, 2 greyed
void tb_free_bitmaps();
// How many pictures are described.
int tb_icon_count();
enum { TB_CELL = 25 };
