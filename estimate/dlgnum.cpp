#include "estimate/dlgnum.h"

#include <cstring>

#include "model/lengthtext.h"

namespace {
// Length texts are evaluated within this many characters.
const int EVAL_LIMIT = 79;
}  // namespace

void dlgnum_text(double value, int maxchars, int decimals, char *dst)
{
    format_num(value, dst, maxchars, decimals);
}

double dlgnum_value(const char *text, int maxchars)
{
    char buf[EVAL_LIMIT + 1];
    size_t n = text ? std::strlen(text) : 0;
    if (maxchars < 0) maxchars = 0;
    if (n > (size_t)maxchars) n = (size_t)maxchars;
    if (n > (size_t)EVAL_LIMIT) n = EVAL_LIMIT;
    if (n) std::memcpy(buf, text, n);
    buf[n] = '\0';
    eval_lengthtext(buf, EVAL_LIMIT);
    // The evaluated text is a plain number.
    return parse_length(buf);
}
