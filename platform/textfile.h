// Report files and other text the program writes as Windows text, and the
// one way every text file is read back as lines.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// A new (or emptied) file for writing in text mode: every "\n" written
// becomes CR LF, and the bytes pass the write gate. Null when it cannot be
// created. Closed with fclose.
FILE *pl_fopen_textwrite(const char *path);

// The lines of a text, each without its line end: LF ends a line and CR LF
// is one line end; a last line without an end counts. A line longer than
// max characters (0: any length) goes on as the next line, and one of
// exactly max characters stays one line.
std::vector<std::string> pl_text_lines(const std::string &text, size_t max = 0);
// The lines of an open file from where it stands, as pl_text_lines; 0 when
// reading failed (the lines read so far are kept).
int pl_read_lines(FILE *f, std::vector<std::string> *lines, size_t max = 0);
