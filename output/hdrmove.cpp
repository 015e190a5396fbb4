// Header elements of "DEFMULT.H80" in the border view: picked, drawn and
// moved for the sheet size of the current working border.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "model/header.h"
#include "model/section.h"
#include "output/bordermodes.h"
#include "output/borderview.h"
#include "output/hdrdefault.h"
#include "output/hdrkeywords.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "view/pick.h"

namespace {

// An index for the per-size arrays: a border outside 0 to 4 counts as size 0.
int sheet()
{
    return current_border >= 0 && current_border < HDR_NSIZES ? current_border : 0;
}

// On success store file 4 stays open and the caller must close it; after 0 there is nothing to
// close.
int open_defaults()
{
    if (open_storefile("DEFMULT", 4, 1) < 0) return 0;
    if (hdr_lastindex == -1) create_defheader();
    return 1;
}

bool shown(const HDRREC &r, int s) { return r.show[s] == 'Y' || r.show[s] == 'y'; }

}  // namespace

// Takes the first shown element, in file order, whose point lies in the pick box. On a miss item
// is untouched.
int pick_hdritem(int px, int py, HDRITEM *item)
{
    pnt lo, hi;
    calc_pickbox(px, py, &lo, &hi);
    if (!open_defaults()) return 0;
    int s = sheet(), found = 0;
    HDRREC r;
    if (h_get_rec(0, &r) != HDRREC_SIZE) {
        close_storefile(4);
        return 0;
    }
    // r is captured by reference, so take tests the record the loop has just read.
    auto take = [&](int kind, int32_t x, int32_t y) {
        if (!pnt_inbox(x, y, lo.x, lo.y, hi.x, hi.y)) return false;
        item->index = r.index;
        item->kind = kind;
        item->x = x;
        item->y = y;
        snprintf(item->name, sizeof item->name, "%.*s", (int)sizeof item->name - 1, r.name);
        return true;
    };
    for (int st = h_first_rec(&r); st == 0 && !found; st = h_next_rec(&r)) {
        if (!shown(r, s)) continue;
        if (r.index == 3) {
            // The draw area is picked at the midpoint of its two points: x 1000 and 5000 give
            // 3000.
            found = take(HDRITEM_DRAWAREA, (r.namex[s] + r.valx[s]) / 2, (r.namey[s] + r.valy[s]) / 2);
            continue;
        }
        if (r.index > 2 && r.index < 13) continue;
        int16_t type;
        char bitmap[sizeof r.name];
        // Only a plain label can be picked at its name position, which is tried before its value
        // position. Keywords are picked at the value position alone, and "%SECTIONNAME" at
        // neither.
        bool label = !is_autokeyword(r.name) && !parse_itemkeyword(r.name, &type) && !parse_bmpkeyword(r.name, bitmap);
        if (label && take(HDRITEM_NAME, r.namex[s], r.namey[s])) found = 1;
        else if (strcasecmp(r.name, "%SECTIONNAME") != 0 && take(HDRITEM_VALUE, r.valx[s], r.valy[s])) found = 1;
    }
    close_storefile(4);
    return found;
}

// Changes the element for the current sheet size only. item keeps its old x and y afterwards.
int move_hdritem(const HDRITEM *item, int32_t dx, int32_t dy)
{
    draw_hdritem(item, dx, dy, 0);
    if (!open_defaults()) return 0;
    int s = sheet();
    HDRREC r;
    // The record is read again whole so that writing it back keeps its other sizes and fields.
    int ok = h_get_rec(item->index, &r) == HDRREC_SIZE;
    if (ok) {
        if (item->kind == HDRITEM_DRAWAREA) {
            int32_t cx = (r.namex[s] + r.valx[s]) / 2 + dx, cy = (r.namey[s] + r.valy[s]) / 2 + dy;
            r.namex[s] = r.valx[s] = cx;
            r.namey[s] = r.valy[s] = cy;
        } else if (item->kind == HDRITEM_NAME) {
            r.namex[s] += dx;
            r.namey[s] += dy;
        } else {
            r.valx[s] += dx;
            r.valy[s] += dy;
        }
        ok = h_put_rec(item->index, &r) == HDRREC_SIZE;
    }
    close_storefile(4);
    if (!ok) error_box("ERROR(move_hdritem): Could not write DEFMULT.H80.");
    return ok;
}

void draw_hdritem(const HDRITEM *item, int32_t dx, int32_t dy, int style)
{
    int32_t x = item->x + dx, y = item->y + dy;
    draw_hdrmarker(x, y, style);
    if (item->kind == HDRITEM_DRAWAREA) {
        draw_hdrcross(x, y, style);
        return;
    }
    // Style 1 stops at the marker; a font that cannot be created has the same effect.
    if (style == 1) return;
    LOGFONT *font = create_headerfont();
    if (!font) return;
    // A picked value is drawn as the element's name too, told apart by the last argument.
    draw_hdrtext(font, item->name, x, y, style == -1, item->kind == HDRITEM_VALUE);
    free_headerfont(font);
}
