// Date and time texts of reports, plot headers and TIFF files, expanded
// from the user's patterns. All texts of one output show the instant the
// last init_timedate took.
#pragma once
#include <ctime>

// The captured local time (tests set it directly).
extern struct tm timedate_rec;

void init_timedate();
// Tests: a clock that init_timedate reads instead of the real one (0: real).
extern time_t timedate_testclock;
// The expansion of pattern, shorter than maxlen characters: it stops
// before the first token that no longer fits. Names are English and the
// designators AM/PM whatever the user's locale.
void expand_tdformat(const char *pattern, char *dst, int maxlen);
// The date/time text of an output: arrangement 0 none, 1 time and date,
// 3 time, 4 date, anything else date and time (forplot 1: the two plot
// patterns; forplot 0: the report pattern), at most maxlen characters (dst
// holds maxlen + 1).
void timedate_str(char *dst, int arrangement, int forplot, int maxlen);
