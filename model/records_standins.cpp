#include "model/records_standins.h"

#include <cctype>
#include <cstring>

// The built-in kinds of the standard items; user items count as points.
int find_itemgeom(int16_t type)
{
    if (type >= 16 && type <= 21) return 2;
    if (type == 22 || type == 23 || type == 26) return 3;
    if (type == 24 || type == 25) return 1;
    return 0;
}
