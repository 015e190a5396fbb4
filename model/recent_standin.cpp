/*
 * Reserves zeroed storage for the list, so it starts out empty.
 */
#include "model/recent_standin.h"

char recent_projects[5][260];
