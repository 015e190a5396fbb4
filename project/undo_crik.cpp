// Undo and redo of crickets inside one section: added, moved, copied,
// retyped, adjusted and exploded.
#include <strings.h>

#include "model/section.h"
#include "model/undo.h"
#include "model/undo_shape.h"
#include "project/undo_shapestep.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "modes/refpnt.h"
#include "view/drawclass.h"
#include "view/sectdraw.h"

namespace {

// The segments of an added cricket by its letter; null for an unknown one.
const char *cricket_figure(char type)
{
    // Each pair of digits is one segment between two point indexes. "01133220" joins 0-1, 1-3, 3-2
    // and 2-0, a closed outline of four points. The indexes must stay within the points the record
    // holds for that letter.
    switch (type) {
    case '4': return "01133220";
    case 'C': case 'L': case 'Q': return "022110";
    case 'F': return "02211440";
    case 'S': return "022443355110";
    case 'T': return "022113344025";
    case 'V': return "0114433220";
    case 'W': return "022330";
    case 'X': return "0223344110";
    case 'Y': case 'Z': return "02233110";
    default: return nullptr;
    }
}

// Cut-line patterns of an exploded cricket, by set number.
const char *cut_lines(int set)
{
    // The position in the table is the set number, so reordering the entries would change how
    // stored records are drawn. The digits pair up as in cricket_figure: "0112" is 0-1 and 1-2.
    static const char *const lines[] = {"01", "01123114", "0112232415", "0112", "011213",
                                        "011223", "0123", "01123114", "011223411225", "0112344514"};
    return set >= 0 && set <= 9 ? lines[set] : nullptr;
}

// Width-adjust figures by variant.
const char *width_figure(int variant)
{
    static const char *const lines[] = {"011220", "01122330", "011223", "0112", "01123445"};
    // A variant outside 0 to 4 gives null, which the caller must test before drawing.
    return variant >= 0 && variant <= 4 ? lines[variant] : nullptr;
}

void crik_outline(const pnt *p, int32_t n, int draw)
{
    undo_pen(DRAW_CRICKET, draw);
    // The count comes from the record, so it is limited to UNDO_CRIKPNTS, the size of the arrays
    // that hold such outlines.
    undo_chain(p, undo_clamp(n, UNDO_CRIKPNTS), 1);
}

}  // namespace

void undoredo_addcrik(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_ADDCRIK_SIZE, undo_addcrik_decode);
    // A record that does not decode changes neither the file nor the screen; the other steps here
    // begin the same way.
    if (!r) return;
    shape_step(r->shp, undo, {RESET_CRICKETS, 0, 0, nullptr}, [&] {
        const char *figure = cricket_figure(r->type);
        // Leaves only the drawing callback, not the whole step.
        if (!figure) return;
        // Undo (1) takes the added cricket off the screen, so draw is 0; redo puts it back with
        // draw 1.
        undo_pen(DRAW_CRICKET, undo != 1);
        undo_figure(r->p, figure);
        // A 'V' whose points 0, 3 and 1 fail the ma_ptonseg test has one more segment, from 3 to
        // 5.
        if (r->type == 'V' && !ma_ptonseg(&r->p[0], &r->p[3], &r->p[1])) undo_figure(r->p, "35");
    });
}

void undoredo_fullseq(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_FULLSEQ_SIZE, undo_fullseq_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_CRICKETS, 0, 0, nullptr}, [&] {
        // One record can hold several crickets, each an outline of four points.
        for (int i = 0; i < undo_clamp(r->n, UNDO_MAXOBJS); i++) crik_outline(r->crik[i], 4, undo != 1);
    });
}

void undoredo_movecrik(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_MOVECRIK_SIZE, undo_movecrik_decode);
    if (!r) return;
    pnt moved[UNDO_CRIKPNTS];
    // The record keeps the old points and the offset, so the new ones are worked out here: (10, 5)
    // moved by (3, -2) gives (13, 3). All slots are filled, but only the first n are drawn.
    for (int i = 0; i < UNDO_CRIKPNTS; i++) moved[i] = {r->pts[i].x + r->dx, r->pts[i].y + r->dy};
    shape_step(r->shp, undo, {RESET_NONE, 0, 0, nullptr}, [&] {
        undo_swapstates(undo, [&](int before, int draw) { crik_outline(before ? r->pts : moved, r->n, draw); });
    });
}

void undoredo_criktype(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_CRIKTYPE_SIZE, undo_criktype_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_NONE, 0, 0, nullptr}, [&] {
        undo_swapstates(undo, [&](int before, int draw) {
            // Each state has its own count, because a change of type can change the number of
            // points.
            if (before) crik_outline(r->before, r->n_before, draw);
            else crik_outline(r->after, r->n_after, draw);
        });
    });
}

void undoredo_ridge(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_RIDGE_SIZE, undo_ridge_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_NONE, 0, 0, nullptr}, [&] {
        undo_swapstates(undo, [&](int before, int draw) {
            undo_pen(DRAW_CRICKET, draw);
            // Points 0 to 2 are the old ridge and 3 to 5 the new one. "0102" draws from the first
            // of the three to each of the others, so the new state gets 3-4 and 3-5.
            undo_figure(r->p + (before ? 0 : 3), "0102");
        });
    });
}

void undoredo_explodecrik(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_EXPLODE_SIZE, undo_explode_decode);
    if (!r) return;
    // The second set's patterns are those of the first set's 0, 1, 8, 9.
    static const int second[] = {0, 1, 8, 9};
    shape_step(r->shp, undo, {RESET_CRICKETS, 0, 0, nullptr}, [&] {
        undo_pen(DRAW_CRICKET, undo != 1);
        if (const char *l = cut_lines(r->set1)) undo_figure(r->p1, l);
        // A set2 of 2 becomes pattern 8. The mapped numbers all lie within 0 to 9, so cut_lines
        // cannot return null here, while a set2 outside 0 to 3 draws nothing.
        if (r->set2 >= 0 && r->set2 <= 3) undo_figure(r->p2, cut_lines(second[r->set2]));
    });
}

void undoredo_wacrik(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_WACRIK_SIZE, undo_wacrik_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_NONE, 0, 0, nullptr}, [&] {
        const char *figure = width_figure(r->variant);
        if (!figure) return;
        undo_swapstates(undo, [&](int before, int draw) {
            undo_pen(DRAW_CRICKET, draw);
            undo_figure(before ? r->before : r->after, figure);
        });
    });
}

void undoredo_copycrik(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_COPYCRIK_SIZE, undo_copycrik_decode);
    if (!r) return;
    // Only the copy's points are drawn or erased, as for an added cricket.
    shape_step(r->shp, undo, {RESET_CRICKETS, 0, 0, nullptr}, [&] { crik_outline(r->pts, r->n, undo != 1); });
}

void undoredo_multwacrik(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_MULTWA_SIZE, undo_multwa_decode);
    if (!r) return;
    int n = undo_clamp(r->n, UNDO_MAXOBJS);
    // The outlines are fetched by cricket number alone, so the record's section has to be the
    // current one. If it cannot be entered, the step ends before anything is changed.
    int entered = strcasecmp(r->shp.file, cur_section) != 0;
    if (entered && !enter_sect(0, r->shp.file)) return;
    // The outlines come from the shape file itself, before and after.
    auto outlines = [&](int mode) {
        begin_drawing(hwnd_main);
        draw_refpnt();
        for (int i = 0; i < n; i++)
            if (r->crik[i] >= 0 && r->crik[i] < UNDO_MAXOBJS) draw_objectpolyline(4, r->crik[i], mode);
        draw_refpnt();
        end_drawing(hwnd_main);
    };
    // Has to run before the file is swapped, while the old outlines can still be read from it.
    outlines('0');
    // A failed restore leaves the file as it was: its crickets are drawn back.
    if (undoredo_shpfile(r->shp.file, r->shp.before, r->shp.after, undo)) mark_named_sect_changed(r->shp.file);
    // Makes the second pass read the restored crickets instead of the cached old ones.
    crik_cache_valid = 0;
    outlines('1');
    // Returns to the user's section only if this step left it.
    if (entered) leave_sect(0);
}
