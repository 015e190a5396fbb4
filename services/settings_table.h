// The table behind init_globvar and save_globvar: one row per key of
// section "SETTINGS" that the program keeps in a global.
#pragma once

enum { SK_BOOL, SK_INT, SK_REAL, SK_STR };

// When a row is read during start-up, in the order the reading goes.
enum {
    SKS_OUTPUT,    // plot and output keys, read first
    SKS_SHELL,     // shell, view and editing keys
    SKS_FOLDER,    // folder keys: default the program folder, no trailing '/'
    SKS_COMPANY,   // company name
    SKS_REST,      // the remaining groups
    SKS_LATE,      // read after the work buffers and the default printer
    SKS_COLOR,     // colour keys, read by read_layercolors
    SKS_TOOLWIN,   // tool-window placement
};

enum {
    SKF_NOSAVE = 1,   // read only: written elsewhere
    SKF_UPPER = 2,    // kept upper case
    SKF_RANGE = 4,    // lo..hi, anything else takes the default
};

struct SETTINGKEY {
    const char *key;
    int type;
    void *var;
    int idef;          // bool and int default
    const char *sdef;  // real and string default
    int size;          // string buffer size
    int step;
    int flags;
    int lo, hi;
};

extern const SETTINGKEY setting_keys[];
extern const int setting_keycount;

// Reads one row into its global: sdef (strings and reals) or idef
// (booleans and integers) when the key is missing, the default too when
// a ranged value is out of its range.
void settingkey_read(const SETTINGKEY &k, const char *sdef, int idef);
// Writes one row's global; 1 when written.
int settingkey_write(const SETTINGKEY &k);
// The row of a key, null when the table has none.
const SETTINGKEY *settingkey_find(const char *key);
