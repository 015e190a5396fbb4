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
// apply) and on Cancel.
struct PAGESTEPS {
    void (*open)(HWND page, int k);
    void (*leave)(int k);
    void (*apply)(int k);
    void (*close)(int k);
};
// The sheet's notification nm to page k through steps; *applied set on OK.
// TRUE with the page's answer set, FALSE for a notification not answered.
intptr_t sheet_page_notify(HWND page, const NMHDR *nm, int k, bool *centred, bool *applied, const PAGESTEPS &steps);
// Moves a window's top-left corner so that width x height lies in the
// desktop's work area.
void clamp_toworkarea(int *x, int *y, int width, int height);
// WM_DESTROY and WM_ACTIVATE of a window floating over the plan (the
// smart-mouse tip, the property viewer): it hands the activation back to
// the main window and its handle is cleared when it goes.
void floating_message(HWND hwnd, UINT msg, WPARAM wp, HWND *handle);
// The plan window and the world map (with crikhelp also the cricket diagram)
// greyed around a modal dialog, so that they take no clicks behind it.
void enable_toolwindows(int on, int crikhelp = 0);
// A modal dialog from its template between the two.
intptr_t modal_dialog(const char *name, HWND owner, DLGPROC proc, LPARAM lp, int crikhelp = 0);
// The answer of a dialog's OK and Cancel buttons. OK ends it with what take
// returns, or leaves it open when take returns -1 (without take, with 1);
// Cancel and the close box end it with 0. FALSE for any other control,
// which the dialog answers itself.
intptr_t dialog_answer(HWND dlg, WPARAM wp, int ok_id, int cancel_id, int (*take)(HWND dlg) = nullptr);
