// Built-in records for tables that "PLNR.MAT" leaves empty.
#include <cstdlib>
#include <cstring>

#include "estimate/setuptables_codec.h"

namespace {

// A name's index becomes its record's id: add_edgetypes gives "Gravel Stop" 0 and "Expansion
// Joint" 5. The loop there runs to a fixed 6, so a change in length has to be made in both places.
const char *const EDGETYPE_NAMES[] = {"Gravel Stop", "Parapet", "Wall", "Gutter", "Metal Edge", "Expansion Joint"};
const int EDGETYPE_COLOR = 7;

const char *const EDGEPROP_NAMES[] = {"Coping Cover", "Reglet",        "Term Bar",        "Cant",
                                      "Tapered Edge", "Wood Blocking", "Counter Flashing"};

const char *const SYSTEM_NAMES[] = {"Default"};
const char *const DECK_NAMES[] = {"Steel", "Concrete", "Light Weight Concrete", "Wood", "Gypsum", "Unknown"};
const char *const SUBSTRATE_NAMES[] = {"Type X Gypsum", "Gypsum", "Dens-Deck", "Perlite", "Base Sheet"};
const char *const INSULATION_NAMES[] = {"Iso (20 psi)",       "Iso (25 psi)",       "Perlite",
                                        "Fibreboard",         "Extruded",           "EPS (1 lbs nom)",
                                        "EPS (1.25 lbs nom)", "EPS (1.35 lbs nom)", "EPS (1.5 lbs nom)",
                                        "OSB Board"};

struct NAMELIST {
    const char *const *names;
    int count;
};

// Indexed like matdef_lists. Each count must match the length of its array, since add_named reads
// that many names.
const NAMELIST MATERIAL_DEFAULTS[MATLIST_COUNT] = {
    {SYSTEM_NAMES, 1}, {DECK_NAMES, 6}, {SUBSTRATE_NAMES, 5}, {INSULATION_NAMES, 10}};

// Cuts a long name to size - 1 characters and still ends it with a zero; the bytes after a short
// name are zero too. size must be at least 1.
void copy_name(char *dst, size_t size, const char *src)
{
    std::memset(dst, 0, size);
    std::strncpy(dst, src, size - 1);
}

// Appends id/name records 0..count-1; false when one could not be had.
template <typename T>
bool add_named(T **list, const char *const *names, int count)
{
    // tail is the link to fill next, either the list head or the last record's next, so an empty
    // list needs no case of its own.
    T **tail = list;
    while (*tail) tail = &(*tail)->next;
    bool ok = true;
    for (int i = 0; i < count; i++) {
        T *rec = table_newrec<T>();
        // A record that could not be had leaves a gap in the ids but none in the chain: if number
        // 2 fails, the ids run 0, 1, 3.
        if (!rec) {
            ok = false;
            continue;
        }
        rec->id = (int16_t)i;
        copy_name(rec->name, sizeof rec->name, names[i]);
        *tail = rec;
        tail = &rec->next;
    }
    return ok;
}

bool add_edgetypes()
{
    EDGETYPEDEF **tail = &edgetype_list;
    while (*tail) tail = &(*tail)->next;
    bool ok = true;
    for (int i = 0; i < 6; i++) {
        EDGETYPEDEF *rec = table_newrec<EDGETYPEDEF>();
        if (!rec) {
            ok = false;
            continue;
        }
        rec->id = (int16_t)i;
        copy_name(rec->name, sizeof rec->name, EDGETYPE_NAMES[i]);
        // The abbreviation starts out as the name, cut to its own field.
        copy_name(rec->abbrev, sizeof rec->abbrev, EDGETYPE_NAMES[i]);
        rec->color = EDGETYPE_COLOR;
        *tail = rec;
        tail = &rec->next;
    }
    return ok;
}

}  // namespace

// Returns 1 when a table was empty, even if no record could be had for it, so the caller has to
// look at *nomemory before it writes the file. *nomemory is set but not cleared here, which keeps
// a failure met while decoding.
int plnrmat_add_defaults(int *nomemory)
{
    int added = 0;
    if (!edgetype_list) {
        if (!add_edgetypes()) *nomemory = 1;
        added = 1;
    }
    if (!edgeprop_list) {
        if (!add_named(&edgeprop_list, EDGEPROP_NAMES, 7)) *nomemory = 1;
        added = 1;
    }
    for (int k = 0; k < MATLIST_COUNT; k++) {
        if (matdef_lists[k]) continue;
        if (!add_named(&matdef_lists[k], MATERIAL_DEFAULTS[k].names, MATERIAL_DEFAULTS[k].count))
            *nomemory = 1;
        added = 1;
    }
    return added;
}
