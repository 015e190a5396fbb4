// The Section Summary command: the working list of sections, the sheet of
// four spreadsheet pages over it, the write-back on OK and the print options.
#include "estimate/secsummsheet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>

#include "estimate/dlgnum.h"
#include "estimate/roofprops.h"
#include "estimate/summrep.h"
#include "model/commitmark.h"
#include "model/project.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/propsheet.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/msgbox.h"
#include "services/spreadsheet.h"
#include "services/ssdata.h"

// Runs the Section Summary command around one working list of sections. secsumm_fn builds the
// list, shows the sheet, closes the grids, writes the list back if the sheet was applied, and
// frees it. A page is filled when first shown, and its edits go from the cells to the list in
// apply_page; the files change only in writeout_secsumm_inflist, inside one commit. The print
// button merely presses OK, and the report follows a successful write.
SECSUMM_LIST *secsumm_inflist = nullptr;
// Element 0 chooses the compressed form and the other eight choose the tables. The values outlive
// the dialog, so it next opens with the last choice.
int secsumm_printopts[SECSUMM_NPRINTOPTS] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
// An entry is null until its page is first shown, and filling and applying skip a null entry.
SSDATA *secsumm_pagedata[SECSUMM_NPAGES] = {};

namespace {

enum { PRINT_BUTTON = 100, PAGE_LINES = 12 };
enum { PO_COMPRESSED = 100, PO_EXPANDED = 101, PO_OK = 102, PO_CANCEL = 103 };

// The check box of each table option, in the order of secsumm_printopts.
const int PO_BOXES[SECSUMM_NPRINTOPTS - 1] = {200, 201, 204, 202, 203, 205, 206, 207};

// The sheet's procedures share this state at file level, so secsumm_fn must reset it before each
// run.
bool applied, printing, centred;
bool filled[SECSUMM_NPAGES];
HWND sheet, grids[SECSUMM_NPAGES];

void (*const FILLERS[SECSUMM_NPAGES])() = {fill_secsumm_section, fill_secsumm_lowarea, fill_secsumm_crickets,
                                           fill_secsumm_layers};
void (*const APPLIERS[SECSUMM_NPAGES])() = {apply_secsumm_section, apply_secsumm_lowarea, apply_secsumm_crickets,
                                            apply_secsumm_layers};

void open_page(HWND page, int k)
{
    // Set before anything can fail, so a page that got no data isn't tried again at every showing.
    filled[k] = true;
    sheet = pl_get_parent(page);
    secsumm_pagedata[k] = ss_newdata("SecSummPageHandler");
    if (!secsumm_pagedata[k]) return;
    // The data gets its columns and lines before the grid is created over it.
    FILLERS[k]();
    grids[k] = ss_create_grid(page, secsumm_pagedata[k], PAGE_LINES, WS_CLIPCHILDREN);
}

// Whether both records are stored as the same bytes.
bool infrec_same(const INFREC *a, const INFREC *b)
{
    // Comparing the encoded forms keeps padding bytes, which may differ between equal structs, out
    // of the result.
    unsigned char ba[INFREC_SIZE], bb[INFREC_SIZE];
    infrec_encode(a, ba);
    infrec_encode(b, bb);
    return memcmp(ba, bb, INFREC_SIZE) == 0;
}

void close_page(int k) { ss_destroy_grid(&grids[k], &secsumm_pagedata[k]); }

void commit_cell(int k)
{
    // Sent rather than posted, because apply_page reads the cells right after and needs the one
    // still being edited.
    if (secsumm_pagedata[k] && grids[k]) pl_send_message(grids[k], WM_SSCOMMIT, 0, 0);
}

void show_page(HWND page, int k)
{
    if (!filled[k]) open_page(page, k);
}

void apply_page(int k)
{
    // A page that was never shown has no data, so its fields keep their stored values.
    if (!secsumm_pagedata[k]) return;
    commit_cell(k);
    APPLIERS[k]();
}

intptr_t page_command(HWND page, WPARAM wp, int k)
{
    if (LOWORD(wp) != PRINT_BUTTON || HIWORD(wp) != BN_CLICKED) return FALSE;
    commit_cell(k);
    // The command keeps the tool windows greyed around the whole sheet:
    // the options dialog must not give them back when it closes.
    if (pl_dialog_box("SecSummPODlg", page, SecSummPODlgProc, 0) == IDOK) {
        pl_update_window(page);
        // This only records the wish to print. secsumm_fn acts on it after the sheet has closed
        // and the records are written.
        printing = true;
        // Posted, so this handler returns before the sheet deals with OK and closes.
        pl_post_message(pl_get_parent(page), PSM_PRESSBUTTON, PSBTN_OK, 0);
    } else pl_update_window(page);
    return TRUE;
}

const PAGESTEPS STEPS = {show_page, commit_cell, apply_page, close_page, page_command};

// A dialog procedure has no parameter for a page number, so each page gets its own instance with K
// built in.
template <int K> intptr_t SecSummPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    return SecSummPageHandler(page, msg, wp, lp, K);
}

}  // namespace

intptr_t SecSummPageHandler(HWND page, UINT msg, WPARAM wp, LPARAM lp, int k)
{
    return sheet_page_proc(page, msg, wp, lp, k, &centred, &applied, STEPS);
}

intptr_t SecSummPODlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        // Any value other than 1 selects the expanded form.
        int radio = secsumm_printopts[0] == 1 ? PO_COMPRESSED : PO_EXPANDED;
        pl_check_radio_button(d, PO_COMPRESSED, PO_EXPANDED, radio);
        for (int i = 0; i < SECSUMM_NPRINTOPTS - 1; i++)
            pl_check_dlg_button(d, PO_BOXES[i], secsumm_printopts[i + 1] == 1 ? BST_CHECKED : BST_UNCHECKED);
        pl_set_focus(pl_get_dlg_item(d, radio));
    };
    return dialog_frame(dlg, msg, wp, init, FALSE, [](HWND d, WPARAM w) -> intptr_t {
        switch (LOWORD(w)) {
        case PO_OK:
        case IDOK:
            // The options are stored only on OK, so Cancel keeps the earlier ones. Box i goes to
            // element i + 1, because element 0 holds the form.
            secsumm_printopts[0] = pl_is_dlg_button_checked(d, PO_COMPRESSED) == BST_CHECKED ? 1 : 0;
            for (int i = 0; i < SECSUMM_NPRINTOPTS - 1; i++)
                secsumm_printopts[i + 1] = pl_is_dlg_button_checked(d, PO_BOXES[i]) == BST_CHECKED ? 1 : 0;
            pl_end_dialog(d, IDOK);
            return TRUE;
        case PO_CANCEL:
        case IDCANCEL: pl_end_dialog(d, 0); return TRUE;
        default: return FALSE;
        }
    });
}

int init_secsumm_inflist()
{
    free_secsumm_inflist();
    SECREC rec;
    // Without any section there is no list, and the caller shows no sheet.
    if (s_first_rec(&rec) == -1) return 0;
    // The first record is already in rec, so w starts at a dummy 0 and the step fetches the
    // second. A continue in the body still runs that step.
    for (int w = 0; w != -1; w = s_next_rec(&rec)) {
        if (rec.flags & SEC_DELETED) continue;
        SECSUMM_LIST *node = new (std::nothrow) SECSUMM_LIST{};
        if (!node) {
            error_box("ERROR(init_secsumm_inflist): Could not allocate memory!");
            // The nodes made so far stay in the list; secsumm_fn frees them and doesn't open the
            // sheet.
            return 0;
        }
        // A record that cannot be read is left out, so OK never writes over it.
        if (s_get_rec(rec.index, &node->sect) < 0 || i_get_rec(node->sect.infindex, &node->inf) != INFREC_SIZE) {
            char text[160];
            snprintf(text, sizeof text, "ERROR(init_secsumm_inflist): Could not read the roof properties of section %s.",
                     rec.name);
            error_box(text);
            delete node;
            continue;
        }
        // PROJECT goes to the head whenever it is read, and other names step over it. Reading
        // Roof, PROJECT, attic gives PROJECT, attic, Roof, which is the line order of the pages.
        SECSUMM_LIST **at = &secsumm_inflist;
        if (secsumm_inflist && strcasecmp(node->sect.name, "PROJECT") != 0) {
            while (*at && (strcasecmp((*at)->sect.name, "PROJECT") == 0 ||
                           strcasecmp((*at)->sect.name, node->sect.name) <= 0))
                at = &(*at)->next;
        }
        node->next = *at;
        *at = node;
    }
    return 1;
}

int writeout_secsumm_inflist()
{
    static const COMMITFILE files[] = {{"FILE00.I80", COMMIT_RECORDS}, {"FILE00.S80", COMMIT_RECORDS}};
    // Both files belong to one commit, so a failure halfway can be cancelled as a whole. If it
    // can't begin, nothing is written.
    if (!commit_begin("Section Summary", files, 2)) return 0;
    int ok = 1;
    // The first failed write sets ok to 0 and ends the loop.
    for (SECSUMM_LIST *n = secsumm_inflist; ok && n; n = n->next) {
        INFREC old;
        // If the old record can't be read there is nothing to compare with: the new one is
        // written, but the section isn't flagged.
        int had = i_get_rec(n->sect.infindex, &old) == INFREC_SIZE;
        // A section none of whose cells changed is neither written nor flagged.
        if (had && infrec_same(&old, &n->inf)) continue;
        ok = i_put_rec(n->sect.infindex, &n->inf) == INFREC_SIZE;
        // Two tests apply: different bytes are enough to store the record, while infrec_changed
        // decides whether the section is also marked as changed.
        if (ok && had && infrec_changed(&old, &n->inf) == 1) {
            n->sect.flags |= SEC_CHANGED;
            ok = s_put_rec(n->sect.index, &n->sect) >= 0;
        }
    }
    if (!ok) {
        commit_cancel();
        return 0;
    }
    return commit_end() ? 1 : 0;
}

void free_secsumm_inflist()
{
    while (SECSUMM_LIST *n = secsumm_inflist) {
        // The head moves on before the delete, so secsumm_inflist ends as null and a second call
        // does nothing.
        secsumm_inflist = n->next;
        delete n;
    }
}

int secsumm_fn(HWND hwnd)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    applied = printing = centred = false;
    sheet = nullptr;
    for (int k = 0; k < SECSUMM_NPAGES; k++) {
        filled[k] = false;
        grids[k] = nullptr;
        secsumm_pagedata[k] = nullptr;
    }
    static const char *const titles[SECSUMM_NPAGES] = {
        "          Section          ", "          Low/High Area          ", "          Crickets          ",
        "          Layers          "};
    static const DLGPROC procs[SECSUMM_NPAGES] = {SecSummPageProc<0>, SecSummPageProc<1>, SecSummPageProc<2>,
                                                  SecSummPageProc<3>};
    PROPSHEETPAGE psp[SECSUMM_NPAGES];
    for (int k = 0; k < SECSUMM_NPAGES; k++)
        psp[k] = PROPSHEETPAGE{sizeof(PROPSHEETPAGE), PSP_USETITLE, "SecSummPageDlg", procs[k], titles[k], 0};
    int result = 0;
    if (init_secsumm_inflist() == 1) {
        PROPSHEETHEADER h{sizeof h,       PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK, hwnd, "Section Summary",
                          SECSUMM_NPAGES, 0, psp, propsheet_cb};
        pl_property_sheet(&h);
        // Runs for every page, shown or not, while the list still exists.
        for (int k = 0; k < SECSUMM_NPAGES; k++) close_page(k);
        if (hwnd) pl_update_window(hwnd);
        // If the sheet wasn't applied, result stays 0: nothing is written and nothing is printed.
        if (applied) {
            HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
            result = writeout_secsumm_inflist();
            pl_set_cursor(cursor);
        }
    }
    // Reached whether or not the list was complete, so a partial one is freed too.
    free_secsumm_inflist();
    // Printing waits for result 1, so a failed write gives no report.
    if (printing && result == 1)
        secsumm_rep(secsumm_printopts[0], secsumm_printopts[1], secsumm_printopts[2], secsumm_printopts[3],
                    secsumm_printopts[4], secsumm_printopts[5], secsumm_printopts[6], secsumm_printopts[7],
                    secsumm_printopts[8]);
    return result;
}
