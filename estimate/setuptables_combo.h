// Combo and list boxes filled from the setup tables: names only, in table
// order, after a "None" entry where there is one; a box is read back
// before its table changes.
#pragma once
#include <cstdint>

#include "estimate/setuptables_select.h"
#include "platform/types.h"

void fill_edgetypecombo(HWND combo);
void select_edgetypecombo(HWND combo, int16_t id);
int16_t get_edgetypecombo(HWND combo);

// Multiple-selection list of the edge properties.
void fill_edgeproplist(HWND listbox);
void select_edgeproplist(HWND listbox, int16_t count, const int16_t ids[]);
int get_edgeproplist(HWND listbox, int16_t *count, int16_t ids[EDGEPROPS_MAX]);

void fill_matdefcombo(HWND combo, int list);
void select_matdefcombo(HWND combo, int list, int16_t id);
int16_t get_matdefcombo(HWND combo, int list);

void fill_userdefitemcombo(HWND combo);
int16_t get_userdefitemcombo(HWND combo);
