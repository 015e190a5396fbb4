// Internal to platform/*.cpp: the records behind controls and dialogs and the
// glue between control windows and the Qt widgets that show them.
#pragma once
#include <QFont>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/window_qt.h"

// A control: the window record's client area holds a Qt widget that draws it
// and keeps its state; the control's procedure works on that widget.
struct pl_ctl {
    int kind = 0;  // DLGK_ of the class
    HWND hwnd = nullptr;
    QWidget *w = nullptr;
    HFONT font = nullptr;
    int quiet = 0;  // changes made by messages notify nobody (where the system does not)
    // edit
    bool modified = false;
    int limit = 0;
    // list and combo items
    std::vector<uintptr_t> data;
    std::vector<int> tabstops;  // dialog units
    int dropped = 0;
    int item_height = 0;
    int asked_height = 0;  // list box: the client height it was given, before whole lines
    int fitting = 0;       // list box: resizing itself to whole lines
    HWND edit_child = nullptr;  // combo box: its edit
    // scroll bar
    SCROLLINFO si{};
    // statics with pictures
    HGDIOBJ image = nullptr;
};

pl_ctl *pl_ctl_of(HWND hwnd);
// What every control procedure does: makes the record at WM_NCCREATE and
// hands later messages to the control's own handler with its record; a
// window without one is left to the default procedure.
using pl_ctl_handler = LRESULT (*)(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp);
LRESULT pl_ctl_dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int kind, pl_ctl_handler handler);
// Sends WM_COMMAND(id, code) from a control to its parent.
void pl_ctl_notify(HWND hwnd, int code);
// Puts the widget into the control's client area and routes its keys
// through our queue (the dialog navigation sees them first).
void pl_ctl_host(pl_ctl *c, QWidget *w);
// Non-zero while the user's input (or the driver's) is played to a widget.
int pl_ctl_playing_input();
// Plays our key and mouse messages to the widget; 1 when msg was one.
int pl_ctl_forward_input(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp);
// Messages every control answers alike (size, enable, focus, font, input);
// returns 1 when handled with *result set.
int pl_ctl_common(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp, LRESULT *result);
// What a control's own handler leaves: pl_ctl_common, else the default procedure.
LRESULT pl_ctl_default(pl_ctl *c, UINT msg, WPARAM wp, LPARAM lp);
// How many drop-down lists the toolkit has made for combo boxes: a drop-down
// list box's when first needed, an edit-field combo's at its creation.
int pl_combo_lists_made();
QFont pl_qfont_of(HFONT font);
// A control's text for Qt: "&" mnemonics kept ("&&" a plain "&") or stripped.
QString pl_ctl_label(const std::string &text, bool mnemonic);
COLORREF pl_dialog_face_color();
// The brush of that colour the window classes of dialogs and pages share.
HBRUSH pl_dialog_face_brush();

LRESULT pl_static_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT pl_button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT pl_edit_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT pl_listbox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT pl_combo_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT pl_scrollbar_proc(HWND, UINT, WPARAM, LPARAM);

// Dialog records
struct pl_dialog {
    HWND hwnd = nullptr;
    DLGPROC proc = nullptr;
    std::string tmpl;
    HFONT font = nullptr;
    int base_x = 6, base_y = 13;  // pixels per 4 and 8 dialog units
    bool modal = false, ended = false;
    intptr_t result = 0;
    int defid = IDOK;
    HWND last_focus = nullptr;
    HWND active_before = nullptr;  // the active window when it was built
    HWND focus_before = nullptr;   // and the window that had the focus
};
pl_dialog *pl_dialog_of(HWND hwnd);
void pl_register_dialog_class();
// Ctrl+PageDown / Ctrl+PageUp anywhere in a property sheet turns its page,
// whichever control has the keyboard. 1 when the key was so used.
int pl_sheet_page_key(HWND dlg, const MSG *msg);
// Builds a dialog window from a template (hidden) and sends WM_INITDIALOG.
HWND pl_dialog_build(const DLGTEMPLATE *t, HWND owner, DLGPROC proc, LPARAM param, bool child);
// Runs the modal loop of a created dialog; returns its result.
intptr_t pl_dialog_run_modal(HWND dlg, HWND owner);
// When a modal window (dialog, sheet, message box) has ended: the window
// that was active before is active again, on the display too, and the
// control that had the focus has it again.
void pl_modal_give_back(HWND active_before, HWND focus_before);
// Test driver: the answer for a modal dialog or sheet of that name just shown.
struct TD_DIALOG_ANSWER;
int td_dialog_answer_step(HWND dlg, const char *name, int *step);
