/*
 * Caches section outlines in the slots of the sh_abv buffer and measures their extents.
 * cache_section fills a slot from the shape file through cache_start and cache_addpnt, and
 * cache_firstpnt and cache_nextpnt walk it. Adding and walking share one cursor per slot, so a
 * walk moves the place where the next added point would go. cache_getpnts copies the points
 * without touching the cursor.
 */
#include "model/outline.h"

#include "model/arcs.h"
#include "model/shapefile.h"
#include "services/settings.h"

int cache_curslot = 0;

static_assert(sizeof(SHSLOT) * SH_SLOTS == SH_ABV_SIZE, "a slot is 202 points and their edge blocks");

namespace {

// Index of the entry last written or read in each slot.
int sh_cursor[SH_SLOTS];

SHSLOT *slots() { return (SHSLOT *)sh_abv; }

// No slot exists before the start-up buffer does.
bool valid_slot(int slot) { return sh_abv && slot >= 0 && slot < SH_SLOTS; }

// Marks the end after point k; only x carries the marks. Every added point overwrites the closing
// mark and sets both again, so a slot can be walked at any stage.
void terminate(SHSLOT *s, int k)
{
    s->entries[k + 1].x = SH_CLOSING;
    s->entries[k + 2].x = SH_END;
}

}  // namespace

int cache_section(int slot)
{
    if (!valid_slot(slot)) return 0;
    int head = f_ret_head(SHP_OUTLINE);
    SHPREC r;
    // An outline without a readable first record leaves the slot as it was.
    if (head == -1 || f_get_rec(SHP_OUTLINE, head, &r) == -1) return 0;
    cache_start({r.x, r.y}, r.edge, slot);
    // A slot has room for the 200 records an outline may hold.
    for (int n = 1; n < SH_MAXPOINTS && f_next_rec(SHP_OUTLINE, &r) != -1; n++) cache_addpnt({r.x, r.y}, r.edge, slot);
    return 1;
}

void cache_start(pnt p, EDGEPROPS props, int slot)
{
    if (!valid_slot(slot)) return;
    SHSLOT *s = &slots()[slot];
    sh_cursor[slot] = 0;
    s->entries[0] = p;
    s->props[0] = props;
    terminate(s, 0);
}

void cache_addpnt(pnt p, EDGEPROPS props, int slot)
{
    if (!valid_slot(slot)) return;
    int k = sh_cursor[slot] + 1;
    // Points beyond the limit are dropped, which keeps two entries free for the marks.
    if (k < 0 || k >= SH_MAXPOINTS) return;
    SHSLOT *s = &slots()[slot];
    sh_cursor[slot] = k;
    s->entries[k] = p;
    s->props[k] = props;
    terminate(s, k);
}

void cache_firstpnt(pnt *out, EDGEPROPS *props, int slot)
{
    if (!valid_slot(slot)) return;
    sh_cursor[slot] = 0;
    *out = slots()[slot].entries[0];
    if (props) *props = slots()[slot].props[0];
}

// Returns to the first point before it ends: after cache_firstpnt on points A, B, C the calls give
// B, C, A and then -1.
int cache_nextpnt(pnt *out, EDGEPROPS *props, int slot)
{
    if (!valid_slot(slot)) return -1;
    int k = sh_cursor[slot] + 1;
    if (k < 1 || k >= SH_ENTRIES) return -1;
    sh_cursor[slot] = k;
    const SHSLOT *s = &slots()[slot];
    if (s->entries[k].x == SH_CLOSING) {
        *out = s->entries[0];
        if (props) *props = s->props[0];
        return 1;
    }
    if (s->entries[k].x == SH_END) {
        // Stays on the end: a further call cannot run into stale entries.
        sh_cursor[slot] = k - 1;
        out->x = SH_END;
        return -1;
    }
    *out = s->entries[k];
    if (props) *props = s->props[k];
    return 1;
}

// Stops at either mark; out needs room for SH_MAXPOINTS points.
void cache_getpnts(int slot, pnt *out, int *n)
{
    *n = 0;
    if (!valid_slot(slot)) return;
    const SHSLOT *s = &slots()[slot];
    for (int k = 0; k < SH_MAXPOINTS && s->entries[k].x != SH_END && s->entries[k].x != SH_CLOSING; k++)
        out[(*n)++] = s->entries[k];
}

void extent_addpnt(pnt *p, double *maxx, double *minx, double *miny, double *maxy)
{
    if (p->x > *maxx) *maxx = p->x;
    if (p->x < *minx) *minx = p->x;
    if (p->y < *miny) *miny = p->y;
    if (p->y > *maxy) *maxy = p->y;
}

// Walks the whole outline on each call and moves the slot's cursor, so it must not be called in
// the middle of another walk of that slot. An invalid slot returns the start values below.
double outline_extent(int which, int slot)
{
    double maxx = 0.0, minx = 15000.0, miny = 10000.0, maxy = 0.0;
    pnt q{0.0, 0.0}, prev;  // an invalid slot gives no first point
    cache_firstpnt(&q, nullptr, slot);
    prev = q;
    int more = valid_slot(slot);
    while (more) {
        // An arc takes three entries: the marker with its direction in y, the centre and the end.
        // It starts at the point before the marker.
        if (q.x == ARC_MARKER || q.x == ARC_MARKER_ALL) {
            pnt start = prev, centre, end;
            int dir = marker_dir(q.y);
            if (cache_nextpnt(&centre, nullptr, slot) == -1) break;
            if (cache_nextpnt(&end, nullptr, slot) == -1) {
                // With no end point left, the arc ends on the first point and the loop stops after
                // counting it.
                end = slots()[slot].entries[0];
                more = 0;
            }
            double r1, r2;
            if (!arc_radius(&start, &centre, &end, &r1, &r2)) {
                extent_addpnt(&start, &maxx, &minx, &miny, &maxy);
            } else {
                // A circle reaches furthest straight along the axes: centre 10,5 and radius 2 give
                // 12,5, 8,5, 10,7 and 10,3. An ARC_MARKER arc counts just those that arc_sameside
                // accepts.
                pnt ext[4] = {{centre.x + r1, centre.y}, {centre.x - r1, centre.y},
                              {centre.x, centre.y + r1}, {centre.x, centre.y - r1}};
                if (q.x == ARC_MARKER) extent_addpnt(&start, &maxx, &minx, &miny, &maxy);
                for (pnt &e : ext)
                    if (q.x == ARC_MARKER_ALL || arc_sameside(start, end, dir, e) == 1)
                        extent_addpnt(&e, &maxx, &minx, &miny, &maxy);
            }
            // The shared lines below count the arc's end and make it the start of whatever
            // follows.
            q = end;
        }
        extent_addpnt(&q, &maxx, &minx, &miny, &maxy);
        prev = q;
        if (!more || cache_nextpnt(&q, nullptr, slot) == -1) break;
    }
    switch (which) {
    case -3: return maxx;
    case -4: return minx;
    case -1: return miny;
    default: return maxy;
    }
}
