/*
 * Caches the slot's section and then makes that slot current, drawing nothing.
 */
#include "view/sectdraw_standin.h"

#include "model/outline.h"

int draw_sectiontree(int slot, int, int, int, int, int, int)
{
    cache_section(slot);
    cache_curslot = slot;
    return 0;
}

