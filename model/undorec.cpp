// Encode and decode of the undo records: little-endian, packed, names
// NUL-padded to their field width.
#include "model/undo.h"

#include <cstring>

namespace {

struct Out {
    unsigned char *p;
    void name(const char *s, int width)
    {
        // A name is cut to its field and always ends in a NUL.
        size_t n = strnlen(s, (size_t)width - 1);
        memcpy(p, s, n);
        memset(p + n, 0, (size_t)width - n);
        p += width;
    }
    void i32(int32_t v)
    {
        uint32_t u = (uint32_t)v;
        for (int i = 0; i < 4; i++) *p++ = (unsigned char)(u >> (8 * i));
    }
    void f64(double v)
    {
        uint64_t u;
        memcpy(&u, &v, 8);
        for (int i = 0; i < 8; i++) *p++ = (unsigned char)(u >> (8 * i));
    }
};

struct In {
    const unsigned char *p;
    void name(char *s, int width)
    {
        memcpy(s, p, (size_t)width);
        s[width - 1] = 0;
        p += width;
    }
    int32_t i32()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; i++) u |= (uint32_t)p[i] << (8 * i);
        p += 4;
        return (int32_t)u;
    }
    double f64()
    {
        uint64_t u = 0;
        for (int i = 0; i < 8; i++) u |= (uint64_t)p[i] << (8 * i);
        p += 8;
        double v;
        memcpy(&v, &u, 8);
        return v;
    }
};

}  // namespace

void undoshp_encode(const UNDOSHP *rec, unsigned char *out)
{
    Out o{out};
    o.name(rec->file, UNDO_FILELEN);
    o.name(rec->before, UNDO_NAMELEN);
    o.name(rec->after, UNDO_NAMELEN);
}

void undoshp_decode(const unsigned char *in, UNDOSHP *rec)
{
    In i{in};
    i.name(rec->file, UNDO_FILELEN);
    i.name(rec->before, UNDO_NAMELEN);
    i.name(rec->after, UNDO_NAMELEN);
}

void undo_rename_encode(const UNDO_RENAME *rec, unsigned char *out)
{
    Out o{out};
    o.name(rec->file, UNDO_FILELEN);
    o.name(rec->before, UNDO_FILELEN);
    o.name(rec->after, UNDO_FILELEN);
}

void undo_rename_decode(const unsigned char *in, UNDO_RENAME *rec)
{
    In i{in};
    i.name(rec->file, UNDO_FILELEN);
    i.name(rec->before, UNDO_FILELEN);
    i.name(rec->after, UNDO_FILELEN);
}

void undo_addroof_encode(const UNDO_ADDROOF *rec, unsigned char *out)
{
    Out o{out};
    o.name(rec->file, UNDO_FILELEN);
    o.name(rec->parent, UNDO_FILELEN);
    o.name(rec->sec_before, UNDO_NAMELEN);
    o.name(rec->sec_after, UNDO_NAMELEN);
    o.name(rec->shp, UNDO_NAMELEN);
    o.name(rec->name, UNDO_FILELEN);
    o.i32(rec->npnts);
    for (int k = 0; k < UNDO_MAXPNTS; k++) {
        o.f64(rec->pnts[k].x);
        o.f64(rec->pnts[k].y);
    }
}

void undo_addroof_decode(const unsigned char *in, UNDO_ADDROOF *rec)
{
    In i{in};
    i.name(rec->file, UNDO_FILELEN);
    i.name(rec->parent, UNDO_FILELEN);
    i.name(rec->sec_before, UNDO_NAMELEN);
    i.name(rec->sec_after, UNDO_NAMELEN);
    i.name(rec->shp, UNDO_NAMELEN);
    i.name(rec->name, UNDO_FILELEN);
    rec->npnts = i.i32();
    for (int k = 0; k < UNDO_MAXPNTS; k++) {
        rec->pnts[k].x = i.f64();
        rec->pnts[k].y = i.f64();
    }
}

void undo_sectype_encode(const UNDO_SECTYPE *rec, unsigned char *out)
{
    Out o{out};
    o.name(rec->sec_before, UNDO_NAMELEN);
    o.name(rec->sec_after, UNDO_NAMELEN);
    o.i32(rec->what);
}

void undo_sectype_decode(const unsigned char *in, UNDO_SECTYPE *rec)
{
    In i{in};
    i.name(rec->sec_before, UNDO_NAMELEN);
    i.name(rec->sec_after, UNDO_NAMELEN);
    rec->what = i.i32();
}

void undo_sects_encode(const UNDO_SECTS *rec, unsigned char *out)
{
    Out o{out};
    for (int k = 0; k < UNDO_MAXSECTS; k++) o.name(rec->files[k], UNDO_FILELEN);
    o.name(rec->sec_before, UNDO_NAMELEN);
    o.name(rec->sec_after, UNDO_NAMELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) o.name(rec->shp[k], UNDO_NAMELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) o.name(rec->names[k], UNDO_FILELEN);
    o.i32(rec->what);
    o.i32(rec->n);
}

void undo_sects_decode(const unsigned char *in, UNDO_SECTS *rec)
{
    In i{in};
    for (int k = 0; k < UNDO_MAXSECTS; k++) i.name(rec->files[k], UNDO_FILELEN);
    i.name(rec->sec_before, UNDO_NAMELEN);
    i.name(rec->sec_after, UNDO_NAMELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) i.name(rec->shp[k], UNDO_NAMELEN);
    for (int k = 0; k < UNDO_MAXSECTS; k++) i.name(rec->names[k], UNDO_FILELEN);
    rec->what = i.i32();
    rec->n = i.i32();
}

void undo_splitroof_encode(const UNDO_SPLITROOF *rec, unsigned char *out)
{
    Out o{out};
    o.name(rec->file, UNDO_FILELEN);
    o.name(rec->newfile, UNDO_FILELEN);
    o.name(rec->sec_before, UNDO_NAMELEN);
    o.name(rec->sec_after, UNDO_NAMELEN);
    o.name(rec->shp_before, UNDO_NAMELEN);
    o.name(rec->shp_after, UNDO_NAMELEN);
    o.name(rec->shp_new, UNDO_NAMELEN);
    o.name(rec->newname, UNDO_FILELEN);
}

void undo_splitroof_decode(const unsigned char *in, UNDO_SPLITROOF *rec)
{
    In i{in};
    i.name(rec->file, UNDO_FILELEN);
    i.name(rec->newfile, UNDO_FILELEN);
    i.name(rec->sec_before, UNDO_NAMELEN);
    i.name(rec->sec_after, UNDO_NAMELEN);
    i.name(rec->shp_before, UNDO_NAMELEN);
    i.name(rec->shp_after, UNDO_NAMELEN);
    i.name(rec->shp_new, UNDO_NAMELEN);
    i.name(rec->newname, UNDO_FILELEN);
}
