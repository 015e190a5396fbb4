/*
 * Compares the whole name, so "Project" gives 0 and "PROJECT A" gives 1.
 */
#include "estimate/sectname_standin.h"

#include <strings.h>

int sect_notproject(const SECREC *rec) { return strcasecmp(rec->name, "PROJECT") != 0; }
