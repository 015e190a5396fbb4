// The annotation under the cursor's pick box.
#include "services/drawing.h"
#include "view/annot.h"
#include "view/pick.h"

namespace {

// The first live record of kind whose shaft (first to second point) the
// pick box touches.
int pick_segment(int px, int py, int kind, DIMREC *out)
{
    // The box depends only on the pixel, so it is computed once for the whole walk.
    pnt min, max;
    calc_pickbox(px, py, &min, &max);
    DIMREC r;
    for (int ok = d_first_rec(&r, kind); ok == 0; ok = d_next_rec(&r, kind)) {
        pnt a = {r.x1, r.y1}, b = {r.x2, r.y2};
        if (seg_inbox(&a, &b, &min, &max, 1)) {
            *out = r;
            // The lowest slot wins, even if a later record also touches the box.
            return 1;
        }
    }
    return 0;
}

}  // namespace

int pick_dimension(int px, int py, DIMREC *out) { return pick_segment(px, py, ANNOT_DIMENSION, out); }

int pick_arrow(int px, int py, DIMREC *out) { return pick_segment(px, py, ANNOT_ARROW, out); }

int pick_note(int px, int py, DIMREC *out)
{
    // The same font kind as draw_note uses, left unrotated: only the text's width and height are
    // wanted, and the angle enters through the corners below.
    LOGFONT *lf = create_dimenfont(1);
    if (!lf) return 0;
    HFONT font = pl_create_font_indirect(lf);
    free_dimenfont(lf);
    // Outside a drawing bracket a screen context of our own measures.
    HDC dc = draw_hdc ? draw_hdc : back_hdc;
    // Only a context created here may be deleted at the end; the drawing contexts are borrowed.
    bool own = !dc;
    if (own) dc = pl_create_compatible_dc(nullptr);
    HGDIOBJ oldfont = font && dc ? pl_select_object(dc, font) : nullptr;
    int bk = dc ? pl_set_bk_mode(dc, TRANSPARENT) : 0;
    UINT align = dc ? pl_set_text_align(dc, TA_LEFT | TA_BOTTOM) : 0;
    int found = 0;
    DIMREC r;
    // After a hit the loop still steps on and may overwrite r, which is why the record is copied
    // to out first.
    for (int ok = d_first_rec(&r, ANNOT_NOTE); ok == 0 && !found; ok = d_next_rec(&r, ANNOT_NOTE)) {
        pnt anchor = {r.x1, r.y1}, dir = {r.x2, r.y2};
        double alpha = ma_angle(&anchor, &dir), w = 0, h = 0;
        annot_textsize(dc, r.text, &w, &h);
        pnt rect[4];
        rect[0] = anchor;
        // The corners run around the text in order. Corner 2 is built from corner 3, so 3 has to
        // be set before it.
        ma_polarpnt(&rect[1], &anchor, h, ma_mod360(alpha + 90));
        ma_polarpnt(&rect[3], &anchor, w, alpha);
        ma_polarpnt(&rect[2], &rect[3], h, ma_mod360(alpha + 90));
        if (hit_pointlist(px, py, rect, 4, 1)) {
            *out = r;
            found = 1;
        }
    }
    // The borrowed context gets its settings and old font back before the note font is deleted.
    if (dc) {
        pl_set_text_align(dc, align);
        if (bk) pl_set_bk_mode(dc, bk);
        if (oldfont) pl_select_object(dc, oldfont);
        if (own) pl_delete_dc(dc);
    }
    if (font) pl_delete_object(font);
    return found;
}
