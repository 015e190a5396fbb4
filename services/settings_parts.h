// The settings the floors above keep (the toolbar, the search, the help
// grid), read by init_globvar and written by save_globvar in this order;
// each owner sets its pair when the program starts.
#pragma once

struct SETTINGSPART {
    void (*read)();
    void (*write)();
};
extern SETTINGSPART toolbar_settingspart, search_settingspart, helpgrid_settingspart;
