// Stand-in: the item definitions until the setup tables exist. Only the
// standard items' names are known; every other type is "Unknown".
#pragma once
#include <cstdint>

struct ITEMDEF {
    int16_t id;
    char name[51];
    char abbrev[51];
    int16_t geom;   // 0 point, 1 polyline, 2 and 3 polygon
    int32_t color;  // palette index 0-15
    ITEMDEF *next;
};

int find_itemdef(int16_t id, ITEMDEF *out);
