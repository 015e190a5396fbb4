/*
 * Runs the Plot command's dialog: fills its controls from the settings, reads them back for a run,
 * and handles its Options and Move menus. plot_fn sets the current section and section list aside,
 * shows the dialog modally and restores them afterwards. Inside, PlotPreviewDlgProc lays out and
 * fills the dialog, then creates the preview window and menus, and hands each command to one
 * dispatcher. That starts preview or output runs, opens sub-dialogs or begins a mouse move.
 * Closing goes through close_dialog, which releases the preview and the menus.
 */
#include "output/plotcmd.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/dlgnum.h"
#include "estimate/listroof.h"
#include "model/folderlist.h"
#include "model/lengthtext.h"
#include "model/multisect.h"
#include "model/project.h"
#include "model/records.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "output/device.h"
#include "output/hdredit.h"
#include "output/hdrlayout.h"
#include "output/printsetup.h"
#include "output/pvlist.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "services/settings.h"

double plotscale_ratio = 1.0;
int plot_drawn = 0;
intptr_t (*notesettings_dlgproc)(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) = nullptr;
intptr_t (*dimensettings_dlgproc)(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) = nullptr;
intptr_t (*plotsettings2_dlgproc)(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) = nullptr;

namespace {

enum { TYPE = 100, MONO = 101, LINESIZE = 103, EXPORTTYPE = 104, SCALE = 105, SIZEBOX = 110, OPTIONS = 114,
       MOVE = 115, PLOT = 120, CANCEL = 121, UNITS = 123, COPIES = 124, UPDATE = 150, POINTSIZE = 300 };

// The remembered Monochrome states of Printer Plot and Export DXF.
int mono_printer = 0, mono_dxf = 0;
// Both exist from build_menus to close_dialog and are null outside that time.
HMENU options_menu = nullptr, move_menu = nullptr;

LRESULT send(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, id, msg, wp, lp);
}

void show(HWND dlg, int id, bool on) { pl_show_window(pl_get_dlg_item(dlg, id), on ? SW_SHOW : SW_HIDE); }
void enable(HWND dlg, int id, bool on) { pl_enable_window(pl_get_dlg_item(dlg, id), on ? TRUE : FALSE); }

// The type box index of a plot_plottype, and back.
int type_index(int plottype) { return plottype == 1 ? 1 : plottype == 4 ? 2 : 0; }
// The third entry, Export Plan, is plot type 4. An index that is neither 1 nor 2, such as the -1
// of an empty selection, becomes 0, the printer.
int index_type(int index) { return index == 1 ? 1 : index == 2 ? 4 : 0; }

// Gives 0 when record 0 cannot be read in full, so callers must test the result before dividing by
// it.
double project_scale()
{
    INFREC inf;
    return i_get_rec(0, &inf) == INFREC_SIZE ? inf.scale : 0;
}

void clear_offsets()
{
    for (int i = 0; i < PVE_COUNT; i++) element_xoffset[i] = element_yoffset[i] = 0;
}

// Shows, hides and fills the controls of an output type (index of the
// type box).
void apply_type(HWND dlg, int index)
{
    bool printer = index == 0, dxf = index == 1, plan = index == 2;
    show(dlg, 201, !dxf);
    show(dlg, LINESIZE, !dxf);
    show(dlg, 208, printer);
    show(dlg, COPIES, printer);
    show(dlg, 202, dxf);
    show(dlg, EXPORTTYPE, dxf);
    show(dlg, 207, false);
    show(dlg, UNITS, false);
    enable(dlg, MONO, !plan);
    // A plan shows the box checked and disabled. Its state is not remembered, so switching back to
    // printer or DXF brings back what was chosen there.
    int mono = plan ? 1 : dxf ? mono_dxf : mono_printer;
    send(dlg, MONO, BM_SETCHECK, mono ? BST_CHECKED : BST_UNCHECKED);
    // The scale can be typed for DXF only in paper space, since model space runs with a fixed
    // multiplier.
    bool paper = send(dlg, EXPORTTYPE, CB_GETCURSEL) == 0;
    enable(dlg, SCALE, !dxf || paper);
    int size = printer ? printer_plotsize : dxf ? export_plotsize : tiff_plotsize;
    // A stored size outside 0 to 4 selects the first entry, A.
    send(dlg, SIZEBOX, CB_SETCURSEL, (WPARAM)(size >= 0 && size < 5 ? size : 0));
    if (!dxf) {
        // Line sizes are stored as 1 to 5 but listed from index 0.
        int line = (printer ? printerplot_linesize : tiff_linesize) - 1;
        send(dlg, LINESIZE, CB_SETCURSEL, (WPARAM)(line >= 0 && line < 5 ? line : 0));
    }
    pl_set_dlg_item_text(dlg, PLOT, printer ? "&Print" : dxf ? "Ex&port DXF" : "Ex&port Plan");
}

// Command ids follow from the position in each table: 600 + i for options, 700 + i for moves. The
// order of the strings must therefore agree with the PLOTOPT and PLOTMOVE ids, the help contexts
// in option and the element table in command.
void build_menus()
{
    static const char *const options[] = {"&Also Plot...", "List Roof &Sections...", "Edit Header &Values...",
                                          "&Edit Header Notes...", "Edit Header &Layout...",
                                          "&Reset Header to Default Layout...",
                                          "Save New Positions to &Header Layout...", "&Notes Settings...",
                                          "&Dimensions Settings...", "Plo&tting Settings...", "&Printer Setup..."};
    options_menu = pl_create_popup_menu();
    for (int i = 0; i <= 10; i++) {
        pl_append_menu(options_menu, MF_STRING, (uintptr_t)(600 + i), options[i]);
        // Separators take up menu positions too. The one after entry 1 puts "Save New Positions"
        // at position 7, where command enables or greys it; moving a separator means changing that
        // number.
        if (i == 1 || i == 6 || i == 9) pl_append_menu(options_menu, MF_SEPARATOR, 0, nullptr);
    }
    static const char *const moves[] = {"Move &Sections",       "&Auto Center",          "Move &Borders",
                                        "Move &Headers",        "Move &Comments",        "Move &North Arrow",
                                        "&Move Header Notes 1", "M&ove Header Notes 2", "Mo&ve Header Notes 3",
                                        "Mov&e Header Notes 4", "Move Hea&der Notes 5"};
    move_menu = pl_create_popup_menu();
    for (int i = 0; i <= 10; i++) {
        pl_append_menu(move_menu, MF_STRING, (uintptr_t)(700 + i), moves[i]);
        if (i == 1 || i == 5) pl_append_menu(move_menu, MF_SEPARATOR, 0, nullptr);
    }
}

// The single way out of the dialog, for cancel and for a finished output alike. The handles are
// cleared after the menus are destroyed, so none is used again before build_menus makes new ones.
void close_dialog(HWND dlg, int result)
{
    plotpreview_freelists();
    plotpreview_destroy();
    if (options_menu) pl_destroy_menu(options_menu);
    if (move_menu) pl_destroy_menu(move_menu);
    options_menu = move_menu = nullptr;
    pl_end_dialog(dlg, result);
}

// A pop-up menu at the top-right corner of its button, or at a screen point.
void popup(HWND dlg, HMENU menu, int button, LPARAM at)
{
    POINT p;
    if (at) {
        // The casts to short keep the sign of each half, because points on a monitor left of or
        // above the main one are negative: 0xFFF6 becomes -10, not 65526.
        p = {(short)LOWORD(at), (short)HIWORD(at)};
    } else {
        RECT r;
        pl_get_window_rect(pl_get_dlg_item(dlg, button), &r);
        p = {r.right, r.top};
    }
    // The choice is not returned here but reaches the dialog as a WM_COMMAND with the 600 or 700
    // id.
    pl_track_popup_menu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, dlg);
}

const char *const UPDATE_NOTICE =
    "WARNING: The Update Preview button should now be used before using the Print / Export DXF / Plot / Export "
    "Plan button.";

// One entry of the Options menu, with its help context while it runs.
void option(HWND dlg, int id)
{
    // Indexed by id - 600. Entries 0 and 6 are placeholders, since command handles Also Plot and
    // Save New Positions itself.
    static const int contexts[] = {0, 356, 370, 373, 371, 372, 0, 1208, 1204, 1210, 57};
    int r = 0;
    help_context = contexts[id - 600];
    switch (id) {
    case 601: listroof_fn(dlg, 0); break;
    case 602: hdrval_fn(dlg, 0); break;
    case 603: hdrnotes_fn(dlg, 0); break;
    case 604: r = hdrlayout_fn(dlg, 0, (int)send(dlg, SIZEBOX, CB_GETCURSEL)); break;
    case 605: r = reset_projheader(dlg); break;
    case 607:
        // The settings dialogs are reached through pointers set from elsewhere; while a pointer is
        // null the menu entry does nothing.
        if (notesettings_dlgproc) pl_dialog_box("NoteSettingsDlg", dlg, notesettings_dlgproc, 0);
        break;
    case 608:
        if (dimensettings_dlgproc) pl_dialog_box("DimenSettingsDlg", dlg, dimensettings_dlgproc, 0);
        break;
    case 609:
        if (plotsettings2_dlgproc) pl_dialog_box("PlotSettings2Dlg", dlg, plotsettings2_dlgproc, 0);
        break;
    case 610: printersetup_fn(dlg, 0); break;
    default: break;
    }
    help_context = 500;
    // A changed or reset header layout makes the drawn preview out of date, so the user is told to
    // update it.
    if ((id == 604 || id == 605) && r == 1) error_box(UPDATE_NOTICE);
}

void command(HWND dlg, int id, int code, LPARAM lp)
{
    switch (id) {
    case IDCANCEL:
    case CANCEL: close_dialog(dlg, 0); return;
    case TYPE:
        // A combo box also reports focus and drop-down events; acting on those would clear the
        // offsets without a change of type.
        if (code != CBN_SELCHANGE) return;
        clear_offsets();
        apply_type(dlg, (int)send(dlg, TYPE, CB_GETCURSEL));
        return;
    case MONO: {
        int on = send(dlg, MONO, BM_GETCHECK) == BST_CHECKED;
        int index = (int)send(dlg, TYPE, CB_GETCURSEL);
        if (index == 0) mono_printer = on;
        else if (index == 1) mono_dxf = on;
        return;
    }
    case EXPORTTYPE:
        // Model space ignores the typed scale, so its field is disabled there.
        if (code == CBN_SELCHANGE) enable(dlg, SCALE, send(dlg, EXPORTTYPE, CB_GETCURSEL) == 0);
        return;
    case OPTIONS:
        pl_enable_menu_item(options_menu, 7, MF_BYPOSITION | (plot_drawn == 1 ? MF_ENABLED : MF_GRAYED));
        popup(dlg, options_menu, OPTIONS, 0);
        return;
    // A notification code of 1 means that lp holds a screen point for the menu; a plain button
    // click has code 0 and opens it at the button.
    case MOVE: popup(dlg, move_menu, MOVE, code == 1 ? lp : 0); return;
    case PLOT:
        plotpreview_freelists();
        // A run that was refused, cancelled or failed leaves the dialog open, so the settings can
        // be corrected.
        if (plot_plotpreview(dlg, 0) == 1) close_dialog(dlg, IDOK);
        return;
    case UPDATE:
        plotpreview_freelists();
        plot_plotpreview(dlg, 1);
        return;
    case PLOTOPT_ALSOPLOT: pl_dialog_box("AlsoPlotDlg", dlg, AlsoPlotDlgProc, 0); return;
    case PLOTOPT_SAVEPOS:
        // Without a run in this dialog there are no positions to save, so plot_drawn is tested
        // before anything is written.
        if (plot_drawn == 1 && plotpreview_savepositions(dlg) == 1) error_box(UPDATE_NOTICE);
        return;
    case PLOTMOVE_AUTOCENTER: plotpreview_autocenter(); return;
    default: break;
    }
    if (id > 600 && id <= PLOTOPT_LAST) {
        option(dlg, id);
    } else if (id >= PLOTMOVE_SECTIONS && id <= PLOTMOVE_LAST) {
        // Indexed by id - 700. The -1 belongs to Auto Center, which has already returned above.
        static const int elements[] = {PVE_SHAPE, -1, PVE_BORDER, PVE_HEADER, PVE_COMMENTS, PVE_NORTHARROW,
                                       PVE_HDRNOTE1, PVE_HDRNOTE2, PVE_HDRNOTE3, PVE_HDRNOTE4, PVE_HDRNOTE5};
        plotpreview_startpos = 0;
        plotpreview_startmove(elements[id - 700]);
    }
}

}  // namespace

// Stretches the dialog over the screen's work area and refits its controls. The bottom group moves
// down first, because the later steps measure from its new place.
void plotpreview_layout(HWND dlg)
{
    RECT wa;
    pl_get_work_area(&wa);
    pl_move_window(dlg, wa.left, wa.top, wa.right - wa.left, wa.bottom - wa.top, TRUE);
    RECT client;
    pl_get_client_rect(dlg, &client);
    auto rect_of = [dlg](int id) {
        RECT r;
        pl_window_rect_in(pl_get_dlg_item(dlg, id), dlg, &r);
        return r;
    };
    auto move = [dlg](int id, RECT r) { pl_move_window(pl_get_dlg_item(dlg, id), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE); };
    RECT f204 = rect_of(204);
    // The left margin of control 204 serves as the bottom margin too. With a client bottom of 700,
    // a margin of 10 and the control ending at 500, the group moves down by 190 and ends at 690.
    int m = f204.left, down = client.bottom - m - f204.bottom;
    for (int id : {204, (int)PLOT, (int)CANCEL}) {
        RECT r = rect_of(id);
        r.top += down, r.bottom += down;
        move(id, r);
    }
    RECT f206 = rect_of(206), b150 = rect_of(UPDATE);
    // Read again because the loop above has moved it; the old rectangle would put the next two
    // controls too high.
    f204 = rect_of(204);
    // Centres the Update button in the space between 206 and 204, keeping its height.
    int h = b150.bottom - b150.top, top = (f206.bottom + f204.top - h) / 2;
    move(UPDATE, RECT{b150.left, top, b150.right, top + h});
    RECT f205 = rect_of(205);
    move(205, RECT{f205.left, f205.top, f205.right, f204.top - m / 2});
    for (int id : {200, 203}) {
        RECT r = rect_of(id);
        r.right = client.right - m;
        move(id, r);
    }
}

void plotpreview_initcontrols(HWND dlg)
{
    const char *types[] = {"Printer Plot", "Export DXF", "Export Plan"};
    for (const char *t : types) send(dlg, TYPE, CB_ADDSTRING, 0, (LPARAM)t);
    send(dlg, TYPE, CB_SETCURSEL, (WPARAM)type_index(plot_plottype));
    pl_set_focus(pl_get_dlg_item(dlg, TYPE));
    for (const char *t : {"1", "2", "3", "4", "5"}) send(dlg, LINESIZE, CB_ADDSTRING, 0, (LPARAM)t);
    send(dlg, EXPORTTYPE, CB_ADDSTRING, 0, (LPARAM) "Paper Space");
    send(dlg, EXPORTTYPE, CB_ADDSTRING, 0, (LPARAM) "Model Space");
    send(dlg, EXPORTTYPE, CB_SETCURSEL, (WPARAM)(plot_exporttype == 1 ? 1 : 0));
    for (const char *t : {"A", "B", "C", "D", "E"}) send(dlg, SIZEBOX, CB_ADDSTRING, 0, (LPARAM)t);
    send(dlg, COPIES, EM_LIMITTEXT, 3);
    char text[32];
    snprintf(text, sizeof text, "%d", printerplot_numcopies);
    pl_set_dlg_item_text(dlg, COPIES, text);
    double s = project_scale();
    // The box shows the plot scale, which is the kept ratio divided by the project scale: ratio 1
    // and project scale 8 give 0.125. Without a project scale it shows 0.
    format_num(s != 0 ? plotscale_ratio / s : 0, text, 8, 6);
    pl_set_dlg_item_text(dlg, SCALE, text);
    send(dlg, SCALE, EM_LIMITTEXT, 8);
    set_dlgnum(dlg, POINTSIZE, plot_pointobjectsize, 6, 4, 0);
    // Must come last: it reads the export type selection and selects entries in lists that have to
    // be filled by then.
    apply_type(dlg, type_index(plot_plottype));
}

// Copies the controls into the settings a run works from. Size, line size and monochrome go to the
// variables of the chosen output type, so the other types keep theirs.
void plotpreview_readcontrols(HWND dlg, int *mode_a, int *mode_b, int *mode_c, int *mode_d)
{
    int index = (int)send(dlg, TYPE, CB_GETCURSEL);
    plot_plottype = index_type(index);
    char text[16] = "";
    // Nine bytes hold the eight characters the field accepts and the terminator.
    pl_get_dlg_item_text(dlg, SCALE, text, 9);
    eval_lengthtext(text, 8);
    plot_scale = atof(text);
    double s = project_scale();
    // The reverse of what plotpreview_initcontrols does, so the next Plot command offers the same
    // scale. A project scale of 0 leaves the ratio as it was.
    if (s != 0) plotscale_ratio = plot_scale * s;
    // With project scale 8 and plot scale 0.125 the multiplier is 10.
    plot_mult = 10 * s * plot_scale;
    plot_pointobjectsize = get_dlgnum(dlg, POINTSIZE, 6);
    int size = (int)send(dlg, SIZEBOX, CB_GETCURSEL);
    plot_size = size >= 0 && size < 5 ? size : 0;
    *mode_a = 3, *mode_b = 0, *mode_c = 5, *mode_d = 0;
    bool mono = send(dlg, MONO, BM_GETCHECK) == BST_CHECKED;
    int line = (int)send(dlg, LINESIZE, CB_GETCURSEL) + 1;
    if (plot_plottype == 0) {
        printer_plotsize = plot_size;
        printerplot_monochrome = mono;
        printerplot_linesize = line;
        pl_get_dlg_item_text(dlg, COPIES, text, 4);
        // Blank, non-numeric, zero or negative text counts as one copy.
        int copies = atoi(text);
        printerplot_numcopies = copies > 0 ? copies : 1;
    } else if (plot_plottype == 1) {
        export_plotsize = plot_size;
        exportdxf_monochrome = mono;
        plot_exporttype = send(dlg, EXPORTTYPE, CB_GETCURSEL) == 0 ? 0 : 1;
        // Replaces the multiplier computed above, so the typed scale has no influence on model
        // space coordinates.
        if (plot_exporttype == 1) plot_mult = 10.0;
    } else {
        tiff_plotsize = plot_size;
        tiff_linesize = line;
    }
}

intptr_t AlsoPlotDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    struct BOX {
        int id;
        int *setting;
    };
    // Pairs each check box with its setting. Both loops below use the table, so a new item needs
    // just one more row; Cancel leaves the settings untouched.
    const BOX boxes[] = {{106, &plot_item}, {107, &plot_edge}, {100, &plot_notes},
                         {101, &plot_dimensions}, {102, &plot_arrows}, {103, &plot_border}};
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        for (const BOX &b : boxes) send(dlg, b.id, BM_SETCHECK, *b.setting == 1 ? BST_CHECKED : BST_UNCHECKED);
        pl_set_focus(pl_get_dlg_item(dlg, 106));
        // FALSE because the focus was set explicitly; TRUE would let Windows move it to the
        // default control.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 104:
        case IDOK:
            for (const BOX &b : boxes) *b.setting = send(dlg, b.id, BM_GETCHECK) == BST_CHECKED ? 1 : 0;
            pl_end_dialog(dlg, IDOK);
            return TRUE;
        case 105:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

intptr_t PlotPreviewDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // The dialog works on copies of the monochrome settings, which plotpreview_readcontrols
        // writes back for the type being run. Cancelling without a run therefore leaves them
        // unchanged.
        mono_printer = printerplot_monochrome;
        mono_dxf = exportdxf_monochrome;
        plot_drawn = 0;
        // Named as the main window's title names the project.
        std::string caption = "Plot Preview    Project [" + shown_upper_name(std::string(proj_dir) + proj_name) + "]";
        pl_set_window_text(dlg, caption.c_str());
        plotpreview_layout(dlg);
        plotpreview_initcontrols(dlg);
        plotpreview_create(dlg);
        build_menus();
        return FALSE;
    }
    case WM_COMMAND: command(dlg, LOWORD(wp), HIWORD(wp), lp); return TRUE;
    default: return FALSE;
    }
}

int plot_fn()
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    char saved_list[MULTISECT_MAX][21];
    memcpy(saved_list, multisect_list, sizeof saved_list);
    int saved_count = multisect_count;
    // An empty list makes pl_shape draw the whole section tree, so each Plot command starts with
    // the complete roof.
    multisect_count = 0;
    char saved_section[SEC_NAMELEN + 1];
    snprintf(saved_section, sizeof saved_section, "%s", cur_section);
    int saved_area = cur_area, saved_cricket = cur_cricket;
    SECREC root;
    if (s_first_rec(&root) == 1) enter_sect(1, root.file);
    cur_area = cur_cricket = -1;
    clear_offsets();
    // Returns only once the dialog is closed, so the restoring below runs after the last plot.
    modal_dialog("PlotPreviewDlg", hwnd_main, PlotPreviewDlgProc, 0);
    memcpy(multisect_list, saved_list, sizeof saved_list);
    multisect_count = saved_count;
    SECREC back;
    // The earlier section is entered again only if it can still be found.
    if (find_sect(saved_section, &back, 1)) enter_sect(1, saved_section);
    cur_area = saved_area, cur_cricket = saved_cricket;
    return 1;
}
