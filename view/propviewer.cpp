/*
 * Composes an edge's properties as lines in one shared text buffer, then measures that buffer to
 * size the pop-up and paints from it later. Measuring and painting must therefore use the same
 * font and the same line splitting. Placement tries a spot beside the edge, and for a straight
 * edge the opposite side if the work area forces the box to move. The window is created on first
 * use and reused until destroyed.
 */
#include "view/propviewer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "estimate/setuptables.h"
#include "model/geometry.h"
#include "model/lengthtext.h"
#include "model/section.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "view/transform.h"

HWND hwnd_propviewer;
// The header declares this without a bound, so sizeof works only in this file.
char propviewer_text[4096];
int propviewer_builds;

namespace {

enum { MARGIN = 5, GAP_PIXELS = 25 };

void append(char *buf, size_t size, const char *line)
{
    size_t used = strlen(buf);
    // The separator goes before each line but the first, so the text never ends in a line feed of
    // its own. Text that does not fit is cut and still terminated.
    snprintf(buf + used, size - used, "%s%s", used ? "\n" : "", line);
}

void add_side(char *buf, size_t size, const EDGESIDE &side, const char *which)
{
    char line[128], num[21];
    EDGETYPEDEF type{};
    find_edgetype(side.edgetype, &type);
    snprintf(line, sizeof line, "%s Type: %s", which, type.name);
    append(buf, size, line);
    format_num(side.height, num, 20, 4);
    snprintf(line, sizeof line, "%s Flashing Height: %s in", which, num);
    append(buf, size, line);
    // Held to 0..EDGE_MAXPROPS before it indexes side.props; a negative count lists nothing.
    int n = side.nprops < 0 ? 0 : (side.nprops > (int)EDGE_MAXPROPS ? (int)EDGE_MAXPROPS : (int)side.nprops);
    for (int i = 0; i < n; i++) {
        EDGEPROPDEF prop{};
        find_edgeprop(side.props[i], &prop);
        snprintf(line, sizeof line, "    %s", prop.name);
        append(buf, size, line);
    }
}

void build_text(const EDGEPROPS &props)
{
    propviewer_text[0] = '\0';
    add_side(propviewer_text, sizeof propviewer_text, props.upper, "Upper");
    SECREC sec{};
    // Only an interior section shows a lower side; if the current section is not found, the upper
    // side stands alone.
    if (find_sect(cur_section, &sec, 0) && sec.kind == SECT_INTERIOR) {
        // A space, not an empty string: painting skips an empty line without moving down a row,
        // while measure_text counts it.
        append(propviewer_text, sizeof propviewer_text, " ");
        add_side(propviewer_text, sizeof propviewer_text, props.lower, "Lower");
    }
}

// Widest line and line count of the text in the interface font.
void measure_text(int *w, int *h)
{
    HDC dc = pl_get_dc(hwnd_propviewer);
    HGDIOBJ old = ui_font ? pl_select_object(dc, ui_font) : nullptr;
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    int widest = 0, lines = 0;
    // The loop step counts lines that end in a line feed, the break branch counts the last one:
    // "A\nB" gives 1 + 1 = 2, and an empty text still gives 1.
    for (const char *p = propviewer_text;; lines++) {
        const char *e = strchr(p, '\n');
        int len = e ? (int)(e - p) : (int)strlen(p);
        SIZE sz{0, 0};
        pl_get_text_extent(dc, p, len, &sz);
        if (sz.cx > widest) widest = sz.cx;
        if (!e) {
            lines++;
            break;
        }
        p = e + 1;
    }
    if (old) pl_select_object(dc, old);
    pl_release_dc(hwnd_propviewer, dc);
    *w = widest + 2 * MARGIN;
    *h = tm.tmHeight * lines + 2 * MARGIN;
}

bool near_angle(double a, double b) { return std::fabs(a - b) <= 1.0; }

}  // namespace

void propviewer_corner(double a, int px, int py, int w, int h, int *x, int *y)
{
    // Near an axis, within one degree, the box is centred on the pixel; otherwise its nearest
    // corner touches it. Pixel y grows downward, so facing up subtracts h: for pixel (100, 200)
    // and a 60 x 40 box, 90 degrees gives (70, 160) and 45 degrees gives (100, 160).
    if (near_angle(a, 0.0) || near_angle(a, 360.0))
        *x = px, *y = py - h / 2;
    else if (near_angle(a, 90.0))
        *x = px - w / 2, *y = py - h;
    else if (near_angle(a, 180.0))
        *x = px - w, *y = py - h / 2;
    else if (near_angle(a, 270.0))
        *x = px - w / 2, *y = py;
    else if (a > 270.0)
        *x = px, *y = py;
    else if (a > 180.0)
        *x = px - w, *y = py;
    else if (a > 90.0)
        *x = px - w, *y = py - h;
    else
        *x = px, *y = py - h;
}

void register_propertyviewer()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = PropertyViewerWndProc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    // Read once here, so the palette brushes must exist before the class is registered.
    wc.hbrBackground = palette_brush[14];
    wc.lpszClassName = "PLNR:PROPERTYVIEWER";
    pl_register_class(&wc);
}

void create_propertyviewer()
{
    if (hwnd_propviewer) return;
    // The returned handle is not kept; hwnd_propviewer is handed to floating_message on WM_CREATE,
    // and callers test it afterwards.
    pl_create_window(0, "PLNR:PROPERTYVIEWER", "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, hwnd_main, nullptr, nullptr);
    // Creating a pop-up can move the activation, so it is given back to the main window.
    if (hwnd_main) pl_set_active_window(hwnd_main);
}

void destroy_propertyviewer()
{
    if (!hwnd_propviewer) return;
    HWND h = hwnd_propviewer;
    // Cleared first, so code that runs during the destruction already sees no viewer.
    hwnd_propviewer = nullptr;
    pl_destroy_window(h);
}

void show_propertyviewer(double x, double y, EDGEPROPS props, double edgeangle, int arcturn)
{
    create_propertyviewer();
    if (!hwnd_propviewer) return;
    propviewer_builds++;
    build_text(props);
    int w = 0, h = 0;
    measure_text(&w, &h);
    double d = 0.0;
    // Converting a pixel gap to world units keeps the distance on screen the same at any zoom.
    convert_toworld(GAP_PIXELS, &d);
    pnt anchor{x, y};
    int left = 0, top = 0;
    for (int i = 0; i < 2; i++) {
        // A straight edge at 0 degrees is tried at 90, then at 270. Arcs use one side only:
        // arcturn 1 adds 270, 2 adds 90.
        double a = arcturn == 1 ? edgeangle + 270.0 : (arcturn == 2 || i == 0 ? edgeangle + 90.0 : edgeangle + 270.0);
        a = std::fmod(a, 360.0);
        // fmod keeps the sign: an edge at -120 gives -30, which becomes 330, as propviewer_corner
        // expects 0 to 360.
        if (a < 0.0) a += 360.0;
        pnt q;
        ma_polarpnt(&q, &anchor, d, a);
        int px = 0, py = 0;
        worldtoscreen(q.x, q.y, &px, &py);
        POINT pt{px, py};
        // worldtoscreen answers in the main window's client pixels, but a pop-up is placed in
        // screen pixels.
        pl_client_to_screen(hwnd_main, &pt);
        propviewer_corner(a, pt.x, pt.y, w, h, &left, &top);
        // Kept to detect whether clamping moved the box; if the second side is clamped too, that
        // clamped position is used.
        int wantx = left, wanty = top;
        clamp_toworkarea(&left, &top, w, h);
        // An arc's second try would face the same side, away from its bulge.
        if ((left == wantx && top == wanty) || arcturn != 0) break;
    }
    pl_set_window_pos(hwnd_propviewer, HWND_TOP, left, top, w, h, SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    pl_show_window(hwnd_propviewer, SW_SHOWNA);
    // The text may change while size and place stay the same, so a full repaint is forced.
    pl_invalidate_rect(hwnd_propviewer, nullptr, TRUE);
}

LRESULT PropertyViewerWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_ACTIVATE: floating_message(hwnd, msg, wp, &hwnd_propviewer); return 0;
    case WM_PAINT:
        paint_window(hwnd, [](HWND, HDC hdc) {
            // Must match the font in measure_text, or lines would not fit the window's size.
            HGDIOBJ old = ui_font ? pl_select_object(hdc, ui_font) : nullptr;
            TEXTMETRIC tm{};
            pl_get_text_metrics(hdc, &tm);
            pl_set_bk_mode(hdc, TRANSPARENT);
            int n = 0;
            for (const char *p = propviewer_text; *p;) {
                const char *e = strchr(p, '\n');
                int len = e ? (int)(e - p) : (int)strlen(p);
                if (len > 0) pl_text_out(hdc, MARGIN, MARGIN + n++ * tm.tmHeight, p, len);
                if (!e) break;
                p = e + 1;
            }
            if (old) pl_select_object(hdc, old);
        });
        return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}
