/*
 * Runs the letter scheme manager, from the dialog that lists the schemes to creating, editing and
 * deleting one. open_or_delete copies the typed name into ltr_name, and the chosen action works on
 * that global. Creating and editing fill ltr_info and ltr_panels, run the editor dialog on them,
 * and finish in save_and_print or free_ltrpanels, so no panels stay behind between actions.
 * ltr_printflag is cleared at the start of both and carries the editor's Print button to
 * save_and_print.
 */
#include "estimate/ltrmanager.h"
#include "platform/files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "estimate/letterscheme.h"
#include "estimate/ltrmulti.h"
#include "estimate/ltrsingle.h"
#include "estimate/summrep.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "platform/writegate.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "view/redraw.h"

namespace {

enum { LD_COMBO = 100, LD_OPEN = 102, LD_DELETE = 103, LD_CLOSE = 104, LD_INFO1 = 130, LD_INFO2 = 131, LD_INFO3 = 132 };

LRESULT combo_msg(HWND dlg, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, LD_COMBO, msg, wp, lp);
}

// Index of the list entry equal to name without regard to case, or -1.
int find_entry(HWND dlg, const char *name)
{
    int n = (int)combo_msg(dlg, CB_GETCOUNT);
    for (int i = 0; i < n; i++) {
        char text[LTR_NAMELEN] = "";
        // Such a text would overrun the buffer, as CB_GETLBTEXT takes no size; it could not equal
        // ltr_name either, which is no longer than the buffer.
        if ((int)combo_msg(dlg, CB_GETLBTEXTLEN, (WPARAM)i) >= (int)sizeof text) continue;
        combo_msg(dlg, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        if (strcasecmp(text, name) == 0) return i;
    }
    return -1;
}

void show_info(HWND dlg, const char *name)
{
    show_letterschemeinfo(dlg, LD_INFO1, LD_INFO2, LD_INFO3, 1, name, 0.0);
}

void show_typed(HWND dlg)
{
    char text[LTR_NAMELEN] = "";
    pl_get_dlg_item_text(dlg, LD_COMBO, text, sizeof text);
    show_info(dlg, text);
}

// On CBN_SELCHANGE the edit field still holds the old text, so the new choice is fetched from the
// list by its index.
void show_selected(HWND dlg)
{
    char text[LTR_NAMELEN] = "";
    int sel = (int)combo_msg(dlg, CB_GETCURSEL);
    if (sel >= 0 && (int)combo_msg(dlg, CB_GETLBTEXTLEN, (WPARAM)sel) < (int)sizeof text)
        combo_msg(dlg, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)text);
    show_info(dlg, text);
}

// The typed name, blanks off at both ends, into ltr_name; upper case, as
// the names the program creates are (the field's filter types it so).
void take_name(HWND dlg)
{
    char text[LTR_NAMELEN] = "";
    pl_get_dlg_item_text(dlg, LD_COMBO, text, sizeof text);
    // For " ab1 " s moves past the first blank, n drops from 4 to 3 as the last one is cut, and
    // ltr_name becomes "AB1". Blanks alone give an empty name.
    char *s = text;
    while (*s == ' ') s++;
    size_t n = strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = '\0';
    // The cast is needed because toupper is undefined for negative char values other than EOF.
    for (char *c = s; *c; c++) *c = (char)toupper((unsigned char)*c);
    snprintf(ltr_name, sizeof ltr_name, "%s", s);
}

void open_or_delete(HWND dlg, bool open)
{
    take_name(dlg);
    // An empty name counts as not found, so it ends in one of the two warnings. Otherwise a listed
    // name is edited or deleted, and an unlisted one is created when opening.
    bool found = ltr_name[0] && find_entry(dlg, ltr_name) >= 0;
    if (found && open) edit_letterscheme(dlg);
    else if (found) delete_letterscheme(dlg);
    else if (!open) error_box("WARNING: Can't delete non-existent letter scheme.");
    else if (ltr_name[0]) create_letterscheme(dlg);
    else error_box("WARNING: Can't create unnamed letter scheme.");
    // The lines are refreshed from the field, since the scheme may have been changed, created or
    // deleted.
    show_typed(dlg);
}

// Saves the edited scheme; the summary is printed only for a scheme that
// was written.
void save_and_print(HWND manager, bool add)
{
    bool written = write_letterinfo() == 1;
    // The name is looked up first because CB_ADDSTRING would list it a second time.
    if (written && add && find_entry(manager, ltr_name) < 0) combo_msg(manager, CB_ADDSTRING, 0, (LPARAM)ltr_name);
    // The panels can go before the report, which runs with the scheme's file opened again.
    free_ltrpanels();
    if (!written || ltr_printflag != 1) return;
    if (open_storefile(ltr_name, 5, 1) < 0) return;
    ltrsumm_rep(ltr_name);
    close_storefile(5);
}

}  // namespace

void create_letterscheme(HWND manager)
{
    ltr_printflag = 0;
    int type = (int)pl_dialog_box("LtrTypeDlg", manager, LtrTypeDlgProc, 0);
    // Cancel gives 2, so anything but the two types stops here, before ltr_info is touched.
    if (type != 0 && type != 1) return;
    init_letterinfo(type);
    // The set-up dialog runs after init_letterinfo, so it starts from the defaults and an empty
    // panel list.
    int setup = type == 1 ? (int)pl_dialog_box("MultiDlg", manager, MultiDlgProc, 0)
                          : (int)pl_dialog_box("SingleDlg", manager, SingleDlgProc, 0);
    // The editor opens only when the set-up ended with 1; cancelling either one drops the panels
    // and writes no file.
    if (setup == 1 && pl_dialog_box("EditLtrDlg", manager, EditLtrDlgProc, 0) == 1) {
        save_and_print(manager, true);
        return;
    }
    free_ltrpanels();
}

void edit_letterscheme(HWND manager)
{
    ltr_printflag = 0;
    // A scheme that cannot be read is left alone: nothing is written under its name.
    if (!read_letterinfo()) return;
    if (pl_dialog_box("EditLtrDlg", manager, EditLtrDlgProc, 0) == 1) {
        // No entry is added, since the name was found in the list before the edit began.
        save_and_print(manager, false);
        return;
    }
    free_ltrpanels();
}

void delete_letterscheme(HWND manager)
{
    char text[LTR_NAMELEN + 64];
    snprintf(text, sizeof text, "About to Delete Letter Scheme: %s", ltr_name);
    // With no owner window, MB_TASKMODAL is what blocks the program's other windows until the
    // question is answered.
    if (pl_message_box(nullptr, text, "Delete Letter Scheme", MB_OKCANCEL | MB_TASKMODAL) != IDOK) return;
    std::string file = std::string(ltr_name) + ".L80", path;
    if (l_filepath(file.c_str(), &path) && pl_write_point()) pl_unlink(path.c_str());
    int i = find_entry(manager, ltr_name);
    if (i >= 0) combo_msg(manager, CB_DELETESTRING, (WPARAM)i);
    // Index -1 clears both the selection and the edit field, so show_typed then finds no name.
    combo_msg(manager, CB_SETCURSEL, (WPARAM)-1);
}

intptr_t LetterDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        HWND combo = pl_get_dlg_item(d, LD_COMBO);
        fill_letterschemelist(combo, 1, "");
        // One less than the name buffers hold, which leaves room for the terminator.
        combo_msg(d, CB_LIMITTEXT, LTR_NAMELEN - 1);
        subclass_namefield(combo, 0);
        pl_set_focus(combo);
    };
    return dialog_frame(dlg, msg, wp, init, FALSE, [](HWND d, WPARAM w) -> intptr_t {
        switch (LOWORD(w)) {
        case LD_COMBO:
            // A double click on an entry does the same as the Open button.
            if (HIWORD(w) == CBN_DBLCLK) open_or_delete(d, true);
            else if (HIWORD(w) == CBN_SELCHANGE) show_selected(d);
            else if (HIWORD(w) == CBN_EDITCHANGE) show_typed(d);
            return TRUE;
        case LD_OPEN: open_or_delete(d, true); return TRUE;
        case LD_DELETE: open_or_delete(d, false); return TRUE;
        case LD_CLOSE:
        case IDCANCEL: pl_end_dialog(d, 0); return TRUE;
        default: return FALSE;
        }
    });
}

// Gives the scheme type as the dialog's result: 0 for single-slope, 1 for multi-slope, and 2,
// which is neither, for Cancel.
intptr_t LtrTypeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        // One choice is checked from the start, so accepting at once gives 0, single-slope.
        pl_check_dlg_button(d, 100, BST_CHECKED);
        pl_check_dlg_button(d, 101, BST_UNCHECKED);
        pl_set_focus(pl_get_dlg_item(d, 100));
    };
    return dialog_frame(dlg, msg, wp, init, FALSE, [](HWND d, WPARAM w) -> intptr_t {
        switch (LOWORD(w)) {
        case 102: pl_end_dialog(d, pl_is_dlg_button_checked(d, 101) == BST_CHECKED ? 1 : 0); return TRUE;
        case 103:
        case IDCANCEL: pl_end_dialog(d, 2); return TRUE;
        default: return FALSE;
        }
    });
}

int letterscheme_fn(HWND parent)
{
    modal_dialog("LetterDlg", parent, LetterDlgProc, 0);
    if (parent) pl_update_window(parent);
    // The redraw is requested however the dialog was left, since schemes may have been changed
    // before it was closed.
    request_redraw(0, 0);
    return 1;
}
