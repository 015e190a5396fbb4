// Undo and redo of Move, Rotate Section and Stretch: the shape files and
// boxes of up to 500 sections come back together.
#include "project/undo_many.h"

#include <cstdio>
#include <string>
#include <vector>

#include "model/hlplist.h"
#include "model/section.h"
#include "model/undo.h"
#include "project/undo_shapestep.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "view/drawclass.h"

namespace {

// Every shape file it can, then the boxes, then the marks, then the first
// section's parent. A file that could not be restored keeps its box, and
// all such files are named in one message at the end.
void restore_sections(const char *who, const UNDO_SECTSHP &s, int32_t count, int undo)
{
    int n = undo_clamp(count, UNDO_MAXSECTS);
    std::vector<char> restored((size_t)n, 0);
    std::string failed;
    for (int i = 0; i < n; i++) {
        restored[(size_t)i] = (char)undoredo_shpfile_quiet(s.files[i], s.shp_before[i], s.shp_after[i], undo);
        if (!restored[(size_t)i]) failed += std::string(failed.empty() ? "" : ", ") + s.files[i];
    }
    const double(*box)[UNDO_MAXSECTS] = undo == 1 ? s.box_before : s.box_after;
    for (int i = 0; i < n; i++)
        if (restored[(size_t)i]) undo_setextents(s.files[i], box[0][i], box[1][i], box[2][i], box[3][i]);
    for (int i = 0; i < n; i++) mark_named_sect_changed(s.files[i]);
    if (n > 0) mark_named_parent_changed(s.files[0]);
    if (!failed.empty()) {
        char text[600];
        snprintf(text, sizeof text,
                 "ERROR(%s): Could not restore the shape files of %.450s; the other sections were restored.", who,
                 failed.c_str());
        error_box(text);
    }
}

// The contents of each section as its file stands, within one frame.
void draw_sections(const UNDO_SECTSHP &s, int n, int draw)
{
    begin_drawing(hwnd_main);
    draw_refpnt();
    int pushed = 0;
    for (int i = 0; i < n; i++) {
        if (!enter_sect(pushed, s.files[i])) continue;
        pushed = 1;
        undo_draw_contents(PART_OUTLINE | PART_DRAINS | PART_ITEMS | PART_CRICKETS, draw);
    }
    if (pushed) leave_sect(0);
    draw_refpnt();
    end_drawing(hwnd_main);
}

}  // namespace

void undoredo_moveroof(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_MOVESECT_SIZE, undo_movesect_decode);
    if (!r) return;
    restore_sections("undoredo_moveroof", r->s, r->n, undo);
    int npnts = undo_clamp(r->npnts, UNDO_MAXPNTS);
    begin_drawing(hwnd_main);
    draw_refpnt();
    undo_swapstates(undo, [&](int before, int draw) {
        undo_pen(DRAW_SHAPE, draw);
        undo_outline(before ? r->before : r->after, npnts);
    });
    draw_refpnt();
    end_drawing(hwnd_main);
    calc_helplinepnts(0);
}

void undoredo_stretch(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_STRETCH_SIZE, undo_stretch_decode);
    if (!r) return;
    int n = undo_clamp(r->n, UNDO_MAXSECTS);
    draw_sections(r->s, n, 0);
    restore_sections("undoredo_stretch", r->s, r->n, undo);
    draw_sections(r->s, n, 1);
    calc_helplinepnts(0);
}
