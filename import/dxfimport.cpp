/*
 * Runs the DXF import from the file dialog to the placed image. import_dxfimage asks for the file
 * and the options, has the drawing read into dxf_list and its outlines into dxf_sections, reports
 * what was lost, then calls position_dxfimage. That moves nodes and outlines by one common offset,
 * has sections made from the outlines and sets the view around the result. The options pass from
 * the dialog to later steps through the import_ settings. The outlines are freed at the end, while
 * the nodes stay as the underlay.
 */
#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>

#include "import/digitizer.h"
#include "platform/files.h"
#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/opendlg.h"
#include "import/planbracket.h"
#include "model/project.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/redraw.h"
#include "view/scroll.h"
#include "view/transform.h"
#include "view/worldmap.h"

namespace {

enum {
    ID_AUTOSHAPE = 100, ID_ANYLAYER = 101, ID_LAYER = 102, ID_OK = 103, ID_CANCEL = 104, ID_TEXT = 105,
};

int is_checked(HWND dlg, int id) { return pl_is_dlg_button_checked(dlg, id) == BST_CHECKED ? 1 : 0; }

void enable_item(HWND dlg, int id, int on) { pl_enable_window(pl_get_dlg_item(dlg, id), on ? 1 : 0); }

// The layer field is used only while sections are made from one layer.
void enable_layers(HWND dlg)
{
    int autoshape = is_checked(dlg, ID_AUTOSHAPE);
    enable_item(dlg, ID_ANYLAYER, autoshape);
    enable_item(dlg, ID_LAYER, autoshape && !is_checked(dlg, ID_ANYLAYER));
}

// New maximum of a span placed in an area: centred, or from 100 when it
// does not fit.
double placed_max(double area, double span)
{
    // With area 1000 and span 600, f is 200 and the maximum 800, so the span lies from 200 to 800.
    // With span 1200, f is -100 and the maximum 1300, so it starts at 100 and runs past the area.
    double f = (area - span) / 2;
    return f >= 0 ? area - f : span + 100;
}

void position_preview(double *o1, double *o2, double *o3, double *o4, double offset)
{
    *o1 = 0, *o2 = 0, *o3 = 10000, *o4 = 10000;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    calc_dxfextents(&xmin, &ymin, &xmax, &ymax);
    double sx = xmax - xmin, sy = ymax - ymin, s, x0, y0;
    // The longer side sets the scale and the shorter one is centred. For x 0 to 200 and y 0 to
    // 100, s is 200 and y0 is -50, so before the offset y runs from 2500 to 7500.
    if (sx <= sy) s = sy, x0 = xmin + sx / 2 - sy / 2, y0 = ymin;
    else s = sx, x0 = xmin, y0 = ymin + sy / 2 - sx / 2;
    for (DXFENT *e = dxf_list.head; e; e = e->next) {
        int line = e->type == DXF_LINE;
        // In these kinds x2 is a length (radius or text height), not a place: it is scaled but
        // takes neither origin nor offset. Angles need no change, as both axes share one scale.
        int sized = e->type == DXF_CIRCLE || e->type == DXF_ARC || e->type == DXF_TEXT;
        // A zero extent means that everything lies on one spot. Dividing by s would fail, so the
        // nodes go to the middle of the square with no size.
        if (s == 0) {
            e->x1 = e->y1 = offset + 5000;
            if (line) e->x2 = e->y2 = offset + 5000;
            if (sized) e->x2 = 0;
            continue;
        }
        e->x1 = (e->x1 - x0) * 10000 / s + offset;
        e->y1 = (e->y1 - y0) * 10000 / s + offset;
        if (line) {
            e->x2 = (e->x2 - x0) * 10000 / s + offset;
            e->y2 = (e->y2 - y0) * 10000 / s + offset;
        } else if (sized) {
            e->x2 = e->x2 * 10000 / s;
        }
    }
}

}  // namespace

std::string dxf_path(const char *dir, const char *name)
{
    // Trailing separators go before the join below, but a folder of one character, such as "/", is
    // left as it is.
    std::string folder = dir;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    std::string want = std::string(name) + ".dxf";
    std::vector<PL_DIRENT> ents;
    pl_list_dir(folder, "*", &ents);
    for (const PL_DIRENT &e : ents)
        if (strcasecmp(e.name.c_str(), want.c_str()) == 0) {
            // The spelling found in the folder replaces the one asked for, because a
            // case-sensitive file system opens only the exact name. The first match in the listing
            // wins.
            want = e.name;
            break;
        }
    return folder + "/" + want;
}

// The settings fill the controls at the start and are written back only on OK, so Cancel leaves
// them as they were. The result, 1 for OK and 0 for Cancel, decides whether import_dxfimage reads
// the file.
intptr_t ImportDXFDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        pl_check_dlg_button(dlg, ID_AUTOSHAPE, import_autoshape == 1 ? BST_CHECKED : BST_UNCHECKED);
        pl_check_dlg_button(dlg, ID_ANYLAYER, import_ignoreshape == 1 ? BST_CHECKED : BST_UNCHECKED);
        pl_send_dlg_item_message(dlg, ID_LAYER, EM_LIMITTEXT, 255, 0);
        pl_set_dlg_item_text(dlg, ID_LAYER, import_shapelayer);
        // The box says the opposite of the setting: ticked means that texts are imported, so
        // import_ignoretext is 0. The OK branch inverts it again.
        pl_check_dlg_button(dlg, ID_TEXT, import_ignoretext == 0 ? BST_CHECKED : BST_UNCHECKED);
        enable_layers(dlg);
        pl_set_focus(pl_get_dlg_item(dlg, ID_AUTOSHAPE));
        // FALSE tells the dialog manager that the focus was set here; TRUE would let it choose the
        // control itself.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ID_AUTOSHAPE:
        case ID_ANYLAYER: enable_layers(dlg); return TRUE;
        case IDOK:
        case ID_OK: {
            import_autoshape = is_checked(dlg, ID_AUTOSHAPE);
            import_ignoreshape = is_checked(dlg, ID_ANYLAYER);
            pl_get_dlg_item_text(dlg, ID_LAYER, import_shapelayer, sizeof import_shapelayer);
            import_ignoretext = is_checked(dlg, ID_TEXT) ? 0 : 1;
            pl_end_dialog(dlg, 1);
            return TRUE;
        }
        case ID_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void position_dxfimage(HWND hwnd, int preview, double *o1, double *o2, double *o3, double *o4, double offset)
{
    // Only the preview writes through o1 to o4, which is why the import can pass null for them.
    if (preview) {
        position_preview(o1, o2, o3, o4, offset);
        return;
    }
    double xmin, ymin, xmax, ymax;
    if (!calc_dxfextents(&xmin, &ymin, &xmax, &ymax)) return;
    double dx = placed_max(tablet_width, xmax - xmin) - xmax;
    double dy = placed_max(tablet_height, ymax - ymin) - ymax;
    // Nodes and outlines take the same offset, so the sections come to lie exactly on the drawn
    // image.
    shift_dxfnodes(dx, dy);
    for (DXFOUTLINE *o = dxf_sections.head; o; o = o->next)
        for (int i = 0; i < o->count; i++) {
            // A marker's x is its kind, not a place.
            if (o->points[i].x == -2.0) continue;
            o->points[i].x += dx, o->points[i].y += dy;
        }
    if (dxf_sections.head) create_dxfsections();
    double m = dpsqr * 3.2;
    // The extents were measured before the shift, so dx and dy are added here. The margin m goes
    // on every side before fixaspect adjusts the window.
    view_xmax = xmax + dx + m, view_xmin = xmin + dx - m;
    view_ymax = ymax + dy + m, view_ymin = ymin + dy - m;
    fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    dxf_shown = 1;
    full_redraw(hwnd);
    update_scrollbars(1, 1);
}

int import_dxfimage(HWND hwnd)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    // The plan window and world map are switched back at the end on every path from here, Cancel
    // and a refused file included. The 1 returned therefore does not mean that something was
    // imported.
    enable_planwindow(0);
    show_worldmap(0);
    if (opendlg_run(hwnd, OPENDLG_DXF) &&
        modal_dialog("ImportDXFDlg", hwnd, ImportDXFDlgProc, 0) == 1) {
        HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
        std::string path = dxf_path(sel_dir, sel_name);
        if (dxf_binaryfile(path.c_str())) {
            // Said before anything is emptied: the image shown stays.
            pl_set_cursor(old);
            error_box("Sorry, the file is a binary DXF file, which Import DXF Image does not read. Save it as an "
                      "ASCII DXF file and import that.");
        } else {
            free_dxflist();
            // The reader appends: no outline of an earlier read may become a section.
            free_dxfsections();
            int truncated = 0;
            DXFREPORT report;
            int r = readin_dxffile(path.c_str(), 0, &truncated, &report);
            pl_set_cursor(old);
            if (r == 1) {
                dxf_tellreport(&report, truncated, dxf_list.head != nullptr);
                if (dxf_list.head) position_dxfimage(hwnd, 0, nullptr, nullptr, nullptr, nullptr, 0);
            }
        }
        // Must come after position_dxfimage, which still makes the sections from these outlines.
        free_dxfsections();
        set_fullredraw(1);
    }
    enable_planwindow(1);
    show_worldmap(1);
    return 1;
}
