// Stand-in: what the main window needs of the project store until project
// open and close, the undo list and the preview exist.
#pragma once
#include "platform/types.h"

void set_projectsdir();
void build_recentmenu(HWND hwnd);
void init_undodir();
void free_undolist();
void remove_undodir();
void update_undomenu(HMENU menu, LPARAM pos);
void close_project();
void unlock_project();
void open_commandline_project(HWND hwnd, const char *cmdline);
void register_previewwindow();
// The project search's dialog while it runs.
int is_searchdlg(HWND dialog);
int ret_searching();
void dosearch();
