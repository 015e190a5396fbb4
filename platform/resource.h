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
