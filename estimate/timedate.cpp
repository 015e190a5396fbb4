/*
 * Turns a date pattern into text from one captured local time. init_timedate fills timedate_rec,
 * and expansions read that record until the next call, so it has to run before the first text of
 * an output. expand_tdformat walks the pattern and lets token translate one run of letters at a
 * time. timedate_str picks the pattern from the settings, expands it and cuts the result to the
 * caller's limit.
 */
#include "estimate/timedate.h"

#include <cstdio>
#include <cstring>

#include "services/settings.h"

struct tm timedate_rec;
time_t timedate_testclock = 0;

namespace {

const char *const day_names[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char *const month_names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Length of the run of at most max characters from s that are a or b.
int run_of(const char *s, char a, char b, int max)
{
    int n = 0;
    while (n < max && s[n] && (s[n] == a || s[n] == b)) n++;
    return n;
}

// The token at p: its text into out (at most 19 characters) and its length.
int token(const char *p, char *out)
{
    const struct tm &t = timedate_rec;
    int n;
    out[0] = 0;
    switch (*p) {
    case 'D':
    case 'd':
        n = run_of(p, 'D', 'd', 4);
        // The double modulo keeps the index within 0 to 6 even for a negative weekday: -1 gives 6,
        // Saturday.
        if (n == 4) snprintf(out, 20, "%s", day_names[(t.tm_wday % 7 + 7) % 7]);
        else if (n == 3) snprintf(out, 20, "%.3s", day_names[(t.tm_wday % 7 + 7) % 7]);
        else if (n == 2) snprintf(out, 20, "%02d", t.tm_mday);
        else snprintf(out, 20, "%d", t.tm_mday);
        return n;
    case 'M': {
        // Upper case alone means month, since 'm' is the minute. A run is cut at 4, so "MMMMM" is
        // the month name followed by the month number.
        n = run_of(p, 'M', 'M', 4);
        int m = (t.tm_mon % 12 + 12) % 12;
        if (n == 4) snprintf(out, 20, "%s", month_names[m]);
        else if (n == 3) snprintf(out, 20, "%.3s", month_names[m]);
        else if (n == 2) snprintf(out, 20, "%02d", m + 1);
        else snprintf(out, 20, "%d", m + 1);
        return n;
    }
    case 'Y':
    case 'y':
        n = run_of(p, 'Y', 'y', 4);
        if (n == 4) {
            snprintf(out, 20, "%04d", t.tm_year + 1900);
            return 4;
        }
        // Three letters use up two: in 2024 "yyy" gives "24", and the letter left over is copied
        // as it stands, making "24y".
        if (n >= 2) {
            snprintf(out, 20, "%02d", (t.tm_year + 1900) % 100);
            return 2;
        }
        snprintf(out, 20, "%c", *p);
        return 1;
    case 'H':
        n = run_of(p, 'H', 'H', 2);
        snprintf(out, 20, n == 2 ? "%02d" : "%d", t.tm_hour);
        return n;
    case 'h': {
        n = run_of(p, 'h', 'h', 2);
        // Twelve-hour clock: 0 and 12 both show 12, and 13 shows 1, or "01" for "hh".
        int h = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
        snprintf(out, 20, n == 2 ? "%02d" : "%d", h);
        return n;
    }
    case 'm':
        n = run_of(p, 'm', 'm', 2);
        snprintf(out, 20, n == 2 ? "%02d" : "%d", t.tm_min);
        return n;
    case 's':
    case 'S':
        n = run_of(p, 's', 'S', 2);
        snprintf(out, 20, n == 2 ? "%02d" : "%d", t.tm_sec);
        return n;
    case 'Z': snprintf(out, 20, "%s", t.tm_hour < 12 ? "AM" : "PM"); return 1;
    case 'z': snprintf(out, 20, "%s", t.tm_hour < 12 ? "am" : "pm"); return 1;
    // Blanks, separators and letters without a meaning are copied unchanged.
    default: snprintf(out, 20, "%c", *p); return 1;
    }
}

}  // namespace

void init_timedate()
{
    time_t now = timedate_testclock ? timedate_testclock : time(nullptr);
    localtime_r(&now, &timedate_rec);
}

void expand_tdformat(const char *pattern, char *dst, int maxlen)
{
    int total = 0;
    dst[0] = 0;
    for (const char *p = pattern; *p;) {
        char text[20];
        // token uses up at least one character, so the loop reaches the end of the pattern.
        int used = token(p, text);
        int len = (int)strlen(text);
        // The >= keeps a byte for the terminator. "MMMM d" on 5 May with maxlen 5 stops at "May ",
        // as the day would make 5 characters.
        if (total + len >= maxlen) break;
        memcpy(dst + total, text, len + 1);
        total += len;
        p += used;
    }
}

void timedate_str(char *dst, int arrangement, int forplot, int maxlen)
{
    char pattern[2 * 81 + 1] = "";
    // Arrangement 0 leaves the pattern empty, so dst becomes an empty string.
    if (arrangement == 0) {
    } else if (!forplot) {
        snprintf(pattern, sizeof pattern, "%s", tdformat_report);
    } else if (arrangement == 1) {
        snprintf(pattern, sizeof pattern, "%s %s", tdformat_plot_time, tdformat_plot_date);
    } else if (arrangement == 3) {
        snprintf(pattern, sizeof pattern, "%s", tdformat_plot_time);
    } else if (arrangement == 4) {
        snprintf(pattern, sizeof pattern, "%s", tdformat_plot_date);
    } else {
        snprintf(pattern, sizeof pattern, "%s %s", tdformat_plot_date, tdformat_plot_time);
    }
    char text[81];
    // At most 79 characters come out whole by token; the cut to maxlen below can fall inside one.
    expand_tdformat(pattern, text, 80);
    // A negative limit counts as 0, which still writes the terminator.
    if (maxlen < 0) maxlen = 0;
    snprintf(dst, (size_t)maxlen + 1, "%s", text);
}
