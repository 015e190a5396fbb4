/*
 * Finds a compiled-in file by scanning a null-terminated table for its exact name.
 */
#include "platform/resource.h"

#include <cstring>

const PL_RESOURCE_FILE *pl_find_resource_file(const char *name)
{
    for (const PL_RESOURCE_FILE *f = pl_resource_files; f->name; ++f)
        if (std::strcmp(f->name, name) == 0) return f;
    return nullptr;
}
