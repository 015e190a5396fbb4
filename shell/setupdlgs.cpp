/*
 * Runs two small setup dialogs, one for the company name and one for the digitizer's port
 * settings, and saves what they hold. Each run function opens its dialog modally; the dialog
 * procedure fills the controls at the start and on OK hands over to a store function. The store
 * functions write to the INI file or the communication settings, and a failed write only brings a
 * warning, after which the dialog closes as usual. The run functions return 1 for OK and 0 for
 * anything else.
 */
#include "shell/setupdlgs.h"

#include <cstring>

#include "import/commsettings.h"
#include "model/folderlist.h"
#include "platform/controls.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/ini.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "shell/settingsdlg.h"

namespace {

// Ids count from 100 in both dialogs, so they are meaningful only together with their own dialog.
enum { CMPNY_NAME = 100, CMPNY_OK = 101, CMPNY_CANCEL = 102 };
enum { COMM_USE = 100, COMM_SIZE = 101, COMM_FORMAT = 102, COMM_PORT = 103, COMM_OK = 110, COMM_CANCEL = 111 };
enum { NAME_MAX = 29 };

void warn_notsaved() { error_box("WARNING: Settings could not be saved to PLNR.INI."); }

int store_cmpnyname(HWND dlg)
{
    char text[NAME_MAX + 1] = "";
    pl_get_dlg_item_text(dlg, CMPNY_NAME, text, sizeof text);
    // Trimmed before the copy, so blanks around the name are neither kept nor saved.
    trim_blanks(text);
    // the field is kept NUL-padded whole, as it is printed from
    memset(cmpnyname, 0, sizeof cmpnyname);
    // The NUL is not copied; the zeroes just written end the name and wipe the tail of a longer
    // former one.
    memcpy(cmpnyname, text, strlen(text));
    if (!ini_putstr("cmpnyname", cmpnyname)) warn_notsaved();
    return 1;
}

void show_commsettings(HWND dlg)
{
    static const char *const formats[] = {"GTCO or KURTA", "GP-9"};
    static const char *const ports[] = {"COM1", "COM2", "COM3", "COM4"};
    const char *sizes[DIG_SIZES];
    // Only the pointers are copied; the texts stay in dig_sizes. The position in the list is the
    // size code.
    for (int i = 0; i < DIG_SIZES; i++) sizes[i] = dig_sizes[i].text;
    char use;
    int size, format, port, parity, wordlen, stopbits, plotport, singlepen, hpgl;
    // All ten values have to be received, though only the first four have controls.
    read_commsettings(&use, &size, &format, &port, &parity, &wordlen, &stopbits, &plotport, &singlepen, &hpgl);
    pl_check_dlg_button(dlg, COMM_USE, use == '1' ? BST_CHECKED : BST_UNCHECKED);
    settings_fillcombo(dlg, COMM_SIZE, sizes, DIG_SIZES, size);
    settings_fillcombo(dlg, COMM_FORMAT, formats, 2, format);
    settings_fillcombo(dlg, COMM_PORT, ports, 4, port);
}

int store_commsettings(HWND dlg)
{
    // The switch is kept as the character '1' or '0', not as a number.
    char use = pl_is_dlg_button_checked(dlg, COMM_USE) == BST_CHECKED ? '1' : '0';
    // The plotter-port keys have no control here: they go back to their
    // defaults (port 2, no parity, word length 1, stop bits 0, one pen off,
    // size code 1).
    if (!write_commsettings(use, settings_combosel(dlg, COMM_SIZE), settings_combosel(dlg, COMM_FORMAT),
                            settings_combosel(dlg, COMM_PORT), 0, 1, 0, 1, 0, 1))
        warn_notsaved();
    return 1;
}

}  // namespace

intptr_t CmpnyDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        HWND edit = pl_get_dlg_item(d, CMPNY_NAME);
        pl_send_message(edit, EM_LIMITTEXT, NAME_MAX, 0);
        // One byte longer than the field and zeroed, so the text is ended even if the field is
        // full to its last byte.
        char name[sizeof cmpnyname + 1] = "";
        memcpy(name, cmpnyname, sizeof cmpnyname);
        pl_set_window_text(edit, name);
        // Selects the whole name, so that typing replaces it.
        pl_send_message(edit, EM_SETSEL, 0, -1);
        pl_set_focus(edit);
    };
    return dialog_frame(dlg, msg, wp, init, FALSE, [](HWND d, WPARAM w) {
        return dialog_answer(d, w, CMPNY_OK, CMPNY_CANCEL, store_cmpnyname);
    });
}

intptr_t CommDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dialog_frame(dlg, msg, wp, show_commsettings, TRUE, [](HWND d, WPARAM w) {
        return dialog_answer(d, w, COMM_OK, COMM_CANCEL, store_commsettings);
    });
}

int cmpnydlg_run(HWND hwnd) { return pl_dialog_box("CmpnyDlg", hwnd, CmpnyDlgProc, 0) == 1 ? 1 : 0; }

// IDOK is 1, so this is the same test as for the company name.
int commdlg_run(HWND hwnd) { return pl_dialog_box("CommDlg", hwnd, CommDlgProc, 0) == IDOK ? 1 : 0; }
