// The setup tables: the vocabularies project data refers to by id.
// Standard items are built into the program (their abbreviation and colour
// live in "PLNR.INI"); user-defined items, edge types, edge properties and
// the four material lists live in "PLNR.MAT" in the program folder.
#pragma once
#include <cstdint>
#include <cstdlib>

// Geometry kind of an item.
enum ITEMGEOM {
    ITEMGEOM_POINT = 0,
    ITEMGEOM_POLYLINE = 1,
    ITEMGEOM_POLYGON_SUBTRACT = 2,   // subtracted from the roof area
    ITEMGEOM_POLYGON_KEEP = 3,       // not subtracted from the roof area
};

// Material lists.
enum MATLIST { MATLIST_SYSTEM = 0, MATLIST_DECK = 1, MATLIST_SUBSTRATE = 2, MATLIST_INSULATION = 3 };
enum { MATLIST_COUNT = 4 };

// Ids of the standard items and the first user-defined one.
enum { STDITEM_FIRST = 2, STDITEM_LAST = 26, STDITEM_COUNT = 25, USERITEM_FIRST = 1000 };

// Each record carries the fields of its file record; `next` links it into
// its table and is never stored.
struct ITEMDEF {
    int16_t id;          // 2-26 standard, 1000 and up user-defined
    char name[51];
    char abbrev[51];
    int16_t geom;        // ITEMGEOM
    int32_t color;       // palette index 0-15
    ITEMDEF *next;
};

struct EDGETYPEDEF {
    int16_t id;
    char name[51];
    char abbrev[51];
    int32_t color;
    EDGETYPEDEF *next;
};

struct EDGEPROPDEF {
    int16_t id;
    char name[52];
    EDGEPROPDEF *next;
};

struct MATDEF {
    int16_t id;
    char name[52];
    MATDEF *next;
};

// The tables, each in display order (the order of every box filled from
// it and of the file).
extern ITEMDEF *stditem_list;
extern ITEMDEF *userdefitem_list;
extern EDGETYPEDEF *edgetype_list;
extern EDGEPROPDEF *edgeprop_list;
extern MATDEF *matdef_lists[MATLIST_COUNT];

// Standard items: built from the fixed table and the "%s_abbrev" and
// "%s_color" keys of "PLNR.INI".
int init_stditems();
// Writes only the abbreviation and colour keys of the standard items.
int save_stditems();
int free_stditems();
// The settings-key stem of a standard item ("ladder" for 15); null for any
// other id.
const char *stditem_stem(int id);

// "PLNR.MAT": reads the file into the tables, puts the defaults in place of
// empty tables and writes the file when it added any.
int readin_plnrmat();
// Writes all six tables whole; 0 after "ERROR(write_plnrmat): Could not
// create file." with the old file and the tables unchanged.
int write_plnrmat();
int free_plnrmat();

// The table records are C allocations (the file reader, the defaults, the
// setup editors): one zeroed record, null when memory is short, and a whole
// list freed and emptied.
template <class T> T *table_newrec() { return (T *)std::calloc(1, sizeof(T)); }
template <class T> void table_freelist(T **list)
{
    while (*list) {
        T *next = (*list)->next;
        std::free(*list);
        *list = next;
    }
}

// Lookups by id: 1 when found (or the "none" id -1), 0 with "Unknown".
int find_itemdef(int16_t id, ITEMDEF *out);
int find_edgetype(int16_t id, EDGETYPEDEF *out);
int find_edgeprop(int16_t id, EDGEPROPDEF *out);
int find_matdef(int16_t id, int list, MATDEF *out);
int count_userdefitems();
// Geometry kind (ITEMGEOM) of an item type from its definition; a type
// without one is a point.
int find_itemgeom(int16_t type);
