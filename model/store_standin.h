// Stand-in: what the main window needs of the project store until the
// preview and the project search exist.
#pragma once
#include "platform/types.h"
#include "model/lock.h"
#include "model/projfolder.h"
#include "model/projopen.h"

void register_previewwindow();
// The project search's dialog while it runs.
int is_searchdlg(HWND dialog);
int ret_searching();
void dosearch();
