// Stand-in: the roof-property, report and setup-table commands until they exist.
#pragma once
#include "platform/types.h"
#include "estimate/roofprops.h"
#include "estimate/title_standin.h"
#include "estimate/setuplists.h"
#include "estimate/ltrmanager.h"

int copyroofprops_fn(HWND hwnd);
int templates_fn(HWND hwnd);
