/*
 * Gives several marked crickets of the current section the same new width. multwacrik_fn runs the
 * dialog, whose OK leaves the answer in multwa_crik, multwa_count and multwa_width, checks that
 * answer and hands it to multwacrik_doit. The list box text doubles as the data: column 0 holds
 * the group letter, columns 2 to 4 the cricket number and column 6 onward the kind's name, and the
 * helpers read them back from there. A change to the line format therefore has to be made in the
 * kinds table, kind_of and line_number together.
 */
#include "crickets/multwacrik.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "crickets/wacricket.h"
#include "edit/itemundo.h"
#include "edit/sectguards.h"
#include "estimate/dlgnum.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/redraw.h"

int multwa_crik[CRIK_MAXIMUM];
int multwa_count;
double multwa_width;

namespace {

// The kinds that can be width adjusted: stored code, name and group letter
// under Normal and under Perpendicular widths.
struct WAKIND {
    int code;
    const char *format;
    char normal, perp;
};
const WAKIND kinds[] = {
    {6, "  %3d Full", 'B', 'A'},        {4, "  %3d Long", 'A', 'A'},
    {5, "  %3d Wide", 'B', 'A'},        {2, "  %3d Quarter", 'A', 'A'},
    {7, "  %3d Four Sided", 'A', 'A'},  {10, "  %3d Full Snub Nosed", 'B', 'B'},
    {13, "  %3d Long Snub Nosed", 'A', 'C'}, {11, "  %3d Wide Snub Nosed", 'B', 'B'},
    {12, "  %3d Quarter Snub Nosed", 'A', 'C'},
};

// The name begins at offset 6 in both strings, since "%3d" is as long as the three columns it
// prints. The whole rest is compared, so Full does not match Full Snub Nosed. Null for an unknown
// name.
const WAKIND *kind_of(const char *line)
{
    for (const WAKIND &k : kinds)
        if (std::strcmp(line + 6, k.format + 6) == 0) return &k;
    return nullptr;
}

// For "A  12 Wide" the three columns are " 12", and atoi skips the blank and gives 12.
int line_number(const char *line) { return std::atoi(std::string(line + 2, 3).c_str()); }

void line_text(HWND list, int i, char *buf, int size)
{
    buf[0] = 0;
    if (pl_send_message(list, LB_GETTEXTLEN, (WPARAM)i, 0) < size) pl_send_message(list, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
}

void mark_all(HWND dlg, int on)
{
    HWND list = pl_get_dlg_item(dlg, 102);
    pl_send_message(list, LB_SETSEL, (WPARAM)on, (LPARAM)-1);
    pl_send_message(list, LB_SETCARETINDEX, 0, 0);
}

}  // namespace

void multwacrik_init(HWND dlg)
{
    HWND list = pl_get_dlg_item(dlg, 102);
    subclass_shiftlist(list);
    SHPREC r;
    int number = 0, points = 0;
    for (int ok = f_get_rec(SHP_CRICKETS, f_ret_head(SHP_CRICKETS), &r); ok != -1; ok = f_next_rec(SHP_CRICKETS, &r)) {
        // A cricket's points come first and its separator closes it, with minus the kind code in
        // y: -4.0 gives a Long line. A separator with no points before it gets no line.
        if (r.x != SEP_X) {
            points++;
            continue;
        }
        for (const WAKIND &k : kinds) {
            if (points == 0 || r.y != -(double)k.code) continue;
            char line[40];
            snprintf(line, sizeof line, k.format, number);
            pl_send_message(list, LB_ADDSTRING, 0, (LPARAM)line);
        }
        // Counted for crickets without a line too, so the number stays the position in the list of
        // crickets that multwacrik_doit puts into cur_cricket.
        number++;
        points = 0;
    }
    pl_send_message(list, LB_SETCARETINDEX, 0, 0);
    HWND combo = pl_get_dlg_item(dlg, 105);
    pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM) "Normal");
    pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM) "Perpendicular");
    pl_send_message(combo, CB_SETCURSEL, (WPARAM)(crik_widthtype == 1 ? 1 : 0), 0);
    set_dlgnum(dlg, 106, 0.0, 6, 4, 0);
    // Lines were added with a blank group letter; this fills it in and reads the combo, so the
    // selection must be set before.
    multwacrik_setgroups(dlg);
    pl_set_focus(list);
}

void multwacrik_setgroups(HWND dlg)
{
    HWND list = pl_get_dlg_item(dlg, 102);
    int perp = pl_send_dlg_item_message(dlg, 105, CB_GETCURSEL, 0, 0) == 1;
    int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
    int caret = (int)pl_send_message(list, LB_GETCARETINDEX, 0, 0);
    int top = (int)pl_send_message(list, LB_GETTOPINDEX, 0, 0);
    for (int i = 0; i < n; i++) {
        char line[40];
        line_text(list, i, line, sizeof line);
        const WAKIND *k = kind_of(line);
        if (!k) continue;
        line[0] = perp ? k->perp : k->normal;
        // A list box cannot change a line in place. The mark goes with the deleted line, so it is
        // read first and set again on the new one.
        int sel = (int)pl_send_message(list, LB_GETSEL, (WPARAM)i, 0) > 0;
        pl_send_message(list, LB_DELETESTRING, (WPARAM)i, 0);
        pl_send_message(list, LB_INSERTSTRING, (WPARAM)i, (LPARAM)line);
        pl_send_message(list, LB_SETSEL, (WPARAM)sel, (LPARAM)i);
    }
    pl_send_message(list, LB_SETCARETINDEX, (WPARAM)caret, 0);
    pl_send_message(list, LB_SETTOPINDEX, (WPARAM)top, 0);
}

int multwacrik_getmarked(HWND dlg)
{
    HWND list = pl_get_dlg_item(dlg, 102);
    int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
    char first = 0;
    bool mixed = false;
    multwa_count = 0;
    for (int i = 0; i < n && multwa_count < CRIK_MAXIMUM; i++) {
        if (pl_send_message(list, LB_GETSEL, (WPARAM)i, 0) <= 0) continue;
        char line[40];
        line_text(list, i, line, sizeof line);
        if (!first) first = line[0];
        else if (line[0] != first) mixed = true;
        multwa_crik[multwa_count++] = line_number(line);
    }
    // Declining clears the count but still ends the dialog with 1; multwacrik_fn then stops on the
    // zero count.
    if (mixed && pl_message_box(nullptr, "Crickets from different groups are about to be adjusted.  OK?",
                                "Multiple Width Adjust Crickets", MB_YESNO | MB_TASKMODAL) != IDYES)
        multwa_count = 0;
    crik_widthtype = pl_send_dlg_item_message(dlg, 105, CB_GETCURSEL, 0, 0) == 1 ? 1 : 0;
    multwa_width = get_dlgnum(dlg, 106, 6);
    return 1;
}

namespace {

intptr_t multwacrik_command(HWND dlg, WPARAM wp)
{
    switch (LOWORD(wp)) {
    case 103: mark_all(dlg, 1); return TRUE;
    case 104: mark_all(dlg, 0); return TRUE;
    case 105:
        if (HIWORD(wp) == CBN_SELCHANGE) multwacrik_setgroups(dlg);
        return TRUE;
    default: return dialog_answer(dlg, wp, 100, 101, multwacrik_getmarked);
    }
}

}  // namespace

intptr_t MultWACrikDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dialog_frame(dlg, msg, wp, multwacrik_init, FALSE, multwacrik_command);
}

int multwacrik_doit(HWND hwnd)
{
    std::unique_ptr<WACRIKREC> st(new (std::nothrow) WACRIKREC());
    std::unique_ptr<UNDO_MULTWA> u(new (std::nothrow) UNDO_MULTWA());
    if (!st || !u) {
        error_box("ERROR(multwacrik_doit): Could not allocate memory!");
        return 0;
    }
    // The snapshot must be taken before the first cricket is changed, because it is the state undo
    // goes back to.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    const int kept = cur_cricket;
    const double width = unscl_num(multwa_width);
    for (int i = 0; i < multwa_count; i++) {
        // The two width_adjust calls get no cricket number; they work on cur_cricket, which is put
        // back after the loop.
        cur_cricket = multwa_crik[i];
        int done = 0;
        if (width_adjust_start(st.get(), 1)) {
            begin_drawing(hwnd);
            done = width_adjust_apply(st.get(), width, 1);
            end_drawing(hwnd);
        }
        if (done) {
            // The undo record lists just the crickets that were changed; a refused one is reported
            // and the loop goes on.
            u->crik[u->n++] = multwa_crik[i];
        } else {
            char text[80];
            snprintf(text, sizeof text, "WARNING: Cricket %d was not width adjusted.", multwa_crik[i]);
            error_box(text);
        }
    }
    cur_cricket = kept;
    mark_sect_changed(1);
    record_shapestep(38, u.get(), UNDO_MULTWA_SIZE, recording, undo_multwa_encode);
    prompt_set("");
    reopen_cursect(0);
    crik_cache_valid = 0;
    request_redraw(0, 0);
    return 1;
}

int multwacrik_fn(HWND hwnd)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    if (!need_current_section()) return 0;
    intptr_t r = modal_dialog("MultWACrikDlg", hwnd, MultWACrikDlgProc, 0);
    if (hwnd_main) pl_update_window(hwnd_main);
    if (r != 1) return 1;
    if (multwa_count == 0) return 0;
    // Written as a negated test so that a width that is not a number is refused along with zero
    // and negative ones.
    if (!(multwa_width > 0.0)) {
        error_box("ERROR(multwacrik_fn): Invalid cricket width.");
        return 0;
    }
    return multwacrik_doit(hwnd);
}
