// Text files (reports, summaries, the shortcut list) printed on the report
// printer in the report font.
#pragma once
#include <cstdio>

// Prints f from its start: one page per form feed or per page of rows, a
// line longer than 99 characters going on in the next row. 1 when printed;
// 0 when no printer context could be made or the job failed (after its
// message).
int print_textfile(FILE *f);
