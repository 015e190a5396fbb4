/*
 * Runs the Printer Setup dialog on a list of printers that lives only as long as the dialog.
 * printersetup_fn fills the list, the dialog procedure works on it through the combo boxes, and
 * the list is freed afterwards. Both boxes show the same names in alphabetical order, and
 * printer_map leads from a box position back to the entry in printers. The settings are written
 * only on OK.
 */
#include "output/printsetup.h"

#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "services/printers.h"
#include "services/runstate.h"
#include "services/settings.h"

namespace {

std::vector<PL_PRINTERINFO> printers;  // while the dialog is open
// Shared by both combo boxes, so they must hold the same entries in the same order.
std::vector<int> printer_map;          // combo position -> enumeration index

// The returned buffer is the live setting itself; writing through it changes the chosen printer at
// once.
char *setting_of(int combo) { return combo == PRNDLG_PLOT ? plot_printer : report_printer; }

// The enumeration index shown at the combo box's selection, or -1.
int selected_printer(HWND dlg, int combo)
{
    // With no selection CB_GETCURSEL gives CB_ERR, which is negative, and the range check turns it
    // into -1.
    int pos = (int)pl_send_dlg_item_message(dlg, combo, CB_GETCURSEL, 0, 0);
    if (pos < 0 || pos >= (int)printer_map.size()) return -1;
    int i = printer_map[(size_t)pos];
    return i >= 0 && i < (int)printers.size() ? i : -1;
}

// The printer a setting names: name and place, else the first of its name;
// -1 when none.
int find_printer(const char *setting)
{
    char name[PRINTER_FIELD_SIZE], driver[PRINTER_FIELD_SIZE], place[PRINTER_FIELD_SIZE];
    split_printersetting(setting, name, driver, place);
    // Two printers may share a name, so the place decides first. The second pass, by name alone,
    // still finds a printer whose place has changed.
    if (name[0] && place[0])
        for (size_t i = 0; i < printers.size(); i++)
            if (!strcasecmp(printers[i].name.c_str(), name) && !strcasecmp(printer_place(printers[i]), place))
                return (int)i;
    if (name[0])
        for (size_t i = 0; i < printers.size(); i++)
            if (!strcasecmp(printers[i].name.c_str(), name)) return (int)i;
    return -1;
}

// Sorts by insertion while filling: printer_map is shifted and both boxes insert at the same
// position, which keeps them in step. Printers named B, A, C give the map 1, 0, 2. Equal names
// stay in enumeration order. The map must already be as long as printers.
void fill_combos(HWND dlg)
{
    for (int combo : {PRNDLG_REPORT, PRNDLG_PLOT}) pl_send_dlg_item_message(dlg, combo, CB_RESETCONTENT, 0, 0);
    size_t listed = 0;
    for (size_t i = 0; i < printers.size(); i++, listed++) {
        const char *name = printers[i].name.c_str();
        size_t j = 0;
        while (j < listed && strcasecmp(printers[(size_t)printer_map[j]].name.c_str(), name) <= 0) j++;
        for (size_t k = listed; k > j; k--) printer_map[k] = printer_map[k - 1];
        printer_map[j] = (int)i;
        for (int combo : {PRNDLG_REPORT, PRNDLG_PLOT})
            pl_send_dlg_item_message(dlg, combo, CB_INSERTSTRING, (WPARAM)j, (LPARAM)name);
    }
}

void select_setting(HWND dlg, int combo)
{
    int i = find_printer(setting_of(combo));
    if (i < 0) {
        // The first enumerated printer stands in, so the box still has a selection, and OK would
        // then store that printer.
        i = 0;
        error_box(combo == PRNDLG_PLOT ? "ERROR(init_printersetup): Could not find plot printer."
                                       : "ERROR(init_printersetup): Could not find report printer.");
    }
    // The enumeration index has to be turned back into a box position; with B, A, C, index 0 sits
    // at position 1.
    int pos = 0;
    for (size_t j = 0; j < printer_map.size(); j++)
        if (printer_map[j] == i) pos = (int)j;
    pl_send_dlg_item_message(dlg, combo, CB_SETCURSEL, (WPARAM)pos, 0);
}

// Not on this system's family: the plot printer's own properties only
// when it is not the report printer.
void enable_plotproperties(HWND dlg)
{
    // Equal positions mean the same printer, since both boxes are filled alike.
    int same = pl_send_dlg_item_message(dlg, PRNDLG_REPORT, CB_GETCURSEL, 0, 0) ==
               pl_send_dlg_item_message(dlg, PRNDLG_PLOT, CB_GETCURSEL, 0, 0);
    pl_enable_window(pl_get_dlg_item(dlg, PRNDLG_PLOT + PRNDLG_PROPERTIES), same ? 0 : 1);
}

}  // namespace

// Rebuilds the list under the wait cursor and sizes printer_map to match. When no printer is found
// both stay empty and the dialog must not open.
int get_printerinfo()
{
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    printers.clear();
    printer_map.clear();
    pl_list_printers(&printers);
    pl_set_cursor(cursor);
    if (printers.empty()) {
        error_box("WARNING: No printers have been installed.");
        return 0;
    }
    printer_map.assign(printers.size(), 0);
    return 1;
}

void free_printerinfo()
{
    printers.clear();
    // clear alone keeps the memory; shrink_to_fit asks for it to be given back.
    printers.shrink_to_fit();
    printer_map.clear();
    printer_map.shrink_to_fit();
}

// The order matters: the boxes are filled before a setting is selected, and the details and the
// Properties button read that selection.
int init_printersetup(HWND dlg)
{
    fill_combos(dlg);
    select_setting(dlg, PRNDLG_REPORT);
    select_setting(dlg, PRNDLG_PLOT);
    if (os_isnt == 1) {
        for (int combo : {PRNDLG_REPORT, PRNDLG_PLOT})
            pl_show_window(pl_get_dlg_item(dlg, combo + PRNDLG_PROPERTIES), SW_HIDE);
    } else {
        enable_plotproperties(dlg);
    }
    show_printerdetails(dlg, PRNDLG_REPORT);
    show_printerdetails(dlg, PRNDLG_PLOT);
    pl_set_focus(pl_get_dlg_item(dlg, PRNDLG_REPORT));
    return 1;
}

// The four statics sit at fixed distances from the combo's id, so the report printer's driver is
// 102 and the plot printer's is 202. Without a valid selection they keep their old text.
void show_printerdetails(HWND dlg, int combo)
{
    int i = selected_printer(dlg, combo);
    if (i < 0) return;
    const PL_PRINTERINFO &p = printers[(size_t)i];
    pl_set_dlg_item_text(dlg, combo + 2, p.driver.c_str());
    pl_set_dlg_item_text(dlg, combo + 3, printer_place(p));
    pl_set_dlg_item_text(dlg, combo + 4, p.comment.c_str());
    pl_set_dlg_item_text(dlg, combo + 5, p.location.c_str());
}

int change_printerproperties(HWND dlg, int plot)
{
    int i = selected_printer(dlg, plot ? PRNDLG_PLOT : PRNDLG_REPORT);
    if (i < 0) return 0;
    const std::string &name = printers[(size_t)i].name;
    // The list dates from the opening of the dialog, and a printer may have been removed since.
    if (!pl_printer_exists(name.c_str())) {
        error_box(plot ? "ERROR(change_printerproperties): Could not open plot printer."
                       : "ERROR(change_printerproperties): Could not open report printer.");
        return 0;
    }
    // The flag is up only while the driver's dialog runs, so other code can tell that it is open.
    printerprops_open = 1;
    pl_printer_properties(dlg, name.c_str());
    printerprops_open = 0;
    return 1;
}

// The two printers are saved independently: one that has no selection or has gone keeps its former
// setting, and the other is still stored.
void save_printersetup(HWND dlg)
{
    for (int combo : {PRNDLG_REPORT, PRNDLG_PLOT}) {
        int i = selected_printer(dlg, combo);
        if (i < 0) continue;
        const PL_PRINTERINFO &p = printers[(size_t)i];
        if (!pl_printer_exists(p.name.c_str())) {
            error_box(combo == PRNDLG_PLOT ? "ERROR(save_printersetup): Could not open plot printer."
                                           : "ERROR(save_printersetup): Could not open report printer.");
            continue;
        }
        printer_settingtext(p, setting_of(combo), 260);
    }
}

intptr_t PrinterSetupDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        init_printersetup(dlg);
        return FALSE;  // the focus is set
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if ((id == PRNDLG_REPORT || id == PRNDLG_PLOT) && HIWORD(wp) == CBN_SELCHANGE) {
            // Either box can make the two printers equal or different, so the button is set anew
            // on a change in either.
            if (os_isnt != 1) enable_plotproperties(dlg);
            show_printerdetails(dlg, id);
            return TRUE;
        }
        switch (id) {
        case PRNDLG_REPORT + PRNDLG_PROPERTIES:
            if (os_isnt != 1) change_printerproperties(dlg, 0);
            return TRUE;
        case PRNDLG_PLOT + PRNDLG_PROPERTIES:
            if (os_isnt != 1) change_printerproperties(dlg, 1);
            return TRUE;
        case PRNDLG_OK:
            // Saving reads the combo boxes, so it must come before the dialog ends. A printer that
            // could not be saved does not keep the dialog open.
            save_printersetup(dlg);
            pl_end_dialog(dlg, 1);
            return TRUE;
        case PRNDLG_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

int printersetup_fn(HWND parent, int frommenu)
{
    if (get_printerinfo() != 1) return 0;
    if (frommenu == 1)
        modal_dialog("PrinterSetupDlg", parent, PrinterSetupDlgProc, 0);
    else
        pl_dialog_box("PrinterSetupDlg", parent, PrinterSetupDlgProc, 0);
    // The result says only that the dialog ran; it is 1 after Cancel too.
    free_printerinfo();
    return 1;
}
