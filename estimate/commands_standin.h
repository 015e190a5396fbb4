// Stand-in: the Section Summary command until it exists.
#pragma once
#include "platform/types.h"
#include "estimate/roofprops.h"
#include "estimate/templates.h"
#include "estimate/title.h"
#include "estimate/setuplists.h"
#include "estimate/ltrmanager.h"

int secsumm_fn(HWND hwnd);
