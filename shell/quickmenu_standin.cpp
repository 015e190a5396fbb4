// Stand-in: no quick menu; the combined table is "AccelTable" alone.
#include "shell/quickmenu_standin.h"

#include "platform/message.h"
#include "shell/mainwnd.h"
#include "shell/standin_log.h"

namespace {
// The table create_shortcuts copies from; it stays null until load_acceltable has run, and no
// combined table is made before that.
HACCEL resource_table;
}

void build_quickmenu(int) { standin_called("build_quickmenu"); }
void destroy_quickmenu() { standin_called("destroy_quickmenu"); }

void load_acceltable()
{
    // Drops the table of an earlier call, so loading can be repeated.
    if (resource_table) pl_destroy_accelerator_table(resource_table);
    resource_table = pl_load_accelerators("AccelTable");
}

void create_shortcuts(int)
{
    destroy_shortcuts();
    if (!resource_table) return;
    // Room for 256 entries; the copy stops there, and n is the number really copied.
    ACCEL entries[256];
    int n = pl_copy_accelerator_table(resource_table, entries, 256);
    accel_combined = pl_create_accelerator_table(entries, n);
}

void destroy_shortcuts()
{
    // The test and the reset to null let this run twice, or before any table was made.
    if (accel_combined) pl_destroy_accelerator_table(accel_combined);
    accel_combined = nullptr;
}
