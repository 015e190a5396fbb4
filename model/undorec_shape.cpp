// Encode and decode of the undo records of changes inside one section, one
// field list each, in record order.
#include "model/fieldio.h"
#include "model/undo.h"

namespace {

// Carries the section's file name and the names of the snapshots from before and after the change.
// The widths are fixed, and UNDO_NAMELEN is also the limit the snapshot functions hold their file
// names to.
template <class IO, class R> void shp(IO &io, R &s)
{
    io.name(s.file, UNDO_FILELEN);
    io.name(s.before, UNDO_NAMELEN);
    io.name(s.after, UNDO_NAMELEN);
}

// x goes ahead of y, 16 bytes a point.
template <class IO, class P> void pt(IO &io, P &p)
{
    io.f64(p.x);
    io.f64(p.y);
}

// n is the fixed size of the array in the record, not the number of points in use, so the encoded
// length does not depend on the data.
template <class IO, class P> void pts(IO &io, P *p, int n)
{
    for (int k = 0; k < n; k++) pt(io, p[k]);
}

// The minimum corner goes first, 32 bytes in all; view_window_ok takes its sides in the opposite
// order.
template <class IO, class B> void box(IO &io, B &b)
{
    io.f64(b.xmin);
    io.f64(b.ymin);
    io.f64(b.xmax);
    io.f64(b.ymax);
}

// Here the type goes ahead of the names, while lists such as addarea_fields begin with the names.
template <class IO, class R> void obj_fields(IO &io, R *r)
{
    io.i16(r->type);
    shp(io, r->shp);
    io.i32(r->object);
    io.i32(r->state);
    io.i32(r->n);
    // All UNDO_OBJPNTS slots go, used or not; n does not shorten the array.
    pts(io, r->pts, UNDO_OBJPNTS);
}

// After the names come 4 + 4 + 4 * 16 = 72 bytes.
template <class IO, class R> void addarea_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->what);
    io.i32(r->shape);
    pts(io, r->p, 4);
}

// The type is a character here, not the 16-bit number of obj_fields.
template <class IO, class R> void addcrik_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.ch(r->type);
    pts(io, r->p, 6);
}

// Both states of the four points are kept in the one record, before ahead of after.
template <class IO, class R> void manualarea_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.ch(r->dir);
    pts(io, r->before, 4);
    pts(io, r->after, 4);
}

// last goes ahead of first; swapping the two lines would exchange them in records already encoded.
template <class IO, class R> void openclose_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->state);
    pt(io, r->last);
    pt(io, r->first);
}

// start goes whole before end, not pair by pair, so end[0] lies UNDO_MAXOBJS * 16 bytes after
// start[0].
template <class IO, class R> void lowall_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->what);
    io.i32(r->n);
    pts(io, r->start, UNDO_MAXOBJS);
    pts(io, r->end, UNDO_MAXOBJS);
}

template <class IO, class R> void fullseq_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->n);
    // Four points a row, used or not: crik[k] begins k * 64 bytes into the block, crik[2] at 128.
    for (int k = 0; k < UNDO_MAXOBJS; k++) pts(io, r->crik[k], 4);
}

// Differs from copyitem_fields by the shift dx, dy between the count and the points, so neither
// list can read the other's record.
template <class IO, class R> void moveitem_fields(IO &io, R *r)
{
    io.i16(r->type);
    shp(io, r->shp);
    io.i32(r->code);
    io.i32(r->n);
    io.f64(r->dx);
    io.f64(r->dy);
    pts(io, r->pts, UNDO_OBJPNTS);
}

// The array has UNDO_CRIKPNTS slots here, not the UNDO_OBJPNTS of moveitem_fields, and no type or
// code is carried.
template <class IO, class R> void movecrik_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->n);
    io.f64(r->dx);
    io.f64(r->dy);
    pts(io, r->pts, UNDO_CRIKPNTS);
}

// Both counts go before both arrays and change nothing in how much is carried: 8 bytes of counts,
// then 64 and 64 of points.
template <class IO, class R> void autoarea_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->n_before);
    io.i32(r->n_after);
    pts(io, r->before, 4);
    pts(io, r->after, 4);
}

// The order of autoarea_fields, with UNDO_CRIKPNTS slots a side instead of 4.
template <class IO, class R> void criktype_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->n_before);
    io.i32(r->n_after);
    pts(io, r->before, UNDO_CRIKPNTS);
    pts(io, r->after, UNDO_CRIKPNTS);
}

template <class IO, class R> void ridge_fields(IO &io, R *r)
{
    shp(io, r->shp);
    pts(io, r->p, 6);
}

// Both set numbers go first, so p1 begins 8 bytes after the names and p2 at 8 + 96 = 104.
template <class IO, class R> void explode_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->set1);
    io.i32(r->set2);
    pts(io, r->p1, 6);
    pts(io, r->p2, 6);
}

template <class IO, class R> void wacrik_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->variant);
    pts(io, r->before, 6);
    pts(io, r->after, 6);
}

template <class IO, class R> void copycrik_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->n);
    pts(io, r->pts, UNDO_CRIKPNTS);
}

// States, counts and points go in pairs, the before one first in each pair.
template <class IO, class R> void edgeadj_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->state_before);
    io.i32(r->state_after);
    io.i32(r->n_before);
    io.i32(r->n_after);
    pts(io, r->before, UNDO_OBJPNTS);
    pts(io, r->after, UNDO_OBJPNTS);
}

template <class IO, class R> void copyitem_fields(IO &io, R *r)
{
    io.i16(r->type);
    shp(io, r->shp);
    io.i32(r->code);
    io.i32(r->n);
    pts(io, r->pts, UNDO_OBJPNTS);
}

// Grouped by field, not by index: four states, four counts, then four whole arrays, so n[0] lies
// 16 bytes after state[0].
template <class IO, class R> void dualadj_fields(IO &io, R *r)
{
    shp(io, r->shp);
    for (int k = 0; k < 4; k++) io.i32(r->state[k]);
    for (int k = 0; k < 4; k++) io.i32(r->n[k]);
    for (int k = 0; k < 4; k++) pts(io, r->pts[k], UNDO_OBJPNTS);
}

// 192 bytes follow the names: two boxes (64), four numbers (16) and seven points (112). The points
// go whatever the numbers say; none of them is left out for a flag.
template <class IO, class R> void delpnt_fields(IO &io, R *r)
{
    shp(io, r->shp);
    box(io, r->box_before);
    box(io, r->box_after);
    io.i32(r->what);
    io.i32(r->centre_gone);
    io.i32(r->endarc_gone);
    io.i32(r->startarc_gone);
    pt(io, r->centre1);
    pt(io, r->centre2);
    pt(io, r->marker1);
    pt(io, r->marker2);
    pt(io, r->prev);
    pt(io, r->removed);
    pt(io, r->next);
}

// pcase does not select among the ten points; all are carried, 64 + 8 + 160 = 232 bytes after the
// names.
template <class IO, class R> void adjpnt_fields(IO &io, R *r)
{
    shp(io, r->shp);
    box(io, r->box_before);
    box(io, r->box_after);
    io.i32(r->what);
    io.i32(r->pcase);
    pt(io, r->old_pt);
    pt(io, r->new_pt);
    pt(io, r->old_c1);
    pt(io, r->old_c2);
    pt(io, r->new_c1);
    pt(io, r->new_c2);
    pt(io, r->marker1);
    pt(io, r->marker2);
    pt(io, r->a);
    pt(io, r->b);
}

template <class IO, class R> void addpnt_fields(IO &io, R *r)
{
    shp(io, r->shp);
    box(io, r->box_before);
    box(io, r->box_after);
    io.i32(r->what);
    io.i32(r->ins);
    pt(io, r->added);
    pt(io, r->prev);
    pt(io, r->next);
    pt(io, r->marker);
}

// With M for UNDO_MAXOBJS, the length after the names is 4 + 4M + 16M + 64M, whatever n and counts
// hold.
template <class IO, class R> void expareas_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->n);
    for (int k = 0; k < UNDO_MAXOBJS; k++) io.i32(r->counts[k]);
    pts(io, r->before, UNDO_MAXOBJS);
    for (int k = 0; k < UNDO_MAXOBJS; k++) pts(io, r->after[k], 4);
}

// crik is a list of numbers here, not the rows of points it is in fullseq_fields.
template <class IO, class R> void multwa_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->n);
    for (int k = 0; k < UNDO_MAXOBJS; k++) io.i32(r->crik[k]);
}

// There are no points or counts, so only the two snapshot names tell the state before from the
// state after.
template <class IO, class R> void edgeprops_fields(IO &io, R *r)
{
    shp(io, r->shp);
    io.i32(r->what);
}

}  // namespace

// Ties each record type to its list, which serves both directions. A field added to a record is
// lost in encoding unless its list gains a line, and that line changes the encoded length.
FIELD_CODEC(undo_obj_encode, undo_obj_decode, UNDO_OBJ, obj_fields)
FIELD_CODEC(undo_addarea_encode, undo_addarea_decode, UNDO_ADDAREA, addarea_fields)
FIELD_CODEC(undo_addcrik_encode, undo_addcrik_decode, UNDO_ADDCRIK, addcrik_fields)
FIELD_CODEC(undo_manualarea_encode, undo_manualarea_decode, UNDO_MANUALAREA, manualarea_fields)
FIELD_CODEC(undo_openclose_encode, undo_openclose_decode, UNDO_OPENCLOSE, openclose_fields)
FIELD_CODEC(undo_lowall_encode, undo_lowall_decode, UNDO_LOWALL, lowall_fields)
FIELD_CODEC(undo_fullseq_encode, undo_fullseq_decode, UNDO_FULLSEQ, fullseq_fields)
FIELD_CODEC(undo_moveitem_encode, undo_moveitem_decode, UNDO_MOVEITEM, moveitem_fields)
FIELD_CODEC(undo_movecrik_encode, undo_movecrik_decode, UNDO_MOVECRIK, movecrik_fields)
FIELD_CODEC(undo_autoarea_encode, undo_autoarea_decode, UNDO_AUTOAREA, autoarea_fields)
FIELD_CODEC(undo_criktype_encode, undo_criktype_decode, UNDO_CRIKTYPE, criktype_fields)
FIELD_CODEC(undo_ridge_encode, undo_ridge_decode, UNDO_RIDGE, ridge_fields)
FIELD_CODEC(undo_explode_encode, undo_explode_decode, UNDO_EXPLODE, explode_fields)
FIELD_CODEC(undo_wacrik_encode, undo_wacrik_decode, UNDO_WACRIK, wacrik_fields)
FIELD_CODEC(undo_copycrik_encode, undo_copycrik_decode, UNDO_COPYCRIK, copycrik_fields)
FIELD_CODEC(undo_edgeadj_encode, undo_edgeadj_decode, UNDO_EDGEADJ, edgeadj_fields)
FIELD_CODEC(undo_copyitem_encode, undo_copyitem_decode, UNDO_COPYITEM, copyitem_fields)
FIELD_CODEC(undo_dualadj_encode, undo_dualadj_decode, UNDO_DUALADJ, dualadj_fields)
FIELD_CODEC(undo_delpnt_encode, undo_delpnt_decode, UNDO_DELPNT, delpnt_fields)
FIELD_CODEC(undo_adjpnt_encode, undo_adjpnt_decode, UNDO_ADJPNT, adjpnt_fields)
FIELD_CODEC(undo_addpnt_encode, undo_addpnt_decode, UNDO_ADDPNT, addpnt_fields)
FIELD_CODEC(undo_expareas_encode, undo_expareas_decode, UNDO_EXPAREAS, expareas_fields)
FIELD_CODEC(undo_multwa_encode, undo_multwa_decode, UNDO_MULTWA, multwa_fields)
FIELD_CODEC(undo_edgeprops_encode, undo_edgeprops_decode, UNDO_EDGEPROPS, edgeprops_fields)
