// Menus: a menu bar and pop-ups from the resource tables or built at run
// time. Item texts are Windows-1252 with "&" mnemonics and "\t" before the
// shortcut text.
#pragma once
#include "platform/types.h"

enum : UINT {
    MF_STRING = 0x0000, MF_BYCOMMAND = 0x0000, MF_ENABLED = 0x0000, MF_UNCHECKED = 0x0000,
    MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_CHECKED = 0x0008, MF_POPUP = 0x0010,
    MF_HILITE = 0x0080, MF_BYPOSITION = 0x0400, MF_SEPARATOR = 0x0800,
};
// pl_track_popup_menu flags
enum : UINT { TPM_LEFTBUTTON = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_LEFTALIGN = 0x0,
              TPM_CENTERALIGN = 0x4, TPM_RIGHTALIGN = 0x8, TPM_RETURNCMD = 0x100 };

HMENU pl_load_menu(const char *name);
HMENU pl_create_menu(void);        // a menu bar
HMENU pl_create_popup_menu(void);
int pl_destroy_menu(HMENU menu);   // with its pop-ups
HMENU pl_get_menu(HWND hwnd);
int pl_set_menu(HWND hwnd, HMENU menu);
int pl_draw_menu_bar(HWND hwnd);

// For MF_POPUP items id is the pop-up (HMENU cast to uintptr_t).
int pl_append_menu(HMENU menu, UINT flags, uintptr_t id, const char *text);
// Inserts before item (by command or by position; -1 by position appends).
int pl_insert_menu(HMENU menu, UINT item, UINT flags, uintptr_t id, const char *text);
int pl_modify_menu(HMENU menu, UINT item, UINT flags, uintptr_t id, const char *text);
int pl_delete_menu(HMENU menu, UINT item, UINT flags);  // destroys a pop-up item's menu
int pl_remove_menu(HMENU menu, UINT item, UINT flags);  // keeps it
// Return the previous state (MF_GRAYED/MF_DISABLED or MF_CHECKED), -1 when no such item.
int pl_enable_menu_item(HMENU menu, UINT item, UINT flags);
int pl_check_menu_item(HMENU menu, UINT item, UINT flags);
// MF_ flags of the item (for a pop-up item also MF_POPUP), -1 when no such item.
int pl_get_menu_state(HMENU menu, UINT item, UINT flags);
int pl_get_menu_string(HMENU menu, UINT item, char *buf, int max, UINT flags);
int pl_get_menu_item_count(HMENU menu);
int pl_get_menu_item_id(HMENU menu, int pos);  // -1 for pop-ups
HMENU pl_get_sub_menu(HMENU menu, int pos);

// Opens a pop-up at a screen point for hwnd: WM_INITMENUPOPUP first, then the
// chosen item's WM_COMMAND is posted to hwnd (with TPM_RETURNCMD it is
// returned instead). Returns 0 when nothing was chosen.
int pl_track_popup_menu(HMENU menu, UINT flags, int x, int y, HWND hwnd);
