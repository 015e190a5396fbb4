// The open project.
#pragma once

extern int proj_open;  // 1 while a project is open
