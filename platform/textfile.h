// Report files and other text the program writes as Windows text.
#pragma once
#include <cstdio>

// A new (or emptied) file for writing in text mode: every "\n" written
// becomes CR LF, and the bytes pass the write gate. Null when it cannot be
// created. Closed with fclose.
FILE *pl_fopen_textwrite(const char *path);
