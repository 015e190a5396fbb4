// "Setup Materials": a sheet of four pages, one per material list, each a
// spreadsheet of id and description over a working copy of its list.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "estimate/dlgnum.h"
#include "estimate/setuplists.h"
#include "estimate/setuptables.h"
#include "platform/message.h"
#include "platform/propsheet.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/msgbox.h"
#include "services/spreadsheet.h"
#include "services/ssdata.h"

namespace {

enum { DESC_MAX = 50, ID_MAX = 3, PAGE_LINES = 12 };

// name is copied whole to and from MATDEF's name with memcpy, so the two arrays must keep the same
// size.
struct MATREC {
    int16_t id;
    char name[52];
};

// data and ctl stay null until the page is first shown, so the functions below test them before
// use.
struct MATPAGE {
    bool initialised;
    SSDATA *data;
    HWND ctl;
};

// Line i of a page's grid stands for work[k][i]; adding and deleting must keep the two in step.
std::vector<MATREC> work[MATLIST_COUNT];
MATPAGE pages[MATLIST_COUNT];
bool centred, applied;
HWND sheet;

// Cuts the text to the column's maxchars; the added 1 is room for the terminator.
void set_cell(SSDATA *d, int line, int col, const char *text)
{
    snprintf(d->cells[line][col], (size_t)d->cols[col].maxchars + 1, "%s", text);
}

// A line for record r at the end of the page's data; 0 when refused.
int add_line(SSDATA *d, const MATREC &r)
{
    int line = ss_addline(d);
    if (line < 0) return 0;
    char id[16];
    snprintf(id, sizeof id, "%d", r.id);
    set_cell(d, line, 0, id);
    set_cell(d, line, 1, r.name);
    return 1;
}

// Builds the grid from the working list when the page is first shown. The page is marked
// initialised before anything can fail, so a failed attempt is not repeated.
void init_page(HWND page, int k)
{
    MATPAGE &p = pages[k];
    p.initialised = true;
    sheet = pl_get_parent(page);
    p.data = ss_newdata("MatPageHandler");
    if (!p.data) return;
    SSDATA *d = p.data;
    d->ncols = 2;
    define_sscolumn(&d->cols[0], "ID#", ID_MAX, ID_MAX, 1, 0, 0, "");
    define_sscolumn(&d->cols[1], "Description", DESC_MAX, DESC_MAX, 0, 0, 0, "");
    d->fitwidth = 1;
    d->markers = 1;
    // Records after a refused line are not shown but remain in work, and read_page leaves them as
    // they were.
    for (const MATREC &r : work[k])
        if (!add_line(d, r)) break;
    p.ctl = ss_create_grid(page, d, PAGE_LINES, 0);
}

void close_page(int k) { ss_destroy_grid(&pages[k].ctl, &pages[k].data); }

// Each line gives the record at its position its id and name.
void read_page(int k)
{
    MATPAGE &p = pages[k];
    if (!p.data) return;
    // Sent before reading so that a cell still being edited reaches the data.
    if (p.ctl) pl_send_message(p.ctl, WM_SSCOMMIT, 0, 0);
    SSDATA *d = p.data;
    // Bounded by both lengths: with 12 lines and 14 records, the last two records keep their id
    // and name.
    for (int i = 0; i < d->nlines && i < (int)work[k].size(); i++) {
        // Text without a leading number reads as 0.
        work[k][(size_t)i].id = (int16_t)atoi(d->cells[i][0]);
        snprintf(work[k][(size_t)i].name, sizeof work[k][(size_t)i].name, "%s", d->cells[i][1]);
    }
}

// Adds a record with the lowest free id to the working list, then a line for it to the grid.
void add_material(int k)
{
    MATPAGE &p = pages[k];
    // Tested before work grows, so a full grid does not gain a record without a line.
    if (p.data && p.data->nlines >= SS_MAXLINES) {
        error_box("WARNING: Maximum number of spreadsheet lines reached.");
        return;
    }
    std::vector<int16_t> ids;
    for (const MATREC &r : work[k]) ids.push_back(r.id);
    MATREC r{};
    r.id = setup_newid(ids.data(), (int)ids.size(), 0);
    snprintf(r.name, sizeof r.name, "%s", "New Material");
    work[k].push_back(r);
    if (!p.data) return;
    if (!add_line(p.data, r)) return;
    // The grid is told only once the new line is in its data.
    pl_send_message(p.ctl, WM_SSAPPENDED, 0, 0);
}

// Deletes the line being edited from both the working list and the grid.
void delete_material(int k)
{
    MATPAGE &p = pages[k];
    if (!p.data) return;
    int line = p.data->editline;
    if (line < 0) {
        error_box("WARNING: No material has been selected!");
        return;
    }
    if (line < (int)work[k].size()) work[k].erase(work[k].begin() + line);
    pl_send_message(p.ctl, WM_SSCOMMIT, 0, 0);
    // The line chosen before the commit is put back, so that WM_SSDELETELINE removes the one
    // already erased from work.
    p.data->editline = line;
    pl_send_message(p.ctl, WM_SSDELETELINE, 0, 0);
}

// Coming back to a page keeps its grid and the edits in it.
void show_page(HWND page, int k)
{
    if (!pages[k].initialised) init_page(page, k);
}

void leave_page(int k)
{
    if (pages[k].ctl) pl_send_message(pages[k].ctl, WM_SSCOMMIT, 0, 0);
}

intptr_t page_command(HWND, WPARAM wp, int k)
{
    if (HIWORD(wp) != BN_CLICKED) return FALSE;
    if (LOWORD(wp) == MATPAGE_ADD) add_material(k);
    else if (LOWORD(wp) == MATPAGE_DELETE) delete_material(k);
    else return FALSE;
    return TRUE;
}

const PAGESTEPS STEPS = {show_page, leave_page, read_page, close_page, page_command};

// A dialog procedure receives no page number, so each page gets its own instance with K built in.
template <int K> intptr_t MatPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    return MatPageHandler(page, msg, wp, lp, K);
}

// The edited lists become the tables; 0 when memory ran short (every
// table kept as it was).
int put_in_place()
{
    // Works in two passes: all four new lists are built first, and only then are the old ones
    // freed. Running out of memory in the fourth list therefore cannot leave the first three
    // replaced.
    MATDEF *heads[MATLIST_COUNT] = {};
    for (int k = 0; k < MATLIST_COUNT; k++) {
        MATDEF **tail = &heads[k];
        for (const MATREC &r : work[k]) {
            MATDEF *m = table_newrec<MATDEF>();
            if (!m) {
                // Starting as null, the heads not reached yet are harmless here; finished lists
                // and the partial one are freed alike.
                for (MATDEF *&h : heads) table_freelist(&h);
                return 0;
            }
            m->id = r.id;
            memcpy(m->name, r.name, sizeof m->name);
            *tail = m;
            tail = &m->next;
        }
    }
    for (int k = 0; k < MATLIST_COUNT; k++) {
        table_freelist(&matdef_lists[k]);
        matdef_lists[k] = heads[k];
    }
    return 1;
}

}  // namespace

intptr_t MatPageHandler(HWND page, UINT msg, WPARAM wp, LPARAM lp, int k)
{
    return sheet_page_proc(page, msg, wp, lp, k, &centred, &applied, STEPS);
}

// Edits all four lists in one sheet and returns 0 whatever the outcome. Every list is copied up
// front, so a page that was never opened puts back the same records.
int setupmaterials_fn(HWND parent)
{
    centred = applied = false;
    sheet = nullptr;
    for (int k = 0; k < MATLIST_COUNT; k++) {
        pages[k] = MATPAGE{};
        work[k].clear();
        for (MATDEF *m = matdef_lists[k]; m; m = m->next) {
            MATREC r{};
            r.id = m->id;
            memcpy(r.name, m->name, sizeof r.name);
            r.name[sizeof r.name - 1] = 0;
            work[k].push_back(r);
        }
    }
    static const char *const titles[MATLIST_COUNT] = {"     System     ", "     Deck     ", "     Substrate     ",
                                                      "     Insulation     "};
    // The position in titles and procs is the index into matdef_lists, so the three orders must
    // agree.
    static const DLGPROC procs[MATLIST_COUNT] = {MatPageProc<0>, MatPageProc<1>, MatPageProc<2>, MatPageProc<3>};
    PROPSHEETPAGE psp[MATLIST_COUNT];
    for (int k = 0; k < MATLIST_COUNT; k++)
        psp[k] = PROPSHEETPAGE{sizeof(PROPSHEETPAGE), PSP_USETITLE, "MatPageDlg", procs[k], titles[k], 0};
    PROPSHEETHEADER h{sizeof h,     PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK, parent, "Setup Materials",
                      MATLIST_COUNT, 0, psp, propsheet_cb};
    pl_property_sheet(&h);
    for (int k = 0; k < MATLIST_COUNT; k++) close_page(k);
    if (parent) pl_update_window(parent);
    // The file is written only if the sheet was applied and the new tables are in place.
    if (applied && put_in_place()) write_plnrmat();
    for (std::vector<MATREC> &w : work) w.clear();
    return 0;
}
