// One test program runs many tests in one process: what a test leaves
// behind in the program's globals must not reach the next one.
#pragma once

// Puts back what a fresh process starts with: no quick menu, no command
// names loaded, no recent projects, no project open and no project scale,
// the real clock, and
// the test driver with an empty queue and empty logs of message boxes (each
// answered), dialogs and popup menus. Fixtures call it first in SetUp.
void fresh_state();
