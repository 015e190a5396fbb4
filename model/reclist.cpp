#include "model/reclist.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/itemdefs.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "services/settings.h"

namespace {

// The cricket cache keeps a row for every cricket a list can hold; the
// start-up buffer of that name holds one row only.
int cr_count = 0; // rows filled by the last readin_cr_abv

// The last record of each whole list as last found, while the open file
// is the one it was found in and unchanged since, or changed only by
// appends at the list's end: adding many points stays linear.
struct LASTREC {
    unsigned long generation;
    int index;
};
LASTREC last_found[SHP_NLISTS] = {};

// The last record of the whole list, walked from its head; -1 when empty.
int walk_to_last(int list)
{
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return -1;
    int last = r.index;
    while (f_next_rec(list, &r) != -1) last = r.index;
    return last;
}

bool valid_list(int list) { return list >= 0 && list < SHP_NLISTS; }

// Lists 1-4 end each object with a record whose x is exactly -2.0; in the
// outline such a record is an arc marker, not a separator.
bool is_sep(int list, const SHPREC *r) { return list >= 1 && r->x == SEP_X; }

void not_linked(const char *func, int index)
{
    char text[160];
    snprintf(text, sizeof text, "ERROR(%s): Record %d is not in the list of %s.", func, index, f_curname());
    error_box(text);
}

}  // namespace

int find_objsep(int list, int n, SHPREC *sep)
{
    if (!valid_list(list) || list == 0 || n < 0) return -1;
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return -1;
    int seps = 0;
    for (;;) {
        if (is_sep(list, &r)) {
            if (seps == n) {
                *sep = r;
                return r.index;
            }
            seps++;
        }
        if (f_next_rec(list, &r) == -1) return -1;
    }
}

namespace {

// Copies the points of object n; -1 when the list is empty or object n
// does not exist (an object exists when it has points or an end).
int copy_object(int list, int n, pnt *out, int max)
{
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return -1;
    int seps = 0, count = 0;
    for (;;) {
        if (is_sep(list, &r)) {
            if (seps == n) return count;
            seps++;
        } else if (seps == n && count < max) {
            out[count].x = r.x;
            out[count].y = r.y;
            count++;
        }
        if (f_next_rec(list, &r) == -1) return seps == n && count > 0 ? count : -1;
    }
}

bool is_marker(double x) { return x == ARC_MARKER || x == ARC_MARKER_ALL; }

// Widens the current section's box by a point appended at the end of the
// outline (before: the record it follows, null for the first point), when
// that is all the point changes: it is no arc's centre or end, and the box
// holds the outline before it. False when the whole outline must be walked.
bool grow_sect_extents(const SHPREC *rec, const SHPREC *before)
{
    SECREC sec;
    if (!find_sect(cur_section, &sec, 0)) return true;
    if (!before) {
        sec.xmin = sec.xmax = rec->x;
        sec.ymin = sec.ymax = rec->y;
    } else {
        if (is_marker(rec->x) || is_marker(before->x)) return false;
        SHPREC two;
        if (before->prev != -1 && (f_get_rec(SHP_OUTLINE, before->prev, &two) == -1 || is_marker(two.x))) return false;
        if (sec.xmin == -1.0 && sec.ymin == -1.0 && sec.xmax == -1.0 && sec.ymax == -1.0) return false;
        grow_sectbox(&sec, rec->x, rec->y);
    }
    s_put_rec(sec.index, &sec);
    // The cursor where the walk of the whole outline would have left it.
    list_cursor[SHP_OUTLINE][0] = -1;
    list_cursor[SHP_OUTLINE][1] = rec->prev;
    return true;
}

}  // namespace

void addto_shplist(int list, double x, double y, int prev, int next)
{
    EDGEPROPS props;
    edgeprops_default(&props);
    addto_shplist_full(list, x, y, 0, props, prev, next);
}

void addto_shplist_full(int list, double x, double y, int attr, EDGEPROPS props, int prev, int next)
{
    if (!valid_list(list)) return;
    SHPREC rec;
    memset(&rec, 0, sizeof rec);
    rec.x = x;
    rec.y = y;
    rec.attr = (int16_t)attr;
    rec.edge = props;
    edgeprops_resetreserved(&rec.edge);
    rec.next = rec.prev = -1;

    int16_t heads[SHP_NLISTS];
    f_get_heads(heads);
    int head = heads[list];
    SHPREC other, before;
    // Reading the neighbours first: a link the list does not hold changes nothing.
    if (head != -1 && next == head) {
        if (f_get_rec(list, head, &other) == -1) return;
        rec.next = (int16_t)head;
    } else if (head != -1 && next == -1) {
        if (f_get_rec(list, prev, &before) == -1) return not_linked("addto_shplist", prev);
        rec.prev = (int16_t)prev;
    } else if (head != -1) {
        if (f_get_rec(list, prev, &before) == -1) return not_linked("addto_shplist", prev);
        if (f_get_rec(list, next, &other) == -1) return not_linked("addto_shplist", next);
        rec.prev = (int16_t)prev;
        rec.next = (int16_t)next;
    }
    // Appended at the end of the list: the outline's box only grows.
    bool at_end = head == -1 || (next == -1 && before.next == -1);
    // Appended after the list's known last record: the new one is last.
    bool after_last = head == -1 || (next == -1 && last_found[list].generation == f_generation() &&
                                     last_found[list].index == prev && before.next == -1);
    // The record is on disk before any link points at it.
    int n = f_append_rec(&rec);
    if (n < 0) return;
    if (head == -1) {
        heads[list] = (int16_t)n;
        if (f_put_heads(heads) && after_last) last_found[list] = {f_generation(), n};
    } else if (next == head) {
        other.prev = (int16_t)n;
        f_put_rec(list, other.index, &other);
        heads[list] = (int16_t)n;
        f_put_heads(heads);
    } else if (next == -1) {
        before.next = (int16_t)n;
        if (f_put_rec(list, before.index, &before) && after_last) last_found[list] = {f_generation(), n};
    } else {
        before.next = (int16_t)n;
        other.prev = (int16_t)n;
        f_put_rec(list, before.index, &before);
        f_put_rec(list, other.index, &other);
    }
    if (list == SHP_OUTLINE && !(at_end && grow_sect_extents(&rec, head == -1 ? nullptr : &before)))
        update_sect_extents();
}

void shp_delete(int list, int index)
{
    if (!valid_list(list)) return;
    SHPREC r, nb;
    int16_t heads[SHP_NLISTS];
    f_get_heads(heads);
    if (heads[list] == -1) {
        error_box("WARNING(delete): Attempt to delete from empty list.");
        return;
    }
    if (f_get_rec(list, index, &r) == -1) return;
    if (index == heads[list]) {
        if (r.next == -1) {
            heads[list] = -1;
        } else if (f_get_rec(list, r.next, &nb) != -1) {
            nb.prev = -1;
            f_put_rec(list, nb.index, &nb);
            heads[list] = nb.index;
        } else {
            return;
        }
        f_put_heads(heads);
    } else if (r.prev == -1) {
        return not_linked("delete", index);
    } else if (r.next == -1) {
        // An unlinked record keeps its old links: its neighbours no longer
        // point at it and must not be changed.
        if (f_get_rec(list, r.prev, &nb) == -1) return;
        if (nb.next != index) return not_linked("delete", index);
        nb.next = -1;
        f_put_rec(list, nb.index, &nb);
    } else {
        SHPREC pred, succ;
        if (f_get_rec(list, r.prev, &pred) == -1 || f_get_rec(list, r.next, &succ) == -1) return;
        if (pred.next != index || succ.prev != index) return not_linked("delete", index);
        pred.next = r.next;
        succ.prev = r.prev;
        f_put_rec(list, pred.index, &pred);
        f_put_rec(list, succ.index, &succ);
    }
    // A walk that deletes as it goes steps on from the unlinked record.
    list_cursor[list][0] = r.next;
    list_cursor[list][1] = r.prev;
    if (list == SHP_OUTLINE) update_sect_extents();
}

int shp_clearlist(int list)
{
    if (!valid_list(list)) return 1;
    for (int steps = 0; steps <= shp_count; steps++) {
        int head = f_ret_head(list);
        if (head == -1) break;
        shp_delete(list, head);
        if (f_ret_head(list) == head) break; // the record could not be unlinked
    }
    return 1;
}

int shp_lastrec(int list)
{
    if (!valid_list(list)) return -1;
    int cur = -1;
    if (list == 2 || list == 3) cur = cur_area;
    else if (list == 4) cur = cur_cricket;
    if (cur != -1) {
        SHPREC sep;
        if (find_objsep(list, cur, &sep) == -1) return -1;
        return sep.prev;
    }
    SHPREC r;
    if (shp_fd >= 0 && last_found[list].generation == f_generation()) {
        int last = last_found[list].index;
        // The walk's cursor where it would have left it.
        if (last == -1 || f_get_rec(list, last, &r) != -1) return last;
    }
    int last = walk_to_last(list);
    last_found[list] = {f_generation(), last};
    return last;
}

void shp_nextpnt(int list, SHPREC *rec)
{
    if (!valid_list(list)) return;
    int index = rec->index;
    SHPREC r;
    if (f_get_rec(list, index, &r) == -1) return;
    if (f_next_rec(list, &r) != -1 && !is_sep(list, &r)) {
        *rec = r;
        return;
    }
    // Wrap to the object's first point.
    f_get_rec(list, index, &r);
    int first = index;
    while (f_prev_rec(list, &r) != -1 && !is_sep(list, &r)) first = r.index;
    f_get_rec(list, first, rec);
}

void shp_prevpnt(int list, SHPREC *rec)
{
    if (!valid_list(list)) return;
    int index = rec->index;
    SHPREC r;
    if (f_get_rec(list, index, &r) == -1) return;
    if (f_prev_rec(list, &r) != -1 && !is_sep(list, &r)) {
        *rec = r;
        return;
    }
    // Wrap to the object's last point.
    f_get_rec(list, index, &r);
    int last = index;
    while (f_next_rec(list, &r) != -1 && !is_sep(list, &r)) last = r.index;
    f_get_rec(list, last, rec);
}

int shp_polystart(int list, int n)
{
    if (!valid_list(list) || n < 0) return -1;
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return -1;
    if (n == 0) return is_sep(list, &r) ? -1 : head;
    int seps = is_sep(list, &r) ? 1 : 0;
    while (seps < n) {
        if (f_next_rec(list, &r) == -1) return -1;
        if (is_sep(list, &r)) seps++;
    }
    if (f_next_rec(list, &r) == -1 || is_sep(list, &r)) return -1;
    return r.index;
}

int shp_polycount(int list)
{
    if (!valid_list(list)) return -1;
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return -1;
    int seps = 0;
    do {
        if (is_sep(list, &r)) seps++;
    } while (f_next_rec(list, &r) != -1);
    return seps;
}

int shp_polylist(int list, int *out)
{
    if (!valid_list(list)) return -1;
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return -1;
    int obj = 0, k = 0;
    bool points = false;
    do {
        if (is_sep(list, &r)) {
            if (points && k < SHP_MAXOBJECTS) out[k++] = obj;
            obj++;
            points = false;
        } else {
            points = true;
        }
    } while (f_next_rec(list, &r) != -1);
    if (points && k < SHP_MAXOBJECTS) out[k++] = obj;
    return k;
}

int shp_getpoly(int list, pnt *out, int n)
{
    if (!valid_list(list) || n < 0) return -1;
    if (list == SHP_CRICKETS) return shp_getcrikpoly(out, n);
    return copy_object(list, n, out, SHP_MAXOBJPOINTS);
}

static_assert(sizeof(CRROW) == CR_ABV_ROW, "cricket cache row");
static_assert(CR_ABV_SIZE == SHP_MAXOBJECTS * CR_ABV_ROW, "one cache row per cricket");

int readin_cr_abv()
{
    if (!cr_abv) return -1;
    CRROW *crik_rows = reinterpret_cast<CRROW *>(cr_abv);
    crik_rows[0].x[0] = -1.0;
    crik_rows[0].y[0] = -1.0;
    cr_count = 0;
    int head = f_ret_head(SHP_CRICKETS);
    SHPREC r;
    if (head == -1 || f_get_rec(SHP_CRICKETS, head, &r) == -1) return -1;
    int k = 0;
    do {
        if (cr_count >= SHP_MAXOBJECTS) break;
        CRROW *row = &crik_rows[cr_count];
        if (r.x == SEP_X) {
            row->x[k] = SEP_X;
            row->y[k] = r.y;
            cr_count++;
            k = 0;
        } else if (k < CRIK_MAXPOINTS) {
            // Points beyond a cricket's six have no room in its row.
            row->x[k] = r.x;
            row->y[k] = r.y;
            k++;
        }
    } while (f_next_rec(SHP_CRICKETS, &r) != -1);
    crik_cache_valid = 1;
    return 0;
}

int shp_getcrikpoly(pnt *out, int n)
{
    if (!crik_cache_valid && readin_cr_abv() == -1) return -1;
    if (n < 0 || n >= cr_count) return -1;
    const CRROW *row = reinterpret_cast<const CRROW *>(cr_abv) + n;
    int k = 0;
    while (k < CRIK_MAXPOINTS && row->x[k] != SEP_X) {
        out[k].x = row->x[k];
        out[k].y = row->y[k];
        k++;
    }
    out[k].x = row->x[k];
    out[k].y = row->y[k];
    return k;
}

int shp_listempty(int list)
{
    if (!valid_list(list)) return 1;
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return 1;
    do {
        if (!is_sep(list, &r)) return 0;
    } while (f_next_rec(list, &r) != -1);
    return 1;
}

int shp_isnotpolyline(int list, int n)
{
    SHPREC sep;
    if (find_objsep(list, n, &sep) == -1) return 1;
    return find_itemgeom(sep.attr) == 1 ? 0 : 1;
}

int16_t shp_polyitemtype(int n)
{
    SHPREC sep;
    if (find_objsep(SHP_AREAS, n, &sep) == -1) return 0;
    return sep.attr;
}

int shp_toggleclosed(int list, int n, int value)
{
    SHPREC sep;
    if (find_objsep(list, n, &sep) == -1) return -2;
    if (value == -2 || value == -3) sep.y = value;
    else sep.y = sep.y == SEP_OPEN ? SEP_CLOSED : SEP_OPEN;
    f_put_rec(list, sep.index, &sep);
    return (int)sep.y;
}

int ret_itemlist() { return SHP_AREAS; }

int is_tandemcrik(int n)
{
    int start = shp_polystart(SHP_CRICKETS, n);
    SHPREC r;
    if (start == -1 || f_get_rec(SHP_CRICKETS, start, &r) == -1) return 0;
    while (r.x != SEP_X)
        if (f_next_rec(SHP_CRICKETS, &r) == -1) return 0;
    // a whole code only: -52.5 is no cricket's code
    double code = -r.y;
    return code >= 0.0 && code <= 100.0 && code == (int)code && is_tandemcode((int)code);
}

int is_tandemcode(int code)
{
    switch (code) {
    case 52: case 54: case 55: case 56: case 57: case 60: case 61: case 62: case 63: return 1;
    default: return 0;
    }
}

void update_sect_extents()
{
    SECREC sec;
    if (!find_sect(cur_section, &sec, 0)) return;
    sec.xmin = sec.ymin = sec.xmax = sec.ymax = -1.0;
    int head = f_ret_head(SHP_OUTLINE);
    SHPREC r;
    if (head != -1 && f_get_rec(SHP_OUTLINE, head, &r) != -1) {
        sec.xmin = sec.xmax = r.x;
        sec.ymin = sec.ymax = r.y;
        pnt first = {r.x, r.y}, last = first;
        while (f_next_rec(SHP_OUTLINE, &r) != -1) {
            if (r.x != ARC_MARKER && r.x != ARC_MARKER_ALL) {
                grow_sectbox(&sec, r.x, r.y);
                last = {r.x, r.y};
                continue;
            }
            int dir = marker_dir(r.y);
            SHPREC c, e;
            if (f_next_rec(SHP_OUTLINE, &c) == -1) break;
            bool closes = f_next_rec(SHP_OUTLINE, &e) == -1;
            pnt centre = {c.x, c.y};
            pnt end = closes ? first : pnt{e.x, e.y};
            double minx, miny, maxx, maxy;
            ma_arcextent(last, centre, end, dir, &minx, &miny, &maxx, &maxy, 0);
            grow_sectbox(&sec, minx, miny);
            grow_sectbox(&sec, maxx, maxy);
            if (closes) break;
            last = end;
        }
    }
    if (sec.xmin != -1.0 || sec.ymin != -1.0 || sec.xmax != -1.0 || sec.ymax != -1.0) {
        s_put_rec(sec.index, &sec);
        return;
    }

    // An empty outline: the section leaves the tree for the staging place.
    SECREC old;
    if (s_get_rec(sec.index, &old) != SECREC_SIZE) return;
    int link = old.child != -1 ? old.child : old.next;
    if (old.child != -1 && old.next != -1) {
        // Its following siblings go after its last child.
        SECREC last;
        if (s_get_rec(old.child, &last) == SECREC_SIZE) {
            for (int steps = 0; last.next != -1 && steps <= sec_count(); steps++)
                if (s_get_rec(last.next, &last) != SECREC_SIZE) break;
            last.next = old.next;
            s_put_rec(last.index, &last);
        }
    }
    SECREC place;
    int where = s_find_parent(old.index, &place);
    if (where == 0) place.child = (int16_t)link;
    else if (where == 1) place.next = (int16_t)link;
    if (where >= 0) s_put_rec(place.index, &place);
    old.flags |= SEC_DELETED;
    old.next = old.child = -1;
    if (s_put_rec(old.index, &old) != SECREC_SIZE) return;
    SECREC again = old;
    again.flags = 0;
    s_restage_rec(&again);
}

double dmod(double a, double b)
{
    if (b == 0.0) {
        error_box("ERROR(dmod): Divide By Zero.");
        return 0.0;
    }
    return a - b * std::trunc(a / b);
}
