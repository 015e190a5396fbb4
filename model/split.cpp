/*
 * Finds the parts of a segment that lie inside or outside an outline. find_linepieces collects the
 * segment's ends and its meetings with the outline in a list sorted by distance, then turns that
 * list into start and end pairs by testing midpoints. find_splitlines runs it on the cached
 * outline, merges touching pairs with dl2_joinpieces and copies the result into the caller's
 * record.
 */
#include "model/split.h"

#include <cstdlib>
#include <cstring>

#include "model/arcs.h"
#include "model/inside.h"
#include "model/outline.h"
#include "services/msgbox.h"

// Entry 0 is the point the keys are measured from, so nothing may go in before it. The return is 1
// only when p was stored; a duplicate or a full list gives 0.
int dl2_insertpoint(DL2ENTRY *list, int *count, const pnt *p)
{
    if (*count <= 0) {
        list[0].key = 0.0;
        list[0].p = *p;
        *count = 1;
        return 1;
    }
    if (*count > DL2_MAX) *count = DL2_MAX;
    double d = ma_dist(&list[0].p, p);
    // No duplicates anywhere in the list, not only before the place found.
    for (int i = 0; i < *count; i++)
        if (ma_ptequal(&list[i].p, p)) return 0;
    int pos = 0;
    while (pos < *count && list[pos].key < d) pos++;
    if (pos == 0) return 0;
    if (*count >= DL2_MAX) {
        error_box("ERROR(dl2_insertpoint): Maximum number of points reached.");
        return 0;
    }
    memmove(&list[pos + 1], &list[pos], sizeof(DL2ENTRY) * (size_t)(*count - pos));
    list[pos].key = d;
    list[pos].p = *p;
    (*count)++;
    return 1;
}

// Unlike dl2_insertpoint this neither sorts nor refuses duplicates, which lets find_linepieces
// store one point twice.
int dl2_addpoint(DL2ENTRY *list, int *count, int index, double key, pnt p)
{
    if (*count >= DL2_MAX) {
        error_box("ERROR(dl2_addpoint): Maximum number of points reached.");
        return 0;
    }
    if (index < 0) index = 0;
    if (index > *count) index = *count;
    memmove(&list[index + 1], &list[index], sizeof(DL2ENTRY) * (size_t)(*count - index));
    list[index].key = key;
    list[index].p = p;
    (*count)++;
    return 1;
}

int dl2_deletepoint(DL2ENTRY *list, int *count, int index)
{
    if (*count <= 0 || index < 0 || index >= *count) return 1;
    memmove(&list[index], &list[index + 1], sizeof(DL2ENTRY) * (size_t)(*count - index - 1));
    (*count)--;
    return 1;
}

// Puts list2 in place of the two entries at start: with 6 entries, start 2 and 4 new ones, the
// last 2 move from index 4 to 6 and the count becomes 8.
int dl2_replacepoints(DL2ENTRY *list, int *count, const DL2ENTRY *list2, const int *count2, int start)
{
    int n2 = *count2 < 0 ? 0 : *count2;
    if (*count + n2 - 2 >= DL2_MAX || n2 > DL2_MAX) {
        error_box("ERROR(dl2_replacepoints): Maximum number of points reached.");
        return 0;
    }
    if (start < 0 || start + 2 > *count) return 0;
    int tail = *count - (start + 2);
    memmove(&list[start + n2], &list[start + 2], sizeof(DL2ENTRY) * (size_t)tail);
    memcpy(&list[start], list2, sizeof(DL2ENTRY) * (size_t)n2);
    *count = *count + n2 - 2;
    return 1;
}

void dl2_joinpieces(DL2ENTRY *list, int *count)
{
    int i = 0;
    // After a removal i stays where it is, so a span that has grown is compared with its next
    // neighbour too: keys 0-4, 4-7, 9-12 become 0-7, 9-12.
    while (i < *count - 2) {
        if (ma_ptequal(&list[i].p, &list[i + 1].p)) {
            dl2_deletepoint(list, count, i);
            dl2_deletepoint(list, count, i);
        } else if (ma_ptequal(&list[i + 1].p, &list[i + 2].p)) {
            dl2_deletepoint(list, count, i + 1);
            dl2_deletepoint(list, count, i + 1);
        } else {
            i += 2;
        }
    }
}

void find_linepieces(const pnt *outline, int n, DL2ENTRY *list, int *count, const pnt *a, const pnt *b, int want,
                     int onvalue)
{
    *count = 0;
    dl2_insertpoint(list, count, a);
    dl2_insertpoint(list, count, b);
    pnt hit;
    for (int c = 0; c < n;) {
        // An arc takes three entries, start, marker and centre, and ends at the entry after them;
        // that index wraps to 0, which closes the outline.
        if (c == n - 1 || !is_arcmarker(outline[c + 1].x)) {
            const pnt *e0 = &outline[c], *e1 = &outline[(c + 1) % n];
            if (ma_dcross(&hit, a, b, e0, e1) == 1) dl2_insertpoint(list, count, &hit);
            if (ma_ptonseg(a, e0, b)) dl2_insertpoint(list, count, e0);
            if (ma_ptonseg(a, e1, b)) dl2_insertpoint(list, count, e1);
            c += 1;
        } else {
            if (c + 2 >= n) break; // a marker without its centre
            const pnt *start = &outline[c], *marker = &outline[c + 1], *centre = &outline[c + 2];
            const pnt *end = &outline[(c + 3) % n];
            if (ma_arccross(&hit, a, b, start, centre, end, marker) == 1) dl2_insertpoint(list, count, &hit);
            // A segment can cross an arc twice, so the search also runs from b to a; a hit found
            // again is refused as a duplicate.
            if (ma_arccross(&hit, b, a, start, centre, end, marker) == 1) dl2_insertpoint(list, count, &hit);
            if (ma_ptonseg(a, start, b)) dl2_insertpoint(list, count, start);
            if (ma_ptonseg(a, end, b)) dl2_insertpoint(list, count, end);
            c += 3;
        }
    }
    // With A, P, Q, B and only P-Q wanted, A is dropped, Q is doubled to end one span and perhaps
    // open the next, then the spare Q and B are dropped, leaving P, Q.
    int i = 0;
    while (i < *count) {
        if (i + 1 < *count) {
            pnt mid = {(list[i].p.x + list[i + 1].p.x) / 2.0, (list[i].p.y + list[i + 1].p.y) / 2.0};
            if (c_in_outline(&mid, outline, n, onvalue) == want) {
                if (!dl2_addpoint(list, count, i + 2, list[i + 1].key, list[i + 1].p)) {
                    // A full list keeps the spans found so far.
                    *count = i + 2;
                    break;
                }
                i += 2;
                continue;
            }
        }
        dl2_deletepoint(list, count, i);
    }
    if (*count & 1) dl2_deletepoint(list, count, *count - 1);
}

int find_splitlines(SPLITREC *rec)
{
    DL2ENTRY *list = (DL2ENTRY *)malloc(sizeof(DL2ENTRY) * DL2_MAX);
    pnt *outline = (pnt *)malloc(sizeof(pnt) * SH_MAXPOINTS);
    if (!list || !outline) {
        free(list);
        free(outline);
        error_box("ERROR(find_splitlines): Could not allocate memory!");
        return 0;
    }
    int n = 0, count = 0;
    // exact_slope is shared state, switched on for the search only; a failed allocation returns
    // before it is set.
    exact_slope = 1;
    cache_getpnts(cache_curslot, outline, &n);
    find_linepieces(outline, n, list, &count, &rec->line[0], &rec->line[1], 1, 0);
    dl2_joinpieces(list, &count);
    exact_slope = 0;
    int spans = 0;
    // Spans beyond SPLIT_MAXSPANS are dropped without a message.
    for (int k = 0; k + 1 < count && spans < SPLIT_MAXSPANS; k += 2, spans++) {
        rec->start[spans] = list[k].p;
        rec->end[spans] = list[k + 1].p;
    }
    rec->count = spans;
    free(list);
    free(outline);
    return spans > 0 ? 1 : 0;
}
