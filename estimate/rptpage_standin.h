// Stand-in: the report page header, until the report text routines exist.
#pragma once
#include <cstdio>

// The 79-column page header: "PAGE n" (page above 0) or blanks in 24
// columns, the company name centred in the next 31, the date right-aligned
// in the last 24; the title centred on the second line; a line of 79
// dashes when dashline is 1.
void rpt_pagehdr(FILE *f, const char *title, int page, const char *date, int dashline);
