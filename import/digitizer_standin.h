// Stand-in: the digitizer tablet until the digitizer support exists.
#pragma once
#include "platform/types.h"

void apply_commsettings();
void close_digitizer();
int dig_packetready();
void dig_dispatchpacket(HWND hwnd);
