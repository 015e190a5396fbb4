// Stand-in: the prompt line, toolbar, status panes, selector bar, spreadsheet
// and smart-mouse tip until they exist; and what the main window calls of them.
#pragma once
#include "platform/types.h"

LRESULT CmdlineWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT UpcoordWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT LowcoordWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT GilineWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SpreadsheetWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SmartMouseWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void giline_endedit(int right);
void prompt_menuselect(WPARAM wp, LPARAM lp);
// 1 when the mouse is over a toolbar button whose help it opened.
int toolbar_help();
