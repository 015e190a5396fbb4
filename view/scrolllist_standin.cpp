/*
 * Drops the pen it is given and reports that nothing was recorded.
 */
#include "view/scrolllist_standin.h"

int set_scrollpen(int colour, int weight)
{
    (void)colour;
    (void)weight;
    return 0;
}
