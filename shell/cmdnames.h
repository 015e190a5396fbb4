// The command-name list that the quick menu and the user's shortcuts offer:
// every command with its display name, read from the string table from
// id 20000 on ("name,number").
#pragma once
#include <vector>

struct CMDNAME {
    int cmd;
    char name[80];
    char key;  // the user's shortcut key, 0 none
};

extern std::vector<CMDNAME> cmd_names;

// Strings are read from id 20000 up to the first id with none; a string
// without a comma is skipped.
void load_cmdnames();
// The same over another string source (same contract as pl_load_string).
void load_cmdnames_from(int (*load)(unsigned id, char *buf, int max));
void free_cmdnames();
// Index of the command in the list, -1 when it is none of them.
int find_cmdname(int cmd);
