// The help-line list, its snap points and the help-line record.
#include "model/helplines.h"

#include <new>

#include "model/arcs.h"
#include "model/fieldio.h"
#include "model/inside.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/cursor.h"
#include "shell/msgbox.h"

HLPNODE *helpline_list = nullptr;
HLPPNT *helpline_pnts = nullptr;

namespace {

// The one field list behind both encoding and decoding, so its order is the file layout: 4 bytes
// of id, 4 of padding, then four doubles from byte 8, 40 in all.
template <class IO, class R>
void hlprec_fields(IO &io, R *rec)
{
    io.i32(rec->id);
    io.pad(4);
    io.f64(rec->p1.x);
    io.f64(rec->p1.y);
    io.f64(rec->p2.x);
    io.f64(rec->p2.y);
}

void free_pnts()
{
    while (helpline_pnts) {
        HLPPNT *next = helpline_pnts->next;
        delete helpline_pnts;
        helpline_pnts = next;
    }
}

// The lines considered: all, or the newest alone (stop is the first left out).
struct Lines {
    HLPNODE *first, *stop;
};

// Here and in the other cross functions 0 means only that memory ran out; finding no crossing is a
// success.
int cross_segment(const Lines &ls, int16_t section, const pnt &a, const pnt &b)
{
    for (HLPNODE *h = ls.first; h != ls.stop; h = h->next) {
        pnt hit{0.0, 0.0};
        if (ma_dcross(&hit, &a, &b, &h->p1, &h->p2) == 1 && !add_helpline_pnt(section, hit)) return 0;
    }
    return 1;
}

int cross_arc(const Lines &ls, int16_t section, const pnt *arc)
{
    const pnt &start = arc[0], &marker = arc[1], &centre = arc[2], &end = arc[3];
    for (HLPNODE *h = ls.first; h != ls.stop; h = h->next) {
        pnt first{0.0, 0.0}, second{0.0, 0.0};
        if (!ma_arccross(&first, &h->p1, &h->p2, &start, &centre, &end, &marker)) continue;
        if (!add_helpline_pnt(section, first)) return 0;
        // Asking again with the line's ends swapped can give the arc's other crossing; if it gives
        // the same point, that is not added twice.
        if (ma_arccross(&second, &h->p2, &h->p1, &start, &centre, &end, &marker) && !ma_ptequal(&first, &second) &&
            !add_helpline_pnt(section, second))
            return 0;
    }
    return 1;
}

// Takes the outline as a closed ring, so indexes wrap by % n and the last point joins the first.
// An arc is stored as start, marker, centre, end. With points S, marker, C, E, P the walk crosses
// the arc S to E, then the edges E-P and P-S.
int cross_outline(const Lines &ls, int16_t section)
{
    static pnt buf[200];
    int n = 0;
    SHPREC r;
    int h = f_ret_head(SHP_OUTLINE);
    // A section without an outline is no failure: its items are still to be crossed.
    if (h == -1 || f_get_rec(SHP_OUTLINE, h, &r) == -1) return 1;
    do {
        buf[n++] = pnt{r.x, r.y};
    } while (n < 200 && f_next_rec(SHP_OUTLINE, &r) != -1);
    if (n < 2) return 1;
    for (int i = 0; i < n;) {
        if (is_arcmarker(buf[i].x)) {
            i++;
            continue;
        }
        if (is_arcmarker(buf[(i + 1) % n].x)) {
            pnt arc[4] = {buf[i], buf[(i + 1) % n], buf[(i + 2) % n], buf[(i + 3) % n]};
            if (!cross_arc(ls, section, arc)) return 0;
            // Lands on the arc's end, which is also the start of the next edge.
            i += 3;
        } else {
            if (!cross_segment(ls, section, buf[i], buf[(i + 1) % n])) return 0;
            i++;
        }
    }
    return 1;
}

int cross_items(const Lines &ls, int16_t section)
{
    static int objs[SHP_MAXOBJECTS];
    static pnt pts[SHP_MAXOBJPOINTS];
    int count = shp_polylist(SHP_AREAS, objs);
    for (int k = 0; k < count; k++) {
        int n = shp_getpoly(SHP_AREAS, pts, objs[k]);
        for (int i = 0; i + 1 < n; i++)
            if (!cross_segment(ls, section, pts[i], pts[i + 1])) return 0;
        // A closed item also needs the edge from its last point to its first: a triangle gets two
        // edges from the loop and the third here. With two points that edge would only repeat the
        // first.
        if (n > 2 && shp_isnotpolyline(SHP_AREAS, objs[k]) && !cross_segment(ls, section, pts[n - 1], pts[0]))
            return 0;
    }
    return 1;
}

int cross_sections(const Lines &ls)
{
    SECREC rec;
    for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec)) {
        // A section that cannot be entered is left out and the others go on.
        if (!enter_sect(0, rec.file)) continue;
        int ok = cross_outline(ls, rec.index) && cross_items(ls, rec.index);
        // Left before the result is looked at, so that running out of memory does not leave
        // another section current.
        leave_sect(0);
        if (!ok) return 0;
    }
    return 1;
}

// Crosses the considered lines with the whole list, leaving out a line's own id. A full rebuild
// therefore tests each pair from both sides, while a newest line meets each older one once. The
// ends are added last and so stand at the front of the snap list.
int cross_lines(const Lines &ls)
{
    for (HLPNODE *h = ls.first; h != ls.stop; h = h->next)
        for (HLPNODE *o = helpline_list; o; o = o->next) {
            pnt hit{0.0, 0.0};
            if (o->id == h->id || ma_dcross(&hit, &h->p1, &h->p2, &o->p1, &o->p2) != 1) continue;
            if (!add_helpline_pnt(-1, hit)) return 0;
        }
    for (HLPNODE *h = ls.first; h != ls.stop; h = h->next)
        if (!add_helpline_pnt(-1, h->p1) || !add_helpline_pnt(-1, h->p2)) return 0;
    return 1;
}

}  // namespace

FIELD_CODEC(hlprec_encode, hlprec_decode, HLPREC, hlprec_fields)

void free_helplines()
{
    while (helpline_list) {
        HLPNODE *next = helpline_list->next;
        delete helpline_list;
        helpline_list = next;
    }
    free_pnts();
}

int add_helpline_pnt(int16_t section, pnt p)
{
    HLPPNT *n = new (std::nothrow) HLPPNT;
    if (!n) {
        error_box("ERROR(add_helpline_pnt): Couldn't allocate memory!");
        return 0;
    }
    n->section = section;
    n->p = p;
    n->next = helpline_pnts;
    helpline_pnts = n;
    return 1;
}

int calc_helplinepnts(int newest)
{
    // Cleared before the test for an empty list, so that removing the last help line also removes
    // its snap points.
    if (!newest) free_pnts();
    if (!helpline_list) return 1;
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    // The newest line is the head of the list, so stopping at its successor considers it alone; a
    // null stop takes them all. With newest set, the caller must already have put the line at the
    // head.
    Lines ls{helpline_list, newest ? helpline_list->next : nullptr};
    int ok = cross_sections(ls) && cross_lines(ls);
    pl_set_cursor(old);
    return ok;
}
