#include "output/commands_standin.h"

#include "shell/standin_log.h"

