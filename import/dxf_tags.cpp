// Group codes and values of a DXF file, read through one buffer per file.
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "import/dxf.h"
#include "platform/files.h"

static int refill(DXFTAGS *t)
{
    if (!t->fp) return 0;
    t->pos = 0;
    t->len = fread(t->buf, 1, sizeof t->buf, t->fp);
    return t->len > 0;
}

int dxf_opentags(DXFTAGS *t, const char *path)
{
    t->fp = pl_fopen_read(path, PL_MAX_CHOSEN, PL_LINK::FOLLOW);
    t->pos = t->len = 0;
    t->code = 0;
    t->vlen = 0;
    t->value[0] = t->line[0] = '\0';
    if (!t->fp) return 0;
    // A UTF-8 byte-order mark would spoil the first code line, and with it
    // the first section.
    if (refill(t) && t->len >= 3 && memcmp(t->buf, "\xEF\xBB\xBF", 3) == 0) t->pos = 3;
    return 1;
}

void dxf_closetags(DXFTAGS *t)
{
    if (t->fp) fclose(t->fp);
    t->fp = nullptr;
}

int dxf_readline(DXFTAGS *t, char *out)
{
    if (t->pos >= t->len && !refill(t)) return -1;
    size_t kept = 0, total = 0;
    for (;;) {
        const char *start = t->buf + t->pos;
        size_t avail = t->len - t->pos;
        const char *nl = static_cast<const char *>(memchr(start, '\n', avail));
        size_t chunk = nl ? static_cast<size_t>(nl - start) : avail;
        if (kept < DXF_LINEMAX) {
            size_t take = chunk < DXF_LINEMAX - kept ? chunk : DXF_LINEMAX - kept;
            memcpy(out + kept, start, take);
            kept += take;
        }
        total += chunk;
        if (nl) {
            t->pos += chunk + 1;
            break;
        }
        // A long line or one split by the buffer: go on to its end.
        t->pos = t->len;
        if (!refill(t)) break;
    }
    // CR LF reads as LF; a CR beyond the kept part went with the rest.
    if (kept == total && kept > 0 && out[kept - 1] == '\r') kept--;
    out[kept] = '\0';
    return static_cast<int>(kept);
}

static int is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Blanks, a sign, digits and blanks: nothing else.
static int is_integer(const char *s)
{
    while (is_blank(*s)) s++;
    if (*s == '+' || *s == '-') s++;
    if (*s < '0' || *s > '9') return 0;
    while (*s >= '0' && *s <= '9') s++;
    while (is_blank(*s)) s++;
    return *s == '\0';
}

int dxf_nexttag(DXFTAGS *t)
{
    if (dxf_readline(t, t->line) < 0) return 0;
    int n = dxf_readline(t, t->value);
    if (n < 0) return 0;
    t->code = is_integer(t->line) ? dxf_toint(t->line) : DXF_NOCODE;
    t->vlen = n;
    return 1;
}

static const char *skip_blanks(const char *s)
{
    while (is_blank(*s)) s++;
    return s;
}

int dxf_toint(const char *s)
{
    s = skip_blanks(s);
    int neg = 0;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        if (v <= INT_MAX) v = v * 10 + (*s - '0');
        s++;
    }
    if (neg) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int dxf_readreal(const char *s, double *out)
{
    // from_chars ignores the locale, which a GUI program may have changed.
    *out = 0.0;
    s = skip_blanks(s);
    if (*s == '+' && s[1] != '-' && s[1] != '+') s++;
    double v = 0.0;
    auto r = std::from_chars(s, s + strlen(s), v, std::chars_format::general);
    // Its leading part is no value of the drawing: "2,5" is not 2.
    if (r.ec == std::errc::invalid_argument || *skip_blanks(r.ptr)) return 0;
    if (r.ec == std::errc::result_out_of_range) {
        // Too small is 0; too large is no number a drawing can hold.
        const char *e = s;
        while (e < r.ptr && *e != 'e' && *e != 'E') e++;
        if (e < r.ptr) return e[1] == '-';
        int digits = 0;
        for (const char *d = s; d < r.ptr && *d != '.'; d++) digits += *d >= '0' && *d <= '9';
        return digits < 300;
    }
    if (!std::isfinite(v)) return 0;
    *out = v;
    return 1;
}

double dxf_toreal(const char *s)
{
    double v;
    dxf_readreal(s, &v);
    return v;
}

// The capital of a Windows-1252 letter; ß, µ and what is no letter stay.
static inline int fold(int c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    }
    return c;
}

int dxf_sameword(const char *a, int alen, const char *b)
{
    for (int i = 0; i < alen; i++) {
        if (!b[i] || fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return 0;
    }
    return b[alen] == '\0';
}

// What a binary DXF file opens with; an ASCII one never does.
static const char binary_sentinel[] = "AutoCAD Binary DXF\r\n\x1a";  // and its terminating 0

int dxf_binarystart(const char *buf, size_t len)
{
    return len >= sizeof binary_sentinel && memcmp(buf, binary_sentinel, sizeof binary_sentinel) == 0;
}

int dxf_binaryfile(const char *path)
{
    FILE *fp = pl_fopen_read(path, PL_MAX_CHOSEN, PL_LINK::FOLLOW);
    if (!fp) return 0;
    char head[sizeof binary_sentinel];
    size_t n = fread(head, 1, sizeof head, fp);
    fclose(fp);
    return dxf_binarystart(head, n);
}
