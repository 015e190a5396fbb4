// Files of resources/, compiled into the program.
#pragma once
#include <cstddef>

struct PL_RESOURCE_FILE {
    const char *name;  // path relative to resources/, '/' separated
    const unsigned char *data;
    size_t size;
};

// Ends with an entry whose name is null.
extern const PL_RESOURCE_FILE pl_resource_files[];

// The file of that relative path (exact case), or null.
const PL_RESOURCE_FILE *pl_find_resource_file(const char *name);

// The string of that id from the string tables (Windows-1252) copied into buf
// (at most max - 1 bytes, always terminated). Returns its length, 0 when missing.
int pl_load_string(unsigned id, char *buf, int max);
