/*
 * Keeps section names packed from entry 0, closing the gap after a removal.
 */
#include "model/multisect.h"

#include <cstring>
#include <strings.h>

char multisect_list[MULTISECT_MAX][21];
int multisect_count = 0;

void unlist_section(const char *name)
{
    for (int i = 0; i < multisect_count && i < MULTISECT_MAX; i++) {
        // Case is ignored, and only the first match goes.
        if (strcasecmp(multisect_list[i], name) != 0) continue;
        for (int k = i + 1; k < multisect_count && k < MULTISECT_MAX; k++)
            memcpy(multisect_list[k - 1], multisect_list[k], sizeof multisect_list[k]);
        multisect_count--;
        return;
    }
}
