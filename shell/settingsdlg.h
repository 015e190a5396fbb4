// The Settings hub "SettingsDlg" and the small dialogs its buttons open.
// They change the settings variables only; "PLNR.INI" gets them at exit.
#pragma once
#include "platform/dialog.h"
#include "platform/types.h"

// Commands 6800 and 11003: the hub, with the tool windows greyed.
void settings_fn(HWND hwnd);
// Command 11006 and fixed toolbar button 2: "SnapDlg" alone.
void snapvalue_fn(HWND hwnd);

// One hub button: the dialog it opens and the help id while it is open.
struct SETTINGSDLG {
    int button;
    const char *name;
    DLGPROC proc;
    int help;
};
enum { SETTINGS_DIALOGS = 18 };
extern const SETTINGSDLG settings_dialogs[SETTINGS_DIALOGS];

intptr_t SettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t AttachDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t OrthoDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t CoordDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t HVInputDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t SnapDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t SumpDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t SelectBoxDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t DimenSettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t NoteSettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t PlotSettings2DlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t ReportSettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t InterfaceDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t DirectoriesDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t TimeDateSettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// A drop-down list of the dialog filled with texts, entry sel (0 when
// out of range) selected; and the entry selected.
void settings_fillcombo(HWND dlg, int id, const char *const *texts, int n, int sel);
int settings_combosel(HWND dlg, int id);

// The preview row of "SelectBoxDlg": cell i's rectangle in the client area
// (five 60-pixel cells centred, 15 pixels from the top).
void selectbox_cell(HWND dlg, int i, RECT *r);
// The entry of the weight list for a stored font weight ("Normal" for one
// that is no multiple of 100 from 100 to 900).
int fontweight_entry(int weight);
