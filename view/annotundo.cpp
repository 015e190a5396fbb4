/*
 * Replays an annotation undo step by switching the annotation file between its before and after
 * state, then patches the picture to match. A single annotation is erased or drawn from the copies
 * held in the undo record. An Auto Dimension step holds no such copies, so the dimensions are
 * erased by walking the file before the switch and drawn by walking it afterwards.
 */
#include "view/annotundo.h"

#include "model/undo.h"
#include "services/drawing.h"
#include "view/redraw.h"
#include "services/handles.h"
#include "modes/refpnt.h"
#include "view/annot.h"

namespace {

// One annotation in a drawing mode with the font of its kind (null for
// arrows).
void draw_one(const LOGFONT *font, const DIMREC *r, int mode)
{
    pnt a = {r->x1, r->y1}, b = {r->x2, r->y2};
    if (r->kind == ANNOT_ARROW) draw_arrow(&a, &b, mode);
    else if (r->kind == ANNOT_NOTE) draw_note(font, r, mode);
    else draw_dimension(font, &a, &b, r->text, mode);
}

LOGFONT *font_of(int kind) { return kind == ANNOT_ARROW ? nullptr : create_dimenfont(kind == ANNOT_NOTE ? 1 : 0); }

// One annotation in a drawing mode, framed as every immediate drawing is.
void draw_annot(const DIMREC *r, int mode)
{
    begin_drawing(hwnd_main);
    draw_refpnt();
    LOGFONT *font = font_of(r->kind);
    draw_one(font, r, mode);
    if (font) free_dimenfont(font);
    draw_refpnt();
    end_drawing(hwnd_main);
}

}  // namespace

void draw_allannots(int kind, int mode)
{
    // The walk holds its own open, paired with the d_cls at the end.
    if (d_open() < 0) return;
    begin_drawing(hwnd_main);
    draw_refpnt();
    LOGFONT *font = font_of(kind);
    DIMREC r;
    for (int k = d_first_rec(&r, kind); k != -1; k = d_next_rec(&r, kind)) draw_one(font, &r, mode);
    if (font) free_dimenfont(font);
    draw_refpnt();
    end_drawing(hwnd_main);
    d_cls();
}

void undoredo_annot(const unsigned char *rec, int len, int undo)
{
    if (len < UNDO_ANNOT_SIZE) return;
    UNDO_ANNOT u;
    undo_annot_decode(rec, &u);
    // The file is switched first; if that fails, the picture stays as it is.
    if (!undoredo_dimenfile(u.before, u.after, undo)) return;
    DIMREC old, cur;
    dimrec_decode(u.oldrec, &old);
    dimrec_decode(u.newrec, &cur);
    // The first group added a record, the second removed one, and 4 and 7 replaced old with cur.
    // Undo swaps drawing and erasing.
    switch (u.what) {
    case 0: case 1: case 2: case 5: case 8:
        draw_annot(&cur, undo ? DRAWMODE_ERASE : DRAWMODE_DRAW);
        break;
    case 3: case 6: case 9:
        draw_annot(&cur, undo ? DRAWMODE_DRAW : DRAWMODE_ERASE);
        break;
    case 4: case 7:
        // Erasing comes first, so it cannot wipe parts of the replacement where the two overlap.
        draw_annot(undo ? &cur : &old, DRAWMODE_ERASE);
        draw_annot(undo ? &old : &cur, DRAWMODE_DRAW);
        break;
    default: break;
    }
    if (u.what <= 4)
        set_showannot(-1, 1, -1);
    else if (u.what <= 7)
        set_showannot(1, -1, -1);
    else
        set_showannot(-1, -1, 1);
}

void undoredo_autodimen(const unsigned char *rec, int len, int undo)
{
    if (len < UNDO_AUTODIMEN_SIZE) return;
    UNDO_AUTODIMEN u;
    undo_autodimen_decode(rec, &u);
    // Must run before the switch, while the file still lists the dimensions on the view.
    draw_allannots(ANNOT_DIMENSION, DRAWMODE_ERASE);
    if (!undoredo_dimenfile(u.before, u.after, undo)) return;
    draw_allannots(ANNOT_DIMENSION, DRAWMODE_DRAW);
    set_showannot(-1, 1, -1);
}
