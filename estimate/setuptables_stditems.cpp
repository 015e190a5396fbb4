// The 25 standard items: fixed ids, names and kinds; abbreviation and
// colour from "PLNR.INI".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "estimate/setuptables.h"
#include "services/ini.h"
#include "services/msgbox.h"

namespace {

// stem is the base of the item's settings keys: "newdrain" gives "newdrain_abbrev" and
// "newdrain_color". A changed stem no longer finds the values saved under the old one.
struct STDITEM {
    int16_t id;
    const char *name;
    const char *stem;
    int16_t geom;
};

// This order is also the order of stditem_list. Ids must be unique, since find_std takes the first
// match.
const STDITEM STDITEMS[STDITEM_COUNT] = {
    {2, "New Drain", "newdrain", ITEMGEOM_POINT},
    {3, "Existing Drain", "existingdrain", ITEMGEOM_POINT},
    {4, "Scupper", "scupper", ITEMGEOM_POINT},
    {5, "Down or Vent Pipe", "downorventpipe", ITEMGEOM_POINT},
    {6, "Gas Vent", "gasvent", ITEMGEOM_POINT},
    {7, "Hot Stack", "hotstack", ITEMGEOM_POINT},
    {8, "Sleeve", "sleeve", ITEMGEOM_POINT},
    {9, "Pitch Pan", "pitchpan", ITEMGEOM_POINT},
    {10, "Roof Breather", "roofbreather", ITEMGEOM_POINT},
    {11, "Antenna", "antenna", ITEMGEOM_POINT},
    {12, "Satellite Dish", "satellitedish", ITEMGEOM_POINT},
    {13, "Lightning Rod", "lightningrod", ITEMGEOM_POINT},
    {14, "Roof Anchor", "roofanchor", ITEMGEOM_POINT},
    {15, "Ladder", "ladder", ITEMGEOM_POINT},
    {16, "Unit on Curb", "unitoncurb", ITEMGEOM_POLYGON_SUBTRACT},
    {17, "Curb", "curb", ITEMGEOM_POLYGON_SUBTRACT},
    {18, "Roof Hatch", "roofhatch", ITEMGEOM_POLYGON_SUBTRACT},
    {19, "Smoke Hatch", "smokehatch", ITEMGEOM_POLYGON_SUBTRACT},
    {20, "Skylight", "skylight", ITEMGEOM_POLYGON_SUBTRACT},
    {21, "Chimney", "chimney", ITEMGEOM_POLYGON_SUBTRACT},
    {22, "Paver", "paver", ITEMGEOM_POLYGON_KEEP},
    {23, "Walkway", "walkway", ITEMGEOM_POLYGON_KEEP},
    {24, "Expansion Joint", "expansionjoint", ITEMGEOM_POLYLINE},
    {25, "Control Joint", "controljoint", ITEMGEOM_POLYLINE},
    {26, "Unit on Sleepers", "unitonsleepers", ITEMGEOM_POLYGON_KEEP},
};

const int STDITEM_COLOR = 8;

// Null for an id that is not in the table.
const STDITEM *find_std(int id)
{
    for (const STDITEM &s : STDITEMS)
        if (s.id == id) return &s;
    return nullptr;
}

}  // namespace

const char *stditem_stem(int id)
{
    const STDITEM *s = find_std(id);
    return s ? s->stem : nullptr;
}

int free_stditems()
{
    table_freelist(&stditem_list);
    return 1;
}

// Rebuilds stditem_list from the fixed table and the settings. The old records are freed first, so
// pointers to them are no longer valid and edits not yet saved are lost.
int init_stditems()
{
    free_stditems();
    ITEMDEF **tail = &stditem_list;
    char key[64];
    // Every key from one look at the file.
    ini_holdwrites();
    for (const STDITEM &s : STDITEMS) {
        ITEMDEF *rec = table_newrec<ITEMDEF>();
        // The item is left out of the list and the call still returns 1. The loop goes on rather
        // than returning, so that ini_writeall below is reached and the hold is ended.
        if (!rec) continue;
        rec->id = s.id;
        std::strncpy(rec->name, s.name, sizeof rec->name - 1);
        std::snprintf(key, sizeof key, "%s_abbrev", s.stem);
        // The full name is the default abbreviation.
        ini_getstr(key, s.name, 50, rec->abbrev);
        rec->geom = s.geom;
        std::snprintf(key, sizeof key, "%s_color", s.stem);
        int color = STDITEM_COLOR;
        ini_getint(key, STDITEM_COLOR, &color);
        // Drawing indexes the palette with it.
        rec->color = color >= 0 && color <= 15 ? color : STDITEM_COLOR;
        *tail = rec;
        tail = &rec->next;
    }
    ini_writeall();
    return 1;
}

// Walks the list and not the fixed table, so an item left out for lack of memory keeps its saved
// settings. Returns 1 even when saving failed; the message is the only sign of it.
int save_stditems()
{
    char key[64];
    bool ok = true;
    // One write of the settings file for all of them: a run killed on the
    // way leaves every item as it was or every item saved.
    ini_holdwrites();
    for (const ITEMDEF *rec = stditem_list; rec; rec = rec->next) {
        const STDITEM *s = find_std(rec->id);
        // Without a stem there is no key to save under.
        if (!s) continue;
        std::snprintf(key, sizeof key, "%s_abbrev", s->stem);
        // A failed key does not stop the others; ok remembers it for one warning at the end.
        if (!ini_putstr(key, rec->abbrev)) ok = false;
        std::snprintf(key, sizeof key, "%s_color", s->stem);
        if (!ini_putint(key, rec->color)) ok = false;
    }
    // Called even after a failed put, since it closes the hold opened above.
    if (!ini_writeall()) ok = false;
    // A change the user confirmed must not vanish without a word.
    if (!ok) error_box("WARNING: Settings could not be saved to PLNR.INI.");
    return 1;
}
