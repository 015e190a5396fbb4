// Stand-in: project search and undo as the commands call them, until they
// exist.
#pragma once
#include "platform/types.h"

#include "model/projopen.h"

int search_project(HWND hwnd);
void undo_cmd();
void redo_cmd();
