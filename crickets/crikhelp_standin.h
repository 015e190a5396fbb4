// Stand-in: the Cricket Diagram window's switch until that window exists.
#pragma once

void enable_crikhelp_window(int enable);
