// The two walkers of a record's field list: Out writes the fields into
// bytes, In reads them back, both little-endian and packed. A record type
// writes its field list once as a template over the walker.
#pragma once
#include <cstdint>
#include <cstring>

#include "model/lebytes.h"

struct FieldOut {
    unsigned char *p;
    void name(const char *s, int width)
    {
        le_puttext(p, s, width);
        p += width;
    }
    void i32(const int32_t &v)
    {
        le_put32(p, v);
        p += 4;
    }
    void f64(const double &v)
    {
        le_putf64(p, v);
        p += 8;
    }
    // Padding: zeros out, skipped in.
    void pad(int n)
    {
        memset(p, 0, (size_t)n);
        p += n;
    }
};

struct FieldIn {
    const unsigned char *p;
    void name(char *s, int width)
    {
        le_gettext(p, s, width);
        p += width;
    }
    void i32(int32_t &v)
    {
        v = le_get32(p);
        p += 4;
    }
    void f64(double &v)
    {
        v = le_getf64(p);
        p += 8;
    }
    void pad(int n) { p += n; }
};

// One line makes a record type's encoder and decoder from its field list.
#define FIELD_CODEC(encode, decode, TYPE, fields) \
    void encode(const TYPE *rec, unsigned char *out) \
    { \
        FieldOut o{out}; \
        fields(o, rec); \
    } \
    void decode(const unsigned char *in, TYPE *rec) \
    { \
        FieldIn i{in}; \
        fields(i, rec); \
    }
