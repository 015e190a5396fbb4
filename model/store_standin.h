// Stand-in: what the main window needs of the project store until the
// preview exists.
#pragma once
#include "platform/types.h"
#include "model/lock.h"
#include "model/projfolder.h"
#include "model/projopen.h"

void register_previewwindow();
