// Run-time switches read by the geometry code before their owners exist:
// the ortho drawing aid and the open-project flag.
#pragma once

extern int ortho_on;   // ortho drawing aid: 0 off, 1 on
extern int proj_open;  // 1 while a project is open
