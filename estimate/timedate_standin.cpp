/*
 * Expands date patterns from a local time captured by init_timedate, which must run before the
 * first expansion. expand_tdformat copies tokens until the pattern ends or the next one no longer
 * fits. token measures a run of equal letters and formats it, mostly through strftime, so month
 * and day names follow the program's locale.
 */
#include "estimate/timedate_standin.h"

#include <cctype>
#include <cstdio>
#include <cstring>

time_t timedate_testclock = 0;

namespace {
// All zero until init_timedate has run; "yyyy" would then show 1900.
struct tm captured;

int same_letter(char a, char b, int anycase) { return anycase ? tolower(a) == tolower(b) : a == b; }

// Length of the run of the letter at p (at most max), case-blind when
// anycase.
int run(const char *p, int max, int anycase)
{
    // The letter at p counts itself, so the result is at least 1 and the caller moves on.
    int n = 1;
    while (n < max && p[n] && same_letter(p[n], p[0], anycase)) n++;
    return n;
}

// The token at p: its text into out, its length returned.
int token(const char *p, char *out, int size)
{
    const struct tm *t = &captured;
    char c = p[0];
    int n = 1;
    const char *fmt = nullptr;
    // Preset to the character itself, which serves separators, unknown letters and a single 'y'.
    out[0] = c;
    out[1] = 0;
    switch (c) {
    case 'd':
    case 'D':
        n = run(p, 4, 1);
        if (n == 4) fmt = "%A";
        else if (n == 3) fmt = "%a";
        else if (n == 2) fmt = "%d";
        else snprintf(out, size, "%d", t->tm_mday);
        break;
    case 'M':
        n = run(p, 4, 0);
        if (n == 4) fmt = "%B";
        else if (n == 3) fmt = "%b";
        else if (n == 2) fmt = "%m";
        else snprintf(out, size, "%d", t->tm_mon + 1);
        break;
    case 'y':
    case 'Y':
        n = run(p, 4, 1);
        // "yyy" is shortened to two letters, so its third is read as a token of its own and copied
        // as a plain letter.
        if (n == 4) fmt = "%Y";
        else if (n >= 2) n = 2, fmt = "%y";
        break;
    case 'H':
        n = run(p, 2, 0);
        if (n == 2) fmt = "%H";
        else snprintf(out, size, "%d", t->tm_hour);
        break;
    case 'h':
        n = run(p, 2, 0);
        if (n == 2) fmt = "%I";
        else snprintf(out, size, "%d", t->tm_hour % 12 == 0 ? 12 : t->tm_hour % 12);
        break;
    case 'm':
        n = run(p, 2, 0);
        if (n == 2) fmt = "%M";
        else snprintf(out, size, "%d", t->tm_min);
        break;
    case 's':
    case 'S':
        n = run(p, 2, 1);
        if (n == 2) fmt = "%S";
        else snprintf(out, size, "%d", t->tm_sec);
        break;
    case 'Z': fmt = "%p"; break;
    case 'z':
        // Written from the hour, as %p above gives the locale's own designator.
        snprintf(out, size, "%s", t->tm_hour < 12 ? "am" : "pm");
        break;
    }
    // A null fmt means that out already holds the text.
    if (fmt) strftime(out, (size_t)size, fmt, t);
    return n;
}
}  // namespace

void init_timedate()
{
    time_t now = timedate_testclock ? timedate_testclock : time(nullptr);
    localtime_r(&now, &captured);
}

void expand_tdformat(const char *pattern, char *dst, int maxlen)
{
    int total = 0;
    dst[0] = 0;
    for (const char *p = pattern; *p;) {
        char text[20];
        int n = token(p, text, sizeof text);
        int len = (int)strlen(text);
        // A token that does not fit ends the text, even if a later one would. The test leaves room
        // for the terminator copied below.
        if (total + len >= maxlen) break;
        memcpy(dst + total, text, (size_t)len + 1);
        total += len;
        p += n;
    }
}
