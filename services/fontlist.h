// The font faces of the report printer or the plot printer, which dialogs
// check typed faces against and offer in the font selection dialog
// "SelectFontDlg".
#pragma once
#include "platform/types.h"

enum { FONTNAME_SIZE = 32 };

// The list, newest name first, no two names equal without regard to case.
struct FONTNODE {
    char name[FONTNAME_SIZE];
    FONTNODE *next;
};
extern FONTNODE *font_list;

// printer 0 is the report printer, 1 the plot printer; modern_only 1 keeps
// the fixed-pitch (modern) faces. 1, or 0 when no context of that printer
// can be had (the list then stays empty). Callers free a previous list.
int read_fontlist(int modern_only, int printer);
void free_fontlist();
// 1 when name (at most 31 characters) is a listed face without regard to
// case; the list's spelling is then copied over name.
int find_fontname(char *name);
// Fills a combo box with the faces and selects name, or "Courier New" for an
// empty name, or the first entry when nothing matches.
void fill_fontcombo(HWND combo, const char *name);

// "SelectFontDlg" over hwnd with the list the caller has read; mode 0
// captions it "Select Font", 1 "Font Name", 2 "Column Change". 1 with the
// chosen face copied into name (a 32-byte buffer), 0 on Cancel.
int select_font(HWND hwnd, char *name, int mode);
intptr_t SelectFontDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
enum { SELFONT_COMBO = 100, SELFONT_EXAMPLE = 101, SELFONT_OK = 102, SELFONT_CANCEL = 103 };
