// Test driver for dialogs and property sheets: answers the next modal dialog
// of a template name (a sheet: of its caption) from a test while the
// dialog's own procedure runs as in real use.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/propsheet.h"

// Called each time the modal loop of a matching dialog has nothing left to
// do, with step 0, 1, 2...; return non-zero to be called again at the next
// idle (after the input it queued was handled), 0 when done. A dialog that
// is still open when its answer is done and nothing is queued ends as the
// driver's loops do: WM_QUIT code 125, the dialog returns -1.
typedef int (*TD_DIALOG_FN)(HWND dlg, int step, void *ctx);
void td_dialog_queue_answer(const char *name, TD_DIALOG_FN fn, void *ctx = nullptr);
// Answers every dialog of that name that finds no queued answer (until
// removed with a null fn), and leaves it out of td_dialog_log;
// td_dialog_clear leaves it.
void td_dialog_standing_answer(const char *name, TD_DIALOG_FN fn, void *ctx = nullptr);
// Names of the modal dialogs and sheets opened so far, in order.
// A standing answer named "*" answers every dialog that finds no other
// answer (and those stay in td_dialog_log).
const std::vector<std::string> &td_dialog_log();
void td_dialog_clear();

// A control by id in a dialog or sheet (the shown page included).
HWND td_dlg_item(HWND dlg, int id);
// Presses a button (BM_CLICK: focus, state change, BN_CLICKED); 0 when missing or disabled.
int td_dlg_press(HWND dlg, int id);
// Text of a control, read as the program would.
std::string td_dlg_text(HWND dlg, int id);
// Property sheets: the shown page, and a switch to page index as the tab would.
HWND td_sheet_page(HWND sheet);
int td_sheet_select(HWND sheet, int index);
// The titles of a sheet's tabs, in order.
std::vector<std::string> td_sheet_titles(HWND sheet);
// Presses a window's own scroll bar (SB_VERT or SB_HORZ) with SB_LINEUP,
// SB_LINEDOWN, SB_PAGEUP or SB_PAGEDOWN; 0 when the bar is not shown.
int td_window_scroll(HWND hwnd, int bar, int code);
// The open list of a drop-down combo box as shown (its entries from the
// top of the view): a new bitmap the caller deletes; null when it is not open.
HBITMAP td_grab_dropdown(HWND combo);
// How many combo boxes have made their drop-down list so far: a drop-down
// list box makes it when first opened (a new font waits for it), a
// drop-down combo with an edit field at its creation.
int td_combo_lists_made(void);
// Whether the display lets input reach the window (not disabled there).
int td_display_enabled(HWND hwnd);
// Whether the display's menu bar of the window lets the user open its
// pop-up title at position pos: 1 yes, 0 greyed, -1 no such title.
int td_display_menu_title_enabled(HWND hwnd, int pos);
// 0 when the control's text needs more room than the control has (a label
// wrapped past its height, a check box, radio button, push button or group
// box title wider than the control, a combo box entry wider than its box
// (an owner-drawn one as far as its owner draws it: swatch, gap and text),
// a list box line wider than the list shows and out of its horizontal
// scroll bar's reach, a list box showing part of a line without
// `nointegralheight`, tab titles that need scroll arrows), else 1.
int td_control_text_fits(HWND ctl);
// A key pressed and released as the display delivers it: to the window of
// the toolkit that shows hwnd's top-level window, which hands it to the
// widget with the toolkit's focus (a control's own widget).
void td_display_key(HWND hwnd, int vk);
// Text (UTF-8) typed as the display delivers it: each character a key with
// the toolkit's code and text of that character, whatever the layout.
void td_display_text(HWND hwnd, const char *utf8);
// A left click at the middle of a control (or a window's client area) as
// the display delivers it: to the toolkit's window that shows it, which
// hands it to the widget under the point.
void td_display_click(HWND hwnd);
// A control as shown, as a new bitmap the caller deletes; null when none.
HBITMAP td_grab_control(HWND ctl);
// A picture of a top-level window as shown (the controls' widgets included).
int td_save_window_png(HWND hwnd, const char *path);
