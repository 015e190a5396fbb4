/*
 * Draws one complete plot on the current output device. p_plotter reads the drawing area from the
 * header, enters the first usable section, sets the view to the project's extents and then draws
 * bitmaps, shape, border, annotations and header in that order. pl_shape goes through the whole
 * section tree or the listed sections, after looking up the section name record that pl_sectname
 * later places text by. The section entered and the view limits are put back at the end, also when
 * drawing was stopped.
 */
#include "output/plotdriver.h"

#include <cstdio>
#include <strings.h>

#include "model/header.h"
#include "model/multisect.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "output/borderlist.h"
#include "output/device.h"
#include "output/plotclass.h"
#include "output/dxfwrite.h"
#include "output/plotsetup.h"
#include "output/printplot.h"
#include "output/pvlist.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "services/settings.h"
#include "view/sectdraw.h"
#include "view/symbols.h"
#include "view/transform.h"

namespace {

// The "%SECTIONNAME" record of the running plot, kept by pl_shape.
HDRREC sectname_rec;

// Falls back to 0 so the result can index sheet_size and the header records' per-size arrays
// without a further check.
int cur_size() { return plot_size >= 0 && plot_size < HDR_NSIZES ? plot_size : 0; }

bool shown(char c) { return c == 'Y' || c == 'y'; }

// Finds the "%SECTIONNAME" record; 1 when it is shown on this size.
int find_sectname()
{
    if (open_storefile("MULT", 4, 1) < 0) return 0;
    int names = 0;
    HDRREC rec;
    if (h_get_rec(13, &rec) >= 0) {
        do {
            if (rec.cont == '0' && strcasecmp(rec.name, "%SECTIONNAME") == 0) {
                // The record is copied before its visibility is tested, and names stays 0 if it is
                // hidden on this sheet size.
                sectname_rec = rec;
                names = shown(rec.show[cur_size()]) ? 1 : 0;
                break;
            }
        } while (h_next_rec(&rec) >= 0);
    }
    close_storefile(4);
    return names;
}

}  // namespace

// Sets the offset that brings the centre of the view onto the centre of the drawing area, or of
// the sheet when the area is null or not shown.
void pl_setorigin(const DRAWAREA *area, double k)
{
    double a[2] = {0, 0}, b[2] = {0, 0};
    f_get_view(0, a);
    f_get_view(1, b);
    // Half the sum times 10 * k: extents of 20 and 100 with k = 1 give a centre of 600.
    double cx = (a[0] + b[0]) * 5 * k, cy = (a[1] + b[1]) * 5 * k;
    double tx, ty;
    if (area && shown(area->shown)) {
        tx = (area->x1 + (double)area->x2) / 2;
        ty = (area->y1 + (double)area->y2) / 2;
    } else {
        // Half the sheet in thousandths of an inch: a width of 11 gives 5500.
        tx = sheet_size[cur_size()][0] * 500;
        ty = sheet_size[cur_size()][1] * 500;
    }
    plot_origin = {tx - cx, ty - cy};
}

int p_plotter(int mode_a, int mode_b, int mode_c, int mode_d, int notes, int dimensions, int arrows)
{
    DRAWAREA area{};
    bool read = false;
    if (open_storefile("MULT", 4, 1) >= 0) {
        // The default header has to be copied in before the drawing area record is read.
        if (hdr_lastindex == -1) copy_defheader();
        HDRREC rec;
        if (h_get_rec(3, &rec) >= 0) {
            pl_getdrawarea(&area, &rec);
            read = true;
        }
        close_storefile(4);
    }
    // The run goes on after this message. The area is still all zero and so counts as not shown,
    // which centres the plot on the sheet.
    if (!read) error_box("ERROR(p_plotter): Error reading header file - drw_area.");

    SECREC root;
    // Deleted and void sections are passed over. If none remains or it cannot be entered, the run
    // ends before anything is drawn, with the same return value of 0.
    int r = s_first_rec(&root);
    while (r >= 0 && ((root.flags & SEC_DELETED) || root.kind == SECT_VOID)) r = s_next_rec(&root);
    if (r < 0 || !enter_sect(0, root.file)) return 0;

    double saved[4] = {view_xmax, view_ymax, view_xmin, view_ymin};
    double vmax[2] = {0, 0}, vmin[2] = {0, 0};
    f_get_view(0, vmax);
    f_get_view(1, vmin);
    view_xmax = vmax[0], view_ymax = vmax[1], view_xmin = vmin[0], view_ymin = vmin[1];

    if (output_device == OUT_DXF) pl_setorigin(&area, plot_mult / 10);
    prompt_set("PLOTTING BITMAPS.");
    // Bitmaps come first, so that the lines and text drawn later lie on top of them.
    pl_bitmaps();
    prompt_set("PLOTTING SHAPE.");
    // A quit skips the remaining parts but still reaches the clean-up below.
    if (pl_shape(mode_a, mode_b, mode_c, mode_d) != DRAW_QUIT) {
        if (plot_border == 1) {
            prompt_set("PLOTTING BORDER.");
            pl_border();
        }
        if (dimensions == 1) {
            prompt_set("PLOTTING DIMENSIONS.");
            pl_dimensions();
        }
        if (notes == 1) {
            prompt_set("PLOTTING THE NOTES.");
            pl_notes();
        }
        if (arrows == 1) {
            prompt_set("PLOTTING ARROWS.");
            pl_arrows();
        }
        set_drawclass(DRAW_HEADERTEXT, 0);
        prompt_set("PLOTTING HEADER.");
        pl_header();
    }
    leave_sect(0);
    view_xmax = saved[0], view_ymax = saved[1], view_xmin = saved[2], view_ymin = saved[3];
    return 0;
}

int (*pl_quit_hook)() = nullptr;

namespace {

int shapetree(int mode_a, int mode_b, int mode_c, int mode_d, int names)
{
    int r = draw_sectiontree(0, mode_b, mode_a, mode_d, mode_c, 0, names);
    // The hook is asked after the tree is drawn and can turn a finished tree into a quit; a null
    // hook never stops the plot.
    if (pl_quit_hook && pl_quit_hook()) r = DRAW_QUIT;
    return r == DRAW_QUIT ? DRAW_QUIT : 0;
}

}  // namespace

int pl_shape(int mode_a, int mode_b, int mode_c, int mode_d)
{
    plotpreview_setelement(PVE_SHAPE);
    int names = find_sectname();
    if (multisect_count == 0) {
        prompt_set("DRAWING OUT SHAPE");
        return shapetree(mode_a, mode_b, mode_c, mode_d, names);
    }
    int entered = 0;
    for (int i = 0; i < multisect_count && i < MULTISECT_MAX; i++) {
        SECREC rec;
        int r = s_first_rec(&rec);
        bool found = false;
        while (r >= 0 && (r = s_next_rec(&rec)) >= 0)
            if (strncasecmp(rec.name, multisect_list[i], SEC_NAMELEN) == 0) {
                found = true;
                break;
            }
        // A listed ancestor draws this section with its own tree.
        if (!found || in_multiplesections(rec.name, 0, nullptr)) continue;
        // Only the first section entered passes 0. The later ones pass 1 and take its place, so a
        // single leave_sect(0) is enough for the whole list.
        if (!enter_sect(entered ? 1 : 0, rec.file)) continue;
        entered = 1;
        // The cricket cache may still describe the section drawn before.
        crik_cache_valid = 0;
        if (shapetree(mode_a, mode_b, mode_c, mode_d, names) == DRAW_QUIT) {
            leave_sect(0);
            return DRAW_QUIT;
        }
    }
    if (entered) leave_sect(0);
    return 0;
}

void pl_sectname()
{
    SECREC rec;
    if (!find_sect(cur_section, &rec, 1)) return;
    int s = cur_size();
    const HDRREC &h = sectname_rec;
    // Only the sign of valx counts: for a section from 10 to 30, a positive value gives 10, a
    // negative one 30 and zero the middle, 20. The y position follows the same rule.
    double x = h.valx[s] > 0 ? rec.xmin : h.valx[s] < 0 ? rec.xmax : (rec.xmin + rec.xmax) / 2;
    double y = h.valy[s] > 0 ? rec.ymin : h.valy[s] < 0 ? rec.ymax : (rec.ymin + rec.ymax) / 2;
    if (output_device == OUT_DXF) {
        double X, Y;
        convert_toplot(x, y, &X, &Y);
        dxf_hdrstr(rec.name, X, Y, h.size[s], h.angle[s]);
    } else if (output_device == OUT_PRINTER || output_device == OUT_RASTER) {
        printplot_hdrstr(rec.name, x, y, h.size[s], h.angle[s], h.font[s]);
    }
}

void pl_border()
{
    plotpreview_setelement(PVE_BORDER);
    set_drawclass(DRAW_BORDER, 0);
    int saved = current_border;
    // readin_borderlist takes no argument, so the plot's size is passed through current_border,
    // which gets its old value back at the end.
    current_border = plot_size;
    readin_borderlist();
    bool dxf = output_device == OUT_DXF;
    for (const BORDERLINE *l = border_list; l; l = l->next) {
        if (dxf) {
            dmpldxf_moveto(l->x1, l->y1);
            dmpldxf_lineto(l->x2, l->y2);
        } else {
            pnt a, b;
            // Border lines are kept in sheet coordinates. DXF takes them as they are, while the
            // printplot calls expect world points.
            hdr_toworld(l->x1, l->y1, &a.x, &a.y);
            hdr_toworld(l->x2, l->y2, &b.x, &b.y);
            printplot_moveto(&a);
            printplot_lineto(&b);
        }
    }
    free_borderlist();
    current_border = saved;
}
