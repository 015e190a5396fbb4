// A text copied into a fixed field: at most len characters, then the NUL
// (nothing but the NUL when len < 1). Inline and without formatting: a
// drawing copies names this way on every section it enters.
#pragma once
#include <cstring>

inline void strcpy_max(const char *src, char *out, int len)
{
    size_t n = len > 0 ? strnlen(src, (size_t)len) : 0;
    memcpy(out, src, n);
    out[n] = '\0';
}
