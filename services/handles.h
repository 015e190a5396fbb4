// The handles of the main window and its children, and the helpers every
// modal dialog shares. Code outside the shell that needs only these
// includes this header rather than the main window's.
#pragma once
#include "platform/dialog.h"
#include "platform/types.h"

struct NMHDR;

extern HWND hwnd_main;
extern HWND hwnd_cmdline, hwnd_toolbar, hwnd_upcoord, hwnd_lowcoord, hwnd_giline, hwnd_smartmouse,
    hwnd_hscrollback, hwnd_vscrollback;

void center_dialog(HWND hwnd);
// A property sheet is centred once, when its first page shows; *centred
// remembers it until the sheet closes.
void center_sheet(HWND page, bool *centred);
// A page's own steps at the sheet's notifications, each given the page's
// number and each may be null: open when it shows (after the centring),
// leave when another page is chosen, apply on OK, close on OK (after
// apply) and on Cancel; and command, its buttons' WM_COMMAND (FALSE when
// it does not answer it).
struct PAGESTEPS {
    void (*open)(HWND page, int k);
    void (*leave)(int k);
    void (*apply)(int k);
    void (*close)(int k);
    intptr_t (*command)(HWND page, WPARAM wp, int k);
};
// The procedure of page k of a sheet whose pages hold a spreadsheet: the
// sheet's notifications and the commands through steps (*applied set on
// OK), Enter and Escape in the spreadsheet pressing the sheet's OK and
// Cancel. FALSE for a message not answered.
intptr_t sheet_page_proc(HWND page, UINT msg, WPARAM wp, LPARAM lp, int k, bool *centred, bool *applied,
                         const PAGESTEPS &steps);
// Moves a window's top-left corner so that width x height lies in the
// desktop's work area.
void clamp_toworkarea(int *x, int *y, int width, int height);
// Where a window stands and how large it is, kept for its next opening
// (nothing changes when the window is already gone).
void keep_windowplace(HWND hwnd, int *x, int *y, int *width, int *height);
// The class of a window of its own beside the main window (the plan image,
// the preview, the cricket diagram): the arrow cursor and the program's
// icon; background may be null. 0 when it could not be registered.
int register_ownwindow_class(const char *name, WNDPROC proc, HBRUSH background);
// WM_CREATE, WM_DESTROY and WM_ACTIVATE of a window floating over the plan
// (the smart-mouse tip, the property viewer): its handle is kept while it
// lives, and it hands the activation back to the main window.
void floating_message(HWND hwnd, UINT msg, WPARAM wp, HWND *handle);
// A window's WM_PAINT: paint draws on its device context between the
// begin and the end.
void paint_window(HWND hwnd, void (*paint)(HWND hwnd, HDC dc));
// The main menu greyed while a command runs, and enabled again.
void disable_menus();
void enable_menus();
// The plan window and the world map (with crikhelp also the cricket diagram)
// greyed around a modal dialog, so that they take no clicks behind it.
void enable_toolwindows(int on, int crikhelp = 0);
// The tool windows live on the floors above; each one's file sets its hook
// as the program starts.
extern void (*enable_crikhelp_hook)(int enable);
extern void (*enable_planwindow_hook)(int enable);
extern void (*enable_worldmap_hook)(int enable);
// The plan viewer, an import's window, reached through hooks it sets when
// the program starts: its cross follows world point (x, y) while the
// pointer moves over the plan; it is shown (1) or hidden (0) by the button
// of the scroll-back bar (1 when its state changed). Nothing without it.
extern void (*track_planwindow_hook)(double x, double y);
extern int (*show_planwindow_hook)(int show);
inline void follow_planwindow(double x, double y)
{
    if (track_planwindow_hook) track_planwindow_hook(x, y);
}
// A modal dialog from its template between the two.
intptr_t modal_dialog(const char *name, HWND owner, DLGPROC proc, LPARAM lp, int crikhelp = 0);
// The answer of a dialog's OK and Cancel buttons. OK ends it with what take
// returns, or leaves it open when take returns -1 (without take, with 1);
// Cancel and the close box end it with 0. FALSE for any other control,
// which the dialog answers itself.
// The first ticked button of first_id .. end_id - 1, else end_id.
int first_checked(HWND hwnd, int first_id, int end_id);
intptr_t dialog_answer(HWND dlg, WPARAM wp, int ok_id, int cancel_id, int (*take)(HWND dlg) = nullptr);
// The frame most dialog procedures share: WM_INITDIALOG centres the dialog
// and runs init, answering init_answer (FALSE where init set the focus);
// WM_COMMAND goes to command. FALSE for every other message.
intptr_t dialog_frame(HWND dlg, UINT msg, WPARAM wp, void (*init)(HWND dlg), intptr_t init_answer,
                      intptr_t (*command)(HWND dlg, WPARAM wp));
