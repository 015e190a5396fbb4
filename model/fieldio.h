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
    void i16(const int16_t &v) { put(le_put16, v); }
    void i32(const int32_t &v) { put(le_put32, v); }
    void f32(const float &v) { put(le_putf32, v); }
    void f64(const double &v) { put(le_putf64, v); }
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
    // A number of sizeof(T) bytes through its little-endian writer.
    template <class T> void put(void (*write)(unsigned char *, T), T v)
    {
        write(p, v);
        p += sizeof(T);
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
    void i16(int16_t &v) { get(le_get16, v); }
    void i32(int32_t &v) { get(le_get32, v); }
    void f32(float &v) { get(le_getf32, v); }
    void f64(double &v) { get(le_getf64, v); }
    void pad(int n) { p += n; }
    void bytes(unsigned char *b, int n)
    {
        memcpy(b, p, (size_t)n);
        p += n;
    }
    template <class T> void get(T (*read)(const unsigned char *), T &v)
    {
        v = read(p);
        p += sizeof(T);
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
