// Report files are Windows text: a stream whose every line end reaches the
// file as CR LF, remembering a failed write.
#pragma once
#include <cstdio>

struct RPTFILE {
    int fd;
    int failed;
};
// A write stream over rf->fd; null when none can be made.
FILE *rptfile_open(RPTFILE *rf);
// Test hook: report-file writes that may still succeed; -1 no limit.
extern int rptfile_writes_left;
