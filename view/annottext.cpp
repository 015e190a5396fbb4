// Annotation records and texts: copies, the note angle, the dimension text
// rule, the annotation font and the one text measurer.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/annot.h"
#include "view/scrolllist.h"
#include "view/transform.h"

// While set, annot_textsize takes its sizes from here and leaves the context alone.
void (*annot_measure_hook)(const char *text, double *w, double *h) = nullptr;

void copy_dimentext(char *dst, const char *src, int kind)
{
    // Here src must have DIM_TEXTMAX readable bytes, and no NUL is added.
    if (kind == ANNOT_ARROW) {
        memcpy(dst, src, DIM_TEXTMAX);
        return;
    }
    int n = 0;
    // Stops at the NUL or after 19 characters, which leaves room for the terminator: a
    // 25-character text keeps its first 19.
    while (n < DIM_TEXTMAX - 1 && src[n]) {
        dst[n] = src[n];
        n++;
    }
    dst[n] = '\0';
}

void copy_dimrec(DIMREC *dst, const DIMREC *src)
{
    dst->kind = src->kind;
    dst->state = src->state;
    dst->index = src->index;
    dst->x1 = src->x1;
    dst->y1 = src->y1;
    dst->x2 = src->x2;
    dst->y2 = src->y2;
    // The text follows the rule for its kind, so only the first 20 bytes of the field are ever
    // written.
    copy_dimentext(dst->text, src->text, src->kind);
}

void set_noteangle(DIMREC *note, double angle)
{
    pnt a = {note->x1, note->y1}, d;
    // Any positive distance would do, because draw_note and pick_note read only the direction to
    // this point. The anchor has to be set beforehand.
    ma_polarpnt(&d, &a, 100.0, angle);
    note->x2 = d.x;
    note->y2 = d.y;
}

void dimension_text(double length_ft, char *out, int outlen)
{
    // Metres from feet: 10 ft gives 3.048 M, 304.8 cm or 3048 mm.
    double m = length_ft / 3.28084;
    switch (dimen_unittype) {
    case 1: snprintf(out, (size_t)outlen, "%.2f ft", length_ft); return;
    case 2: snprintf(out, (size_t)outlen, "%.3f M", m); return;
    case 3: snprintf(out, (size_t)outlen, "%.1f cm", m * 100.0); return;
    case 4: snprintf(out, (size_t)outlen, "%.0f mm", m * 1000.0); return;
    }
    // Whole inches, halves away from zero; kept where an int holds them.
    double inches = std::round(length_ft * 12.0);
    // The negated test also catches NaN. Rounding the total before splitting it carries into the
    // feet: 5.96 ft is 71.52 inches, rounds to 72 and reads 6' 0", not 5' 12".
    if (!(std::fabs(inches) < 2e9)) inches = 0;
    int n = (int)inches;
    snprintf(out, (size_t)outlen, "%d' %d\"", n / 12, n % 12);
}

LOGFONT *create_dimenfont(int kind)
{
    LOGFONT *font = (LOGFONT *)malloc(sizeof *font);
    if (!font) {
        error_box("ERROR(create_dimenfont): Could not allocate memory!");
        return nullptr;
    }
    init_logfont(font, 0);
    snprintf(font->lfFaceName, sizeof font->lfFaceName, "%s", kind == 1 ? note_font : dimen_font);
    double size = dpsqr * (kind == 1 ? note_textsize : dimen_textsize);
    // Height and width are scaled separately, each by its own view extent and pixel span.
    font->lfHeight = prop_pixels(view_ymax - view_ymin, size, draw_bottom - draw_top);
    font->lfWidth = prop_pixels(view_xmax - view_xmin, size, draw_right - draw_left);
    return font;
}

void free_dimenfont(LOGFONT *font) { free(font); }

void annot_textsize(HDC dc, const char *text, double *w, double *h)
{
    if (annot_measure_hook) {
        annot_measure_hook(text, w, h);
        return;
    }
    *w = *h = 0;
    SIZE sz = {0, 0};
    // Without a context the extent stays zero.
    if (dc) pl_get_text_extent(dc, text, -1, &sz);
    convert_toworld(sz.cx, w);
    convert_toworld(sz.cy, h);
}
