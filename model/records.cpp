/*
 * Converts the project store's records between their in-memory structs and fixed little-endian
 * byte images, and supplies the starting values of new ones. Encoders and decoders come in pairs
 * that share hand-written offsets, so a change on one side has to be made on the other and checked
 * against the size constants. Larger records are built from smaller ones: layers and edge blocks
 * are written at their offsets inside the INFREC or SHPREC image. The public record encoders clear
 * the image first, so the gaps between fields reach the disk as zeros.
 */
#include "model/records.h"

#include <cstring>

#include "model/lebytes.h"
#include "platform/files.h"

// Full to their caps, the door still takes them.
static_assert((int64_t)SECREC_SIZE * MAX_STORE_RECORDS <= PL_MAX_RECORDS.bytes, "the section list");
// The largest of the three: 944 * 32767 = 30,932,048 bytes.
static_assert((int64_t)INFREC_SIZE * MAX_STORE_RECORDS <= PL_MAX_RECORDS.bytes, "the roof properties");
// The 512-byte header counts once, ahead of the records: 512 + 232 * 32767 = 7,602,456 bytes.
static_assert(SHPHDR_SIZE + (int64_t)SHPREC_SIZE * MAX_STORE_RECORDS <= PL_MAX_RECORDS.bytes, "a shape file");

namespace {

// Writes bytes 0 to 5 and 8 to 20 of the layer's 24 and leaves the rest alone, so it relies on
// infrec_encode having cleared the record. It must not start clearing or filling the tail:
// extra678 lies at byte 22 of the third layer's span (656 + 22).
void layer_encode(const INFLAYER *l, unsigned char *p)
{
    le_putf32(p + 0, l->thick);
    le_put16(p + 4, l->mat);
    le_putf32(p + 8, l->width);
    le_putf32(p + 12, l->length);
    le_putf32(p + 16, l->maxthick);
    p[20] = l->opts;
}

void layer_decode(const unsigned char *p, INFLAYER *l)
{
    l->thick = le_getf32(p + 0);
    l->mat = le_get16(p + 4);
    l->width = le_getf32(p + 8);
    l->length = le_getf32(p + 12);
    l->maxthick = le_getf32(p + 16);
    l->opts = p[20];
}

// Sets each field itself, so it also works on a layer that was not cleared before.
void layer_default(INFLAYER *l)
{
    l->thick = 0.0f;
    l->mat = 0;
    l->width = 4.0f;
    l->length = 4.0f;
    l->maxthick = 1.0f;
    l->opts = 0;
}

// Tables instead of a stride, because the gaps differ: the doubles sit on multiples of 8, so the
// first thickness follows its material by 2 bytes (702, 704) and the other two by 6 (714, 720 and
// 730, 736).
const int ins_mat_off[3] = {702, 714, 730};
const int ins_thick_off[3] = {704, 720, 736};
const int ins_flags_off[3] = {712, 728, 744};

}  // namespace

// Each text field takes 21 bytes, SEC_NAMELEN plus the NUL: the name fills 42 to 62, the file name
// 63 to 83, and bytes 84 to 87 stay zero.
void secrec_encode(const SECREC *r, unsigned char *p)
{
    memset(p, 0, SECREC_SIZE);
    le_put16(p + 0, r->index);
    le_put16(p + 2, r->infindex);
    le_put16(p + 4, r->next);
    le_put16(p + 6, r->child);
    le_putf64(p + 8, r->xmin);
    le_putf64(p + 16, r->ymin);
    le_putf64(p + 24, r->xmax);
    le_putf64(p + 32, r->ymax);
    p[40] = (unsigned char)r->kind;
    p[41] = r->flags;
    le_puttext(p + 42, r->name, 21);
    le_puttext(p + 63, r->file, 21);
}

void secrec_decode(const unsigned char *p, SECREC *r)
{
    r->index = le_get16(p + 0);
    r->infindex = le_get16(p + 2);
    r->next = le_get16(p + 4);
    r->child = le_get16(p + 6);
    r->xmin = le_getf64(p + 8);
    r->ymin = le_getf64(p + 16);
    r->xmax = le_getf64(p + 24);
    r->ymax = le_getf64(p + 32);
    r->kind = (char)p[40];
    r->flags = p[41];
    le_gettext(p + 42, r->name, 21);
    le_gettext(p + 63, r->file, 21);
}

// Clears its own 96 bytes, so it can be used on a buffer that was not prepared.
void edgeside_encode(const EDGESIDE *s, unsigned char *p)
{
    memset(p, 0, EDGESIDE_SIZE);
    le_put16(p + 0, s->edgetype);
    le_putf64(p + 8, s->height);
    // The stored count is held to 0..20 as on reading: -3 is written as 0 and 25 as 20. The struct
    // itself is not changed.
    int n = s->nprops < 0 ? 0 : (s->nprops > (int)EDGE_MAXPROPS ? (int)EDGE_MAXPROPS : (int)s->nprops);
    le_put16(p + 16, (int16_t)n);
    // All 20 ids are written whatever the count, so ids beyond it survive a round trip.
    for (int i = 0; i < EDGE_MAXPROPS; i++) le_put16(p + 18 + 2 * i, s->props[i]);
    le_puttext(p + 58, s->restext, 22);
    le_putf64(p + 80, s->resval1);
    le_putf64(p + 88, s->resval2);
}

void edgeside_decode(const unsigned char *p, EDGESIDE *s)
{
    s->edgetype = le_get16(p + 0);
    s->height = le_getf64(p + 8);
    int n = le_get16(p + 16);
    // A count outside 0..20 would send readers past the id array.
    s->nprops = (int16_t)(n < 0 ? 0 : (n > EDGE_MAXPROPS ? EDGE_MAXPROPS : n));
    static_assert(sizeof s->props == 2 * EDGE_MAXPROPS, "the ids as the file holds them");
    // On a little-endian host the 40 bytes already have the array's layout and are copied in one
    // go; other hosts swap id by id. Both branches give the same array.
    if (LE_HOST) memcpy(s->props, p + 18, sizeof s->props);
    else
        for (int i = 0; i < EDGE_MAXPROPS; i++) s->props[i] = le_get16(p + 18 + 2 * i);
    le_gettext(p + 58, s->restext, 22);
    s->resval1 = le_getf64(p + 80);
    s->resval2 = le_getf64(p + 88);
}

// The upper side takes bytes 0 to 95, the lower side 96 to 191, in a record of any section kind.
void edgeprops_encode(const EDGEPROPS *e, unsigned char *p)
{
    edgeside_encode(&e->upper, p);
    edgeside_encode(&e->lower, p + EDGESIDE_SIZE);
}

void edgeprops_decode(const unsigned char *p, EDGEPROPS *e)
{
    edgeside_decode(p, &e->upper);
    edgeside_decode(p + EDGESIDE_SIZE, &e->lower);
}

// The clearing must stay first: it zeroes the gaps, including those layer_encode leaves untouched.
// The extra fields are written back as they were read, so a record that is loaded and saved keeps
// them.
void infrec_encode(const INFREC *r, unsigned char *p)
{
    memset(p, 0, INFREC_SIZE);
    le_putf32(p + 0, r->scale);
    le_putf32(p + 4, r->tap_thick);
    le_put16(p + 8, r->tap_mat);
    le_puttext(p + 10, r->tap_ltr, 256);
    p[266] = r->tap_opts;
    le_put16(p + 268, r->fill_mat);
    le_putf32(p + 272, r->fill_wid);
    le_putf32(p + 276, r->fill_len);
    le_putf32(p + 280, r->max_fill);
    p[284] = r->fill_opts;
    le_putf32(p + 288, r->crik_thick);
    le_put16(p + 292, r->crik_mat);
    le_puttext(p + 294, r->crik_ltr, 256);
    p[550] = r->crik_opts;
    le_put16(p + 552, r->crfill_mat);
    le_putf32(p + 556, r->crfill_wid);
    le_putf32(p + 560, r->crfill_len);
    le_putf32(p + 564, r->crmax_fill);
    p[568] = r->crfill_opts;
    le_putf32(p + 572, r->edge_wid);
    le_putf32(p + 576, r->edge_len);
    le_put16(p + 580, r->edge_mat);
    le_putf32(p + 584, r->area_depth);
    le_put16(p + 588, r->area_mat);
    le_putf32(p + 592, r->area_wid);
    le_putf32(p + 596, r->area_len);
    le_putf32(p + 600, r->area_maxfill);
    p[604] = r->area_opts;
    layer_encode(&r->base, p + 608);
    layer_encode(&r->ovly, p + 632);
    layer_encode(&r->thml, p + 656);
    le_put16(p + 678, r->extra678);
    le_put16(p + 680, r->extra680);
    le_putf32(p + 684, r->slope);
    // Four plain bytes, copied without any byte-order conversion.
    memcpy(p + 688, r->extra688, 4);
    p[692] = r->extra692;
    p[693] = r->extra693;
    le_put16(p + 694, r->extra694);
    le_put16(p + 696, r->sys_mat);
    le_put16(p + 698, r->deck_mat);
    le_put16(p + 700, r->subst_mat);
    for (int i = 0; i < 3; i++) {
        le_put16(p + ins_mat_off[i], r->ins[i].mat);
        le_putf64(p + ins_thick_off[i], r->ins[i].thick);
        p[ins_flags_off[i]] = r->ins[i].flags;
    }
    // The last block: 752 + 192 = 944, exactly INFREC_SIZE, so a field added after it needs a
    // larger record.
    edgeprops_encode(&r->defedge, p + 752);
}

void infrec_decode(const unsigned char *p, INFREC *r)
{
    r->scale = le_getf32(p + 0);
    r->tap_thick = le_getf32(p + 4);
    r->tap_mat = le_get16(p + 8);
    le_gettext(p + 10, r->tap_ltr, 256);
    r->tap_opts = p[266];
    r->fill_mat = le_get16(p + 268);
    r->fill_wid = le_getf32(p + 272);
    r->fill_len = le_getf32(p + 276);
    r->max_fill = le_getf32(p + 280);
    r->fill_opts = p[284];
    r->crik_thick = le_getf32(p + 288);
    r->crik_mat = le_get16(p + 292);
    le_gettext(p + 294, r->crik_ltr, 256);
    r->crik_opts = p[550];
    r->crfill_mat = le_get16(p + 552);
    r->crfill_wid = le_getf32(p + 556);
    r->crfill_len = le_getf32(p + 560);
    r->crmax_fill = le_getf32(p + 564);
    r->crfill_opts = p[568];
    r->edge_wid = le_getf32(p + 572);
    r->edge_len = le_getf32(p + 576);
    r->edge_mat = le_get16(p + 580);
    r->area_depth = le_getf32(p + 584);
    r->area_mat = le_get16(p + 588);
    r->area_wid = le_getf32(p + 592);
    r->area_len = le_getf32(p + 596);
    r->area_maxfill = le_getf32(p + 600);
    r->area_opts = p[604];
    layer_decode(p + 608, &r->base);
    layer_decode(p + 632, &r->ovly);
    layer_decode(p + 656, &r->thml);
    r->extra678 = le_get16(p + 678);
    r->extra680 = le_get16(p + 680);
    r->slope = le_getf32(p + 684);
    memcpy(r->extra688, p + 688, 4);
    r->extra692 = p[692];
    r->extra693 = p[693];
    r->extra694 = le_get16(p + 694);
    r->sys_mat = le_get16(p + 696);
    r->deck_mat = le_get16(p + 698);
    r->subst_mat = le_get16(p + 700);
    for (int i = 0; i < 3; i++) {
        r->ins[i].mat = le_get16(p + ins_mat_off[i]);
        r->ins[i].thick = le_getf64(p + ins_thick_off[i]);
        r->ins[i].flags = p[ins_flags_off[i]];
    }
    edgeprops_decode(p + 752, &r->defedge);
}

// Uses bytes 0 to 11 for the count and list heads and 256 to 287 for the view; the remaining bytes
// are written as zeros.
void shphdr_encode(const SHPHDR *h, unsigned char *p)
{
    memset(p, 0, SHPHDR_SIZE);
    le_put16(p + 0, h->count);
    for (int i = 0; i < SHP_NLISTS; i++) le_put16(p + 2 + 2 * i, h->head[i]);
    le_putf64(p + 256, h->view[0][0]);
    le_putf64(p + 264, h->view[0][1]);
    le_putf64(p + 272, h->view[1][0]);
    le_putf64(p + 280, h->view[1][1]);
}

// The heads come out as stored, without a range check; the view maximum precedes the minimum, as
// in shphdr_encode.
void shphdr_decode(const unsigned char *p, SHPHDR *h)
{
    h->count = le_get16(p + 0);
    for (int i = 0; i < SHP_NLISTS; i++) h->head[i] = le_get16(p + 2 + 2 * i);
    h->view[0][0] = le_getf64(p + 256);
    h->view[0][1] = le_getf64(p + 264);
    h->view[1][0] = le_getf64(p + 272);
    h->view[1][1] = le_getf64(p + 280);
}

// The edge block fills bytes 32 to 223, which is why the two links come after it at 224 and 226.
void shprec_encode(const SHPREC *r, unsigned char *p)
{
    memset(p, 0, SHPREC_SIZE);
    le_put16(p + 0, r->index);
    le_putf64(p + 8, r->x);
    le_putf64(p + 16, r->y);
    le_put16(p + 24, r->attr);
    edgeprops_encode(&r->edge, p + 32);
    le_put16(p + 224, r->next);
    le_put16(p + 226, r->prev);
}

void shprec_decode(const unsigned char *p, SHPREC *r)
{
    r->index = le_get16(p + 0);
    r->x = le_getf64(p + 8);
    r->y = le_getf64(p + 16);
    r->attr = le_get16(p + 24);
    edgeprops_decode(p + 32, &r->edge);
    r->next = le_get16(p + 224);
    r->prev = le_get16(p + 226);
}

// Touches the reserved fields alone, so it can run on an edge block in use without losing its
// type, height or properties.
void edgeprops_resetreserved(EDGEPROPS *e)
{
    EDGESIDE *sides[2] = {&e->upper, &e->lower};
    for (EDGESIDE *s : sides) {
        memset(s->restext, 0, sizeof s->restext);
        s->resval1 = EDGE_RESVAL;
        s->resval2 = EDGE_RESVAL;
    }
}

void edgeprops_default(EDGEPROPS *e)
{
    // Has to come before the other steps, since it would wipe the -1 types and the -31.0 reserved
    // values.
    memset(e, 0, sizeof *e);
    e->upper.edgetype = -1;
    e->lower.edgetype = -1;
    edgeprops_resetreserved(e);
}

// Clears the record, then sets the fields whose default is not zero. The scale must not be left at
// 0, because set_dpsqr divides by it and refuses a zero.
void infrec_default(INFREC *r)
{
    memset(r, 0, sizeof *r);
    r->scale = 8.0f;
    r->fill_wid = 4.0f;
    r->fill_len = 4.0f;
    r->max_fill = 1.0f;
    r->fill_opts = 0x01;
    r->crfill_wid = 4.0f;
    r->crfill_len = 4.0f;
    r->crmax_fill = 1.0f;
    r->crfill_opts = 0x05;
    r->edge_len = 1.0f;
    r->area_wid = 4.0f;
    r->area_len = 4.0f;
    r->area_maxfill = 1.0f;
    r->area_opts = 0x01;
    layer_default(&r->base);
    layer_default(&r->ovly);
    layer_default(&r->thml);
    r->extra694 = 1;
    // Here -1 stands for no material, as 0 is an ordinary index; the same holds for the three
    // insulation layers below.
    r->sys_mat = -1;
    r->deck_mat = -1;
    r->subst_mat = -1;
    for (int i = 0; i < 3; i++) r->ins[i].mat = -1;
    edgeprops_default(&r->defedge);
}

int marker_dir(double y)
{
    // Converting a double outside the int range is undefined, so it is caught first. The test is
    // written as a negation so that NaN, which fails both comparisons, gives 0 too; exactly
    // -2147483648 also gives 0.
    if (!(y > -2147483648.0 && y < 2147483648.0)) return 0;
    // Drops the fraction toward zero: 2.0 and 2.9 both give 2.
    return (int)y;
}
