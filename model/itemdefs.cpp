// Lookups by id. They never fail: an id missing from its table reads as
// "Unknown", the "none" id -1 as "None".
#include "model/itemdefs.h"

#include <cstring>

#include "services/settings.h"

ITEMDEF *stditem_list = nullptr;
ITEMDEF *userdefitem_list = nullptr;
EDGETYPEDEF *edgetype_list = nullptr;
EDGEPROPDEF *edgeprop_list = nullptr;
MATDEF *matdef_lists[MATLIST_COUNT] = {};

namespace {

void set_name(char *dst, size_t size, const char *src)
{
    // Zeroing first and copying at most size - 1 characters keeps the text terminated: a 51-byte
    // field takes 50 characters and a longer name is cut.
    std::memset(dst, 0, size);
    std::strncpy(dst, src, size - 1);
}

}  // namespace

// The id alone picks the table: 999 is sought among the standard items, 1000 among the
// user-defined ones.
int find_itemdef(int16_t id, ITEMDEF *out)
{
    // Looked up for every item drawn: the stand-in is made only when needed.
    for (const ITEMDEF *p = id < USERITEM_FIRST ? stditem_list : userdefitem_list; p; p = p->next) {
        if (p->id != id) continue;
        *out = *p;
        // The caller gets a copy cut loose from the table, so it cannot be used to walk on.
        out->next = nullptr;
        return 1;
    }
    std::memset(out, 0, sizeof *out);
    out->id = 0;
    set_name(out->name, sizeof out->name, "Unknown");
    set_name(out->abbrev, sizeof out->abbrev, "Unknown");
    out->geom = ITEMGEOM_POINT;
    out->color = 8;
    return 0;
}

int find_itemgeom(int16_t type)
{
    ITEMDEF def;
    find_itemdef(type, &def);
    return def.geom;
}

// The defaults are set before the search, so "None" and "Unknown" both come back with id -1 and
// the colour noneedgetype; the texts and the return value tell them apart.
int find_edgetype(int16_t id, EDGETYPEDEF *out)
{
    std::memset(out, 0, sizeof *out);
    out->id = -1;
    out->color = noneedgetype;
    if (id == -1) {
        set_name(out->name, sizeof out->name, "None");
        set_name(out->abbrev, sizeof out->abbrev, "None");
        return 1;
    }
    for (const EDGETYPEDEF *p = edgetype_list; p; p = p->next) {
        if (p->id != id) continue;
        *out = *p;
        out->next = nullptr;
        return 1;
    }
    set_name(out->name, sizeof out->name, "Unknown");
    set_name(out->abbrev, sizeof out->abbrev, "Unknown");
    return 0;
}

int find_edgeprop(int16_t id, EDGEPROPDEF *out)
{
    std::memset(out, 0, sizeof *out);
    out->id = -1;
    if (id == -1) {
        set_name(out->name, sizeof out->name, "None");
        return 1;
    }
    for (const EDGEPROPDEF *p = edgeprop_list; p; p = p->next) {
        if (p->id != id) continue;
        *out = *p;
        out->next = nullptr;
        return 1;
    }
    set_name(out->name, sizeof out->name, "Unknown");
    return 0;
}

// Id -1 is answered before list is looked at, so it gives "None" even for list 4, where any other
// id gives "Unknown".
int find_matdef(int16_t id, int list, MATDEF *out)
{
    std::memset(out, 0, sizeof *out);
    out->id = -1;
    if (id == -1) {
        set_name(out->name, sizeof out->name, "None");
        return 1;
    }
    // A list number outside 0-3 has no records.
    const MATDEF *p = list >= 0 && list < MATLIST_COUNT ? matdef_lists[list] : nullptr;
    for (; p; p = p->next) {
        if (p->id != id) continue;
        *out = *p;
        out->next = nullptr;
        return 1;
    }
    set_name(out->name, sizeof out->name, "Unknown");
    return 0;
}

int count_userdefitems()
{
    int n = 0;
    for (const ITEMDEF *p = userdefitem_list; p; p = p->next) n++;
    return n;
}
