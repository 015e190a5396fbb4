#include "project/undo_helpline.h"

#include "model/undo.h"
#include "services/handles.h"
#include "view/helplines.h"

void undoredo_helpline(const unsigned char *rec, int len, int undo)
{
    if (len < UNDO_HELPLINE_SIZE) return;
    UNDO_HELPLINE r;
    undo_helpline_decode(rec, &r);
    if (!undoredo_helplinesfile(r.before, r.after, undo)) return;
    // Undo of an add and redo of a delete take the line away.
    int gone = (undo == 1) == (r.what == 0);
    draw_helpline_framed(hwnd_main, gone ? 0 : 1, r.p1, r.p2);
    if (helpline_list) show_helplines = 1;
    calc_helplinepnts(0);
}
