// The folder browser of the Install Folder page and the README viewer.
#pragma once
#include "platform/types.h"

// On OK copies the chosen folder (no trailing '/', its own case) into out
// (at most 259 characters) and returns 1; 0 on Cancel, out unchanged.
int browse_folder(HWND owner, char *out);
intptr_t BrowseDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void list_subfolders(HWND list, const char *dir);
void list_fixeddrives(HWND combo, const char *path);

void view_readme(HWND owner);
intptr_t ViewTxtDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// Help of the page now shown: its context, or 0 for the contents. F1 and
// the pages' Help buttons open it.
extern int page_helpctx;
void open_pagehelp(int context);
