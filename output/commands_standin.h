// Stand-in: the plot, header and border commands until they exist.
#pragma once
#include "platform/types.h"
#include "output/hdredit.h"
#include "output/bordermodes.h"
#include "output/hdrlayout.h"
#include "shell/modes.h"

