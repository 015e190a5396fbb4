// "DIMEN.D80" through the independent reader and writer in
// tests/fixtures/annot/dimen_file.py.
#pragma once
#include <cstdio>
#include <string>

#include "model/recfile.h"

inline std::string dimen_path()
{
    char path[STORE_PATHLEN];
    proj_filepath("DIMEN.D80", path, sizeof path);
    return path;
}

inline std::string dimen_script(const std::string &args)
{
    std::string cmd = "/usr/bin/python3 " + std::string(PLNR_SOURCE_DIR) + "/tests/fixtures/annot/dimen_file.py " + args;
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return "popen failed";
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    if (pclose(p) != 0) out += "script failed";
    return out;
}

// The fixture: dimensions in slots 0 and 2 (1 deleted), a note in 3, an
// arrow in 4; damaged also breaks index fields, a text's NUL and a point.
inline void dimen_fixture(bool damaged = false) { dimen_script("write '" + dimen_path() + "'" + (damaged ? " damaged" : "")); }

inline std::string dimen_dump() { return dimen_script("dump '" + dimen_path() + "'"); }
