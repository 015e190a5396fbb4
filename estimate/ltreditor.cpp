// "EditLtrDlg": the panels of the scheme being edited in a spreadsheet.
#include <cstdio>
#include <cstring>

#include "estimate/letterscheme.h"
#include "estimate/ltrmanager.h"
#include "estimate/ltrmulti.h"
#include "estimate/ltrsingle.h"
#include "model/lengthtext.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/msgbox.h"
#include "services/spreadsheet.h"
#include "services/ssdata.h"

namespace {

enum { ED_OK = 100, ED_ADD = 101, ED_REGEN = 102, ED_PRINT = 103, ED_CANCEL = 104 };

// One sheet exists at a time: open_sheet sets both pointers, close_sheet frees what they hold and
// clears them.
SSDATA *data;
HWND ctl;

void set_cell(int line, int col, const char *text)
{
    // The text is cut to the column's own limit, so the columns must be defined before any cell is
    // set.
    snprintf(data->cells[line][col], (size_t)data->cols[col].maxchars + 1, "%s", text);
}

void set_numcell(int line, int col, double v)
{
    char text[8];
    // At most four decimals and six characters: 2.5 shows as "2.5", and 12.12345 is cut to
    // "12.123".
    format_num(v, text, 6, 4);
    set_cell(line, col, text);
}

void set_caption(HWND dlg)
{
    char w[10], l[10], caption[LTR_NAMELEN + 80];
    format_num(ltr_info.width, w, 9, 4);
    format_num(ltr_info.length, l, 9, 4);
    snprintf(caption, sizeof caption, "Setup Letter Scheme: %s     %s (%s x %s)", ltr_name, ltr_info.desc, w, l);
    pl_set_window_text(dlg, caption);
}

void close_sheet()
{
    // The grid goes before the data it was created on, and the cleared pointers make a second call
    // do nothing.
    if (ctl) pl_destroy_window(ctl);
    if (data) free_ssdata(data);
    ctl = nullptr;
    data = nullptr;
}

// The data and control for the panels of ltr_panels; 0 after the message
// when memory is short.
int open_sheet(HWND dlg)
{
    data = ss_newdata("EditLtrDlgProc");
    if (!data) return 0;
    data->ncols = 6;
    define_sscolumn(&data->cols[0], "Panel", 7, 7, 0, 0, 0, "");
    define_sscolumn(&data->cols[1], "Repeat", 7, 7, 0, 0, 0, "");
    define_sscolumn(&data->cols[2], "Min Thick", 6, 6, 0, 0, 0, "in");
    define_sscolumn(&data->cols[3], "Max Thick", 6, 6, 0, 0, 0, "in");
    define_sscolumn(&data->cols[4], "Fill Thick", 6, 6, 0, 0, 0, "in");
    define_sscolumn(&data->cols[5], "Slope", 6, 6, 0, 0, 0, "in/ft");
    data->fitwidth = 1;
    data->markers = 0;
    // Lines are added in list order, so line i shows panel i; read_back relies on this pairing.
    // The cells hold copies of the text, not pointers into the nodes.
    for (LTRNODE *n = ltr_panels; n; n = n->next) {
        int line = ss_addline(data);
        if (line < 0) break;
        set_cell(line, 0, n->p.name);
        set_cell(line, 1, n->p.suffix);
        set_numcell(line, 2, n->p.tmin);
        set_numcell(line, 3, n->p.tmax);
        set_numcell(line, 4, n->p.fill);
        set_numcell(line, 5, n->p.slope);
    }
    ctl = ss_create_grid(dlg, data, 10, 0);
    return 1;
}

void add_panel()
{
    // Tested before the panel is appended, so a full sheet does not get a panel without a line.
    if (data->nlines >= SS_MAXLINES) {
        error_box("WARNING: Maximum number of spreadsheet lines reached.");
        return;
    }
    // append_ltrpanel has already shown its message when it fails.
    if (!append_ltrpanel("", "", 0, 0, 0, 0)) return;
    int line = ss_addline(data);
    if (line < 0) return;
    // The four number columns start at "0" like the new panel's values; name and repeat stay
    // blank.
    for (int c = 2; c < 6; c++) set_cell(line, c, "0");
    pl_send_message(ctl, WM_SSAPPENDED, 0, 0);
}

double cell_value(int line, int col)
{
    // Works on a copy, because eval_lengthtext rewrites its text in place and the cell must keep
    // what was typed.
    char text[8];
    snprintf(text, sizeof text, "%s", data->cells[line][col]);
    eval_lengthtext(text, 6);
    return parse_length(text);
}

// The lines shown give their panels; panels past the last line keep theirs.
void read_back()
{
    LTRNODE *n = ltr_panels;
    // Lines and nodes advance together, and the loop ends with whichever runs out first.
    for (int i = 0; i < data->nlines && i < SS_MAXLINES && n; i++, n = n->next) {
        snprintf(n->p.name, sizeof n->p.name, "%.7s", data->cells[i][0]);
        snprintf(n->p.suffix, sizeof n->p.suffix, "%.7s", data->cells[i][1]);
        n->p.tmin = (float)cell_value(i, 2);
        n->p.tmax = (float)cell_value(i, 3);
        n->p.fill = (float)cell_value(i, 4);
        n->p.slope = (float)cell_value(i, 5);
    }
}

void finish(HWND dlg)
{
    // The order matters: the commit comes before read_back, which sees only what is in the cells,
    // and the sheet is closed last because that frees them.
    pl_send_message(ctl, WM_SSCOMMIT, 0, 0);
    read_back();
    close_sheet();
    pl_end_dialog(dlg, 1);
}

// Nothing is read back from the cells; the callers drop the panel list when the dialog's result is
// not 1.
void cancel(HWND dlg)
{
    close_sheet();
    pl_end_dialog(dlg, 0);
}

void regenerate(HWND dlg)
{
    pl_send_message(ctl, WM_SSCOMMIT, 0, 0);
    // The scheme's type chooses the set-up dialog: 1 is multi-slope, anything else single-slope.
    intptr_t r = ltr_info.type == 1 ? pl_dialog_box("MultiDlg", dlg, MultiDlgProc, 0)
                                    : pl_dialog_box("SingleDlg", dlg, SingleDlgProc, 0);
    // Unless the set-up ends with 1, the open sheet stays as it is.
    if (r != 1) return;
    // The cells are copies of the panels, so the sheet is rebuilt from ltr_panels and the caption
    // from ltr_info. If the rebuild fails, the editor ends as if cancelled.
    close_sheet();
    set_caption(dlg);
    if (!open_sheet(dlg)) pl_end_dialog(dlg, 0);
}

}  // namespace

intptr_t EditLtrDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        set_caption(dlg);
        if (!open_sheet(dlg)) {
            pl_end_dialog(dlg, 0);
            return TRUE;
        }
        pl_set_focus(pl_get_dlg_item(dlg, ED_OK));
        // FALSE keeps the focus on the OK button, where it was just set.
        return FALSE;
    // These two messages do the same as the OK and Cancel buttons.
    case WM_SSENTER: finish(dlg); return TRUE;
    case WM_SSESCAPE: cancel(dlg); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ED_OK: finish(dlg); return TRUE;
        case ED_ADD: add_panel(); return TRUE;
        case ED_REGEN: regenerate(dlg); return TRUE;
        case ED_PRINT:
            // Set before the dialog ends, because the code that opened it looks at the flag
            // afterwards. That code clears it before each run, so plain OK leaves it 0.
            ltr_printflag = 1;
            finish(dlg);
            return TRUE;
        case ED_CANCEL:
        case IDCANCEL: cancel(dlg); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
