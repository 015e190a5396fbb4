// The search for earlier installations: every volume is walked for the
// program file; the folders holding it are listed newest first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FOUNDDIR {
    int64_t mtime;      // last write of the program file, seconds
    int32_t mtime_ns;
    char folder[260];   // without a trailing '/'
    FOUNDDIR *next;
};

extern FOUNDDIR *found_list;
extern int search_count;

// Empties found_list and searches the root of every volume in turn.
void search_drives(const char *file);
// folder ends in '/'.
void search_folder(const char *folder, const char *file);
void free_foundlist();
// Tests: walk these roots (each ending in '/') in place of the volumes;
// null goes back to the volumes.
void search_set_roots(const std::vector<std::string> *roots);
