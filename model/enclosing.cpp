/*
 * Finds by geometry where a section belongs in the tree. deepest_enclosing starts at the root and
 * find_enclosing walks down from there, asking sect_in_sect at each level whether the record lies
 * inside the candidate. The first child that encloses it wins, and later siblings are not tried.
 */
#include "model/enclosing.h"

#include <cstdio>
#include <cstring>

#include "model/insection.h"
#include "model/section.h"
#include "model/shapefile.h"

namespace {
bool box_unset(const SECREC *r) { return r->xmin == -1.0 && r->ymin == -1.0 && r->xmax == -1.0 && r->ymax == -1.0; }
}  // namespace

int sect_in_sect(const SECREC *a, const SECREC *b)
{
    if (box_unset(a) || box_unset(b)) return -1;
    // The boxes are compared first, so no outline is read when a sticks out of b; a shared edge
    // still counts as inside.
    if (!(a->xmin >= b->xmin && a->xmax <= b->xmax && a->ymin >= b->ymin && a->ymax <= b->ymax)) return 0;
    if (!enter_sect(0, a->file)) return -1;
    int result = -1;
    SHPREC first;
    int head = f_ret_head(SHP_OUTLINE);
    if (head != -1 && f_get_rec(SHP_OUTLINE, head, &first) != -1 && enter_sect(1, b->file) &&
        f_ret_head(SHP_OUTLINE) != -1) {
        // One point of a, the head of its outline, decides the answer.
        pnt p = {first.x, first.y};
        result = c_in_section(&p, 0);
    }
    leave_sect(0);
    return result;
}

int find_enclosing(int depth, const SECREC *rec, SECREC *candidate)
{
    // An undecided -1 counts as not enclosing; the root is taken without a test.
    if (depth > 0 && sect_in_sect(rec, candidate) != 1) return 0;
    // Deeper than the tree has records only a damaged tree goes.
    if (depth >= sec_count()) return 1;
    SECREC child = *candidate;
    if (s_first_child(&child) != SECREC_SIZE) return 1;
    for (int steps = 0; steps < sec_count(); steps++) {
        // A section placed again never hangs under itself.
        if (child.index != rec->index) {
            SECREC deeper = child;
            if (find_enclosing(depth + 1, rec, &deeper)) {
                *candidate = deeper;
                return 1;
            }
        }
        if (s_next_sibling(&child) != SECREC_SIZE) break;
    }
    return 1;
}

int deepest_enclosing(const SECREC *rec, SECREC *deepest)
{
    if (s_get_rec(0, deepest) != SECREC_SIZE) return 0;
    find_enclosing(0, rec, deepest);
    return 1;
}
