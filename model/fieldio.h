// The two walkers of a record's field list: FieldOut encodes, FieldIn
// decodes. A record type writes its fields once, as a template
// fields(IO &io, R *rec) calling these in file order; little-endian,
// packed.
#pragma once
#include <cstring>

#include "model/lebytes.h"

struct FieldOut {
    unsigned char *p;
    // A text cut to fit, zero-filled, the last byte 0.
    void name(const char *s, int width)
    {
        le_puttext(p, s, width);
        p += width;
    }
    void ch(const char &v) { *p++ = (unsigned char)v; }
    void i16(const int16_t &v)
    {
        le_put16(p, v);
        p += 2;
    }
    void i32(const int32_t &v)
    {
        le_put32(p, v);
        p += 4;
    }
    void f32(const float &v)
    {
        le_putf32(p, v);
        p += 4;
    }
    void f64(const double &v)
    {
        le_putf64(p, v);
        p += 8;
    }
    // Bytes of no meaning: written 0.
    void pad(int n)
    {
        memset(p, 0, (size_t)n);
        p += n;
    }
    // A block kept as it stands: a record already encoded by its own codec.
    void bytes(const unsigned char *b, int n)
    {
        memcpy(p, b, (size_t)n);
        p += n;
    }
};

struct FieldIn {
    const unsigned char *p;
    // The copy ends in a NUL whatever the file holds.
    void name(char *s, int width)
    {
        le_gettext(p, s, width);
        p += width;
    }
    void ch(char &v) { v = (char)*p++; }
    void i16(int16_t &v)
    {
        v = le_get16(p);
        p += 2;
    }
    void i32(int32_t &v)
    {
        v = le_get32(p);
        p += 4;
    }
    void f32(float &v)
    {
        v = le_getf32(p);
        p += 4;
    }
    void f64(double &v)
    {
        v = le_getf64(p);
        p += 8;
    }
    void pad(int n) { p += n; }
    void bytes(unsigned char *b, int n)
    {
        memcpy(b, p, (size_t)n);
        p += n;
    }
};

// One line makes a record's encoder and decoder from its field list.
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
