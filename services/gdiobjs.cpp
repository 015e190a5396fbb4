/*
 * Creates, holds and deletes the palette brushes and pens, the interface fonts and the button-face
 * brush, and draws 3-D frames and palette list entries with them. The objects sit in globals:
 * creating them first deletes what an earlier call made, and deleting nulls the handles, so either
 * can be repeated. The frame and list painters select them into the caller's context and put the
 * previous objects back, so the brushes and thin pens have to exist first. ui_textwidth remembers
 * measured widths for as long as ui_font stays the same.
 */
#include "services/gdiobjs.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/window.h"
#include "services/settings.h"

// The position is the palette index, shared with palette_name, palette_brush and both rows of
// palette_pen; DARK_GRAY and CYAN below rely on it too, so a reorder must change them all
// together.
const COLORREF palette_rgb[PALETTE_COLORS] = {
    RGB(0, 0, 0),     RGB(255, 255, 255), RGB(192, 192, 192), RGB(144, 144, 144),
    RGB(255, 0, 0),   RGB(128, 0, 0),     RGB(0, 255, 0),     RGB(0, 128, 0),
    RGB(0, 0, 255),   RGB(0, 0, 128),     RGB(255, 0, 255),   RGB(128, 0, 128),
    RGB(0, 255, 255), RGB(0, 128, 128),   RGB(255, 255, 0),   RGB(128, 128, 0),
};

const char *const palette_name[PALETTE_COLORS] = {
    "Black", "White", "Light Gray", "Dark Gray", "Red",  "Dark Red",  "Green",  "Dark Green",
    "Blue",  "Dark Blue", "Magenta", "Dark Magenta", "Cyan", "Dark Cyan", "Yellow", "Brown",
};

HBRUSH palette_brush[PALETTE_COLORS];
HPEN palette_pen[2][PALETTE_COLORS];
HFONT ui_font, name_font, fixed_font;
COLORREF windowtext_color = RGB(0, 0, 0), btnface_color = RGB(192, 192, 192);
COLORREF window_color = RGB(255, 255, 255), highlight_color = RGB(0, 0, 128),
         highlighttext_color = RGB(255, 255, 255);
HBRUSH btnface_brush;

namespace {

enum { DARK_GRAY = 3, CYAN = 12 };

// Nulling each slot makes a second call harmless and lets users test for a missing object.
void delete_all(HGDIOBJ *objs, int n)
{
    for (int i = 0; i < n; i++) {
        if (objs[i]) pl_delete_object(objs[i]);
        objs[i] = nullptr;
    }
}

// Each create replaces what an earlier one made.
void create_pens(HPEN *row, int width)
{
    delete_all(row, PALETTE_COLORS);
    for (int i = 0; i < PALETTE_COLORS; i++) row[i] = pl_create_pen(PS_SOLID, width, palette_rgb[i]);
}

// A null face keeps the one init_logfont chose; fixed_font gets "Courier New" that way, as serif
// is 0.
HFONT make_uifont(int serif, const char *face, int height, int width)
{
    LOGFONT lf;
    init_logfont(&lf, serif);
    lf.lfHeight = height;
    lf.lfWidth = width;
    if (face) std::strcpy(lf.lfFaceName, face);
    return pl_create_font_indirect(&lf);
}

}  // namespace

void create_brushes()
{
    delete_brushes();
    for (int i = 0; i < PALETTE_COLORS; i++) palette_brush[i] = pl_create_solid_brush(palette_rgb[i]);
}

void delete_brushes() { delete_all(palette_brush, PALETTE_COLORS); }

void create_thinpens() { create_pens(palette_pen[0], 1); }
void delete_thinpens() { delete_all(palette_pen[0], PALETTE_COLORS); }
// The width is read at this moment, so a changed line_thickness shows only after another call.
void create_thickpens() { create_pens(palette_pen[1], line_thickness); }
void delete_thickpens() { delete_all(palette_pen[1], PALETTE_COLORS); }

void init_logfont(LOGFONT *lf, int serif)
{
    std::memset(lf, 0, sizeof *lf);
    lf->lfWeight = FW_THIN;
    std::strcpy(lf->lfFaceName, serif == 1 ? "Times New Roman" : "Courier New");
}

void create_uifonts()
{
    delete_uifonts();
    ui_font = make_uifont(0, "MS Sans Serif", 14, 7);
    name_font = make_uifont(0, "MS Sans Serif", 22, 11);
    fixed_font = make_uifont(0, nullptr, 14, 7);
}

namespace {
// Widths measured in the interface font as it now is: every layout of the
// main window measures the same two dozen texts again.
struct MEASURED {
    HFONT font = nullptr;
    std::unordered_map<std::string, int> width;
} measured;
}  // namespace

// Looks the text up in measured first and touches a context only for a text not seen yet in this
// font. The results for a missing window or context are 0 and are not stored, so a later call can
// still measure.
int ui_textwidth(HWND hwnd, const char *text)
{
    if (!pl_is_window(hwnd)) return 0;
    // Widths belong to one font, so a different ui_font handle empties the cache before the
    // lookup.
    if (measured.font != ui_font) {
        measured.width.clear();
        measured.font = ui_font;
    }
    auto known = measured.width.find(text);
    if (known != measured.width.end()) return known->second;
    // Measured on a memory context of the same resolution: a window's own
    // context would make its picture before it is first shown.
    HDC dc = pl_create_compatible_dc(nullptr);
    if (!dc) return 0;
    HGDIOBJ old = ui_font ? pl_select_object(dc, ui_font) : nullptr;
    SIZE sz{0, 0};
    pl_get_text_extent(dc, text, (int)std::strlen(text), &sz);
    if (old) pl_select_object(dc, old);
    pl_delete_dc(dc);
    measured.width[text] = sz.cx;
    return sz.cx;
}

void delete_uifonts()
{
    // delete_all nulls only this local copy, so the three globals are cleared separately below.
    HGDIOBJ fonts[3] = {ui_font, name_font, fixed_font};
    delete_all(fonts, 3);
    ui_font = name_font = fixed_font = nullptr;
    // a font made later may come at a handle one of these had
    measured = MEASURED();
}

// The drawing layer has no desktop colour scheme: the classic one is used.
void read_syscolors()
{
    delete_btnfacebrush();
    windowtext_color = RGB(0, 0, 0);
    btnface_color = RGB(192, 192, 192);
    btnface_brush = pl_create_solid_brush(btnface_color);
}

void delete_btnfacebrush()
{
    if (btnface_brush) pl_delete_object(btnface_brush);
    btnface_brush = nullptr;
}

// The right and bottom edges of a rectangle are exclusive, hence r + 1 and b + 1 to include r and
// b. Its outline comes from whichever pen the caller has selected.
void draw_3dsunken(HDC hdc, int l, int t, int r, int b, int dx, int dy)
{
    HGDIOBJ oldbrush = pl_select_object(hdc, pl_get_stock_object(LTGRAY_BRUSH));
    pl_rectangle(hdc, l, t, r + 1, b + 1);
    pl_select_object(hdc, oldbrush);

    HGDIOBJ oldpen = pl_select_object(hdc, palette_pen[0][DARK_GRAY]);
    // Lines leave out their end point. For a box 0..20 by 0..10 with dx and dy 2, the dark line
    // runs from (2,7) up to (2,2) and right to (18,2); the white one runs from (2,8) to (18,8) and
    // up to (18,3), so neither overwrites the other's corner.
    pl_move_to(hdc, l + dx, b - dy - 1, nullptr);
    pl_line_to(hdc, l + dx, t + dy);
    pl_line_to(hdc, r - dx + 1, t + dy);
    pl_select_object(hdc, pl_get_stock_object(WHITE_PEN));
    pl_move_to(hdc, l + dx, b - dy, nullptr);
    pl_line_to(hdc, r - dx, b - dy);
    pl_line_to(hdc, r - dx, t + dy);
    pl_select_object(hdc, oldpen);
}

// Here r and b are exclusive, unlike in draw_3dsunken: a button 0, 0, 20, 10 has its black outline
// at 19 and 9. A raised one gets a white line inside the left and top edges and a dark edge two
// pixels wide at right and bottom, at x 18 and 17 and y 8 and 7.
void draw_3dbutton(HDC hdc, int l, int t, int r, int b, int pressed)
{
    HGDIOBJ oldpen = pl_select_object(hdc, pl_get_stock_object(BLACK_PEN));
    HGDIOBJ oldbrush =
        pl_select_object(hdc, pressed ? palette_brush[CYAN] : pl_get_stock_object(LTGRAY_BRUSH));
    pl_rectangle(hdc, l, t, r, b);
    if (!pressed) {
        pl_select_object(hdc, pl_get_stock_object(WHITE_PEN));
        pl_move_to(hdc, l + 1, b - 3, nullptr);
        pl_line_to(hdc, l + 1, t + 1);
        pl_line_to(hdc, r - 3, t + 1);
        pl_select_object(hdc, palette_pen[0][DARK_GRAY]);
        pl_move_to(hdc, l + 1, b - 2, nullptr);
        pl_line_to(hdc, r - 2, b - 2);
        pl_line_to(hdc, r - 2, t);
        pl_move_to(hdc, l + 2, b - 3, nullptr);
        pl_line_to(hdc, r - 3, b - 3);
        pl_line_to(hdc, r - 3, t + 1);
    } else {
        // Pressed, only the upper-left inner edge is dark, which makes the face look sunk.
        pl_select_object(hdc, palette_pen[0][DARK_GRAY]);
        pl_move_to(hdc, l + 1, b - 2, nullptr);
        pl_line_to(hdc, l + 1, t + 1);
        pl_line_to(hdc, r - 1, t + 1);
    }
    pl_select_object(hdc, oldbrush);
    pl_select_object(hdc, oldpen);
}

void fill_client(HWND hwnd, HDC hdc, HBRUSH brush)
{
    if (!brush) return;
    RECT r;
    pl_get_client_rect(hwnd, &r);
    pl_fill_rect(hdc, &r, brush);
}

namespace {

enum { SWATCH_LEFT = 5, SWATCH_RIGHT = 41, NAME_LEFT = 43, SWATCH_INSET = 2 };

// R2_NOT inverts the pixels under the pen whatever its colour, so the frame shows on both the
// normal and the highlighted background. The pen is deselected before it is deleted.
void focus_frame(HDC dc, const RECT &r)
{
    HPEN dots = pl_create_pen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ oldpen = pl_select_object(dc, dots);
    HGDIOBJ oldbrush = pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
    int oldrop = pl_set_rop2(dc, R2_NOT);
    pl_rectangle(dc, r.left, r.top, r.right, r.bottom);
    pl_set_rop2(dc, oldrop);
    pl_select_object(dc, oldbrush);
    pl_select_object(dc, oldpen);
    pl_delete_object(dots);
}

}  // namespace

void draw_colorentry(const DRAWITEMSTRUCT *di)
{
    int i = (int)di->itemID;
    // An empty list can ask for item -1, for instance to show its focus; nothing is drawn then.
    if (i < 0 || i >= PALETTE_COLORS) return;
    HDC dc = di->hDC;
    const RECT &r = di->rcItem;
    bool selected = di->itemState & ODS_SELECTED;
    HBRUSH back = pl_create_solid_brush(selected ? highlight_color : window_color);
    pl_fill_rect(dc, &r, back);
    pl_delete_object(back);

    // Null when the list has no font of its own; the context's current font is then used and
    // nothing is restored.
    HFONT font = (HFONT)pl_send_message(di->hwndItem, WM_GETFONT, 0, 0);
    HGDIOBJ oldfont = font ? pl_select_object(dc, font) : nullptr;
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    int oldmode = pl_set_bk_mode(dc, TRANSPARENT);
    COLORREF oldink = pl_set_text_color(dc, selected ? highlighttext_color : windowtext_color);
    const char *name = palette_name[i];
    // Centres the name in the row: a 15 pixel row and a 13 pixel font leave 1 pixel above it.
    pl_text_out(dc, r.left + NAME_LEFT, r.top + (r.bottom - r.top - tm.tmHeight) / 2, name, (int)strlen(name));
    pl_set_text_color(dc, oldink);
    pl_set_bk_mode(dc, oldmode);
    if (oldfont) pl_select_object(dc, oldfont);

    HGDIOBJ oldpen = pl_select_object(dc, palette_pen[0][0]);
    HGDIOBJ oldbrush = pl_select_object(dc, palette_brush[i]);
    pl_rectangle(dc, r.left + SWATCH_LEFT, r.top + SWATCH_INSET, r.left + SWATCH_RIGHT, r.bottom - SWATCH_INSET);
    pl_select_object(dc, oldbrush);
    pl_select_object(dc, oldpen);
    // Drawn last, because the frame inverts what is already there.
    if (di->itemState & ODS_FOCUS) focus_frame(dc, r);
}
