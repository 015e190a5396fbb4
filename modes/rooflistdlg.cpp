/*
 * Runs a dialog that lets the user pick a section by name. The caller may first set a remembered
 * name and one to exclude, then runs the dialog and reads the choice back with ret_rooflist_name.
 * The choice travels through the static remembered buffer, which follows the selection from the
 * moment the list is filled. Closing by any of the handled buttons keeps the selected line, so
 * only the return value tells acceptance from cancelling.
 */
#include "modes/rooflistdlg.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"

namespace {
char remembered[21];
char excluded[21];

// Cuts the name to 20 characters and takes null as empty. The result counts the terminator: "ABC"
// returns 4.
int keep(char *dst, const char *src)
{
    snprintf(dst, 21, "%s", src ? src : "");
    return (int)strlen(dst) + 1;
}

std::string trim_upper(const char *s)
{
    std::string t(s);
    size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    // For "  ab " a is 2 and b is 3, so two characters are kept. A string of spaces alone has no
    // such positions and becomes empty.
    t = a == std::string::npos ? "" : t.substr(a, b - a + 1);
    for (char &c : t) c = (char)toupper((unsigned char)c);
    return t;
}

// The selected line becomes the remembered name, so that whatever is
// selected when the dialog goes away is the choice.
void keep_selection(HWND list)
{
    int sel = (int)pl_send_message(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    char buf[80] = "";
    // A line that would not fit with its terminator is not taken, and the earlier remembered name
    // stays.
    if (pl_send_message(list, LB_GETTEXTLEN, (WPARAM)sel, 0) >= (LRESULT)sizeof buf) return;
    pl_send_message(list, LB_GETTEXT, (WPARAM)sel, (LPARAM)buf);
    keep(remembered, buf);
}

void fill_list(HWND list, int param)
{
    SECREC r;
    // r reaches the list only after s_next_rec has filled it, so the record read by s_first_rec is
    // not itself listed.
    if (s_first_rec(&r) == 1)
        while (s_next_rec(&r) == 0) {
            std::string name = trim_upper(r.name);
            // Just param 0, the enclosing section, leaves out the excluded name. Both sides are
            // trimmed, so padding does not matter.
            if (param == 0 && strcasecmp(name.c_str(), trim_upper(excluded).c_str()) == 0) continue;
            pl_send_message(list, LB_ADDSTRING, 0, (LPARAM)name.c_str());
        }
    int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
    std::string shown;
    int sel = n > 0 ? 0 : -1;
    // The lines are read back from the list box, so that sel and rooflist_shown follow its order
    // even if it differs from the order of adding.
    for (int i = 0; i < n; i++) {
        char buf[80] = "";
        pl_send_message(list, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
        shown += std::string(buf) + "\n";
        // With param 0 the remembered name is preselected if present; otherwise the first line
        // stays selected.
        if (param == 0 && strcasecmp(buf, trim_upper(remembered).c_str()) == 0) sel = i;
    }
    snprintf(rooflist_shown, 500 * 22, "%s", shown.c_str());
    if (sel >= 0) pl_send_message(list, LB_SETCURSEL, (WPARAM)sel, 0);
}
}  // namespace

char rooflist_shown[500 * 22];

int set_rooflist_name(const char *name) { return keep(remembered, name); }
int set_rooflist_exclude(const char *name) { return keep(excluded, name); }
// dst must have room for 21 characters, as the copy is not bounded.
int ret_rooflist_name(char *dst)
{
    strcpy(dst, remembered);
    return (int)strlen(dst) + 1;
}

intptr_t RoofListDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND list = pl_get_dlg_item(dlg, 100);
    switch (msg) {
    case WM_INITDIALOG: {
        int param = (int)lp;
        center_dialog(dlg);
        pl_set_window_text(dlg, param == 0   ? "Select Enclosing Section"
                                : param == 1 ? "Select Reference Section"
                                             : "Select Section");
        fill_list(list, param);
        // Records the preselected line at once, so accepting without a click still yields a name.
        // An empty list has no selection and leaves the remembered name alone.
        keep_selection(list);
        pl_set_focus(list);
        // FALSE tells the dialog manager that the focus has been set here and must not be moved to
        // its default control.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 100:
            if (HIWORD(wp) == LBN_SELCHANGE) keep_selection(list);
            return TRUE;
        case 101:
            keep_selection(list);
            pl_end_dialog(dlg, 1);
            return TRUE;
        case 102:
        case IDCANCEL:
            keep_selection(list);
            pl_end_dialog(dlg, 0);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int rooflistdlg_run(HWND owner, int param)
{
    // A result other than 1, a dialog that failed to open included, counts as not accepted.
    int ok = pl_dialog_box("RoofListDlg", owner, RoofListDlgProc, (LPARAM)param) == 1 ? 1 : 0;
    // The drawing under the list shows again at once, not only when the
    // command that asked goes back to the loop.
    if (hwnd_main) pl_update_window(hwnd_main);
    return ok;
}

