// Stand-in: the cricket diagram window until the cricket commands exist.
#pragma once

void register_crikhelp_class();
void create_crikhelp_window();
void destroy_crikhelp_window();
void enable_crikhelp_window(int enable);
