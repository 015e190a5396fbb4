/*
 * Shows the project's report in a list box, lets the user choose which sections it covers, and
 * prints it. A choice is first stored in the shared rpt_ variables, then generate_report runs, and
 * load_rptview reads the resulting text file back into the view. The same loader records where
 * pages begin, which the page buttons use to scroll. The second dialog, for marking sections,
 * generates the report itself and tells the viewer by IDOK to reload. Printing takes the file on
 * disk, not the contents of the view.
 */
#include "estimate/reportsdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "estimate/marklist.h"
#include "estimate/printtext.h"
#include "estimate/rpttext.h"
#include "estimate/takeoff.h"
#include "model/folderlist.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/textfile.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "services/runstate.h"

// List box positions of the entries that begin a page, in rising order. The first page, at entry
// 0, is normally not among them, since a start is recorded at a form feed.
int32_t rpt_pagestarts[RPT_MAXPAGESTARTS];
int rpt_npagestarts = 0;

namespace {

enum { VIEW_CURRENT = 130, VIEW_ALL = 131, VIEW_SUMMARY = 132, VIEW_SPECIFY = 110, VIEW_LIST = 120,
       VIEW_OK = 100, VIEW_PGUP = 101, VIEW_PGDOWN = 102, VIEW_PRINT = 104 };
enum { GEN_LIST = 100, GEN_MARKCURRENT = 101, GEN_MARKALL = 102, GEN_UNMARKALL = 103, GEN_SUMMARIZE = 104,
       GEN_GENERATE = 109, GEN_CANCEL = 110 };
// A report line longer than the view shows goes on as the next entry.
enum { RPT_VIEWLINE = 99 };

LRESULT send(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, id, msg, wp, lp);
}

void enable(HWND dlg, int id, bool on) { pl_enable_window(pl_get_dlg_item(dlg, id), on ? TRUE : FALSE); }

// The current section when it may be reported alone: not the root, not a
// void.
bool current_reportable(SECREC *rec)
{
    if (!find_sect(cur_section, rec, 1)) return false;
    return sect_notproject(rec) && rec->kind != SECT_VOID;
}

// Every live section but the root and the voids, in file order.
template <typename F> void each_reportable(F fn)
{
    SECREC r;
    // The two calls report success differently: s_first_rec with 1, s_next_rec with 0. The first
    // record, the root, is read only to position the walk and is not passed on.
    if (s_first_rec(&r) != 1) return;
    while (s_next_rec(&r) == 0) {
        if (r.kind == SECT_VOID) continue;
        char name[SEC_NAMELEN + 1];
        marklist_name(r.name, name, sizeof name);
        // name lives in this loop, so fn must copy it if it is to outlast the call.
        fn(name);
    }
}

void select_one(const char *name)
{
    rpt_nsections = 0;
    snprintf(rpt_sections[rpt_nsections++], sizeof rpt_sections[0], "%s", name);
}

void select_all(int summarize)
{
    rpt_summarize = summarize;
    // Set only for a summary: a full report over the same sections has rpt_allsections 0.
    // gen_generate keeps the same rule.
    rpt_allsections = summarize;
    rpt_nsections = 0;
    each_reportable([](const char *name) {
        // Sections beyond the capacity of rpt_sections are left out without a message.
        if (rpt_nsections < RPT_MAXSECTIONS)
            snprintf(rpt_sections[rpt_nsections++], sizeof rpt_sections[0], "%s", name);
    });
}

// Returns null when the report has not been written yet; otherwise the caller must close the file.
FILE *open_report()
{
    char path[PROJ_PATHLEN * 2 + 16];
    std::string found;
    rpt_path(path, sizeof path);
    if (!pl_find_path(path, &found)) return nullptr;
    return pl_fopen_read(found, PL_MAX_TEXT);
}

// Scrolls to a neighbouring page start. i becomes the first start at or below the top entry t.
// With starts 60 and 120: from 75, up goes to 60 and down to 120; from 60, up goes to 0 and down
// to 120. Past the last start, both directions go to that start.
void page(HWND dlg, bool down)
{
    int n = rpt_npagestarts;
    // A report of one page has no recorded starts, and the buttons then do nothing.
    if (n == 0) return;
    int t = (int)send(dlg, VIEW_LIST, LB_GETTOPINDEX);
    int i = 0;
    while (i < n && t > rpt_pagestarts[i]) i++;
    int top;
    if (i == n) top = rpt_pagestarts[n - 1];
    else if (!down) top = i == 0 ? 0 : rpt_pagestarts[i - 1];
    else if (t < rpt_pagestarts[i]) top = rpt_pagestarts[i];
    else top = i + 1 < n ? rpt_pagestarts[i + 1] : rpt_pagestarts[i];
    send(dlg, VIEW_LIST, LB_SETTOPINDEX, (WPARAM)top);
    send(dlg, VIEW_LIST, LB_SETCURSEL, (WPARAM)top);
}

void generate_and_load(HWND dlg)
{
    generate_report();
    load_rptview(dlg);
}

void view_command(HWND dlg, int id)
{
    SECREC cur;
    switch (id) {
    case VIEW_CURRENT:
        if (!find_sect(cur_section, &cur, 1) || !sect_notproject(&cur)) return;
        rpt_summarize = rpt_allsections = 0;
        {
            char name[SEC_NAMELEN + 1];
            marklist_name(cur.name, name, sizeof name);
            select_one(name);
        }
        generate_and_load(dlg);
        return;
    case VIEW_ALL: select_all(0); generate_and_load(dlg); return;
    case VIEW_SUMMARY: select_all(1); generate_and_load(dlg); return;
    case VIEW_SPECIFY: {
        help_context = 451;
        // On IDOK the report has already been generated by gen_generate, so loading it is enough;
        // after a cancel the view stays as it is. The help context is switched just for the time
        // the inner dialog is open.
        intptr_t r = pl_dialog_box("GenerateReportDlg", dlg, GenerateReportDlgProc, 0);
        help_context = 450;
        if (r == IDOK) load_rptview(dlg);
        return;
    }
    case VIEW_PGUP: page(dlg, false); return;
    case VIEW_PGDOWN: page(dlg, true); return;
    case VIEW_PRINT: print_report(); return;
    case VIEW_OK:
    case IDCANCEL: pl_end_dialog(dlg, 1); return;
    default: return;
    }
}

int marked_count(HWND dlg) { return (int)send(dlg, GEN_LIST, LB_GETSELCOUNT); }

void gen_markcurrent(HWND dlg)
{
    SECREC cur;
    if (!find_sect(cur_section, &cur, 1) || !sect_notproject(&cur)) return;
    char name[SEC_NAMELEN + 1];
    marklist_name(cur.name, name, sizeof name);
    int n = (int)send(dlg, GEN_LIST, LB_GETCOUNT), marked = 0;
    for (int i = 0; i < n; i++) {
        char text[64] = "";
        // Leaves room for the terminator in text. A longer entry is not fetched, so text stays
        // empty and does not match.
        if (send(dlg, GEN_LIST, LB_GETTEXTLEN, (WPARAM)i) < (LRESULT)sizeof text)
            send(dlg, GEN_LIST, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        int on = strcasecmp(text, name) == 0;
        // Sent for each entry with 0 or 1, so marks on other sections are removed as well.
        send(dlg, GEN_LIST, LB_SETSEL, (WPARAM)on, (LPARAM)i);
        marked += on;
    }
    send(dlg, GEN_LIST, LB_SETCARETINDEX, 0);
    if (marked) enable(dlg, GEN_GENERATE, true);
}

void gen_generate(HWND dlg)
{
    int n = (int)send(dlg, GEN_LIST, LB_GETCOUNT), marked = marked_count(dlg);
    // Needed besides the disabled button, because IDOK, the Enter key's command, also leads here.
    if (marked <= 0) return;
    rpt_nsections = marklist_collect(pl_get_dlg_item(dlg, GEN_LIST), rpt_sections, RPT_MAXSECTIONS);
    rpt_summarize = send(dlg, GEN_SUMMARIZE, BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    // True only when summarizing and every entry of the list is marked; marked and n are taken
    // from the same list box.
    rpt_allsections = rpt_summarize && marked == n ? 1 : 0;
    generate_report();
    pl_end_dialog(dlg, IDOK);
}

}  // namespace

void rpt_path(char *dst, int dstlen) { proj_filepath("RPT.TXT", dst, (size_t)dstlen); }

// line needs room for 31 characters with the terminator; the callers here pass 40.
void rpt_notgenerated(char *line) { strcpy(line, "Report has not been generated."); }

void load_rptview(HWND dlg)
{
    if (fixed_font) send(dlg, VIEW_LIST, WM_SETFONT, (WPARAM)fixed_font, 1);
    // Both the box and the page starts are emptied before the file is tried, so a missing report
    // leaves no positions from the previous one.
    send(dlg, VIEW_LIST, LB_RESETCONTENT);
    rpt_npagestarts = 0;
    FILE *f = open_report();
    if (f) {
        std::vector<std::string> lines;
        pl_read_lines(f, &lines, RPT_VIEWLINE);
        int n = 0;
        for (const std::string &text : lines) {
            char line[RPT_VIEWLINE + 1];
            snprintf(line, sizeof line, "%s", text.c_str());
            // n is the position the entry is about to get, so a form feed in the 61st entry
            // records 60. strip_formfeed runs first in the condition, so the line is handled even
            // when the array is full.
            if (strip_formfeed(line) && rpt_npagestarts < RPT_MAXPAGESTARTS) rpt_pagestarts[rpt_npagestarts++] = n;
            send(dlg, VIEW_LIST, LB_ADDSTRING, 0, (LPARAM)line);
            n++;
        }
        fclose(f);
    } else {
        char line[40];
        rpt_notgenerated(line);
        send(dlg, VIEW_LIST, LB_ADDSTRING, 0, (LPARAM)line);
    }
    // The form feed that ends the last page starts no page.
    if (rpt_npagestarts > 0) rpt_npagestarts--;
    SECREC cur;
    // Refreshed with each load, so the button follows the section that is current at that moment.
    enable(dlg, VIEW_CURRENT, current_reportable(&cur));
}

int print_report()
{
    FILE *f = open_report();
    if (!f) {
        char line[40];
        rpt_notgenerated(line);
        error_box(line);
        return 0;
    }
    int ok = print_textfile(f);
    fclose(f);
    return ok;
}

void init_genreportdlg(HWND dlg)
{
    subclass_shiftlist(pl_get_dlg_item(dlg, GEN_LIST));
    each_reportable([dlg](const char *name) { send(dlg, GEN_LIST, LB_ADDSTRING, 0, (LPARAM)name); });
    // Must follow the filling of the list: it marks the sections of the previous choice among the
    // entries now present.
    marklist_select(pl_get_dlg_item(dlg, GEN_LIST), rpt_sections, rpt_nsections);
    send(dlg, GEN_LIST, LB_SETCARETINDEX, 0);
    SECREC cur;
    enable(dlg, GEN_MARKCURRENT, current_reportable(&cur));
    send(dlg, GEN_SUMMARIZE, BM_SETCHECK, rpt_summarize == 1 ? BST_CHECKED : BST_UNCHECKED);
    enable(dlg, GEN_GENERATE, rpt_nsections > 0);
}

intptr_t GenerateReportDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        init_genreportdlg(dlg);
        pl_set_focus(pl_get_dlg_item(dlg, GEN_LIST));
        // FALSE because the focus has just been set here; TRUE would let the dialog manager move
        // it to its default control.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case GEN_LIST:
            if (HIWORD(wp) == LBN_SELCHANGE) enable(dlg, GEN_GENERATE, marked_count(dlg) > 0);
            return TRUE;
        case GEN_MARKCURRENT: gen_markcurrent(dlg); return TRUE;
        case GEN_MARKALL:
        case GEN_UNMARKALL: {
            bool on = LOWORD(wp) == GEN_MARKALL;
            send(dlg, GEN_LIST, LB_SETSEL, (WPARAM)on, (LPARAM)-1);
            send(dlg, GEN_LIST, LB_SETCARETINDEX, 0);
            // Setting marks by message brings no LBN_SELCHANGE from a Windows list box, so the
            // button has to be updated here. Marking an empty list leaves it disabled.
            enable(dlg, GEN_GENERATE, on && send(dlg, GEN_LIST, LB_GETCOUNT) > 0);
            return TRUE;
        }
        case GEN_GENERATE:
        case IDOK: gen_generate(dlg); return TRUE;
        case GEN_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

intptr_t ViewReportsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        // A newly opened viewer forgets the earlier choice, so the section dialog starts without
        // marks until a report is chosen in this session.
        rpt_nsections = 0;
        load_rptview(d);
        pl_set_focus(pl_get_dlg_item(d, VIEW_OK));
    };
    return dialog_frame(dlg, msg, wp, init, FALSE, [](HWND d, WPARAM w) -> intptr_t {
        // Notifications from the list box are left unhandled; other commands count as handled,
        // even where view_command does nothing.
        if (LOWORD(w) == VIEW_LIST) return FALSE;
        view_command(d, LOWORD(w));
        return TRUE;
    });
}

int viewreports_fn(HWND parent)
{
    // The report's path is built from the project, so without an open one there is nothing to
    // show.
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    modal_dialog("ViewReportsDlg", parent, ViewReportsDlgProc, 0);
    if (parent) pl_update_window(parent);
    return 1;
}
