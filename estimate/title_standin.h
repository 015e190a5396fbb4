// Stand-in for the project-title dialog until roof properties are built.
#pragma once
#include "platform/types.h"

// Scale text (inches per foot) the dialog leaves for a new project.
extern char newproj_scale[32];
// existing 0: a new project; the scale text starts from "default_scale"
// and the template stays as it is. existing 1: the Title command.
int title_fn(HWND owner, int existing);
