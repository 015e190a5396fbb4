// The search for earlier installations: every fixed volume is walked for
// the program file; the folders holding it are listed newest first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

struct FOUNDDIR {
    int64_t mtime;      // last write of the program file, seconds
    int32_t mtime_ns;
    char folder[260];   // without a trailing '/'
    FOUNDDIR *next;
};

extern FOUNDDIR *found_list;
extern int search_count;

// Empties found_list and searches the root of every fixed volume in turn.
void search_drives(const char *file);
// folder ends in '/'.
void search_folder(const char *folder, const char *file);
void free_foundlist();
// Tests: this list in place of the platform's volumes; null goes back to
// them.
void search_set_volumes(const std::vector<PL_VOLUME> *vols);
