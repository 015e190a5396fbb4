// Stand-in: the plan-image window and state until the plan images exist.
#pragma once

void init_planimage();
void unload_planimage();
void free_planimage();
void register_planwindow();
void create_planwindow();
void destroy_planwindow();
void show_planwindow(int show);
