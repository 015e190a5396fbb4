// Windows-1252 <-> Qt strings: the program keeps its texts 8-bit.
#include <QString>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/window_qt.h"

namespace {
// 0x80-0x9F of Windows-1252; 0 where the code page leaves a hole.
const char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QString pl_qstring_n(const char *s, int len)
{
    QString r(len, Qt::Uninitialized);
    QChar *out = r.data();
    for (int i = 0; i < len; ++i) {
        unsigned char c = (unsigned char)s[i];
        out[i] = c >= 0x80 && c < 0xA0 && high[c - 0x80] ? QChar(high[c - 0x80]) : QChar((char16_t)c);
    }
    return r;
}

QString pl_qstring(const char *s) { return s ? pl_qstring_n(s, (int)std::strlen(s)) : QString(); }

QString pl_qstring(const std::string &s) { return pl_qstring(s.c_str()); }

std::string pl_cp1252(const QString &s)
{
    std::string r;
    for (qsizetype k = 0; k < s.size(); ++k) {
        char16_t u = s[k].unicode();
        // A character beyond 16 bits is one '?', not one for each half.
        if (s[k].isHighSurrogate() && k + 1 < s.size() && s[k + 1].isLowSurrogate()) ++k;
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            r.push_back((char)u);
            continue;
        }
        char out = '?';
        for (int i = 0; i < 32; ++i)
            if (high[i] == u) out = (char)(0x80 + i);
        r.push_back(out);
    }
    return r;
}

std::string pl_shown_name(const std::string &stored)
{
    bool ascii = true;
    for (char c : stored) ascii = ascii && (unsigned char)c < 0x80;
    if (ascii) return stored;
    return pl_cp1252(QString::fromUtf8(stored.data(), (qsizetype)stored.size()));
}

size_t pl_copy_text(const std::string &text, char *buf, size_t size)
{
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
    return n;
}
