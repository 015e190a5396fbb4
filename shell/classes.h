// The sixteen window classes of the program.
#pragma once

// Registers them in order; 0 when one of the program's own failed (after
// its message).
int register_classes();
