// Stand-in: no port is opened; any buffered bytes count as one packet,
// which dispatching consumes.
#include "import/digitizer_standin.h"

#include "platform/serial.h"
#include "shell/loop.h"
#include "shell/standin_log.h"

void apply_commsettings()
{
    standin_called("apply_commsettings");
    close_digitizer();
    dig_inlen = 0;
}

void close_digitizer()
{
    standin_called("close_digitizer");
    if (dig_handle != -1) pl_port_close(dig_handle);
    dig_handle = -1;
}

int dig_packetready() { return dig_inlen > 0; }

void dig_dispatchpacket(HWND)
{
    standin_called("dig_dispatchpacket");
    dig_inlen = 0;
}
