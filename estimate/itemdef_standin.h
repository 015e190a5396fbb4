// Stand-in: item and edge-type lookups until the setup tables exist.
#pragma once
#include <cstdint>

enum ITEMGEOM { ITEMGEOM_POINT = 0, ITEMGEOM_POLYLINE = 1, ITEMGEOM_POLYGON_SUBTRACT = 2, ITEMGEOM_POLYGON_KEEP = 3 };
enum { USERITEM_FIRST = 1000 };

struct ITEMDEF {
    int16_t id;
    char name[51];
    char abbrev[51];
    int16_t geom;   // ITEMGEOM
    int32_t color;  // palette index 0-15
    ITEMDEF *next;
};

struct EDGETYPEDEF {
    int16_t id;
    char name[51];
    char abbrev[51];
    int32_t color;
    EDGETYPEDEF *next;
};

// Tables filled by whoever needs them; empty here.
extern ITEMDEF *stditem_list;
extern ITEMDEF *userdefitem_list;
extern EDGETYPEDEF *edgetype_list;

// 1 with the definition; a type in no table reads as "Unknown", a point
// item of colour 8, and gives 0. A standard type missing from its table
// still gets its built-in geometry kind.
int find_itemdef(int16_t id, ITEMDEF *out);
// 1 with the definition, or "None" for -1; an unknown id gives id -1,
// "Unknown" and 0. Both fall back to the colour noneedgetype.
int find_edgetype(int16_t id, EDGETYPEDEF *out);
