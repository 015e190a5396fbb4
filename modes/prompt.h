// The prompt line "PLNR:CMDLINE": one text that the running command (or
// the highlighted menu item) shows the user.
#pragma once
#include "platform/types.h"

enum { PROMPT_LEN = 100 };

extern char prompt_text[PROMPT_LEN + 1];
extern HWND hwnd_cmdline;

// At most 100 characters, repainted at once; nothing while the view draws
// into the back buffer only (then that flag is returned).
int prompt_set(const char *text);
// A section the user watches being made, named on the prompt line: its
// files ("CREATING FILES FOR SECTION: ..."), then its shape hung in the
// drawing ("ADDING ... TO DRAWING."). As create_section and shp_create.
int create_section_shown(const char *name, int kind, const char *file = nullptr);
int shp_create_shown(const char *name);
// Test hook: told every text prompt_set shows; null normally.
extern void (*prompt_hook)(const char *text);
// While a command makes many things in one go (nested; on 1, off 0): each
// text is still set, but the line is painted at most once per
// PROMPT_BATCH_MS, and at the end when the last text set was not painted.
// The user sees the same progress; painting every text would cost the
// command more than what it reports.
enum { PROMPT_BATCH_MS = 40 };
void prompt_batch(int on);
// Test hooks: the clock prompt_batch paces by (milliseconds), and told
// every text the line is asked to paint; null normally.
extern DWORD (*prompt_clock_hook)();
extern void (*prompt_painted_hook)(const char *text);
// fmt has one %s: "HIGH" for list 3, "LOW" otherwise.
int prompt_setfmt(const char *fmt, int listkind);
void prompt_save();
void prompt_restore();
// WM_MENUSELECT of the main window: the status text of the item.
void prompt_menuselect(UINT item, UINT flags, HMENU menu);
// The same from the message: item and flags in wp, the menu in lp.
void prompt_menuselect(WPARAM wp, LPARAM lp);
// The text prompt_menuselect shows (without setting it); 0 leaves the
// prompt as it is.
int prompt_menutext(UINT item, UINT flags, HMENU menu, char *buf, int size);

LRESULT CmdlineWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Registers the class "PLNR:CMDLINE".
int register_cmdline_class();
