// The accelerator table of the message loop: "AccelTable" and the user's
// Ctrl+Shift shortcuts (settings section "SHORTCUTS").
#pragma once

// Loads "AccelTable" and keeps it.
void load_acceltable();
// Builds accel_combined from "AccelTable" and the user's shortcuts. first 1
// loads and frees the command-name list itself, 0 uses the one loaded.
// When the table cannot be built, "AccelTable" alone serves.
void create_shortcuts(int first);
void destroy_shortcuts();

// Shortcut entry i of the settings file: 1 with the key ('A'-'Z', '0'-'9')
// and the command number when it is a usable entry.
int read_shortcut(int i, char *key, int *cmd);
// Number of entries to read: numshortcuts, 0 to 1000.
int read_numshortcuts();
// Gives the loaded command-name list the keys of the settings file (a
// later entry for the same command wins).
void shortcuts_tonames();
// Checks the list's keys (one command a key, the first in list order keeps
// it) and writes them, then rebuilds the table.
void save_shortcuts();
// Writes "pr_short.txt" in the program folder and prints it; 1 when printed.
int print_shortcuts();

// Tests: the number of table allocations that succeed before one fails
// (-1: all succeed).
extern int shortcuts_allocs_left;
