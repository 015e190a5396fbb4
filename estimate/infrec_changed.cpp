/*
 * Compares two roof records field by field and copies one record onto another section.
 * copy_roofprops_to reads the target's old record, writes the new one, and lets infrec_changed
 * compare the two. Only a counted difference sets SEC_CHANGED and rewrites the section record.
 */
#include <strings.h>

#include "estimate/roofprops.h"
#include "model/secinfo.h"
#include "model/section.h"

namespace {

// Fields are compared with != and no tolerance, so the smallest difference counts.
bool layer_differs(const INFLAYER &a, const INFLAYER &b)
{
    return a.thick != b.thick || a.mat != b.mat || a.width != b.width || a.length != b.length ||
           a.maxthick != b.maxthick || a.opts != b.opts;
}

bool insul_differs(const INFINSUL &a, const INFINSUL &b) { return a.mat != b.mat || a.thick != b.thick || a.flags != b.flags; }

}  // namespace

// The scale, the carried extras and the edge defaults leave the calculation
// as it was, so they are not compared.
int infrec_changed(const INFREC *o, const INFREC *n)
{
    // The two names are compared without regard to case, so "A1" against "a1" is no change.
    bool d = o->tap_thick != n->tap_thick || o->tap_mat != n->tap_mat || strcasecmp(o->tap_ltr, n->tap_ltr) != 0 ||
             o->tap_opts != n->tap_opts || o->fill_mat != n->fill_mat || o->fill_wid != n->fill_wid ||
             o->fill_len != n->fill_len || o->max_fill != n->max_fill || o->fill_opts != n->fill_opts ||
             o->crik_thick != n->crik_thick || o->crik_mat != n->crik_mat ||
             strcasecmp(o->crik_ltr, n->crik_ltr) != 0 || o->crik_opts != n->crik_opts ||
             o->crfill_mat != n->crfill_mat || o->crfill_wid != n->crfill_wid || o->crfill_len != n->crfill_len ||
             o->crmax_fill != n->crmax_fill || o->crfill_opts != n->crfill_opts || o->edge_wid != n->edge_wid ||
             o->edge_len != n->edge_len || o->edge_mat != n->edge_mat || o->area_depth != n->area_depth ||
             o->area_mat != n->area_mat || o->area_wid != n->area_wid || o->area_len != n->area_len ||
             o->area_maxfill != n->area_maxfill || o->area_opts != n->area_opts ||
             layer_differs(o->base, n->base) || layer_differs(o->ovly, n->ovly) || layer_differs(o->thml, n->thml) ||
             o->slope != n->slope || o->sys_mat != n->sys_mat || o->deck_mat != n->deck_mat ||
             o->subst_mat != n->subst_mat;
    for (int i = 0; i < 3 && !d; i++) d = insul_differs(o->ins[i], n->ins[i]);
    return d ? 1 : 0;
}

// A target whose record cannot be read whole is skipped with 1; 0 means that a write failed.
int copy_roofprops_to(const INFREC *source, SECREC *rec)
{
    INFREC old;
    if (i_get_rec(rec->infindex, &old) != INFREC_SIZE) return 1;
    INFREC copy = *source;
    // The target keeps its own scale, which infrec_changed does not compare.
    copy.scale = old.scale;
    if (i_put_rec(rec->infindex, &copy) != INFREC_SIZE) return 0;
    // This needs the record read before the write, as the stored one is now the copy.
    if (infrec_changed(&old, &copy) != 1) return 1;
    // The flag is set in the caller's record too, not only in the stored one.
    rec->flags |= SEC_CHANGED;
    return s_put_rec(rec->index, rec) >= 0;
}
