// What the combo and list boxes filled from the setup tables mean: box
// entries to ids and back. An entry is a record's position in its table,
// after the "None" entry where the box has one; -1 is no selection.
#pragma once
#include <cstdint>

enum { EDGEPROPS_MAX = 20 };

// Edge-type combo ("None", then every edge type).
int edgetype_entry(int16_t id);              // 0 for -1 or an id not in the table
int16_t edgetype_at_entry(int entry);        // no selection: the first edge type (-1 when none)

// Material combo of a list ("None", then the list's materials).
int matdef_entry(int list, int16_t id);      // -1 (no selection) for an id not in the list
int16_t matdef_at_entry(int list, int entry);  // no selection: the first material (-1 when none)

// User-defined item combo (no "None" entry).
int16_t userdefitem_at_entry(int entry);     // no selection: the first item; 0 when none or past the end

// Edge-property list (multiple selection, no "None" entry).
int edgeprop_entry(int16_t id);              // -1 for an id not in the table
// The ids of the selected entries in entry order, at most EDGEPROPS_MAX;
// selected[i] is non-zero when entry i is selected.
int edgeprops_from_selection(const int *selected, int entries, int16_t *count, int16_t ids[EDGEPROPS_MAX]);
