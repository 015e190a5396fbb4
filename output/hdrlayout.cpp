/*
 * Edits the elements of a title header as one linked list shown in five grids, one per sheet size.
 * hdrlayout_fn opens the store file, fills it with defaults when it holds no records, loads the
 * list, runs the property sheet and writes the list back only if the sheet was applied. A line
 * number in a grid is also the node's position in hdrrec_list, so adding and deleting change the
 * list and the created grids together. Names are shared by the sizes and travel through the list
 * at a page change; the other columns stay in their page's grid until it is applied.
 */
#include "output/hdrlayout.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/dlgnum.h"
#include "import/planbracket.h"
#include "model/geometry.h"
#include "model/header.h"
#include "model/lebytes.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "output/hdrdefault.h"
#include "output/hdrkeywords.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/propsheet.h"
#include "platform/window.h"
#include "services/fontlist.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "services/spreadsheet.h"
#include "services/sschoice.h"
#include "services/ssdata.h"
#include "services/ssgrid.h"
#include "view/worldmap.h"

HDRNODE *hdrrec_list = nullptr;

namespace {

enum { PAGE_ADD = 100, PAGE_DELETE = 101, FIXED_RECORDS = 13 };

// A page is built when it is first shown. created is set even if data could not be allocated, so
// the code that follows tests data as well.
struct HDRPAGE {
    bool created;
    SSDATA *data;
    HWND ctl;
};
HDRPAGE pages[HDR_NSIZES];
bool applied, centred;
HWND sheet;

void set_cell(SSDATA *d, int line, int col, const char *text)
{
    // Longer text is cut to the column's maxchars, so the columns must be defined before a cell is
    // filled.
    snprintf(d->cells[line][col], (size_t)d->cols[col].maxchars + 1, "%s", text);
}

void set_int(SSDATA *d, int line, int col, long v)
{
    char text[24];
    snprintf(text, sizeof text, "%ld", v);
    set_cell(d, line, col, text);
}

// Leading sign and digits; 0 without any.
int32_t cell_int(const char *text)
{
    // Out-of-range text is clamped instead of wrapping: "3000000000" gives 2147483647, and "12ab"
    // gives 12.
    long v = strtol(text, nullptr, 10);
    return (int32_t)(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

// Also runs for pages never shown, whose two pointers are still null from the reset in
// hdrlayout_fn.
void close_page(int s) { ss_destroy_grid(&pages[s].ctl, &pages[s].data); }

void create_page(HWND page, int s)
{
    HDRPAGE &p = pages[s];
    p.created = true;
    sheet = pl_get_parent(page);
    p.data = ss_newdata("HdrPageHandler");
    if (!p.data) return;
    // The grid window is created on data that already has its columns and lines.
    init_hdrlayoutsheet(s);
    p.ctl = ss_create_grid(page, p.data, 12, WS_CLIPCHILDREN);
}

// A dialog procedure has no parameter for the page, so each size gets its own instance with the
// size built in.
template <int S> intptr_t HdrPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    return HdrPageHandler(page, msg, wp, lp, S);
}

}  // namespace

int init_hdrrec_list()
{
    free_hdrrec_list();
    // tail is the link to fill next, so nodes keep file order and calloc's null ends the list.
    HDRNODE **tail = &hdrrec_list;
    HDRREC rec;
    for (int r = h_first_rec(&rec); r == 0; r = h_next_rec(&rec)) {
        HDRNODE *n = (HDRNODE *)calloc(1, sizeof(HDRNODE));
        if (!n) {
            // The part already loaded stays in the list; hdrlayout_fn frees it.
            error_box("ERROR(init_hdrrec_list): Could not allocate memory!");
            return 0;
        }
        n->rec = rec;
        // The old index is dropped because writeout_hdrrec_list numbers the nodes anew by
        // position.
        n->rec.index = 0;
        n->rec.cont = '0';
        *tail = n;
        tail = &n->next;
    }
    return 1;
}

void free_hdrrec_list()
{
    while (HDRNODE *n = hdrrec_list) {
        // The head moves on before the node is freed, so hdrrec_list ends null.
        hdrrec_list = n->next;
        free(n);
    }
}

int writeout_hdrrec_list()
{
    // The file is rebuilt whole and put in place in one step: a run killed
    // on the way leaves the layout it found.
    std::string bytes;
    int ok = h_read_whole(&bytes);
    if (bytes.size() < 2) bytes.resize(2, '\0');
    int i = 0;
    // sizeof does not evaluate its operand, so an empty list does no harm here.
    char bitmap[sizeof hdrrec_list->rec.name];
    for (HDRNODE *n = hdrrec_list; n; n = n->next, i++) {
        n->rec.index = (int16_t)i;
        // A bitmap element gets 100 for a name position of 0 or less. One added in the sheet
        // starts at 0, so unless edited it is stored with 100 and 100 on all sizes.
        if (i >= FIXED_RECORDS && parse_bmpkeyword(n->rec.name, bitmap))
            for (int s = 0; s < HDR_NSIZES; s++) {
                if (n->rec.namex[s] <= 0) n->rec.namex[s] = 100;
                if (n->rec.namey[s] <= 0) n->rec.namey[s] = 100;
            }
        h_put_bytes(&bytes, i, &n->rec);
    }
    // Elements deleted in the sheet stay in the file, flagged as skipped:
    // the file keeps its length.
    for (int k = i; i > 0 && k <= MAX_STORE_RECORDS && 2 + (size_t)HDRREC_SIZE * (k + 1) <= bytes.size(); k++) {
        // With 20 records in the file and 18 in the list, records 18 and 19 are flagged here and
        // the last index stored below is 17.
        HDRREC rec;
        hdrrec_decode((const unsigned char *)&bytes[2 + (size_t)HDRREC_SIZE * k], &rec);
        if (rec.cont == '1') continue;
        rec.cont = '1';
        rec.index = (int16_t)k;
        h_put_bytes(&bytes, k, &rec);
    }
    le_put16((unsigned char *)&bytes[0], (int16_t)(i - 1));
    // Nothing replaces the file if reading the old one failed.
    if (!ok || !h_replace(bytes)) ok = 0;
    if (!ok) error_box("ERROR(writeout_hdrrec_list): Could not write the header file.");
    return ok;
}

void init_hdrlayoutsheet(int s)
{
    SSDATA *d = pages[s].data;
    d->ncols = 9;
    d->nlines = 0;
    define_sscolumn(&d->cols[0], "Name", 19, 19, 0, 0, 0, "");
    define_sscolumn(&d->cols[1], "Show", 1, 2, 0, 1, 12, "");
    define_sscolumn(&d->cols[2], "Name X", 6, 6, 0, 0, 0, "in/1000");
    define_sscolumn(&d->cols[3], "Name Y", 6, 6, 0, 0, 0, "in/1000");
    define_sscolumn(&d->cols[4], "Value X", 6, 6, 0, 0, 0, "in/1000");
    define_sscolumn(&d->cols[5], "Value Y", 6, 6, 0, 0, 0, "in/1000");
    define_sscolumn(&d->cols[6], "Size", 3, 3, 0, 0, 0, "point");
    define_sscolumn(&d->cols[7], "Angle", 3, 3, 0, 0, 0, "degrees");
    define_sscolumn(&d->cols[8], "Font Name", 31, 31, 0, 0, SSCHOICE_FONT, "");
    d->fitwidth = 0;
    bool bad = false;
    for (HDRNODE *n = hdrrec_list; n; n = n->next) {
        int line = ss_addline(d);
        // Nodes beyond the last line the grid can take get no line; saving stops at nlines too, so
        // they keep their values.
        if (line < 0) break;
        const HDRREC &r = n->rec;
        // toupper needs an unsigned char value; a negative char would be undefined.
        char show = (char)toupper((unsigned char)r.show[s]);
        if (show != 'Y' && show != 'N') {
            // Only the cell becomes Y here; the record changes when the page is saved.
            bad = true;
            show = 'Y';
        }
        char text[2] = {show, '\0'};
        set_cell(d, line, 0, r.name);
        set_cell(d, line, 1, text);
        set_int(d, line, 2, r.namex[s]);
        set_int(d, line, 3, r.namey[s]);
        set_int(d, line, 4, r.valx[s]);
        set_int(d, line, 5, r.valy[s]);
        set_int(d, line, 6, r.size[s]);
        set_int(d, line, 7, r.angle[s]);
        // An empty font is shown as Courier New, and saving the page then stores that name.
        set_cell(d, line, 8, r.font[s][0] ? r.font[s] : "Courier New");
    }
    if (bad) error_box("WARNING: Bad Show was reset.");
}

// Copies one size's cells into the list; Name is left to ps_hdrlayout_getnames. A page never shown
// has no data and is skipped by apply_page, so its size keeps the loaded values.
void save_hdrlayoutsheet(int s)
{
    SSDATA *d = pages[s].data;
    bool badshow = false, badfont = false;
    HDRNODE *n = hdrrec_list;
    for (int i = 0; i < d->nlines && n; i++, n = n->next) {
        HDRREC &r = n->rec;
        char show = (char)toupper((unsigned char)d->cells[i][1][0]);
        if (show != 'Y' && show != 'N') {
            show = 'Y';
            badshow = true;
        }
        r.show[s] = show;
        r.namex[s] = cell_int(d->cells[i][2]);
        r.namey[s] = cell_int(d->cells[i][3]);
        r.valx[s] = cell_int(d->cells[i][4]);
        r.valy[s] = cell_int(d->cells[i][5]);
        r.size[s] = cell_int(d->cells[i][6]);
        double angle = cell_int(d->cells[i][7]);
        ma_normangle(&angle);
        // The remainder turns a rounded 360 into 0.
        r.angle[s] = (int32_t)std::lround(angle) % 360;
        char font[32];
        snprintf(font, sizeof font, "%s", d->cells[i][8]);
        // Relies on the font list that hdrlayout_fn reads before the sheet and frees after it.
        if (!find_fontname(font)) {
            snprintf(font, sizeof font, "Courier New");
            badfont = true;
        }
        memcpy(r.font[s], font, sizeof r.font[s]);
    }
    if (badshow) error_box("WARNING: Bad Show was reset.");
    if (badfont) error_box("WARNING: Bad Font Name was reset.");
}

void ps_hdrlayout_getnames(int s)
{
    HDRPAGE &p = pages[s];
    // Text still in the edit box has to reach the cells before they are read.
    pl_send_message(p.ctl, WM_SSCOMMIT, 0, 0);
    HDRNODE *n = hdrrec_list;
    for (int i = 0; i < p.data->nlines && n; i++, n = n->next)
        snprintf(n->rec.name, sizeof n->rec.name, "%s", p.data->cells[i][0]);
}

// Brings in names changed on another page. Only column 0 is rewritten, so unsaved entries in the
// other columns survive.
void ps_hdrlayout_refresh(int s)
{
    HDRPAGE &p = pages[s];
    pl_send_message(p.ctl, WM_SSCOMMIT, 0, 0);
    // The edit box over a Name cell would show the old name: step off it
    // and back.
    bool moved = p.data->editline >= 0 && p.data->editcol == 0;
    if (moved) pl_send_message(p.ctl, WM_SSMOVE, MAKEWPARAM(SSMOVE_NEXT, 0), 0);
    HDRNODE *n = hdrrec_list;
    for (int i = 0; i < p.data->nlines && n; i++, n = n->next) set_cell(p.data, i, 0, n->rec.name);
    pl_invalidate_rect(p.ctl, nullptr, FALSE);
    pl_update_window(p.ctl);
    if (moved) pl_send_message(p.ctl, WM_SSMOVE, MAKEWPARAM(SSMOVE_PREV, 0), 0);
}

// Appends the element to the list and a line to each created grid, whatever page asked for it.
// Pages not yet created get it from the list in init_hdrlayoutsheet.
int ps_hdrlayout_add(int s)
{
    if (pages[s].data && pages[s].data->nlines >= SS_MAXLINES) {
        error_box("WARNING: Maximum number of spreadsheet lines reached.");
        return 0;
    }
    HDRNODE *n = (HDRNODE *)calloc(1, sizeof(HDRNODE));
    if (!n) {
        error_box("ERROR(ps_hdrlayout_add): Could not allocate memory!");
        return 0;
    }
    n->rec.cont = '0';
    for (int k = 0; k < HDR_NSIZES; k++) {
        n->rec.show[k] = 'Y';
        // No column shows these two flags, so the values set here are the ones written.
        n->rec.flags69[k] = 'Y';
        n->rec.flags74[k] = 'N';
        n->rec.size[k] = 9;
    }
    HDRNODE **tail = &hdrrec_list;
    while (*tail) tail = &(*tail)->next;
    *tail = n;
    // These texts mirror the new node; its empty font stands as Courier New.
    static const char *const cells[9] = {"", "Y", "0", "0", "0", "0", "9", "0", "Courier New"};
    for (HDRPAGE &p : pages) {
        if (!p.created || !p.data) continue;
        int line = ss_addline(p.data);
        if (line < 0) continue;
        for (int c = 0; c < 9; c++) set_cell(p.data, line, c, cells[c]);
        pl_send_message(p.ctl, WM_SSAPPENDED, 0, 0);
    }
    return 1;
}

int ps_hdrlayout_delete(int line)
{
    if (line < 0) {
        error_box("WARNING: No header record has been selected!");
        return 0;
    }
    if (line < FIXED_RECORDS) {
        char text[64];
        snprintf(text, sizeof text, "WARNING: Can't delete first %d header records!", (int)FIXED_RECORDS);
        error_box(text);
        return 0;
    }
    HDRNODE **at = &hdrrec_list;
    // at ends on the link to the node, which can then be bypassed without a separate previous
    // pointer.
    for (int i = 0; *at && i < line; i++) at = &(*at)->next;
    if (!*at) return 0;
    HDRNODE *gone = *at;
    *at = gone->next;
    free(gone);
    for (HDRPAGE &p : pages) {
        if (!p.created || !p.data || line >= p.data->nlines) continue;
        pl_send_message(p.ctl, WM_SSCOMMIT, 0, 0);
        // The delete message names no line, so each grid's edit line is set to the deleted one
        // first; otherwise a page would lose the line it was last edited on.
        p.data->editline = line;
        pl_send_message(p.ctl, WM_SSDELETELINE, 0, 0);
    }
    return 1;
}

namespace {

void show_page(HWND page, int s)
{
    if (!pages[s].created) create_page(page, s);
    if (pages[s].data) ps_hdrlayout_refresh(s);
}

// The page left gives the size the plot is made at.
void leave_page(int s)
{
    header_plotsize = s;
    if (pages[s].data) ps_hdrlayout_getnames(s);
}

void apply_page(int s)
{
    if (pages[s].data) save_hdrlayoutsheet(s);
}

intptr_t page_command(HWND, WPARAM wp, int s)
{
    if (HIWORD(wp) != BN_CLICKED || !pages[s].data) return FALSE;
    if (LOWORD(wp) == PAGE_ADD) ps_hdrlayout_add(s);
    else if (LOWORD(wp) == PAGE_DELETE) ps_hdrlayout_delete(pages[s].data->editline);
    else return FALSE;
    return TRUE;
}

const PAGESTEPS STEPS = {show_page, leave_page, apply_page, close_page, page_command};

}  // namespace

intptr_t HdrPageHandler(HWND page, UINT msg, WPARAM wp, LPARAM lp, int s)
{
    return sheet_page_proc(page, msg, wp, lp, s, &centred, &applied, STEPS);
}

int hdrlayout_fn(HWND parent, int deflt, int startsize)
{
    if (!deflt && !proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    // Restored when the file does not open or the sheet is not applied, since leave_page changes
    // header_plotsize on the way.
    int was_size = header_plotsize;
    if (startsize != -1) header_plotsize = startsize;
    if (header_plotsize < 0 || header_plotsize >= HDR_NSIZES) header_plotsize = 0;
    // The pages are static: a created flag left from an earlier run would keep show_page from
    // building its grid.
    for (HDRPAGE &p : pages) p = HDRPAGE{};
    applied = centred = false;
    sheet = nullptr;
    static const char *const titles[HDR_NSIZES] = {"     A     ", "     B     ", "     C     ", "     D     ",
                                                   "     E     "};
    static const DLGPROC procs[HDR_NSIZES] = {HdrPageProc<0>, HdrPageProc<1>, HdrPageProc<2>, HdrPageProc<3>,
                                              HdrPageProc<4>};
    PROPSHEETPAGE psp[HDR_NSIZES];
    for (int k = 0; k < HDR_NSIZES; k++)
        psp[k] = PROPSHEETPAGE{sizeof(PROPSHEETPAGE), PSP_USETITLE, "HeaderPageDlg", procs[k], titles[k], 0};
    PROPSHEETHEADER h{sizeof h,
                      PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK,
                      parent,
                      deflt ? "Setup Default Header Layout" : "Project Header Layout",
                      HDR_NSIZES,
                      (UINT)header_plotsize,
                      psp,
                      propsheet_cb};
    if (open_storefile(deflt ? "DEFMULT" : "MULT", 4, 1) < 0) {
        header_plotsize = was_size;
        return 0;
    }
    // -1 marks a file without records: the default header is created, a project's is copied from
    // it.
    if (hdr_lastindex == -1) {
        if (deflt) create_defheader();
        else copy_defheader();
    }
    int result = 0;
    if (init_hdrrec_list()) {
        read_fontlist(0, 1);
        enable_worldmap(0);
        enable_planwindow(0);
        pl_property_sheet(&h);
        enable_worldmap(1);
        enable_planwindow(1);
        for (int k = 0; k < HDR_NSIZES; k++) close_page(k);
        if (parent) pl_update_window(parent);
        free_fontlist();
        // apply_page has already moved the cells into the list, so it can be written after the
        // grids are gone.
        if (applied) result = writeout_hdrrec_list();
        else header_plotsize = was_size;
    }
    // Also releases a list that init_hdrrec_list left half loaded.
    free_hdrrec_list();
    close_storefile(4);
    return result;
}
