// Replay of the header-element lists into the preview's screen contexts.
#include <cctype>
#include <cstring>

#include "model/geometry.h"
#include "output/pvlist.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

// The brush a filled figure gets in a colour mode; -1 none.
int fill_brush(int colourmode, int fill)
{
    // Any fill other than 1 or 2 yields -1, and the callers then leave the empty brush selected,
    // so the figure stays an outline.
    if (fill != 1 && fill != 2) return -1;
    // Fill 1 takes brush 0 normally and brush 2 when greyed, while fill 2 takes brush 1 in both.
    // The XOR outline gives both fills brush 0, and a mode not listed fills nothing.
    switch (colourmode) {
    case 0: return fill == 1 ? 0 : 1;
    case 2: return 0;
    case 3: return fill == 1 ? 2 : 1;
    default: return -1;
    }
}

// The contexts a replay writes into: the window's unless only the back
// buffer is drawn, then the back buffer.
int echo_contexts(HDC out[2])
{
    // Either context may be null, so the count runs from 0 to 2 and callers loop over just that
    // many entries of out.
    int n = 0;
    if (draw_hdc && !backbuffer_only(0, 0)) out[n++] = draw_hdc;
    if (back_hdc) out[n++] = back_hdc;
    return n;
}

void replay_text(const PVI_TEXTREC *r, double ox, double oy, int outline)
{
    LOGFONT lf;
    init_logfont(&lf, 0);
    if (r->font[0]) {
        strncpy(lf.lfFaceName, r->font, sizeof lf.lfFaceName - 1);
        lf.lfFaceName[sizeof lf.lfFaceName - 1] = 0;
    }
    // Height and width are the pixel sizes kept when the text was recorded, so a replay doesn't
    // scale them to a window resized since then.
    lf.lfHeight = r->height;
    lf.lfWidth = r->width;
    lf.lfWeight = 100;
    lf.lfEscapement = lf.lfOrientation = (int)r->angle * 10;
    HFONT font = pl_create_font_indirect(&lf);
    // Without a font nothing has been selected yet, so the text is left out and there is nothing
    // to undo.
    if (!font) return;
    HGDIOBJ old_draw = draw_hdc ? pl_select_object(draw_hdc, font) : nullptr;
    HGDIOBJ old_back = back_hdc ? pl_select_object(back_hdc, font) : nullptr;
    pnt o = {r->x + ox, r->y + oy};
    // The outline is a box as wide and high as the text. Its extent is measured in pixels with the
    // font just selected and turned into world lengths. The side o to a runs along the text's
    // angle, and b and c lie h further on at the angle plus 90, so the box turns with the text.
    if (outline == 1) {
        HDC measure = draw_hdc ? draw_hdc : back_hdc;
        SIZE sz = {0, 0};
        if (measure) pl_get_text_extent(measure, r->text, (int)strlen(r->text), &sz);
        double w = 0, h = 0;
        convert_toworld(sz.cx, &w);
        convert_toworld(sz.cy, &h);
        pnt a, b, c;
        ma_polarpnt(&a, &o, w, r->angle);
        ma_polarpnt(&b, &a, h, r->angle + 90);
        ma_polarpnt(&c, &o, h, r->angle + 90);
        scr_wmoveto(o.x, o.y);
        scr_wlineto(a.x, a.y);
        scr_wlineto(b.x, b.y);
        scr_wlineto(c.x, c.y);
        scr_wlineto(o.x, o.y);
    } else {
        scr_wmoveto(o.x, o.y);
        scr_textatpos(r->text);
    }
    // The font has to leave both contexts before it is deleted, because GDI doesn't free a font
    // that is still selected.
    if (draw_hdc) pl_select_object(draw_hdc, old_draw);
    if (back_hdc) pl_select_object(back_hdc, old_back);
    pl_delete_object(font);
}

// The preview shows a bitmap as its frame and name, never the picture.
void replay_bitmap(const PVI_BITMAPREC *r, double ox, double oy, int outline)
{
    scr_wmoveto(r->x + ox, r->y + oy);
    char name[32];
    size_t n = 0;
    // The name field may be full with no terminator, so the loop also stops at its size. At most
    // 24 characters plus ".BMP" and the terminator make 29, which fits the 32 of the local array.
    for (; r->name[n] && n < sizeof r->name; n++) name[n] = (char)toupper((unsigned char)r->name[n]);
    strcpy(name + n, ".BMP");
    HDC dcs[2];
    int count = echo_contexts(dcs);
    for (int i = 0; i < count; i++) {
        POINT p = {0, 0};
        // The moveto above has turned the world point into each context's current position.
        // Reading it back gives the corner in pixels, the unit in which width and height are kept.
        pl_get_current_position(dcs[i], &p);
        pl_rectangle(dcs[i], p.x, p.y, p.x + r->width, p.y + r->height);
        if (outline == 1) continue;
        SIZE sz = {0, 0};
        pl_get_text_extent(dcs[i], name, (int)strlen(name), &sz);
        // The name is centred by its top left corner: in a frame 100 pixels wide a name of 40
        // starts 30 in. The caller's alignment is put back afterwards, since texts later in the
        // same pass rely on it.
        UINT align = pl_set_text_align(dcs[i], TA_LEFT | TA_TOP);
        pl_text_out(dcs[i], p.x + (r->width - sz.cx) / 2, p.y + (r->height - sz.cy) / 2, name, (int)strlen(name));
        pl_set_text_align(dcs[i], align);
    }
}

}  // namespace

// Pens, text colour and alignment are the caller's to set beforehand; colourmode itself picks just
// the brush of filled circles and polygons.
void plotpreview_drawelement(int id, int outline, int colourmode)
{
    // The id indexes the list heads and both offset arrays, so one out of range must stop here.
    if (id < 0 || id >= PVE_COUNT) return;
    double ox = element_xoffset[id], oy = element_yoffset[id];
    // Records are replayed from the head of the list, so a later stroke lies over an earlier one.
    for (const PVITEM *it = pv_head[id]; it; it = it->next) {
        switch (it->kind) {
        case PVI_LINE: {
            const PVI_LINEREC *r = (const PVI_LINEREC *)it->data;
            scr_wline(r->x1 + ox, r->y1 + oy, r->x2 + ox, r->y2 + oy);
            break;
        }
        case PVI_ARC: {
            const PVI_ARCREC *r = (const PVI_ARCREC *)it->data;
            scr_wmoveto(r->cx + ox, r->cy + oy);
            scr_warc(r->cx + ox, r->cy + oy, r->radius, r->start, r->end);
            break;
        }
        case PVI_CIRCLE: {
            const PVI_CIRCLEREC *r = (const PVI_CIRCLEREC *)it->data;
            scr_wmoveto(r->cx + ox, r->cy + oy);
            int brush = fill_brush(colourmode, r->fill);
            // A brush is selected for a filled figure alone and taken out right after it. Left in,
            // it would fill the next outline circle or rectangle too.
            if (brush >= 0) scr_selectbrush(brush);
            scr_circleatpos(r->radius);
            if (brush >= 0) scr_nullbrush();
            break;
        }
        case PVI_TEXT: replay_text((const PVI_TEXTREC *)it->data, ox, oy, outline); break;
        case PVI_BITMAP: replay_bitmap((const PVI_BITMAPREC *)it->data, ox, oy, outline); break;
        case PVI_POLYGON: {
            const PVI_POLYGONREC *r = (const PVI_POLYGONREC *)it->data;
            int brush = fill_brush(colourmode, r->fill);
            if (brush >= 0) scr_selectbrush(brush);
            if (r->shape == 1)
                scr_wtriangle({r->x[0] + ox, r->y[0] + oy}, {r->x[1] + ox, r->y[1] + oy}, {r->x[2] + ox, r->y[2] + oy});
            else
                scr_wrectangle(r->x[0] + ox, r->y[0] + oy, r->x[1] + ox, r->y[1] + oy, 1);
            if (brush >= 0) scr_nullbrush();
            break;
        }
        default: break;
        }
    }
}

void plotpreview_drawframe()
{
    // The frame goes into the back buffer alone, so it reaches the window with the next paint from
    // the bitmap.
    if (!pv_frame || !back_hdc) return;
    const PVFRAME &f = *pv_frame;
    HGDIOBJ pen = pl_select_object(back_hdc, palette_pen[0][3]);
    HGDIOBJ brush = pl_select_object(back_hdc, palette_brush[3]);
    // Four rectangles cover the sheet around the plottable area and leave its inside untouched:
    // full-width bands above and below, and side bands between f.top and f.bottom. The + 1 is
    // there because GDI's Rectangle stops one pixel short of its right and bottom edges.
    pl_rectangle(back_hdc, draw_left, draw_top, draw_right + 1, f.top);
    pl_rectangle(back_hdc, draw_left, f.top, f.left, f.bottom);
    pl_rectangle(back_hdc, f.right, f.top, draw_right + 1, f.bottom);
    pl_rectangle(back_hdc, draw_left, f.bottom, draw_right + 1, draw_bottom + 1);
    pl_select_object(back_hdc, pen);
    pl_select_object(back_hdc, brush);
}
