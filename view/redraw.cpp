#include "view/redraw.h"

#include "model/project.h"
#include "model/shapefile.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/services/drawing.h"
#include "shell/services/handles.h"
#include "shell/services/messages.h"
#include "shell/modes/modes.h"
#include "shell/services/msgbox.h"
#include "shell/modes/prompt.h"
#include "shell/modes/refpnt.h"
#include "shell/services/settings.h"
#include "view/annot.h"
#include "view/clearview.h"
#include "view/helpgrid.h"
#include "view/screen.h"
#include "view/scrolllist.h"
#include "view/sectdraw.h"
#include "view/transform.h"
#include "view/worldmap.h"

namespace {

int draw_mode = 0, draw_a1 = 0, draw_a2 = 0, draw_a3 = 0;
int notes_on = 0, dims_on = 0, arrows_on = 0;

}  // namespace

void set_redrawlayers(int mode, int a1, int a2, int a3, int notes, int dims, int arrows)
{
    draw_mode = mode;
    draw_a1 = a1;
    draw_a2 = a2;
    draw_a3 = a3;
    notes_on = notes;
    dims_on = dims;
    arrows_on = arrows;
}

void set_annotationlayers(int notes, int dims, int arrows)
{
    if (notes == 0 || notes == 1) notes_on = notes;
    if (dims == 0 || dims == 1) dims_on = dims;
    if (arrows == 0 || arrows == 1) arrows_on = arrows;
}

void get_annotationlayers(int *notes, int *dims, int *arrows)
{
    *notes = notes_on;
    *dims = dims_on;
    *arrows = arrows_on;
}

int request_redraw(int force, int post)
{
    if (force != 1 && autoredraw != 1) return 0;
    if (!proj_open) {
        begin_drawing(hwnd_main);
        clear_view();
        end_drawing(hwnd_main);
        return 1;
    }
    int mode, a1, a2, a3, n, d, a;
    get_drawoptions(&mode, &a1, &a2, &a3, &n, &d, &a);
    set_redrawlayers(mode, a1, a2, a3, n, d, a);
    set_fullredraw(1);
    redraw_view(post);
    if (force == 1) repaint_worldmap();
    return 1;
}

namespace {

// The drawing of a full redraw by the remembered layers.
void draw_layers()
{
    draw_project('1', draw_mode, draw_a1, draw_a2, draw_a3, 0);
    if (notes_on == 1) draw_notes();
    if (dims_on == 1) draw_dimensions();
    if (arrows_on == 1) draw_arrows();
}

// Draws into the back buffer and shows it: a rebuild through draw (recorded
// into the display list), or without draw a replay of the list.
void show_view(void (*draw)(), int post)
{
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    backbuffer_only(1, 1);
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    output_device = OUT_SCREEN;
    if (draw) {
        begin_drawing(hwnd_main);
        set_scrollrecording(1);
        f_keep_closed(1);
        draw();
        f_keep_closed(0);
        set_scrollrecording(0);
        draw_refpnt();
        end_drawing(hwnd_main);
        prompt_set("");
    } else {
        begin_drawing(hwnd_main);
        clear_view();
        if (helpgrid_visible) draw_helpgrid();
        replay_scrolllist();
        draw_refpnt();
        end_drawing(hwnd_main);
    }
    // The mode in progress draws its rubber band into the back buffer again;
    // under the reference-point selection that is the interrupted command.
    if (post == 1 && hwnd_main) mode_redrawband(hwnd_main);
    repaint_worldmap();
    if (hwnd_main) {
        pl_invalidate_rect(hwnd_main, nullptr, 0);
        pl_update_window(hwnd_main);
    }
    backbuffer_only(1, 0);
    pl_set_cursor(cursor);
}

}  // namespace

void redraw_view(int post) { show_view(get_fullredraw() == 1 ? draw_layers : nullptr, post); }

void rebuild_view(void (*draw)(), int post)
{
    if (draw) show_view(draw, post);
}

void get_redrawlayers(int *mode, int *a1, int *a2, int *a3, int *notes, int *dims, int *arrows)
{
    *mode = draw_mode;
    *a1 = draw_a1;
    *a2 = draw_a2;
    *a3 = draw_a3;
    get_annotationlayers(notes, dims, arrows);
}

void set_showannot(int notes, int dims, int arrows)
{
    if (notes == 0 || notes == 1) show_notes = notes;
    if (dims == 0 || dims == 1) show_dimensions = dims;
    if (arrows == 0 || arrows == 1) show_arrows = arrows;
    set_annotationlayers(notes, dims, arrows);
}

void get_drawoptions(int *mode, int *a1, int *a2, int *a3, int *notes, int *dims, int *arrows)
{
    *mode = 3;
    *a1 = 0;
    *a2 = 5;
    *a3 = 0;
    *notes = show_notes;
    *dims = show_dimensions;
    *arrows = show_arrows;
}

int full_redraw(HWND)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    int mode, a1, a2, a3, notes, dims, arrows;
    get_drawoptions(&mode, &a1, &a2, &a3, &notes, &dims, &arrows);
    set_redrawlayers(mode, a1, a2, a3, notes, dims, arrows);
    set_fullredraw(1);
    redraw_view(0);
    return 1;
}
