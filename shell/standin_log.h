// Record of the calls that reached the stand-ins of parts not built yet, so
// that tests can check the order in which start-up and shut-down use them.
#pragma once

void standin_called(const char *name);
int standin_count();
// The name of call i (0 = oldest kept), or "" out of range.
const char *standin_name(int i);
void standin_clear();
