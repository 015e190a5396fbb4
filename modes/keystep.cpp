/*
 * Turns the keys of a running command into mouse input: Enter and Esc become button messages
 * posted at the cursor's pixel, while a direction key moves the system cursor. A direction key
 * reads the cursor back from the screen, converts it to a world point, snaps that and looks for
 * the smallest number of steps that lands on another pixel. No position is kept between presses,
 * so a step starts from wherever the mouse stands.
 */
#include "modes/keystep.h"

#include <cmath>

#include "model/workangle.h"
#include "modes/bordersnap.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/transform.h"

namespace {

bool in_drawrect(int px, int py)
{
    return px >= draw_left && px <= draw_right && py >= draw_top && py <= draw_bottom;
}

bool cursor_client(HWND window, POINT *pt)
{
    if (!pl_get_cursor_pos(pt)) return false;
    return pl_screen_to_client(window, pt) != 0;
}

// Key to raw world offsets in steps: world x grows to the left, y downward.
bool key_offsets(int key, int *sx, int *sy)
{
    switch (key) {
    case VK_LEFT: *sx = 1, *sy = 0; return true;
    case VK_RIGHT: *sx = -1, *sy = 0; return true;
    case VK_UP: *sx = 0, *sy = -1; return true;
    case VK_DOWN: *sx = 0, *sy = 1; return true;
    case VK_HOME: *sx = 1, *sy = -1; return true;
    case VK_PRIOR: *sx = -1, *sy = -1; return true;
    case VK_END: *sx = 1, *sy = 1; return true;
    case VK_NEXT: *sx = -1, *sy = 1; return true;
    }
    return false;
}

// The point moved by n steps from the snapped start.
void moved(double x, double y, double n, double dx, double dy, double *ox, double *oy)
{
    // wa_offsetpnt gets the offsets in units of dpsqr with the signs turned, so right and up count
    // positive: one Right step without a snap value has dx = -dpsqr/12 and passes +1/12.
    if (border_mode) {
        *ox = x + n * dx;
        *oy = y + n * dy;
    } else {
        wa_offsetpnt(x, y, x, y, -n * dx / dpsqr, -n * dy / dpsqr, ox, oy);
    }
}

bool pixel_moves(double x, double y, double n, double dx, double dy, POINT cur)
{
    double ox, oy;
    moved(x, y, n, dx, dy, &ox, &oy);
    int px = cur.x, py = cur.y;
    worldtoscreen(ox, oy, &px, &py);
    return px != cur.x || py != cur.y;
}

void step_cursor(HWND window, int sx, int sy, double refx, double refy)
{
    double step = cmdkey_step();
    // Written as !(step > 0.0) so that NaN is refused too.
    if (!(step > 0.0) || !std::isfinite(step)) return;
    POINT cur;
    if (!cursor_client(window, &cur)) return;
    double x = NAN, y = NAN;  // left as they are when the transform fails
    screentoworld(cur.x, cur.y, &x, &y);
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (border_mode) {
        int ix = (int)x, iy = (int)y;
        border_snappnt(&ix, &iy, (int)refx, (int)refy);
        x = ix, y = iy;
    } else {
        wa_snappnt(&x, &y, refx, refy);
    }
    double dx = sx * step, dy = sy * step;
    // The least number of steps that moves the pixel: grow until it moves,
    // then narrow down; a transform that never moves it leaves the cursor.
    double hi = 1.0;
    // Zoomed far out, one step may stay within the same pixel. If five are needed, hi runs 1, 2,
    // 4, 8; the halving then tries 6 and 5, both of which move, and stops with lo 4 and hi 5.
    while (!pixel_moves(x, y, hi, dx, dy, cur)) {
        hi *= 2.0;
        if (hi > 1e9) return;
    }
    double lo = hi / 2.0;
    if (hi > 1.0) {
        lo = std::floor(lo);
        while (hi - lo > 1.0) {
            double mid = std::floor((lo + hi) / 2.0);
            if (pixel_moves(x, y, mid, dx, dy, cur))
                hi = mid;
            else
                lo = mid;
        }
    }
    double nx, ny;
    moved(x, y, hi, dx, dy, &nx, &ny);
    place_cursor(window, nx, ny);
}

}  // namespace

double cmdkey_step()
{
    if (border_mode) return border_snapval != 0 ? border_snapval : 125.0;
    // A snapval of 6 gives dpsqr/2; with none set the step is the same as for 1.
    if (snapval != 0) return snapval * dpsqr / 12.0;
    return dpsqr / 12.0;
}

int place_cursor(HWND window, double x, double y)
{
    int px = PIXEL_LIMIT, py = PIXEL_LIMIT;
    worldtoscreen(x, y, &px, &py);
    if (!in_drawrect(px, py)) return 0;
    POINT pt = {px, py};
    pl_client_to_screen(window, &pt);
    pl_set_cursor_pos(pt.x, pt.y);
    return 1;
}

void do_cmdkey(HWND window, int key, double refx, double refy)
{
    POINT cur;
    switch (key) {
    case VK_RETURN:
        if (cursor_client(window, &cur) && in_drawrect(cur.x, cur.y))
            pl_post_message(window, WM_LBUTTONDOWN, 0, MAKELPARAM(cur.x, cur.y));
        return;
    case VK_ESCAPE:
        // Unlike Enter, Esc also works with the cursor outside the drawing rectangle.
        if (cursor_client(window, &cur)) pl_post_message(window, WM_RBUTTONDOWN, 0, MAKELPARAM(cur.x, cur.y));
        return;
    }
    int sx, sy;
    if (key_offsets(key, &sx, &sy)) step_cursor(window, sx, sy, refx, refy);
}
