/*
 * Holds one on/off switch per repeatable command and converts the set to and from a string of "1"
 * and "0". The position in that string, the index in repeat_flags and the index in repeat_names
 * are the same number, so the three have to stay in step. is_repeatcmd comes from the other side:
 * repeat_switch turns a command's mode and kind into that number, and the flag found there
 * decides.
 */
#include "services/repeatcmds.h"

int repeat_flags[REPEAT_COUNT] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

void parse_repeatcmds(const char *text)
{
    for (int i = 0; i < REPEAT_COUNT; i++) repeat_flags[i] = 1;
    // Only a '0' clears a flag, so a null or short text leaves the remaining switches on, and
    // characters past the last switch are not looked at.
    for (int i = 0; text && i < REPEAT_COUNT && text[i]; i++)
        if (text[i] == '0') repeat_flags[i] = 0;
}

void build_repeatcmds(char *buf)
{
    // A flag holding anything but 1 is written as '0', the same test is_repeatcmd makes.
    for (int i = 0; i < REPEAT_COUNT; i++) buf[i] = repeat_flags[i] == 1 ? '1' : '0';
    buf[REPEAT_COUNT] = '\0';
}

#include <strings.h>

const char *const repeat_names[REPEAT_COUNT] = {
    "Add Item", "Change Drain", "Erase Drain", "Add Low/High Area on Drain",
    "Add Low/High Area Between Drains", "Add Low/High Area on Corner", "Add Low/High Area on Edge",
    "Add Low Area Sump on Drain", "Add Full Cricket", "Add Long Cricket", "Add Wide Cricket",
    "Add V-Shape Cricket", "Add To Wall Cricket", "Add Quarter Cricket", "Add Corner Cricket",
    "Add Four Sided Cricket", "Add Full Snub Nosed Cricket", "Add Long Snub Nosed Cricket",
    "Add Wide Snub Nosed Cricket", "Add Quarter Snub Nosed Cricket", "Point Adjust Roof Section",
    "Add Point to Roof Section", "Remove Point from Roof Section", "Point Adjust Item",
    "Add Point to Item", "Remove Point from Item", "Point Adjust Cricket", "Edge Properties",
    "Add Horizontal Dimension", "Add Vertical Dimension", "Add Sloped Dimension",
    "Delete Dimension", "Change Dimension Text", "Add Note", "Delete Note", "Change Note",
    "Auto Low/High Area", "Dual Adjust Low/High Area", "Measure Distance", "Add Help Line",
    "Erase Item", "Erase Cricket", "Edge Adjust Low/High Area", "Stretch", "Delete Help Line",
    "Add Low/High Area Between Points", "Add Border Line", "Delete Border Line",
    "Point Adjust Border Line", "Move Border Line", "Move Header", "Copy Cricket", "Copy Item",
    "Add Arrow", "Delete Arrow"};

int repeat_index(const char *name)
{
    for (int i = 0; name && i < REPEAT_COUNT; i++)
        if (strcasecmp(name, repeat_names[i]) == 0) return i;
    return -1;
}

// Switch of a mode and kind, -1 for none.
static int repeat_switch(int mode, int kind)
{
    // The numbers returned are positions in repeat_names; moving a name there means changing its
    // number here.
    switch (mode) {
    case 13:
        if (kind == 0) return 20;
        if (kind == 1) return 1;
        if (kind == 2 || kind == 3) return 23;
        if (kind == 4) return 26;
        return -1;
    case 18:
        if (kind >= 0 && kind <= 3) return 3 + kind;
        if (kind == 4) return 45;
        if (kind == 20) return 7;
        return -1;
    case 19:
        if (kind == 0) return 40;
        if (kind == 1) return 41;
        if (kind == 2) return 2;
        return -1;
    case 20: return 0;
    case 21:
        if (kind == 0) return 22;
        if (kind == 2 || kind == 3) return 25;
        return -1;
    case 22: return 36;
    case 23:
        if (kind == 0) return 21;
        if (kind == 2 || kind == 3) return 24;
        return -1;
    case 27: return 42;
    case 30: return 37;
    case 31: return 52;
    // Kind 5 gives 8 + 5 = 13, "Add Quarter Cricket"; kinds outside 0 to 7 have no switch.
    case 36: return kind >= 0 && kind <= 7 ? 8 + kind : -1;
    case 37: return kind >= 0 && kind <= 2 ? 28 + kind : -1;
    case 38: return 31;
    case 39: return 32;
    case 41: return 43;
    case 42: case 43: case 44: case 45: return 16 + (mode - 42);
    case 46: case 47: case 48: return 33 + (mode - 46);
    case 50: return 51;
    case 52: return 39;
    case 53: return 38;
    case 54: return 44;
    // Mode 57 gives 46 + 2 = 48, "Point Adjust Border Line".
    case 55: case 56: case 57: case 58: case 59: return 46 + (mode - 55);
    case 68: return 53;
    case 69: return 54;
    case 72: return 27;
    }
    return -1;
}

int is_repeatcmd(int mode, int kind)
{
    int i = repeat_switch(mode, kind);
    // The index is tested first, because -1 would read in front of the array; a command without a
    // switch does not repeat.
    return i >= 0 && repeat_flags[i] == 1 ? 1 : 0;
}
