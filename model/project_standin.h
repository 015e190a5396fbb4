// Stand-in: project search as the commands call it, until it exists.
#pragma once
#include "platform/types.h"

#include "model/projopen.h"

int search_project(HWND hwnd);
