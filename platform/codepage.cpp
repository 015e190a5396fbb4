// Windows-1252 <-> Qt strings: the program keeps its texts 8-bit.
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/window_qt.h"

namespace {
// 0x80-0x9F of Windows-1252; 0 where the code page leaves a hole.
const char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

// When set, it gets the raw bytes of each text pl_qstring_n converts, before the conversion. It
// must go by len, as the bytes need not end in a zero.
void (*pl_text_shown_hook)(const char *cp1252, int len) = nullptr;

QString pl_qstring_n(const char *s, int len)
{
    if (pl_text_shown_hook) pl_text_shown_hook(s, len);
    QString r(len, Qt::Uninitialized);
    QChar *out = r.data();
    for (int i = 0; i < len; ++i) {
        unsigned char c = (unsigned char)s[i];
        // 0x80 becomes U+20AC from the table. The hole 0x81 keeps its own value as U+0081, and
        // 0xE9 passes through unchanged.
        out[i] = c >= 0x80 && c < 0xA0 && high[c - 0x80] ? QChar(high[c - 0x80]) : QChar((char16_t)c);
    }
    return r;
}

QString pl_qstring(const char *s) { return s ? pl_qstring_n(s, (int)std::strlen(s)) : QString(); }

QString pl_qstring(const std::string &s) { return pl_qstring(s.c_str()); }

namespace {
// One character as Windows-1252, '?' when it has no place there.
char cp1252_of(char32_t u)
{
    // Codes 0x80 to 0x9F fall through to the search, so U+0081 ends as '?'. The zeros of the holes
    // cannot match, since u is at least 0x80 there.
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) return (char)u;
    for (int i = 0; i < 32; ++i)
        if (high[i] == u) return (char)(0x80 + i);
    return '?';
}
}  // namespace

std::string pl_cp1252(const QString &s)
{
    std::string r;
    // One '?' for a character beyond the 16-bit range, not one per half.
    for (char32_t u : s.toUcs4()) r.push_back(cp1252_of(u));
    return r;
}

// ASCII names come back as they are; others are read as UTF-8, with '?' for what Windows-1252
// lacks.
std::string pl_shown_name(const std::string &stored)
{
    bool ascii = true;
    for (char c : stored) ascii = ascii && (unsigned char)c < 0x80;
    if (ascii) return stored;
    std::string shown;
    pl_to_cp1252(stored.data(), stored.size(), "UTF-8", &shown);
    return shown;
}

// Keeps the stored bytes of the old name while the shown text still begins with it, so characters
// shown as '?' survive. If was shows as "?1" and shown is "?1.bak", the result is was plus ".bak";
// otherwise all of shown is converted to UTF-8.
std::string pl_stored_name(const std::string &shown, const std::string &was)
{
    std::string kept, rest = shown;
    std::string was_shown = pl_shown_name(was);
    if (!was.empty() && shown.compare(0, was_shown.size(), was_shown) == 0) {
        kept = was;
        rest = shown.substr(was_shown.size());
    }
    return kept + pl_qstring(rest).toUtf8().toStdString();
}

// The stored bytes win if they lead to an existing path. Their UTF-8 form is used only when it
// differs and names an existing folder.
std::string pl_setting_folder(const std::string &stored)
{
    std::string found;
    if (stored.empty() || pl_find_path(stored, &found)) return stored;
    std::string named = pl_qstring(stored).toUtf8().toStdString();
    return named != stored && pl_folder_exists(named) ? named : stored;
}

// size counts the closing zero and must be at least 1. "hello" into 4 bytes gives "hel" and
// returns 3.
size_t pl_copy_text(const std::string &text, char *buf, size_t size)
{
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = 0;
    return n;
}

int pl_to_cp1252(const char *bytes, size_t len, const char *charset, std::string *out)
{
    QStringDecoder dec(charset, QStringDecoder::Flag::Stateless);
    if (!dec.isValid()) return 0;
    QString s = dec.decode(QByteArrayView(bytes, (qsizetype)len));
    *out = pl_cp1252(s);
    return 1;
}
