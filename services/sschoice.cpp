/*
 * Asks the user for one value in a modal dialog and leaves it as text in ss_choice. The list
 * dialogs receive a single number that carries both the list kind and whether a cell or a column
 * is meant; ss_initchoice decodes it to fill the list, and ss_readchoice decodes it again to turn
 * the selection into the stored text. ss_cellchoice leaves the value to its caller, while
 * ss_columnchange writes it to every line. The value and the normal_ fields are shared globals, so
 * two choices cannot run side by side.
 */
#include "services/sschoice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "services/fontlist.h"
#include "services/handles.h"
#include "services/spreadsheet.h"
#include "services/ssgrid.h"

char ss_choice[256];

void (*ss_fillmaterials_hook)(HWND combo) = nullptr;
void (*ss_selectmaterial_hook)(HWND combo, int material, int warn) = nullptr;
void (*ss_fillletterschemes_hook)(HWND box, int combo, const char *exclude) = nullptr;
void (*ss_selectletterscheme_hook)(HWND combo, const char *name, int warn) = nullptr;
void (*ss_letterschemeinfo_hook)(HWND dlg, int id1, int id2, int id3, int brief, const char *scheme,
                                 double thickness) = nullptr;

namespace {

// A fixed list: its title (the label is "&<title>:"), its entries and the
// code each one stores, and the entry chosen when no code matches the cell.
struct LISTKIND {
    const char *title;
    const char *entries[5];
    // One character per entry, in the same order. Its length also decides how many entries are
    // offered, so a new entry needs its code here; lists filled elsewhere have none.
    const char *codes;
    int fallback;
};

// YESNO includes the fallback, while NHQA leaves it to the row, because some of those lists fall
// back to None (0) and others to All (3).
#define YESNO {"Yes", "No"}, "YN", 0
#define NHQA {"None", "Half", "Quarter", "All"}, "NHQA"

// Indexed by choice kind, so the order of the rows is fixed by the SSCHOICE_ values: Font Name
// must stay at 21 and the last row at 25.
const LISTKIND kinds[SSCHOICE_LAST + 1] = {
    {nullptr, {}, "", 0},
    {"Material", {}, "", 0},
    {"Letter Scheme", {}, "", 0},
    {"Valley/Hip Design", {"Cut", "Laced", "Mitred", "Fibreglass", "Fibreboard"}, "CLMGB", 0},
    {"Reuse Partial Panels", NHQA, 0},
    {"Use Half Panels", YESNO},
    {"Mitred Panel Pricing Options", {"Average Bd Ft", "Maximum Bd Ft", "Normal Bd Ft"}, "AMN", 0},
    {"One/Two Piece", {"One Piece", "Two Piece"}, "12", 0},
    {"Optimize Fill", YESNO},
    {"Cricket Fill Reuse", NHQA, 3},
    {"Material Sub Type", {"Taper", "Fill"}, "TF", 0},
    {"Unit of Measure", {"Item", "Board Feet", "Square Feet"}, "IBS", 0},
    {"Show Header", YESNO},
    {"Continue Header", YESNO},
    {"Taper Fill Reuse", NHQA, 3},
    {"Reuse Partial Cricket Panels", NHQA, 0},
    {"Panel Type", {"Normal", "Valley", "Hip", "Tandem"}, "NVHG", 0},
    {"Fill Type", {"Normal", "Tandem"}, "NG", 0},
    {"Optimize Base", YESNO},
    {"Optimize Overlay", YESNO},
    {"Optimize Thermal", YESNO},
    {"Font Name", {}, "", 0},
    {"Add Base At Low/High Area", YESNO},
    {"Add Overlay At Low/High Area", YESNO},
    {"Add Thermal At Low/High Area", YESNO},
    {"Cricket Stacking", {"None", "Double", "Triple", "Quadruple"}, "NDTQ", 0},
};
#undef YESNO
#undef NHQA

// What "SSNormalDlg" shows: copies of the column's descriptor.
char normal_title[256], normal_units[12];
int normal_maxchars, normal_uppercase;

// Undoes the packing of the dialog parameter: kind 3 is sent as 4 for a cell and 5 for a column,
// and both halve to 2 and give 3 again. The odd one marks the column.
int kind_of(int param) { return param / 2 + 1; }
bool column_mode(int param) { return param % 2 == 1; }

// The entry whose code is the cell text, without regard to case.
int preselect(const LISTKIND &k, const char *text)
{
    // With the codes "NHQA" the text "q" gives 2, Quarter. An empty cell matches no code and takes
    // the fallback.
    for (int i = 0; k.codes[i]; i++) {
        char code[2] = {k.codes[i], 0};
        if (strcasecmp(code, text) == 0) return i;
    }
    return k.fallback;
}

// With nothing selected the hook is still called, with an empty name.
void show_info(HWND dlg)
{
    HWND combo = pl_get_dlg_item(dlg, SSC_VALUE);
    char name[256] = "";
    int sel = (int)pl_send_message(combo, CB_GETCURSEL, 0, 0);
    if (sel >= 0) pl_send_message(combo, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)name);
    if (ss_letterschemeinfo_hook) ss_letterschemeinfo_hook(dlg, SSC_INFO1, SSC_INFO2, SSC_INFO3, 1, name, 0.0);
}

const char *list_dialog(int kind) { return kind == SSCHOICE_LETTERSCHEME ? "SSSpecialSortDlg" : "SSSpecialDlg"; }

}  // namespace

void ss_initchoice(HWND dlg, int param)
{
    int kind = kind_of(param);
    if (kind < 1 || kind > SSCHOICE_LAST) return;
    const LISTKIND &k = kinds[kind];
    bool column = column_mode(param);
    char label[300];
    snprintf(label, sizeof label, "&%s:", k.title);
    pl_set_window_text(dlg, column ? "Column Change" : k.title);
    pl_set_dlg_item_text(dlg, SSC_LABEL, label);
    HWND combo = pl_get_dlg_item(dlg, SSC_VALUE);
    pl_send_message(combo, CB_RESETCONTENT, 0, 0);
    if (kind == SSCHOICE_MATERIAL) {
        if (ss_fillmaterials_hook) ss_fillmaterials_hook(combo);
        // Text that is not a number selects as material 0.
        if (!column && ss_selectmaterial_hook) ss_selectmaterial_hook(combo, atoi(ss_choice), 0);
    } else if (kind == SSCHOICE_LETTERSCHEME) {
        if (ss_fillletterschemes_hook) ss_fillletterschemes_hook(combo, 1, "");
        if (!column && ss_selectletterscheme_hook) ss_selectletterscheme_hook(combo, ss_choice, 0);
    } else {
        for (int i = 0; k.codes[i]; i++) pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM)k.entries[i]);
    }
    // A column change starts at the first entry, since its cells may differ. For a cell, the
    // material and letter-scheme lists keep the selection their hook made, and the fixed lists
    // look up the code. An empty list reports -1, which leaves nothing selected.
    int sel = column ? 0
            : kind <= SSCHOICE_LETTERSCHEME ? (int)pl_send_message(combo, CB_GETCURSEL, 0, 0)
                                             : preselect(k, ss_choice);
    pl_send_message(combo, CB_SETCURSEL, (WPARAM)sel, 0);
    // Setting the selection by message sends no CBN_SELCHANGE, so the information has to be filled
    // in here once.
    if (kind == SSCHOICE_LETTERSCHEME) show_info(dlg);
}

int ss_readchoice(HWND dlg, int param)
{
    int kind = kind_of(param);
    HWND combo = pl_get_dlg_item(dlg, SSC_VALUE);
    int sel = (int)pl_send_message(combo, CB_GETCURSEL, 0, 0);
    if (sel < 0 || kind < 1 || kind > SSCHOICE_LAST) return 0;
    char text[300] = "";
    pl_send_message(combo, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)text);
    if (kind == SSCHOICE_MATERIAL) {
        int number = -1;
        // Only the leading number of a material entry is stored; an entry that does not start with
        // one counts as no choice.
        if (sscanf(text, "%d", &number) != 1) return 0;
        snprintf(ss_choice, sizeof ss_choice, "%d", number);
    } else if (kind == SSCHOICE_LETTERSCHEME) {
        snprintf(ss_choice, sizeof ss_choice, "%s", text);
    } else {
        // The position in the list is the index into codes, so the combo box must keep the entries
        // in the order they were added.
        if (sel >= (int)strlen(kinds[kind].codes)) return 0;
        ss_choice[0] = kinds[kind].codes[sel];
        ss_choice[1] = 0;
    }
    return 1;
}

intptr_t SSSpecialDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        // Kept with the window because the later WM_COMMAND messages do not carry the parameter.
        pl_set_window_long(dlg, GWLP_USERDATA, lp);
        ss_initchoice(dlg, (int)lp);
        pl_set_focus(pl_get_dlg_item(dlg, SSC_VALUE));
        // FALSE tells the dialog manager that the focus has already been set; TRUE would let it
        // choose the control.
        return FALSE;
    case WM_COMMAND: {
        int param = (int)pl_get_window_long(dlg, GWLP_USERDATA);
        switch (LOWORD(wp)) {
        case SSC_VALUE:
            if (HIWORD(wp) == CBN_SELCHANGE && kind_of(param) == SSCHOICE_LETTERSCHEME) show_info(dlg);
            return TRUE;
        case SSC_OK:
            // With no entry selected (an empty list) nothing is chosen.
            pl_end_dialog(dlg, ss_readchoice(dlg, param));
            return TRUE;
        case SSC_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

// Free-text entry for a whole column. It takes no parameter and reads the normal_ copies, which
// ss_columnchange must fill before opening it.
intptr_t SSNormalDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        char label[300];
        snprintf(label, sizeof label, "&%s:", normal_title);
        pl_set_dlg_item_text(dlg, SSC_LABEL, label);
        pl_set_dlg_item_text(dlg, SSC_UNITS, normal_units);
        HWND edit = pl_get_dlg_item(dlg, SSC_VALUE);
        pl_send_message(edit, EM_LIMITTEXT, (WPARAM)normal_maxchars, 0);
        DWORD style = (DWORD)pl_get_window_long(edit, GWL_STYLE);
        pl_set_window_long(edit, GWL_STYLE, normal_uppercase ? (style | ES_UPPERCASE) : (style & ~(DWORD)ES_UPPERCASE));
        pl_set_window_text(edit, "");
        pl_set_focus(edit);
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case SSC_OK: {
            char text[1024] = "";
            pl_get_dlg_item_text(dlg, SSC_VALUE, text, sizeof text);
            // A negative precision would mean no limit at all, so a negative maxchars is turned
            // into 0. An empty box is a valid answer too: OK then gives every line an empty value.
            snprintf(ss_choice, sizeof ss_choice, "%.*s", normal_maxchars < 0 ? 0 : normal_maxchars, text);
            pl_end_dialog(dlg, 1);
            return TRUE;
        }
        case SSC_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int ss_cellchoice(HWND control, SSDATA *data)
{
    if (!data || data->editline == -1 || data->editcol < 0 || data->editcol >= data->ncols) return 0;
    const SSCOLUMN &col = data->cols[data->editcol];
    if (col.choicekind < 1 || col.choicekind > SSCHOICE_LAST || col.readonly) return 0;
    ss_choice[0] = 0;
    // The start text comes from the edit box and not from the cell, because it may hold typing
    // that is not committed yet.
    if (HWND edit = (HWND)pl_get_window_long(control, SSWW_EDIT)) pl_get_window_text(edit, ss_choice, sizeof ss_choice);
    HWND parent = pl_get_parent(control);
    if (col.choicekind == SSCHOICE_FONT) return select_font(parent, ss_choice, 1);
    return modal_dialog(list_dialog(col.choicekind), parent, SSSpecialDlgProc, 2 * col.choicekind - 2) == 1;
}

// Unlike ss_cellchoice this also accepts kind 0, free text. Any dialog result other than 1 leaves
// the cells as they were.
void ss_columnchange(HWND control, SSDATA *data)
{
    if (!data || data->pressedcol < 0 || data->pressedcol >= data->ncols) return;
    int c = data->pressedcol;
    const SSCOLUMN &col = data->cols[c];
    if (col.readonly || col.choicekind < 0 || col.choicekind > SSCHOICE_LAST) return;
    HWND parent = pl_get_parent(control);
    intptr_t r;
    if (col.choicekind == SSCHOICE_TEXT) {
        snprintf(normal_title, sizeof normal_title, "%s", col.title);
        snprintf(normal_units, sizeof normal_units, "%s", col.units);
        normal_maxchars = col.maxchars;
        normal_uppercase = col.uppercase;
        r = modal_dialog("SSNormalDlg", parent, SSNormalDlgProc, 0);
    } else if (col.choicekind == SSCHOICE_FONT) {
        // Cleared so that no value from an earlier choice is passed in as the start text.
        ss_choice[0] = 0;
        r = select_font(parent, ss_choice, 2);
    } else {
        r = modal_dialog(list_dialog(col.choicekind), parent, SSSpecialDlgProc, 2 * col.choicekind - 1);
    }
    if (r != 1) return;
    for (int l = 0; l < data->nlines; l++) ss_setcell(data, l, c, ss_choice);
}
