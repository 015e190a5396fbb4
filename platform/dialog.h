// Dialogs from templates: modal and modeless dialogs, the dialog procedure
// protocol, control access by id, keyboard navigation. Templates live in the
// resource tables (`dialog NAME ... end`, see docs/platform.md). Qt-free.
#pragma once
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/window.h"

// A dialog procedure returns TRUE when it handled the message. A result
// for the caller (WM_NOTIFY, WM_GETDLGCODE) goes into DWLP_MSGRESULT.
typedef intptr_t (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Dialog template styles (with the WS_ styles).
enum : DWORD {
    DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_CONTROL = 0x400, DS_CENTER = 0x800,
    DS_CONTEXTHELP = 0x2000,
};

// Window longs of dialogs (offsets in the dialog class's extra bytes).
enum { DWLP_MSGRESULT = 0, DWLP_DLGPROC = 8, DWLP_USER = 16 };

// Dialog messages
enum : UINT { DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1 };
enum { DC_HASDEFID = 0x534B };

enum { IDC_STATIC = -1 };

// Control kinds of a template item.
enum {
    DLGK_LTEXT = 1, DLGK_RTEXT, DLGK_CTEXT, DLGK_GROUPBOX, DLGK_ICON, DLGK_BITMAP,
    DLGK_PUSHBUTTON, DLGK_DEFPUSHBUTTON, DLGK_CHECKBOX, DLGK_3STATE, DLGK_RADIOBUTTON,
    DLGK_EDIT, DLGK_LISTBOX, DLGK_COMBOBOX, DLGK_SCROLLBAR, DLGK_CUSTOM,
};

// One control of a template, in dialog units.
struct DLGITEMTEMPLATE {
    int kind;
    std::string cls;   // window class ("BUTTON", "EDIT" ... or a registered class)
    int id;
    std::string text;  // Windows-1252; for icons and bitmaps the resource name
    int x, y, cx, cy;
    DWORD style;       // WS_ and the control's own style bits
};

// A dialog template; the pre-create callback of a property sheet may change
// `style` before the sheet is built.
struct DLGTEMPLATE {
    DWORD style;
    DWORD exstyle;
    int x, y, cx, cy;  // dialog units
    std::string name;
    std::string caption;
    std::string font;  // face, "MS Sans Serif" unless given
    int pointsize;     // 8 unless given
    std::vector<DLGITEMTEMPLATE> items;
};

// The template of that name from the resource tables (names compare without case), or null.
const DLGTEMPLATE *pl_find_dialog_template(const char *name);
// Parses `dialog NAME ... end` blocks from text (tests) and adds them to the
// templates; 0 and a message with the line on the first error.
int pl_parse_dialog_templates(const char *text, std::string *error);

// Modal: creates the dialog (owner disabled), sends WM_INITDIALOG with param,
// runs a nested loop until pl_end_dialog and returns its result (-1 when it
// could not be created or WM_QUIT ended the loop; the quit is posted again).
intptr_t pl_dialog_box(const char *tmpl, HWND owner, DLGPROC proc, LPARAM param);
intptr_t pl_dialog_box_indirect(const DLGTEMPLATE *t, HWND owner, DLGPROC proc, LPARAM param);
// Modeless: shown when the template has WS_VISIBLE. The program's loop
// passes its messages to pl_is_dialog_message for keyboard navigation.
HWND pl_create_dialog(const char *tmpl, HWND owner, DLGPROC proc, LPARAM param);
HWND pl_create_dialog_indirect(const DLGTEMPLATE *t, HWND owner, DLGPROC proc, LPARAM param);
// Ends a modal dialog with result (the loop ends and the dialog is destroyed);
// hides a modeless one.
int pl_end_dialog(HWND dlg, intptr_t result);
// What a dialog does with a message its procedure did not handle.
LRESULT pl_def_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Keyboard navigation of a dialog: Tab/Shift+Tab, arrows in a group,
// mnemonics, Enter (default button) and Esc (IDCANCEL). Returns 1 when the
// message was used (do not translate or dispatch it).
int pl_is_dialog_message(HWND dlg, MSG *msg);

int pl_set_dlg_item_text(HWND dlg, int id, const char *text);
int pl_get_dlg_item_text(HWND dlg, int id, char *buf, int max);
// A file or folder name (as the file system names it: UTF-8) shown in a
// control in the program's code page (pl_shown_name), and read back as the
// name it stands for (pl_stored_name): the one way names enter and leave
// an edit field or a label.
int pl_set_dlg_item_name(HWND dlg, int id, const std::string &stored);
std::string pl_get_dlg_item_name(HWND dlg, int id);
int pl_set_dlg_item_int(HWND dlg, int id, UINT value, BOOL is_signed);
// *ok (may be null) is 0 when the text is no number.
UINT pl_get_dlg_item_int(HWND dlg, int id, BOOL *ok, BOOL is_signed);
int pl_check_dlg_button(HWND dlg, int id, UINT check);
UINT pl_is_dlg_button_checked(HWND dlg, int id);
int pl_check_radio_button(HWND dlg, int first, int last, int check);
LRESULT pl_send_dlg_item_message(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp);
// Dialog units to pixels of this dialog's font.
int pl_map_dialog_rect(HWND dlg, RECT *r);
// The next (or previous) control with WS_TABSTOP, or the next in ctl's group.
HWND pl_get_next_dlg_tab_item(HWND dlg, HWND ctl, BOOL previous);
HWND pl_get_next_dlg_group_item(HWND dlg, HWND ctl, BOOL previous);
// Pixels per 4 horizontal / 8 vertical dialog units of a font face and size.
void pl_dialog_base_units(const char *face, int pointsize, int *cx, int *cy);
