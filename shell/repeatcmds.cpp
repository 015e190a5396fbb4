/*
 * Turns the repeat flags into a text of "0" and "1" and back, one character for each flag in index
 * order.
 */
#include "shell/repeatcmds.h"

// The values are written out because elements left out of the list would start at 0, switched off.
int repeat_flags[REPEAT_COUNT] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

void parse_repeatcmds(const char *text)
{
    // Everything is switched on first, so a null or short text leaves the rest on: "01" turns off
    // flag 0 only.
    for (int i = 0; i < REPEAT_COUNT; i++) repeat_flags[i] = 1;
    for (int i = 0; text && i < REPEAT_COUNT && text[i]; i++)
        if (text[i] == '0') repeat_flags[i] = 0;
}

void build_repeatcmds(char *buf)
{
    // Just the value 1 is written as "1". buf needs room for REPEAT_COUNT characters and the
    // closing zero.
    for (int i = 0; i < REPEAT_COUNT; i++) buf[i] = repeat_flags[i] == 1 ? '1' : '0';
    buf[REPEAT_COUNT] = '\0';
}
