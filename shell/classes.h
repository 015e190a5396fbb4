// The sixteen window classes of the program.
#pragma once

// Registers them in order; 0 when one of the program's own failed (after
// its message).
int register_classes();
// Gives them up again when the program ends, so that a later start in the
// same process (tools, tests) can register them anew.
void unregister_classes();
