// A text copied into a fixed field, cut to fit and always ended, as
// snprintf("%s") would: without its formatting, which a drawing paid for
// on every section it entered.
#pragma once
#include <cstddef>
#include <cstring>

inline void copy_cut(char *dst, size_t size, const char *src)
{
    if (size == 0) return;
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}
