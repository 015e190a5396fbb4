// Stand-in: no letter schemes, so lists stay empty and lines blank.
#include "estimate/letterlist_standin.h"

#include <cstdio>
#include <initializer_list>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/msgbox.h"

// Combo and list boxes have different reset messages, so combo must match the kind of box.
void fill_letterschemelist(HWND box, int combo, const char *)
{
    pl_send_message(box, combo ? (UINT)CB_RESETCONTENT : (UINT)LB_RESETCONTENT, 0, 0);
}

// On an empty combo box, selecting entry 0 selects nothing. The warning follows only when warn is
// exactly 1.
void init_letterscheme(HWND combo, const char *name, int warn)
{
    pl_send_message(combo, CB_SETCURSEL, 0, 0);
    if (warn != 1) return;
    char msg[300];
    // A null name is printed as empty text, because %s must not be given a null pointer.
    snprintf(msg, sizeof msg, "WARNING(init_letterscheme): Can't find letter scheme %s.", name ? name : "");
    error_box(msg);
}

void show_letterschemeinfo(HWND dlg, int id1, int id2, int id3, int, const char *, double)
{
    for (int id : {id1, id2, id3}) pl_set_dlg_item_text(dlg, id, "");
}
