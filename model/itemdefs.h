// The setup tables in memory: the vocabularies project data refers to by
// id (items, edge types, edge properties, materials) and their lookups.
// The store reads them as the records it holds refer to them; the setup
// (estimate/setuptables.h) fills, edits and writes them.
#pragma once
#include <cstdint>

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

// Lookups by id: 1 when found (or the "none" id -1), 0 with "Unknown".
int find_itemdef(int16_t id, ITEMDEF *out);
int find_edgetype(int16_t id, EDGETYPEDEF *out);
int find_edgeprop(int16_t id, EDGEPROPDEF *out);
int find_matdef(int16_t id, int list, MATDEF *out);
int count_userdefitems();
// Geometry kind (ITEMGEOM) of an item type from its definition; a type
// without one is a point.
int find_itemgeom(int16_t type);
