#include "model/lengthtext.h"

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "model/textcopy.h"

namespace {

const double FEET_PER_METRE = 3.28084;
const int WORKLEN = 79;  // typed texts are at most this long

locale_t c_locale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

// The standard conversion, stopping at the first character that does not
// belong to a number; an empty text is 0.
double c_atof(const char *s) { return strtod_l(s, nullptr, c_locale()); }

int c_snprintf(char *buf, size_t n, const char *fmt, ...)
{
    locale_t old = uselocale(c_locale());
    va_list ap;
    va_start(ap, fmt);
    int r = std::vsnprintf(buf, n, fmt, ap);
    va_end(ap);
    uselocale(old);
    return r;
}

double length_value(const char *text, bool through_text);

// One side of a fraction. eval_lengthtext evaluates each side to text and
// reads it back, so the sides carry the rounding of the written form.
double side_value(const char *text, bool through_text)
{
    if (!through_text) return length_value(text, false);
    char buf[WORKLEN + 1];
    strcpy_max(text, buf, WORKLEN);
    eval_lengthtext(buf, WORKLEN);
    return c_atof(buf);
}

double length_value(const char *text, bool through_text)
{
    char buf[WORKLEN + 1];
    strcpy_max(text, buf, WORKLEN);

    int slash = find_slash(buf);
    if (slash >= 0) {
        buf[slash] = '\0';
        double num = side_value(buf, through_text);
        double den = side_value(buf + slash + 1, through_text);
        return den != 0.0 ? num / den : num;
    }

    char *mark = std::strpbrk(buf, "fF'mM");
    if (!mark) return c_atof(buf);
    char unit = *mark;
    *mark = '\0';
    double first = c_atof(buf);
    if (unit == 'm' || unit == 'M') return first * FEET_PER_METRE;

    double inches = c_atof(mark + 1);
    // The sign belongs to the whole text, so -0'6 is minus six inches.
    const char *lead = buf;
    while (*lead == ' ' || *lead == '\t') lead++;
    bool negative = first < 0.0 || (first == 0.0 && *lead == '-');
    return negative ? first - inches / 12.0 : first + inches / 12.0;
}

double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

int find_slash(const char *text)
{
    const char *s = std::strchr(text, '/');
    return s ? (int)(s - text) : -1;
}

double parse_length(const char *text) { return finite_or_zero(length_value(text, false)); }

namespace {
// Blanks, a decimal number in the C locale's form, blanks; empty only when
// empty_ok (the inches of 12' or the metres' tail).
bool number_piece(const std::string &t, bool empty_ok)
{
    size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
    if (a == std::string::npos) return empty_ok;
    std::string n = t.substr(a, b - a + 1);
    // Only digits, signs, a point and an exponent: no inf, nan or hex.
    if (n.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    if (n.find_first_of("0123456789") == std::string::npos) return false;
    char *end = nullptr;
    double v = strtod_l(n.c_str(), &end, c_locale());
    return end && *end == '\0' && std::isfinite(v);
}

bool length_piece(const std::string &t)
{
    size_t mark = t.find_first_of("fF'mM");
    if (mark == std::string::npos) return number_piece(t, false);
    std::string first = t.substr(0, mark), rest = t.substr(mark + 1);
    if (!number_piece(first, false)) return false;
    if (t[mark] == 'm' || t[mark] == 'M') return number_piece(rest, true);
    size_t quote = rest.find_last_not_of(" \t");
    if (quote != std::string::npos && rest[quote] == '"') rest.erase(quote);
    return number_piece(rest, true);
}
}  // namespace

int is_lengthtext(const char *text)
{
    std::string t = text ? text : "";
    if (t.size() > (size_t)WORKLEN) return 0;
    size_t slash = t.find('/');
    if (slash == std::string::npos) return length_piece(t) ? 1 : 0;
    return length_piece(t.substr(0, slash)) && is_lengthtext(t.substr(slash + 1).c_str()) ? 1 : 0;
}

void eval_lengthtext(char *text, int maxlen)
{
    if (maxlen < 0) maxlen = 0;
    double v = finite_or_zero(length_value(text, true));

    // Wide enough for any double printed with ten decimals.
    char work[400];
    c_snprintf(work, sizeof work, "%.10f", v);
    if ((int)std::strlen(work) > maxlen) work[maxlen] = '\0';
    v = c_atof(work);

    char out[400];
    if (std::fabs(v) > 9999.9) {
        // Long lengths keep their digits: six significant digits would cut
        // the decimals of a typed 12345.67.
        c_snprintf(out, sizeof out, "%.6f", v);
        size_t n = std::strlen(out);
        while (n > 1 && out[n - 1] == '0') out[--n] = '\0';
        if (n > 1 && out[n - 1] == '.') out[--n] = '\0';
    } else {
        c_snprintf(out, sizeof out, "%g", v);
    }
    strcpy_max(out, text, maxlen);
}

void format_num(double v, char *dst, int dstlen, int decimals)
{
    if (dstlen < 0) dstlen = 0;
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    char fmt[16];
    std::snprintf(fmt, sizeof fmt, "%%.%df", decimals);
    char buf[400];
    c_snprintf(buf, sizeof buf, fmt, v);
    if (std::strchr(buf, '.')) {
        size_t n = std::strlen(buf);
        while (n > 1 && buf[n - 1] == '0') buf[--n] = '\0';
        if (n > 1 && buf[n - 1] == '.') buf[--n] = '\0';
    }
    strcpy_max(buf, dst, dstlen);
}
