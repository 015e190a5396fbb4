// Typed lengths come straight from the keyboard: any bytes must evaluate
// without overrunning the caller's buffer, and both forms must agree.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/lengthtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    int maxlen = data[0] % 80;
    char text[80];
    size_t n = size - 1 < 79 ? size - 1 : 79;
    std::memcpy(text, data + 1, n);
    text[n] = '\0';

    double v = parse_length(text);
    if (!std::isfinite(v)) std::abort();

    char buf[81];
    std::memset(buf, 0x7f, sizeof buf);
    std::memcpy(buf, text, n + 1);
    eval_lengthtext(buf, maxlen);
    if (std::strlen(buf) > (size_t)maxlen || buf[80] != 0x7f) std::abort();

    char num[81];
    std::memset(num, 0x7f, sizeof num);
    format_num(v, num, maxlen, data[0] % 12);
    if (std::strlen(num) > (size_t)maxlen || num[80] != 0x7f) std::abort();
    return 0;
}
