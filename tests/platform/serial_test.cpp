#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "platform/serial.h"
#include "tests/support/testenv.h"

namespace {
double now_s(clockid_t clock)
{
    struct timespec ts;
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A pseudo-terminal pair standing in for the device on "COM1".
struct Pty {
    int master = -1, slave = -1;
    std::string path;
    Pty()
    {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) path = ttyname(slave);
        setenv("PLNR_COM1", path.c_str(), 1);
    }
    ~Pty()
    {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
        unsetenv("PLNR_COM1");
    }
    std::string read_master(size_t n)
    {
        std::string s;
        while (s.size() < n) {
            struct pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 2000) != 1) break;
            char buf[256];
            ssize_t r = read(master, buf, std::min(sizeof buf, n - s.size()));
            if (r <= 0) break;
            s.append(buf, (size_t)r);
        }
        return s;
    }
};
}  // namespace

TEST(serial_Device, NamesMapToDevicesAndCanBeOverridden)
{
    unsetenv("PLNR_COM1");
    unsetenv("PLNR_LPT2");
    struct {
        const char *name, *dev;
    } cases[] = {{"COM1", "/dev/ttyS0"}, {"com4", "/dev/ttyS3"}, {"LPT1", "/dev/lp0"}, {"lpt2", "/dev/lp1"},
                 {"COM0", ""},           {"COM", ""},           {"COMX", ""},        {"PRN", ""},
                 {"COM1x", ""},          {"", ""}};
    for (auto &c : cases) EXPECT_EQ(pl_port_device(c.name), c.dev) << c.name;
    setenv("PLNR_COM1", "/dev/ttyUSB0", 1);
    setenv("PLNR_LPT2", "/dev/usb/lp0", 1);
    EXPECT_EQ(pl_port_device("COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(pl_port_device("LPT2"), "/dev/usb/lp0");
    EXPECT_EQ(pl_port_device("COM2"), "/dev/ttyS1");
    unsetenv("PLNR_COM1");
    unsetenv("PLNR_LPT2");
}

TEST(serial_Open, FailuresAreReported)
{
    std::string d = test_tempdir("serial");
    std::ofstream(d + "/plain") << "x";
    setenv("PLNR_COM2", (d + "/missing").c_str(), 1);
    EXPECT_EQ(pl_port_open("COM2"), -1);
    setenv("PLNR_COM2", (d + "/plain").c_str(), 1);
    EXPECT_EQ(pl_port_open("COM2"), -1);  // not a serial line
    unsetenv("PLNR_COM2");
    EXPECT_EQ(pl_port_open("AUX"), -1);
    EXPECT_EQ(pl_port_read(12345, nullptr, 1), -1);
    EXPECT_EQ(pl_port_waiting(12345), -1);
    EXPECT_EQ(pl_port_wait(12345, 0), -1);
}

TEST(serial_Pty, BytesSettingsAndExclusiveOpen)
{
    Pty pty;
    ASSERT_FALSE(pty.path.empty());
    int port = pl_port_open("COM1");
    ASSERT_GE(port, 0);
    close(pty.slave);
    pty.slave = -1;
    EXPECT_EQ(pl_port_open("COM1"), -1);  // held by us

    // The digitizer's two formats, as the tablet settings give them.
    struct {
        PL_PORTSTATE st;
        tcflag_t want, mask;
    } cases[] = {
        // A pseudo-terminal keeps 8 bits without parity whatever is asked;
        // speed and stop bits are applied.
        {{9600, 8, PL_PARITY_NONE, 1}, CS8, CSIZE | PARENB | PARODD | CSTOPB},
        {{9600, 7, PL_PARITY_ODD, 2}, CSTOPB, CSTOPB},
        {{19200, 7, PL_PARITY_EVEN, 1}, 0, CSTOPB},
    };
    for (auto &c : cases) {
        ASSERT_EQ(pl_port_set_state(port, &c.st), 1);
        struct termios tio;
        ASSERT_EQ(tcgetattr(pl_port_fd(port), &tio), 0);
        EXPECT_EQ(tio.c_cflag & c.mask, c.want);
        EXPECT_EQ(cfgetospeed(&tio), c.st.baud == 9600 ? (speed_t)B9600 : (speed_t)B19200);
        PL_PORTSTATE back;
        ASSERT_EQ(pl_port_get_state(port, &back), 1);
        EXPECT_EQ(back.baud, c.st.baud);
        EXPECT_EQ(back.data_bits, c.st.data_bits);
        EXPECT_EQ(back.parity, c.st.parity);
        EXPECT_EQ(back.stop_bits, c.st.stop_bits);
    }
    PL_PORTSTATE bad = {12345, 8, PL_PARITY_NONE, 1};
    EXPECT_EQ(pl_port_set_state(port, &bad), 0);
    bad = {9600, 9, PL_PARITY_NONE, 1};
    EXPECT_EQ(pl_port_set_state(port, &bad), 0);

    PL_PORTTIMEOUTS at_once = {PL_MAXDWORD, 0, 0, 0, 0};
    ASSERT_EQ(pl_port_set_timeouts(port, &at_once), 1);
    ASSERT_EQ(pl_port_purge(port, PL_PURGE_RX | PL_PURGE_TX), 1);

    // Nothing waiting: the read returns at once with nothing.
    char buf[64];
    double t0 = now_s(CLOCK_MONOTONIC);
    EXPECT_EQ(pl_port_waiting(port), 0);
    EXPECT_EQ(pl_port_read(port, buf, sizeof buf), 0);
    EXPECT_LT(now_s(CLOCK_MONOTONIC) - t0, 0.05);

    // Bytes written at the other end arrive through the port.
    const unsigned char packet[] = {0xC0, 0x00, 0x10, 0x00, 0x20, 0x7F};
    ASSERT_EQ(write(pty.master, packet, sizeof packet), (ssize_t)sizeof packet);
    ASSERT_EQ(pl_port_wait(port, 2000), 1);
    for (int i = 0; i < 100 && pl_port_waiting(port) < 6; ++i) usleep(1000);
    EXPECT_EQ(pl_port_waiting(port), 6);
    ASSERT_EQ(pl_port_read(port, buf, sizeof buf), 6);
    EXPECT_EQ(memcmp(buf, packet, 6), 0);

    // And the other way.
    EXPECT_EQ(pl_port_write(port, "PA0,0;", 6), 6);
    EXPECT_EQ(pty.read_master(6), "PA0,0;");

    // Purging drops what has arrived.
    ASSERT_EQ(write(pty.master, "junk", 4), 4);
    ASSERT_EQ(pl_port_wait(port, 2000), 1);
    usleep(20000);
    ASSERT_EQ(pl_port_purge(port, PL_PURGE_RX), 1);
    EXPECT_EQ(pl_port_waiting(port), 0);

    // A total read time-out waits that long for bytes that never come.
    PL_PORTTIMEOUTS total = {0, 0, 150, 0, 0};
    ASSERT_EQ(pl_port_set_timeouts(port, &total), 1);
    t0 = now_s(CLOCK_MONOTONIC);
    EXPECT_EQ(pl_port_read(port, buf, 4), 0);
    double waited = now_s(CLOCK_MONOTONIC) - t0;
    EXPECT_GE(waited, 0.14);
    EXPECT_LT(waited, 1.0);
    EXPECT_EQ(pl_port_clear_error(port), 0);
    pl_port_close(port);
    EXPECT_EQ(pl_port_fd(port), -1);
    int again = pl_port_open("COM1");
    EXPECT_GE(again, 0);
    pl_port_close(again);
}

TEST(serial_Pty, IdlePollingCostsLittleProcessorTime)
{
    Pty pty;
    int port = pl_port_open("COM1");
    ASSERT_GE(port, 0);
    // The message loop's poll: wait a few ms, look at what is waiting. A
    // spinning poll shows as far more rounds than the waits allow; the
    // processor share is only a loose second check, as a loaded machine
    // stretches both clocks.
    auto run = [&](double seconds, int *rounds) {
        double w0 = now_s(CLOCK_MONOTONIC), c0 = now_s(CLOCK_THREAD_CPUTIME_ID);
        *rounds = 0;
        while (now_s(CLOCK_MONOTONIC) - w0 < seconds) {
            if (pl_port_wait(port, 5) == 1) {
                char buf[1024];
                pl_port_read(port, buf, sizeof buf);
            }
            ++*rounds;
        }
        return (now_s(CLOCK_THREAD_CPUTIME_ID) - c0) / (now_s(CLOCK_MONOTONIC) - w0);
    };
    int rounds = 0;
    EXPECT_LT(run(0.5, &rounds), 0.25);
    EXPECT_LE(rounds, 101);
    // A line whose other end has gone must not make the loop spin either.
    close(pty.slave);
    pty.slave = -1;
    close(pty.master);
    pty.master = -1;
    EXPECT_LT(run(0.3, &rounds), 0.25);
    EXPECT_LE(rounds, 61);
    pl_port_close(port);
}

TEST(serial_Lpt, ParallelPortTakesBytes)
{
    // A file stands in for the printer device.
    std::string d = test_tempdir("lpt");
    std::string dev = d + "/lp0";
    std::ofstream(dev) << "";
    setenv("PLNR_LPT1", dev.c_str(), 1);
    int port = pl_port_open("LPT1");
    ASSERT_GE(port, 0);
    EXPECT_EQ(pl_port_open("LPT1"), -1);  // one user at a time
    EXPECT_EQ(pl_port_write(port, "IN;SP1;", 7), 7);
    EXPECT_EQ(pl_port_waiting(port), 0);
    PL_PORTSTATE st = {9600, 8, PL_PARITY_NONE, 1};
    EXPECT_EQ(pl_port_set_state(port, &st), 0);  // no line to set
    pl_port_close(port);
    EXPECT_EQ(read_file_bytes(dev), "IN;SP1;");
    setenv("PLNR_LPT1", (d + "/missing/lp0").c_str(), 1);
    EXPECT_EQ(pl_port_open("LPT1"), -1);
    unsetenv("PLNR_LPT1");
}
