// The repeat switches of the interactive commands, kept in the settings
// as one string of "1" and "0".
#pragma once

enum { REPEAT_COUNT = 55 };
extern int repeat_flags[REPEAT_COUNT];

// Sets every flag to 1, then clears flag i for a "0" at position i.
void parse_repeatcmds(const char *text);
// 55 characters "1"/"0" and a NUL (buffer of at least 56).
void build_repeatcmds(char *buf);

// Name of each switch, index 0-54.
extern const char *const repeat_names[REPEAT_COUNT];
// Index of a name (case ignored), or -1.
int repeat_index(const char *name);
// 1 when the command of that mode and kind starts again after an edit.
int is_repeatcmd(int mode, int kind);
