#include "shell/loop.h"

#include <cstdlib>

#include "import/digitizer.h"
#include "platform/serial.h"
#include "shell/mainwnd.h"
#include "services/messages.h"


void poll_digitizer(int wait_ms)
{
    // Waiting on the port (a hung-up line waits the whole time too) keeps
    // the loop from spinning while nothing comes.
    if (pl_port_wait(dig_handle, wait_ms) <= 0) return;
    int waiting = pl_port_waiting(dig_handle);
    if (waiting <= 0) return;
    unsigned char buf[DIG_BUFSIZE];
    int got = pl_port_read(dig_handle, buf, waiting < DIG_BUFSIZE ? (size_t)waiting : sizeof buf);
    if (got < 0) {
        pl_port_clear_error(dig_handle);
        return;
    }
    for (int i = 0; i < got && dig_inlen < DIG_BUFSIZE; i++) dig_inbuf[dig_inlen++] = buf[i];
    if (dig_packetready()) pl_post_message(hwnd_main, WM_DIGITIZER, 0, 0);
}

void run_messageloop()
{
    // Start-up is measured from outside: at the first wait for input the
    // main window is closed, as a user would close it.
    bool close_at_idle = std::getenv("PLNR_EXIT_AT_IDLE") != nullptr;
    for (;;) {
        MSG msg;
        if (close_at_idle && !pl_peek_message(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            close_at_idle = false;
            pl_post_message(hwnd_main, WM_CLOSE, 0, 0);
        }
        if (dig_handle == -1) {
            int r = pl_get_message(&msg, nullptr, 0, 0);
            if (r == 0) break;
            if (r == -1) continue;
        } else if (pl_peek_message(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
        } else {
            poll_digitizer(5);
            continue;
        }
        if (accel_combined && pl_translate_accelerator(hwnd_main, accel_combined, &msg)) continue;
        pl_translate_message(&msg);
        pl_dispatch_message(&msg);
    }
}
