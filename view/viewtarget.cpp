/*
 * Copies the drawing globals into a struct the caller owns and later writes them back. The
 * transform's window goes through its get and set functions, because it is private to the
 * transform and may differ from the view window.
 */
#include "view/viewtarget.h"

#include "services/drawing.h"

void borrow_viewtarget(VIEWTARGET *kept)
{
    kept->window = draw_hdc;
    kept->back = back_hdc;
    kept->left = draw_left;
    kept->top = draw_top;
    kept->right = draw_right;
    kept->bottom = draw_bottom;
    kept->view = VIEWWIN{view_xmax, view_ymax, view_xmin, view_ymin};
    get_worldwindow(&kept->world);
}

// kept must have been filled by borrow_viewtarget. Nested loans need a struct each, returned in
// reverse order.
void return_viewtarget(const VIEWTARGET *kept)
{
    draw_hdc = kept->window;
    back_hdc = kept->back;
    draw_left = kept->left;
    draw_top = kept->top;
    draw_right = kept->right;
    draw_bottom = kept->bottom;
    view_xmax = kept->view.xmax;
    view_ymax = kept->view.ymax;
    view_xmin = kept->view.xmin;
    view_ymin = kept->view.ymin;
    set_worldwindow(&kept->world.xmax, &kept->world.ymax, &kept->world.xmin, &kept->world.ymin);
}
