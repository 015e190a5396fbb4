// Stand-in: the quick menu and the user's shortcuts until they exist.
#pragma once

void build_quickmenu(int first);
void destroy_quickmenu();
// The resource accelerators, and the combined table accel_combined made
// from them (no user shortcuts here).
void load_acceltable();
void create_shortcuts(int first);
void destroy_shortcuts();
