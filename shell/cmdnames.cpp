/*
 * Keeps a list of command names read from the program's strings and finds commands in it by
 * number.
 */
#include "shell/cmdnames.h"

#include <cstdlib>
#include <cstring>

#include "platform/resource.h"

std::vector<CMDNAME> cmd_names;

void load_cmdnames_from(int (*load)(unsigned id, char *buf, int max))
{
    cmd_names.clear();
    char text[256];
    for (unsigned id = 20000; load(id, text, sizeof text) > 0; id++) {
        // The last comma splits, so a name may hold commas itself: "Cut, Copy,12" gives "Cut,
        // Copy" and 12.
        char *comma = strrchr(text, ',');
        if (!comma) continue;
        CMDNAME n{};
        n.cmd = atoi(comma + 1);
        size_t len = (size_t)(comma - text);
        if (len > sizeof n.name - 1) len = sizeof n.name - 1;
        memcpy(n.name, text, len);
        cmd_names.push_back(n);
    }
}

void load_cmdnames() { load_cmdnames_from(pl_load_string); }

// Swapping with an empty vector releases the memory, which clear would keep.
void free_cmdnames() { std::vector<CMDNAME>().swap(cmd_names); }

int find_cmdname(int cmd)
{
    for (size_t i = 0; i < cmd_names.size(); i++)
        if (cmd_names[i].cmd == cmd) return (int)i;
    return -1;
}
