/*
 * Fills an item definition from a fixed table of names, with the drawing geometry derived from
 * ranges of the id.
 */
#include "estimate/itemdef_standin.h"

#include <cstdio>

namespace {
// The order is fixed: entry 0 belongs to id 2 and entry 24 to id 26.
const char *const names[] = {"New Drain", "Existing Drain", "Scupper", "Down or Vent Pipe", "Gas Vent",
                             "Hot Stack", "Sleeve", "Pitch Pan", "Roof Breather", "Antenna",
                             "Satellite Dish", "Lightning Rod", "Roof Anchor", "Ladder", "Unit on Curb",
                             "Curb", "Roof Hatch", "Smoke Hatch", "Skylight", "Chimney", "Paver",
                             "Walkway", "Expansion Joint", "Control Joint", "Unit on Sleepers"};
}

int find_itemdef(int16_t id, ITEMDEF *out)
{
    *out = ITEMDEF{};
    out->color = 8;
    // An id outside the table still leaves *out usable: id 0, geometry 0, color 8 and the name
    // "Unknown".
    if (id < 2 || id > 26) {
        snprintf(out->name, sizeof out->name, "Unknown");
        return 0;
    }
    out->id = id;
    snprintf(out->name, sizeof out->name, "%s", names[id - 2]);
    // Ids 24 and 25 are tested apart because they lie among the polygon ids 22 to 26: id 24 is
    // entry 22, "Expansion Joint", a polyline.
    out->geom = id <= 15 ? 0 : id <= 21 ? 2 : (id == 24 || id == 25) ? 1 : 3;
    return 1;
}
