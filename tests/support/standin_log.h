// Record of the calls that reached the tests' reduced modes, so that tests
// can check which ran and in what order.
#pragma once

void standin_called(const char *name);
int standin_count();
// The name of call i (0 = oldest kept), or "" out of range.
const char *standin_name(int i);
void standin_clear();
