// Encode and decode of the undo records: little-endian, packed, names
// NUL-padded to their field width. Each record's field list is written once
// and walked by an encoder or a decoder.
#include <cstring>

#include "model/fieldio.h"
#include "model/undo.h"

namespace {

// R is the record, const for the encoder.
template <class IO, class R>
void shp_fields(IO &io, R *rec)
{
    // The order of these calls is the byte layout: file at 0, before at 21, after at 281.
    // record_names in model/undolist.cpp reads the two snapshot names at those offsets.
    io.name(rec->file, UNDO_FILELEN);
    io.name(rec->before, UNDO_NAMELEN);
    io.name(rec->after, UNDO_NAMELEN);
}

// Here before and after have the width of a file name, not of a snapshot name, so they sit at 21
// and 42.
template <class IO, class R>
void rename_fields(IO &io, R *rec)
{
    io.name(rec->file, UNDO_FILELEN);
    io.name(rec->before, UNDO_FILELEN);
    io.name(rec->after, UNDO_FILELEN);
}

// Three snapshot names stand in a row at 42, 302 and 562, where record_names looks for those of
// kind 29. The point array is walked in full, whatever npnts says, so the record has a fixed
// length.
template <class IO, class R>
void addroof_fields(IO &io, R *rec)
{
    io.name(rec->file, UNDO_FILELEN);
    io.name(rec->parent, UNDO_FILELEN);
    io.name(rec->sec_before, UNDO_NAMELEN);
    io.name(rec->sec_after, UNDO_NAMELEN);
    io.name(rec->shp, UNDO_NAMELEN);
    io.name(rec->name, UNDO_FILELEN);
    io.i32(rec->npnts);
    for (int k = 0; k < UNDO_MAXPNTS; k++) {
        io.f64(rec->pnts[k].x);
        io.f64(rec->pnts[k].y);
    }
}

// The snapshot names come first, at 0 and 260, which puts what at 520.
template <class IO, class R>
void sectype_fields(IO &io, R *rec)
{
    io.name(rec->sec_before, UNDO_NAMELEN);
    io.name(rec->sec_after, UNDO_NAMELEN);
    io.i32(rec->what);
}

// Each array is walked over its full 500 slots, used or not, so that n stays at 151524.
// record_names reads that count without decoding the record.
template <class IO, class R>
void sects_fields(IO &io, R *rec)
{
    for (int k = 0; k < UNDO_MAXSECTS; k++) io.name(rec->files[k], UNDO_FILELEN);
    io.name(rec->sec_before, UNDO_NAMELEN);
    io.name(rec->sec_after, UNDO_NAMELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) io.name(rec->shp[k], UNDO_NAMELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) io.name(rec->names[k], UNDO_FILELEN);
    io.i32(rec->what);
    io.i32(rec->n);
}

// rotated comes first and moves the rest by 4 bytes: shp_before starts at 4 + 500 * 21 = 10504. n
// follows the boxes at 303544, which is WA_N in model/undolist.cpp.
template <class IO, class R>
void workangle_fields(IO &io, R *rec)
{
    io.i32(rec->rotated);
    for (int k = 0; k < UNDO_MAXSECTS; k++) io.name(rec->files[k], UNDO_FILELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) io.name(rec->shp_before[k], UNDO_NAMELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) io.name(rec->shp_after[k], UNDO_NAMELEN);
    io.name(rec->dim_before, UNDO_NAMELEN);
    io.name(rec->dim_after, UNDO_NAMELEN);
    io.name(rec->hlp_before, UNDO_NAMELEN);
    io.name(rec->hlp_after, UNDO_NAMELEN);
    for (int b = 0; b < 4; b++)
        for (int k = 0; k < UNDO_MAXSECTS; k++) io.f64(rec->box_before[b][k]);
    for (int b = 0; b < 4; b++)
        for (int k = 0; k < UNDO_MAXSECTS; k++) io.f64(rec->box_after[b][k]);
    io.i32(rec->n);
    io.f64(rec->wa_before);
    io.f64(rec->wa_after);
    io.f64(rec->pa_before);
    io.f64(rec->pa_after);
}

// The two file names take 42 bytes, then five snapshot names follow without a gap, from 42 to
// 1342. A field put between them would break the single loop that record_names uses for kind 35.
template <class IO, class R>
void splitroof_fields(IO &io, R *rec)
{
    io.name(rec->file, UNDO_FILELEN);
    io.name(rec->newfile, UNDO_FILELEN);
    io.name(rec->sec_before, UNDO_NAMELEN);
    io.name(rec->sec_after, UNDO_NAMELEN);
    io.name(rec->shp_before, UNDO_NAMELEN);
    io.name(rec->shp_after, UNDO_NAMELEN);
    io.name(rec->shp_new, UNDO_NAMELEN);
    io.name(rec->newname, UNDO_FILELEN);
}

template <class IO, class R>
void annot_fields(IO &io, R *rec)
{
    io.name(rec->before, UNDO_NAMELEN);
    io.name(rec->after, UNDO_NAMELEN);
    io.i32(rec->what);
    // Copied as raw bytes of a fixed length, so byte order inside them is not converted here.
    io.bytes(rec->oldrec, UNDO_ANNOTREC);
    io.bytes(rec->newrec, UNDO_ANNOTREC);
}

template <class IO, class R>
void autodimen_fields(IO &io, R *rec)
{
    io.name(rec->before, UNDO_NAMELEN);
    io.name(rec->after, UNDO_NAMELEN);
}

// what lies at 520 and the two points fill the 32 bytes from 524, x before y.
template <class IO, class R>
void helpline_fields(IO &io, R *rec)
{
    io.name(rec->before, UNDO_NAMELEN);
    io.name(rec->after, UNDO_NAMELEN);
    io.i32(rec->what);
    io.f64(rec->p1.x);
    io.f64(rec->p1.y);
    io.f64(rec->p2.x);
    io.f64(rec->p2.y);
}

// Six snapshot names run from 21 to 1581 in before and after pairs, matching the loop for kind 33
// in record_names.
template <class IO, class R>
void eraseall_fields(IO &io, R *rec)
{
    io.name(rec->file, UNDO_FILELEN);
    io.name(rec->shp_before, UNDO_NAMELEN);
    io.name(rec->shp_after, UNDO_NAMELEN);
    io.name(rec->dim_before, UNDO_NAMELEN);
    io.name(rec->dim_after, UNDO_NAMELEN);
    io.name(rec->hlp_before, UNDO_NAMELEN);
    io.name(rec->hlp_after, UNDO_NAMELEN);
    for (int k = 0; k < ERASED_PARTS; k++) io.i32(rec->erased[k]);
}

// The common front part of the two records below, 302500 bytes long. A field added here would move
// their counts and so MOVE_N and STRETCH_N. S is deduced as const when encoding.
template <class IO, class S>
void sectshp_fields(IO &io, S &s)
{
    for (int k = 0; k < UNDO_MAXSECTS; k++) io.name(s.files[k], UNDO_FILELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) io.name(s.shp_before[k], UNDO_NAMELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) io.name(s.shp_after[k], UNDO_NAMELEN);
    // One box side for all 500 sections comes before the next side: box_before[1][2] lies at
    // 270500 + 8 * (500 + 2) = 274516.
    for (int b = 0; b < 4; b++)
        for (int k = 0; k < UNDO_MAXSECTS; k++) io.f64(s.box_before[b][k]);
    for (int b = 0; b < 4; b++)
        for (int k = 0; k < UNDO_MAXSECTS; k++) io.f64(s.box_after[b][k]);
}

// what takes the 4 bytes at 302500, so n is at 302504. Both point arrays are written whole,
// whatever npnts holds.
template <class IO, class R>
void movesect_fields(IO &io, R *rec)
{
    sectshp_fields(io, rec->s);
    io.i32(rec->what);
    io.i32(rec->n);
    io.i32(rec->npnts);
    for (int k = 0; k < UNDO_MAXPNTS; k++) {
        io.f64(rec->before[k].x);
        io.f64(rec->before[k].y);
    }
    for (int k = 0; k < UNDO_MAXPNTS; k++) {
        io.f64(rec->after[k].x);
        io.f64(rec->after[k].y);
    }
}

// There is no what field here, so n follows the common part directly at 302500, 4 bytes earlier
// than in movesect_fields.
template <class IO, class R>
void stretch_fields(IO &io, R *rec)
{
    sectshp_fields(io, rec->s);
    io.i32(rec->n);
}

}  // namespace

// Each line makes an encoder and a decoder from one field list, so a changed list changes both
// together. The offsets in model/undolist.cpp are separate numbers and have to be changed along
// with it.
FIELD_CODEC(undoshp_encode, undoshp_decode, UNDOSHP, shp_fields)
FIELD_CODEC(undo_rename_encode, undo_rename_decode, UNDO_RENAME, rename_fields)
FIELD_CODEC(undo_addroof_encode, undo_addroof_decode, UNDO_ADDROOF, addroof_fields)
FIELD_CODEC(undo_sectype_encode, undo_sectype_decode, UNDO_SECTYPE, sectype_fields)
FIELD_CODEC(undo_sects_encode, undo_sects_decode, UNDO_SECTS, sects_fields)
FIELD_CODEC(undo_splitroof_encode, undo_splitroof_decode, UNDO_SPLITROOF, splitroof_fields)
FIELD_CODEC(undo_annot_encode, undo_annot_decode, UNDO_ANNOT, annot_fields)
FIELD_CODEC(undo_autodimen_encode, undo_autodimen_decode, UNDO_AUTODIMEN, autodimen_fields)
FIELD_CODEC(undo_helpline_encode, undo_helpline_decode, UNDO_HELPLINE, helpline_fields)
FIELD_CODEC(undo_workangle_encode, undo_workangle_decode, UNDO_WORKANGLE, workangle_fields)
FIELD_CODEC(undo_eraseall_encode, undo_eraseall_decode, UNDO_ERASEALL, eraseall_fields)
FIELD_CODEC(undo_movesect_encode, undo_movesect_decode, UNDO_MOVESECT, movesect_fields)
FIELD_CODEC(undo_stretch_encode, undo_stretch_decode, UNDO_STRETCH, stretch_fields)
