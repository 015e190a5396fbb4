#include "estimate/itemdef_standin.h"

#include <cstring>

#include "model/records_standins.h"
#include "shell/settings.h"

ITEMDEF *stditem_list = nullptr;
ITEMDEF *userdefitem_list = nullptr;
EDGETYPEDEF *edgetype_list = nullptr;

int find_itemdef(int16_t id, ITEMDEF *out)
{
    memset(out, 0, sizeof *out);
    strcpy(out->name, "Unknown");
    strcpy(out->abbrev, "Unknown");
    out->geom = ITEMGEOM_POINT;
    out->color = 8;
    for (const ITEMDEF *p = id < USERITEM_FIRST ? stditem_list : userdefitem_list; p; p = p->next) {
        if (p->id != id) continue;
        *out = *p;
        out->next = nullptr;
        return 1;
    }
    if (id >= 2 && id <= 26) {
        out->id = id;
        out->geom = (int16_t)find_itemgeom(id);
        return 1;
    }
    return 0;
}

int find_edgetype(int16_t id, EDGETYPEDEF *out)
{
    memset(out, 0, sizeof *out);
    out->id = -1;
    out->color = noneedgetype;
    if (id == -1) {
        strcpy(out->name, "None");
        strcpy(out->abbrev, "None");
        return 1;
    }
    for (const EDGETYPEDEF *p = edgetype_list; p; p = p->next) {
        if (p->id != id) continue;
        *out = *p;
        out->next = nullptr;
        return 1;
    }
    strcpy(out->name, "Unknown");
    strcpy(out->abbrev, "Unknown");
    return 0;
}
