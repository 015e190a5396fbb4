/*
 * Drives serial and printer ports through non-blocking descriptors. Opening turns a COM or LPT
 * name into a device path, locks the device, puts a terminal into raw mode and enters the port in
 * a shared map, where later calls find it by its handle. Reads and writes take what the driver
 * gives at once and otherwise sleep in poll, up to a deadline worked out from the port's timeouts
 * if these set one. When they fail, the errno is kept with the port until it is fetched and
 * cleared.
 */
#include "platform/serial.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

namespace {

struct PORT {
    int fd;
    // Zero for a printer device without terminal settings; the state calls then fail, while
    // purging succeeds with nothing to do.
    int is_tty;
    int is_pty;          // a pseudo-terminal: always 8 bits, no parity
    PL_PORTSTATE framing;  // what was asked of a pseudo-terminal
    PL_PORTTIMEOUTS timeouts;
    int error;
};
std::map<int, PORT> ports;
int next_handle = 1;

// The pointer stays valid while other ports open and close, since map entries do not move, but not
// past pl_port_close of this handle.
PORT *find_port(int h)
{
    auto it = ports.find(h);
    return it == ports.end() ? nullptr : &it->second;
}

long long now_ms()
{
    // Monotonic, so a change of the system time neither cuts a wait short nor stretches it.
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

const struct {
    uint32_t baud;
    speed_t speed;
} speeds[] = {{110, B110},     {300, B300},     {600, B600},     {1200, B1200},     {2400, B2400},
              {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400},   {57600, B57600},
              {115200, B115200}, {230400, B230400}};

// Waits for the descriptor; the time left in ms, -1 for no limit.
int wait_fd(int fd, short events, long long deadline)
{
    // The deadline is a point on the now_ms() clock, not a duration, and the remainder is worked
    // out afresh in each round, so a signal does not lengthen the wait. Gives 1 when ready, 0 when
    // time ran out and -1 with errno set on an error.
    for (;;) {
        int ms = -1;
        if (deadline >= 0) {
            long long left = deadline - now_ms();
            ms = left > 0 ? (int)left : 0;
        }
        struct pollfd p = {fd, events, 0};
        int r = poll(&p, 1, ms);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) return 0;
        if (p.revents & (POLLERR | POLLNVAL)) {
            errno = EIO;
            return -1;
        }
        // A hang-up counts as nothing more to come, unless the wanted event is there too: input
        // received before it can still be read.
        if (p.revents & POLLHUP && !(p.revents & events)) return 0;
        return 1;
    }
}

}  // namespace

std::string pl_port_device(const char *name)
{
    if (!name) return {};
    int n = 0;
    const char *def = nullptr;
    if (strncasecmp(name, "COM", 3) == 0)
        def = "/dev/ttyS";
    else if (strncasecmp(name, "LPT", 3) == 0)
        def = "/dev/lp";
    else
        return {};
    const char *digits = name + 3;
    if (!*digits) return {};
    for (const char *c = digits; *c; ++c) {
        // The limit is tested before the multiplication, so n cannot overflow however many digits
        // follow: COM2560 is refused at its last digit, with n already 256.
        if (*c < '0' || *c > '9' || n > 255) return {};
        n = n * 10 + (*c - '0');
    }
    if (n < 1 || n > 256) return {};
    // COM3 gives /dev/ttyS2, because the devices count from 0, unless PLNR_COM3 is set and not
    // empty; its value is then used as it is. def[5] is the letter after /dev/, a t for serial
    // ports.
    std::string var = std::string("PLNR_") + (def[5] == 't' ? "COM" : "LPT") + std::to_string(n);
    if (const char *over = getenv(var.c_str()); over && *over) return over;
    return std::string(def) + std::to_string(n - 1);
}

int pl_port_open(const char *name)
{
    std::string dev = pl_port_device(name);
    if (dev.empty()) {
        errno = ENOENT;
        return -1;
    }
    bool lpt = strncasecmp(name, "LPT", 3) == 0;
    // O_NONBLOCK keeps open from waiting for a carrier and lets read and write return at once;
    // O_NOCTTY keeps the line from becoming the program's controlling terminal.
    int fd = open(dev.c_str(), (lpt ? O_WRONLY : O_RDWR) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // The advisory lock keeps out programs the exclusive mode lets through
    // (privileged ones, and this one).
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Close first and set errno last, as close may change it.
        close(fd);
        errno = EBUSY;
        return -1;
    }
    PORT p{};
    p.fd = fd;
    struct termios tio;
    if (tcgetattr(fd, &tio) == 0) {
        p.is_tty = 1;
        struct stat st;
        p.is_pty = fstat(fd, &st) == 0 && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
        ioctl(fd, TIOCEXCL);
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cflag &= ~CRTSCTS;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        // With both at 0 a read does not wait and can give 0 when the input is merely empty, so 0
        // alone does not mean end of file on a terminal. The waiting is left to poll.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        if (tcsetattr(fd, TCSANOW, &tio) != 0) {
            close(fd);
            return -1;
        }
    } else if (!lpt) {
        close(fd);
        errno = ENOTTY;
        return -1;
    }
    p.timeouts = {PL_MAXDWORD, 0, 0, 0, 0};
    // Handles count up and are not given out again, so one kept after closing finds no port.
    int h = next_handle++;
    ports[h] = p;
    return h;
}

void pl_port_close(int port)
{
    PORT *p = find_port(port);
    if (!p) return;
    // Exclusive mode belongs to the terminal, not the descriptor, so it is lifted while the
    // descriptor is still open. The map entry goes last because p points into it.
    if (p->is_tty) ioctl(p->fd, TIOCNXCL);
    close(p->fd);
    ports.erase(port);
}

int pl_port_get_state(int port, PL_PORTSTATE *st)
{
    PORT *p = find_port(port);
    struct termios tio;
    if (!p || !p->is_tty || tcgetattr(p->fd, &tio) != 0) return 0;
    speed_t sp = cfgetospeed(&tio);
    st->baud = 0;
    for (auto &s : speeds)
        if (s.speed == sp) st->baud = s.baud;
    switch (tio.c_cflag & CSIZE) {
    case CS5: st->data_bits = 5; break;
    case CS6: st->data_bits = 6; break;
    case CS7: st->data_bits = 7; break;
    default: st->data_bits = 8; break;
    }
    // CMSPAR makes the parity bit constant; PARODD then picks mark or space instead of odd or
    // even.
    if (!(tio.c_cflag & PARENB))
        st->parity = PL_PARITY_NONE;
    else if (tio.c_cflag & CMSPAR)
        st->parity = (tio.c_cflag & PARODD) ? PL_PARITY_MARK : PL_PARITY_SPACE;
    else
        st->parity = (tio.c_cflag & PARODD) ? PL_PARITY_ODD : PL_PARITY_EVEN;
    st->stop_bits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    // framing.baud is 0 until pl_port_set_state has stored a request. Speed and stop bits still
    // come from the terminal itself.
    if (p->is_pty && p->framing.baud) {
        st->data_bits = p->framing.data_bits;
        st->parity = p->framing.parity;
    }
    return 1;
}

int pl_port_set_state(int port, const PL_PORTSTATE *st)
{
    PORT *p = find_port(port);
    struct termios tio;
    if (!p || !p->is_tty || tcgetattr(p->fd, &tio) != 0) return 0;
    speed_t sp = 0;
    bool found = false;
    for (auto &s : speeds)
        if (s.baud == st->baud) {
            sp = s.speed;
            found = true;
        }
    if (!found || st->data_bits < 5 || st->data_bits > 8 || st->parity < 0 || st->parity > 4 ||
        (st->stop_bits != 1 && st->stop_bits != 2)) {
        errno = EINVAL;
        return 0;
    }
    cfsetispeed(&tio, sp);
    cfsetospeed(&tio, sp);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // The checks above keep the index within 0 to 3: 7 data bits pick sizes[2], CS7.
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | sizes[st->data_bits - 5];
    tio.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    tio.c_iflag &= ~(INPCK | ISTRIP);
    switch (st->parity) {
    case PL_PARITY_ODD: tio.c_cflag |= PARENB | PARODD; break;
    case PL_PARITY_EVEN: tio.c_cflag |= PARENB; break;
    case PL_PARITY_MARK: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case PL_PARITY_SPACE: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (st->parity != PL_PARITY_NONE) tio.c_iflag |= INPCK;
    if (st->stop_bits == 2)
        tio.c_cflag |= CSTOPB;
    else
        tio.c_cflag &= ~CSTOPB;
    if (tcsetattr(p->fd, TCSANOW, &tio) != 0) return 0;
    // A pseudo-terminal (a test's or a tablet bridge's stand-in) has no line
    // framing and keeps 8 bits without parity; take the request as given.
    if (p->is_pty) p->framing = *st;
    // tcsetattr succeeds when any one change took; check them all did.
    PL_PORTSTATE got;
    // For a pseudo-terminal this returns the framing just stored, so the store has to come first.
    // On a mismatch the call fails, but what the terminal did accept stays in force.
    if (!pl_port_get_state(port, &got) || got.baud != st->baud || got.data_bits != st->data_bits ||
        got.parity != st->parity || got.stop_bits != st->stop_bits) {
        errno = EINVAL;
        return 0;
    }
    return 1;
}

int pl_port_set_timeouts(int port, const PL_PORTTIMEOUTS *t)
{
    PORT *p = find_port(port);
    if (!p || !t) return 0;
    p->timeouts = *t;
    return 1;
}

int pl_port_get_timeouts(int port, PL_PORTTIMEOUTS *t)
{
    PORT *p = find_port(port);
    if (!p || !t) return 0;
    *t = p->timeouts;
    return 1;
}

int pl_port_purge(int port, int which)
{
    PORT *p = find_port(port);
    if (!p) return 0;
    if (!p->is_tty) return 1;
    // Asking for neither direction leaves q at -1 and counts as success.
    int q = (which & PL_PURGE_RX) && (which & PL_PURGE_TX) ? TCIOFLUSH
            : (which & PL_PURGE_RX)                        ? TCIFLUSH
            : (which & PL_PURGE_TX)                        ? TCOFLUSH
                                                           : -1;
    return q < 0 || tcflush(p->fd, q) == 0;
}

int pl_port_waiting(int port)
{
    PORT *p = find_port(port);
    int n = 0;
    if (!p) return -1;
    if (!p->is_tty) return 0;
    if (ioctl(p->fd, FIONREAD, &n) != 0) return -1;
    return n;
}

int pl_port_read(int port, void *buf, size_t n)
{
    PORT *p = find_port(port);
    if (!p) return -1;
    if (n == 0) return 0;
    const PL_PORTTIMEOUTS &t = p->timeouts;
    // This combination means do not wait: return what is there now, even if that is nothing.
    bool at_once = t.read_interval == PL_MAXDWORD && t.read_total_mult == 0 && t.read_total_const == 0;
    long long deadline = -1;
    // One limit for the whole call: 100 bytes with a multiplier of 2 and a constant of 50 give 250
    // ms. With both at 0 and waiting allowed, deadline stays -1 and there is no overall limit.
    if (!at_once && (t.read_total_mult || t.read_total_const))
        deadline = now_ms() + (long long)t.read_total_mult * (long long)n + t.read_total_const;
    char *out = static_cast<char *>(buf);
    size_t got = 0;
    while (got < n) {
        ssize_t r = read(p->fd, out + got, n - got);
        if (r > 0) {
            got += (size_t)r;
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN) {
            p->error = errno;
            return -1;
        }
        // Nothing more for now (or the other end hung up).
        if (at_once) break;
        long long until = deadline;
        // The gap limit applies only after the first byte and starts anew whenever the driver runs
        // empty, but does not reach past the overall deadline: with an interval of 20 ms the wait
        // lasts 20 if 100 are left, and 5 if 5 are left. An interval of PL_MAXDWORD returns as
        // soon as something has come in.
        if (got > 0 && t.read_interval != 0 && t.read_interval != PL_MAXDWORD) {
            long long gap = now_ms() + t.read_interval;
            until = until < 0 ? gap : std::min(until, gap);
        } else if (got > 0 && t.read_interval == PL_MAXDWORD) {
            break;
        }
        if (until >= 0 && now_ms() >= until) break;
        int w = wait_fd(p->fd, POLLIN, until);
        if (w < 0) {
            p->error = errno;
            return -1;
        }
        if (w == 0) break;
        if (r == 0) {
            // End of file: a hung-up line gives nothing more.
            struct pollfd q = {p->fd, POLLIN, 0};
            if (poll(&q, 1, 0) == 1 && (q.revents & POLLHUP) && !(q.revents & POLLIN)) break;
        }
    }
    return (int)got;
}

int pl_port_write(int port, const void *buf, size_t n)
{
    PORT *p = find_port(port);
    if (!p) return -1;
    const PL_PORTTIMEOUTS &t = p->timeouts;
    long long deadline = -1;
    if (t.write_total_mult || t.write_total_const)
        deadline = now_ms() + (long long)t.write_total_mult * (long long)n + t.write_total_const;
    const char *in = static_cast<const char *>(buf);
    size_t done = 0;
    // Without write timeouts there is no deadline. When time runs out or the line hangs up, the
    // loop ends without an error and the count returned can be less than n.
    while (done < n) {
        ssize_t w = write(p->fd, in + done, n - done);
        if (w > 0) {
            done += (size_t)w;
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN) {
            p->error = errno;
            return -1;
        }
        int r = wait_fd(p->fd, POLLOUT, deadline);
        if (r < 0) {
            p->error = errno;
            return -1;
        }
        if (r == 0) break;
    }
    return (int)done;
}

int pl_port_clear_error(int port)
{
    PORT *p = find_port(port);
    if (!p) return -1;
    int e = p->error;
    p->error = 0;
    if (p->is_tty) tcflow(p->fd, TCOON);
    return e;
}

int pl_port_fd(int port)
{
    PORT *p = find_port(port);
    return p ? p->fd : -1;
}

int pl_port_wait(int port, int ms)
{
    PORT *p = find_port(port);
    if (!p) return -1;
    // A negative ms counts as 0, which makes this a check without waiting.
    long long deadline = now_ms() + (ms > 0 ? ms : 0);
    int n = pl_port_waiting(port);
    if (n > 0) return 1;
    int r = wait_fd(p->fd, POLLIN, deadline);
    // poll can report a line as ready with no bytes to read, so count them before saying 1.
    if (r > 0 && pl_port_waiting(port) > 0) return 1;
    // An error or a hang-up makes the descriptor ready for ever: sleep out
    // the rest so that the caller's loop does not spin.
    long long left = deadline - now_ms();
    if (left > 0) usleep((useconds_t)(left * 1000));
    return r < 0 ? -1 : 0;
}
