#include "shell/loop.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "import/digitizer_standin.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "shell/messages.h"

int dig_handle = -1;
unsigned char dig_inbuf[DIG_BUFSIZE];
int dig_inlen;

void poll_digitizer(int wait_ms)
{
    pollfd p{dig_handle, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return;
    int waiting = 0;
    if (ioctl(dig_handle, FIONREAD, &waiting) != 0 || waiting <= 0) {
        // A hung-up or failed port reports ready at once with nothing to
        // read; wait out the time instead of coming straight back.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) usleep((useconds_t)wait_ms * 1000);
        return;
    }
    unsigned char buf[DIG_BUFSIZE];
    ssize_t got = read(dig_handle, buf, waiting < DIG_BUFSIZE ? (size_t)waiting : sizeof buf);
    if (got < 0) return;  // errors clear themselves on a descriptor; polling goes on
    for (ssize_t i = 0; i < got && dig_inlen < DIG_BUFSIZE; i++) dig_inbuf[dig_inlen++] = buf[i];
    if (dig_packetready()) pl_post_message(hwnd_main, WM_DIGITIZER, 0, 0);
}

void run_messageloop()
{
    for (;;) {
        MSG msg;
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
