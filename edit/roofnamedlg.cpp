/*
 * Asks for a section name in a modal dialog and hands back the trimmed, upper-case result.
 * roofnamedlg_run and the dialog procedure communicate through the buffer kept: a rename loads it
 * before the dialog opens, take_name fills it on OK, and the caller's buffer is written only after
 * that.
 */
#include "edit/roofnamedlg.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "edit/sectguards.h"
#include "model/folderlist.h"
#include "model/records.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"

namespace {

char kept[SEC_NAMELEN + 1];

// Leading and trailing blanks off, at most 20 characters kept.
void trimmed(const char *src, char *dst)
{
    snprintf(dst, SEC_NAMELEN + 1, "%s", src);
    trim_blanks(dst);
}

// OK is enabled only while something other than blanks is in the box; this runs at start and again
// after each edit.
void update_ok(HWND dlg)
{
    char text[64] = "", t[SEC_NAMELEN + 1];
    pl_get_dlg_item_text(dlg, 100, text, sizeof text);
    trimmed(text, t);
    pl_enable_window(pl_get_dlg_item(dlg, 101), t[0] != '\0');
}

// A name of blanks only is no name: the dialog ends as if cancelled.
int take_name(HWND dlg)
{
    char text[64] = "";
    pl_get_dlg_item_text(dlg, 100, text, sizeof text);
    trimmed(text, kept);
    if (!kept[0]) return 0;
    for (char *c = kept; *c; c++) *c = (char)toupper((unsigned char)*c);
    return 1;
}

}  // namespace

intptr_t RoofNameDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        HWND edit = pl_get_dlg_item(dlg, 100);
        char start[SEC_NAMELEN + 1];
        if (lp == ROOFNAME_RENAME) {
            pl_set_window_text(dlg, "Rename Roof Section");
            pl_set_dlg_item_text(dlg, 99, "Roof Section &Name:");
            snprintf(start, sizeof start, "%s", kept);
        } else {
            next_section_name(start);
        }
        pl_send_message(edit, EM_LIMITTEXT, SEC_NAMELEN, 0);
        pl_set_window_text(edit, start);
        // Selects the whole text, so that typing replaces the proposed name.
        pl_send_message(edit, EM_SETSEL, 0, -1);
        update_ok(dlg);
        pl_set_focus(edit);
        // FALSE tells the dialog manager that the focus has already been set here.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 100:
            if (HIWORD(wp) == EN_CHANGE) update_ok(dlg);
            return TRUE;
        default: return dialog_answer(dlg, wp, 101, 102, take_name);
        }
    default: return FALSE;
    }
}

int roofnamedlg_run(HWND owner, char *name, int size, int param)
{
    // Must come before the dialog runs, since WM_INITDIALOG takes its starting text from kept.
    if (param == ROOFNAME_RENAME) snprintf(kept, sizeof kept, "%s", name);
    int ok = modal_dialog("RoofNameDlg", owner, RoofNameDlgProc, (LPARAM)param) == 1;
    if (hwnd_main) pl_update_window(hwnd_main);
    // With size 0 nothing is copied; the name can still be read with ret_roofname.
    if (ok && size > 0) snprintf(name, (size_t)size, "%s", kept);
    return ok ? 1 : 0;
}

int ret_roofname(char *dst)
{
    strcpy(dst, kept);
    return (int)strlen(dst) + 1;
}
