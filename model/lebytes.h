// Little-endian fields of the record files, whatever the host's byte order.
#pragma once
#include <cstdint>
#include <cstring>

inline void le_put16(unsigned char *p, int16_t v)
{
    uint16_t u = (uint16_t)v;
    p[0] = (unsigned char)(u & 0xFF);
    p[1] = (unsigned char)(u >> 8);
}

inline int16_t le_get16(const unsigned char *p) { return (int16_t)(uint16_t)(p[0] | (p[1] << 8)); }

// On a little-endian host the file's bytes are the value's: one move. The
// compiler does not merge the byte loop into one (a drawing reads millions).
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define LE_HOST 1
#else
#define LE_HOST 0
#endif

inline void le_put32(unsigned char *p, int32_t v)
{
    uint32_t u = (uint32_t)v;
    if (LE_HOST) {
        memcpy(p, &u, 4);
        return;
    }
    for (int i = 0; i < 4; i++) p[i] = (unsigned char)(u >> (8 * i));
}

inline int32_t le_get32(const unsigned char *p)
{
    uint32_t u = 0;
    if (LE_HOST) {
        memcpy(&u, p, 4);
        return (int32_t)u;
    }
    for (int i = 0; i < 4; i++) u |= (uint32_t)p[i] << (8 * i);
    return (int32_t)u;
}

inline void le_putf32(unsigned char *p, float v)
{
    uint32_t u;
    memcpy(&u, &v, 4);
    le_put32(p, (int32_t)u);
}

inline float le_getf32(const unsigned char *p)
{
    uint32_t u = (uint32_t)le_get32(p);
    float v;
    memcpy(&v, &u, 4);
    return v;
}

inline void le_putf64(unsigned char *p, double v)
{
    uint64_t u;
    memcpy(&u, &v, 8);
    if (LE_HOST) {
        memcpy(p, &u, 8);
        return;
    }
    for (int i = 0; i < 8; i++) p[i] = (unsigned char)(u >> (8 * i));
}

inline double le_getf64(const unsigned char *p)
{
    uint64_t u = 0;
    if (LE_HOST) memcpy(&u, p, 8);
    else
        for (int i = 0; i < 8; i++) u |= (uint64_t)p[i] << (8 * i);
    double v;
    memcpy(&v, &u, 8);
    return v;
}

// A text into a fixed field: cut to fit, zero-filled, the last byte 0.
inline void le_puttext(unsigned char *p, const char *s, int width)
{
    memset(p, 0, (size_t)width);
    for (int i = 0; i < width - 1 && s[i]; i++) p[i] = (unsigned char)s[i];
}

// A fixed text field read back; the copy ends in a NUL whatever the file holds.
inline void le_gettext(const unsigned char *p, char *s, int width)
{
    memcpy(s, p, (size_t)width);
    s[width - 1] = '\0';
}
