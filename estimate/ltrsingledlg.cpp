// "SingleDlg": the settings of a single-slope scheme, generated on
// "Generate Scheme".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "estimate/dlgnum.h"
#include "estimate/letterscheme.h"
#include "estimate/ltrdlg.h"
#include "estimate/ltrsingle.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"

namespace {

// Control ids of "SingleDlg"; they must agree with the dialog template.
enum {
    ID_DESC = 100, ID_WIDTH = 101, ID_LENGTH = 102, ID_TMIN = 103, ID_TMAX = 104, ID_SLOPE = 105,
    ID_MAXREP = 106, ID_REPNAME = 107, ID_VALLEY = 108, ID_HIP = 109, ID_SEQ = 110, ID_MINLETTER = 111,
    ID_DBL = 112, ID_NSPECIAL = 113, ID_SPECIAL = 114, ID_DBLSPECIAL = 115, ID_REPSPECIAL = 116,
    ID_GENERATE = 117, ID_CANCEL = 118, ID_SEP = 119, ID_USECONST = 120, ID_CONST = 121, ID_SKIP = 122,
    ID_SLOPEPREFIX = 123,
};

// The position of an item is the value stored in the scheme, so the order of the items must not
// change. Items are added without clearing the list, so each combo is filled once.
void fill_combo(HWND dlg, int id, std::initializer_list<const char *> items, int sel)
{
    for (const char *s : items) pl_send_dlg_item_message(dlg, id, CB_ADDSTRING, 0, (LPARAM)s);
    pl_send_dlg_item_message(dlg, id, CB_SETCURSEL, (WPARAM)sel, 0);
}

// No selection is reported as -1 and is taken as the first item, so a stored setting is never
// negative.
int combo_sel(HWND dlg, int id)
{
    int v = (int)pl_send_dlg_item_message(dlg, id, CB_GETCURSEL, 0, 0);
    return v < 0 ? 0 : v;
}

int checked(HWND dlg, int id) { return pl_is_dlg_button_checked(dlg, id) == BST_CHECKED ? 1 : 0; }

void enable(HWND dlg, int id, bool on) { pl_enable_window(pl_get_dlg_item(dlg, id), on ? TRUE : FALSE); }

// Enables the controls that matter for the current choices. It changes no values: read_dialog also
// reads the disabled controls, so their settings are kept in the scheme.
void apply_rules(HWND dlg)
{
    bool special = combo_sel(dlg, ID_NSPECIAL) != 0;
    bool alpha = combo_sel(dlg, ID_SEQ) == 0;
    enable(dlg, ID_SEP, combo_sel(dlg, ID_REPNAME) != 0);
    enable(dlg, ID_SPECIAL, special);
    enable(dlg, ID_DBLSPECIAL, special);
    // Numeric naming treats the special letter as a prefix on each panel, so there are no separate
    // special panels to repeat.
    enable(dlg, ID_REPSPECIAL, special && alpha);
    enable(dlg, ID_DBL, alpha);
    enable(dlg, ID_CONST, checked(dlg, ID_USECONST) == 1);
}

// Loads the controls from ltr_info without changing it. The scheme's settings are written back
// only when "Generate Scheme" is pressed.
void init(HWND dlg)
{
    const LTRINFO &f = ltr_info;
    ltr_caption(dlg, "Setup Single Slope Letter Scheme: %s");
    center_dialog(dlg);
    pl_set_dlg_item_text(dlg, ID_SLOPEPREFIX, "");
    pl_set_dlg_item_text(dlg, ID_DESC, f.desc);
    pl_send_dlg_item_message(dlg, ID_DESC, EM_LIMITTEXT, 25, 0);
    set_dlgnum(dlg, ID_WIDTH, f.width, 6, 4, 0);
    set_dlgnum(dlg, ID_LENGTH, f.length, 6, 4, 0);
    set_dlgnum(dlg, ID_TMIN, f.tmin, 6, 4, 0);
    set_dlgnum(dlg, ID_TMAX, f.tmax, 6, 4, 0);
    set_dlgnum(dlg, ID_SLOPE, f.slope, 6, 4, 0);
    ltr_set_letter(dlg, ID_VALLEY, f.valley);
    ltr_set_letter(dlg, ID_HIP, f.hip);
    char rep[16];
    snprintf(rep, sizeof rep, "%d", f.maxrep);
    pl_set_dlg_item_text(dlg, ID_MAXREP, rep);
    pl_send_dlg_item_message(dlg, ID_MAXREP, EM_LIMITTEXT, 6, 0);
    // A stored index outside its list falls back to the first item; for three items, 3 and -1 both
    // become 0.
    auto in = [](int v, int n) { return v >= 0 && v < n ? v : 0; };
    fill_combo(dlg, ID_REPNAME, {"No", "Numeric", "Fill"}, in(f.repname, 3));
    // This order must match the separator tables in make_repsuffix, which are indexed by the
    // stored position: "[ ]" is 5 in both.
    fill_combo(dlg, ID_SEP, {"None", "Space", "+", "-", "_", "[ ]", "( )", "{ }"}, in(f.separator, 8));
    fill_combo(dlg, ID_SEQ, {"Alpha", "Numeric"}, in(f.seqtype, 2));
    ltr_set_letter(dlg, ID_MINLETTER, f.minletter);
    pl_check_dlg_button(dlg, ID_DBL, f.dblletters == 1 ? BST_CHECKED : BST_UNCHECKED);
    pl_check_dlg_button(dlg, ID_SKIP, f.skipio == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Here the position is also a count: generate_singleslope uses nspecial as the number of
    // special panels in alphabetic naming.
    fill_combo(dlg, ID_NSPECIAL, {"None", "One", "Two"}, in(f.nspecial, 3));
    ltr_set_letter(dlg, ID_SPECIAL, f.specialletter);
    pl_check_dlg_button(dlg, ID_DBLSPECIAL, f.dblspecial == 1 ? BST_CHECKED : BST_UNCHECKED);
    pl_check_dlg_button(dlg, ID_REPSPECIAL, f.repspecial == 1 ? BST_CHECKED : BST_UNCHECKED);
    pl_check_dlg_button(dlg, ID_USECONST, f.useconst == 1 ? BST_CHECKED : BST_UNCHECKED);
    ltr_set_letter(dlg, ID_CONST, f.constletter);
    // Reads the combos and the check box, so it can run only after they have been set.
    apply_rules(dlg);
    pl_set_focus(pl_get_dlg_item(dlg, ID_DESC));
    pl_send_dlg_item_message(dlg, ID_DESC, EM_SETSEL, 0, -1);
}

// Stores the dialog directly in ltr_info, which is where generate_singleslope looks for its
// settings. The combo positions are stored as they are, as init expects to find them.
void read_dialog(HWND dlg)
{
    LTRINFO &f = ltr_info;
    pl_get_dlg_item_text(dlg, ID_DESC, f.desc, sizeof f.desc);
    ltr_read_panelsize(dlg, ID_WIDTH, ID_LENGTH);
    // Fields are narrowed to float here; the generation widens them to double again before it
    // computes the rise and the panel count.
    f.tmin = (float)get_dlgnum(dlg, ID_TMIN, 6);
    f.tmax = (float)get_dlgnum(dlg, ID_TMAX, 6);
    f.slope = (float)get_dlgnum(dlg, ID_SLOPE, 6);
    char rep[16] = "";
    pl_get_dlg_item_text(dlg, ID_MAXREP, rep, sizeof rep);
    // The field is 16-bit: a larger count is held at its largest, not wrapped.
    long r = strtol(rep, nullptr, 10);
    f.maxrep = (int16_t)(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
    f.repname = (int16_t)combo_sel(dlg, ID_REPNAME);
    f.separator = (int16_t)combo_sel(dlg, ID_SEP);
    f.seqtype = (int16_t)combo_sel(dlg, ID_SEQ);
    f.nspecial = (int16_t)combo_sel(dlg, ID_NSPECIAL);
    f.valley = ltr_get_letter(dlg, ID_VALLEY);
    f.hip = ltr_get_letter(dlg, ID_HIP);
    f.minletter = ltr_get_letter(dlg, ID_MINLETTER);
    f.specialletter = ltr_get_letter(dlg, ID_SPECIAL);
    f.constletter = ltr_get_letter(dlg, ID_CONST);
    // Check boxes are stored as exactly 1 or 0, because the generation and the naming test these
    // flags against 1.
    f.dblletters = checked(dlg, ID_DBL);
    f.dblspecial = checked(dlg, ID_DBLSPECIAL);
    f.repspecial = checked(dlg, ID_REPSPECIAL);
    f.useconst = checked(dlg, ID_USECONST);
    f.skipio = 0;
}

}  // namespace

intptr_t SingleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    // FALSE keeps the focus on the description, where init has put it.
    case WM_INITDIALOG: init(dlg); return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ID_REPNAME:
        case ID_SEQ:
        case ID_NSPECIAL:
            // Only a changed selection can alter which controls apply; other notifications of
            // these combos are absorbed.
            if (HIWORD(wp) == CBN_SELCHANGE) apply_rules(dlg);
            return TRUE;
        case ID_USECONST:
            if (HIWORD(wp) == BN_CLICKED) apply_rules(dlg);
            return TRUE;
        case ID_GENERATE:
            // The settings must be read before generating, since the panels are built from
            // ltr_info and not from the controls.
            read_dialog(dlg);
            generate_singleslope();
            pl_end_dialog(dlg, 1);
            return TRUE;
        case ID_CANCEL:
        // Escape arrives as IDCANCEL and ends the dialog like the Cancel button, with ltr_info as
        // it was.
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
