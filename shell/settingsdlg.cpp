/*
 * Opens the settings hub and, from it, the dialog that belongs to the button pressed.
 * settings_dialogs ties each button to a dialog template, its procedure and a help id, and
 * SettingsDlgProc searches it for the id that arrives. The inner dialog runs on top of the hub,
 * which continues when it closes. snapvalue_fn opens the snap dialog without the hub. The two
 * combo box helpers serve dialogs that offer a fixed list of texts.
 */
#include "shell/settingsdlg.h"

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "shell/quickmenudlg.h"
#include "shell/repeatdlg.h"
#include "services/runstate.h"
#include "modes/toolbar.h"

// A new row needs SETTINGS_DIALOGS raised as well: too many rows do not compile, and too few leave
// zeroed rows that would match a control id of 0.
const SETTINGSDLG settings_dialogs[SETTINGS_DIALOGS] = {
    {101, "AttachDlg", AttachDlgProc, 1200},
    {102, "DirectoriesDlg", DirectoriesDlgProc, 1201},
    {103, "CoordDlg", CoordDlgProc, 1202},
    {105, "DimenSettingsDlg", DimenSettingsDlgProc, 1204},
    {106, "PlotSettings2Dlg", PlotSettings2DlgProc, 1210},
    {107, "NoteSettingsDlg", NoteSettingsDlgProc, 1208},
    {108, "OrthoDlg", OrthoDlgProc, 1209},
    {109, "TimeDateSettingsDlg", TimeDateSettingsDlgProc, 1212},
    {110, "RepeatDlg", RepeatDlgProc, 1213},
    {111, "SelectBoxDlg", SelectBoxDlgProc, 1215},
    {112, "SnapDlg", SnapDlgProc, 1216},
    {113, "SumpDlg", SumpDlgProc, 1217},
    {114, "HVInputDlg", HVInputDlgProc, 1206},
    {115, "TOOLBARDLG", ToolbarDlgProc, 1211},
    {116, "ReportSettingsDlg", ReportSettingsDlgProc, 1214},
    {117, "InterfaceDlg", InterfaceDlgProc, 1207},
    {118, "QUICKMENUDLG", QuickMenuDlgProc, 1218},
    {119, "SHORTCUTSDLG", ShortcutsDlgProc, 1219},
};

// sel is a position in texts, so the box must not sort its entries. Texts are added to what is
// already there, so a second call on the same box would list them twice. With n 5, a sel of 7 or
// -1 selects entry 0.
void settings_fillcombo(HWND dlg, int id, const char *const *texts, int n, int sel)
{
    HWND c = pl_get_dlg_item(dlg, id);
    for (int i = 0; i < n; i++) pl_send_message(c, CB_ADDSTRING, 0, (LPARAM)texts[i]);
    pl_send_message(c, CB_SETCURSEL, (WPARAM)(sel >= 0 && sel < n ? sel : 0), 0);
}

// Gives -1 when no entry is selected; callers that use it as an index must allow for that.
int settings_combosel(HWND dlg, int id) { return (int)pl_send_message(pl_get_dlg_item(dlg, id), CB_GETCURSEL, 0, 0); }

intptr_t SettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: center_dialog(dlg); return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        // Both ways out end with 1, as the hub holds no values of its own that could be cancelled.
        if (id == 99 || id == IDCANCEL) {
            pl_end_dialog(dlg, 1);
            return TRUE;
        }
        for (const SETTINGSDLG &d : settings_dialogs) {
            if (d.button != id) continue;
            // Set before the call, because pl_dialog_box returns only once the inner dialog has
            // closed; after that the value becomes 408 while the hub is in front.
            help_context = d.help;
            pl_dialog_box(d.name, dlg, d.proc, 0);
            help_context = 408;
            return TRUE;
        }
        // An id without a row, such as 104, is reported as not handled.
        return FALSE;
    }
    default: return FALSE;
    }
}

void settings_fn(HWND hwnd)
{
    modal_dialog("SettingsDlg", hwnd, SettingsDlgProc, 0, 1);
    // Repaints the invalid parts of the window at once instead of when the message queue runs
    // empty.
    pl_update_window(hwnd);
}

void snapvalue_fn(HWND hwnd)
{
    modal_dialog("SnapDlg", hwnd, SnapDlgProc, 0, 1);
    pl_update_window(hwnd);
}
