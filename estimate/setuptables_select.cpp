/*
 * Translates between the entries of a box and the ids of the records behind them by walking the
 * linked tables from the head. With a "None" entry in front, the record at position p is entry p +
 * 1; without one it is entry p. Nothing is cached, so an entry is good only as long as its table
 * keeps its order.
 */
#include "estimate/setuptables_select.h"

#include "estimate/setuptables.h"

namespace {

// The record at a position of a table, null past its end.
template <typename T>
const T *at(const T *p, int pos)
{
    if (pos < 0) return nullptr;
    for (; p && pos > 0; pos--) p = p->next;
    return p;
}

template <typename T>
int position_of(const T *p, int16_t id)
{
    for (int pos = 0; p; p = p->next, pos++)
        if (p->id == id) return pos;
    return -1;
}

// A list number out of range acts as an empty list.
const MATDEF *material_list(int list) { return list >= 0 && list < MATLIST_COUNT ? matdef_lists[list] : nullptr; }

}  // namespace

int edgetype_entry(int16_t id)
{
    if (id == -1) return 0;
    int pos = position_of(edgetype_list, id);
    // The record at position 2 is entry 3; an unknown id shows as "None".
    return pos < 0 ? 0 : pos + 1;
}

int16_t edgetype_at_entry(int entry)
{
    if (entry == 0) return -1;
    // Entry 3 is position 2, and a negative entry reads as position 0.
    const EDGETYPEDEF *p = at(edgetype_list, entry < 0 ? 0 : entry - 1);
    return p ? p->id : -1;
}

int matdef_entry(int list, int16_t id)
{
    if (id == -1) return 0;
    int pos = position_of(material_list(list), id);
    return pos < 0 ? -1 : pos + 1;
}

int16_t matdef_at_entry(int list, int entry)
{
    if (entry == 0) return -1;
    const MATDEF *p = at(material_list(list), entry < 0 ? 0 : entry - 1);
    return p ? p->id : -1;
}

int16_t userdefitem_at_entry(int entry)
{
    const ITEMDEF *p = at(userdefitem_list, entry < 0 ? 0 : entry);
    return p ? p->id : 0;
}

int edgeprop_entry(int16_t id) { return position_of(edgeprop_list, id); }

int edgeprops_from_selection(const int *selected, int entries, int16_t *count, int16_t ids[EDGEPROPS_MAX])
{
    int16_t n = 0;
    const EDGEPROPDEF *p = edgeprop_list;
    // Stops at the end of the box or of the table, whichever comes first; selections past
    // EDGEPROPS_MAX are left out.
    for (int i = 0; i < entries && p && n < EDGEPROPS_MAX; i++, p = p->next)
        if (selected[i]) ids[n++] = p->id;
    *count = n;
    return 1;
}
