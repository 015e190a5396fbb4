/*
 * Joins the program's own accelerators with the user's Ctrl+Shift keys and keeps those keys in the
 * settings. create_shortcuts takes the stored entries through read_shortcut and looks up each
 * command in the command-name list, so that list must be loaded already or be requested with
 * first. For editing, shortcuts_tonames puts the stored keys on the list, and save_shortcuts
 * writes them back and rebuilds the table. resource_table outlives each rebuild of accel_combined,
 * because the next one starts from it.
 */
#include "shell/shortcuts.h"
#include "platform/files.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "estimate/printtext.h"
#include "estimate/rpttext.h"
#include "estimate/timedate.h"
#include "platform/message.h"
#include "platform/textfile.h"
#include "shell/cmdnames.h"
#include "services/ini.h"
#include "shell/mainwnd.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/settings.h"

int shortcuts_allocs_left = -1;

namespace {
HACCEL resource_table;

int valid_key(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

ACCEL *alloc_entries(int n)
{
    // With a count of 2, two allocations succeed and the third gives nullptr; -1 passes both tests
    // and stays as it is.
    if (shortcuts_allocs_left == 0) return nullptr;
    if (shortcuts_allocs_left > 0) shortcuts_allocs_left--;
    return new (std::nothrow) ACCEL[n > 0 ? n : 1];
}
}  // namespace

void load_acceltable()
{
    if (resource_table) pl_destroy_accelerator_table(resource_table);
    resource_table = pl_load_accelerators("AccelTable");
}

int read_numshortcuts()
{
    int n = inisec_getint("SHORTCUTS", "numshortcuts", 0);
    return n < 0 ? 0 : n > 1000 ? 1000 : n;
}

int read_shortcut(int i, char *key, int *cmd)
{
    char name[16], text[81];
    snprintf(name, sizeof name, "sc_%d", i);
    if (inisec_getstr("SHORTCUTS", name, "", sizeof text, text) <= 2) return 0;
    // The text "k,123" gives key 'K' and command 123. The outputs are written only after the
    // checks, so a caller's variables keep their values when 0 is returned.
    const char *comma = strchr(text, ',');
    char c = (char)toupper((unsigned char)text[0]);
    if (!comma || !valid_key(c)) return 0;
    *key = c;
    *cmd = atoi(comma + 1);
    return 1;
}

void create_shortcuts(int first)
{
    destroy_shortcuts();
    if (first) load_cmdnames();
    // Without a buffer the copy only counts the entries. 40 accelerators and 3 stored shortcuts
    // make an array of 43.
    int base = resource_table ? pl_copy_accelerator_table(resource_table, nullptr, 0) : 0;
    int users = read_numshortcuts();
    ACCEL *entries = alloc_entries(base + users);
    if (!entries) {
        error_box("ERROR(create_shortcuts): Could not create shortcuts!");
        accel_combined = resource_table;
    } else {
        int n = pl_copy_accelerator_table(resource_table, entries, base);
        for (int i = 0; i < users; i++) {
            char key;
            int cmd;
            // An unusable entry, or one whose command is not in the list, is skipped. n then ends
            // below base + users, which is why n and not the array size goes to the table's
            // creation.
            if (!read_shortcut(i, &key, &cmd) || find_cmdname(cmd) < 0) continue;
            // FVIRTKEY makes the key a virtual-key code. For 'A'-'Z' and '0'-'9' these codes equal
            // the characters, so the key needs no translation.
            entries[n++] = ACCEL{(BYTE)(FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL), (WORD)key, (WORD)cmd};
        }
        accel_combined = pl_create_accelerator_table(entries, n);
        delete[] entries;
    }
    if (first) free_cmdnames();
}

void destroy_shortcuts()
{
    // The resource table serves alone when the combined one failed; it is
    // kept for the next build.
    if (accel_combined && accel_combined != resource_table) pl_destroy_accelerator_table(accel_combined);
    accel_combined = nullptr;
}

void shortcuts_tonames()
{
    int n = read_numshortcuts();
    for (int i = 0; i < n; i++) {
        char key;
        int cmd;
        if (!read_shortcut(i, &key, &cmd)) continue;
        int k = find_cmdname(cmd);
        if (k >= 0) cmd_names[(size_t)k].key = key;
    }
}

void save_shortcuts()
{
    // Three commands on one key: the first sets taken and keeps it, the second loses it and raises
    // the message, the third loses it silently because warned is set.
    char warned[256] = {0};
    char taken[256] = {0};
    for (CMDNAME &c : cmd_names) {
        unsigned char k = (unsigned char)c.key;
        if (!k) continue;
        if (!valid_key((char)k)) {
            c.key = 0;
            continue;
        }
        if (!taken[k]) {
            taken[k] = 1;
            continue;
        }
        c.key = 0;
        if (!warned[k]) {
            warned[k] = 1;
            char text[80];
            snprintf(text, sizeof text, "WARNING: Ctrl-Shift-%c was only assigned to one command.", (char)k);
            error_box(text);
        }
    }
    // The entries are numbered without gaps, since readers go from sc_0 up to numshortcuts. Higher
    // entries left from a longer list lie beyond that count and are not read.
    int n = 0;
    for (const CMDNAME &c : cmd_names) {
        if (!c.key) continue;
        char name[16], text[32];
        snprintf(name, sizeof name, "sc_%d", n++);
        snprintf(text, sizeof text, "%c,%d", c.key, c.cmd);
        inisec_putstr("SHORTCUTS", name, text);
    }
    inisec_putint("SHORTCUTS", "numshortcuts", n);
    // The caller's list is still loaded and in use; 0 keeps create_shortcuts from loading it again
    // and freeing it.
    create_shortcuts(0);
}

int print_shortcuts()
{
    char path[300];
    snprintf(path, sizeof path, "%spr_short.txt", prog_dir);
    FILE *f = pl_fopen_textwrite(path);
    if (!f) {
        error_box("ERROR(print_shortcuts): Could not open shortcuts information report file.");
        return 0;
    }
    // An empty list means nobody is editing, so it is loaded for this report and freed afterwards.
    // A loaded list is printed with its current keys and left to its owner.
    int own = cmd_names.empty();
    if (own) {
        load_cmdnames();
        shortcuts_tonames();
    }
    char date[25];
    init_timedate();
    expand_tdformat(tdformat_report, date, sizeof date);
    rpt_pagehdr(f, "KEYBOARD SHORTCUTS", 0, date, 1);
    fprintf(f, "\n");
    for (const CMDNAME &c : cmd_names)
        if (c.key) fprintf(f, "Ctrl+Shift+%c     %s\n", c.key, c.name);
    fputc('\f', f);
    fclose(f);
    if (own) free_cmdnames();
    f = pl_fopen_read(path, PL_MAX_TEXT);
    if (!f) {
        error_box("ERROR(print_shortcuts): Shortcuts information report file doesn't exist.");
        return 0;
    }
    print_textfile(f);
    fclose(f);
    return 1;
}
