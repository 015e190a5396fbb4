// Stand-in: the date and time texts of reports and plots, until they exist.
#pragma once
#include <ctime>

// Takes the current local time once; every expansion until the next call
// shows that instant.
void init_timedate();
// pattern expanded with the time taken ("yyyy/MM/dd HH:mm.ss" ...) into
// dst, shorter than maxlen characters.
void expand_tdformat(const char *pattern, char *dst, int maxlen);

// Tests: a clock that init_timedate reads instead of the real one (0: real).
extern time_t timedate_testclock;
