// Stand-in: the property viewer, as the main window uses it, until the
// view part exists.
#pragma once
#include "platform/types.h"

void register_propertyviewer();
