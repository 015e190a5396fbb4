// The program's one message loop and the digitizer port it polls.
#pragma once
#include "platform/types.h"

// Runs until WM_QUIT. With the port open it never blocks on the queue but
// waits a few milliseconds on the port when nothing is queued, so it does
// not spin.
void run_messageloop();
// One look at the port: waits up to wait_ms for bytes, appends what came
// (dropping what does not fit) and posts WM_DIGITIZER for a whole packet.
void poll_digitizer(int wait_ms);
