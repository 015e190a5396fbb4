#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/message.h"
#include "platform/serial.h"
#include "platform/window.h"
#include "services/handles.h"
#include "import/digitizer.h"
#include "shell/loop.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

// A pseudo-terminal standing in for the tablet's line: the port "COM1"
// opens its far end.
struct FakeLine {
    int master = -1, slave = -1;
    FakeLine()
    {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
        setenv("PLNR_COM1", ttyname(slave), 1);
    }
    ~FakeLine()
    {
        unsetenv("PLNR_COM1");
        if (slave != -1) close(slave);
        hang_up();
    }
    void hang_up()
    {
        if (master != -1) close(master);
        master = -1;
    }
    int open_port() { return master == -1 ? -1 : pl_port_open("COM1"); }
};

double cpu_seconds() { return (double)std::clock() / CLOCKS_PER_SEC; }

double wall_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double cpu_at_end, wall_at_end;
void stop_loop(HWND hwnd, UINT, uintptr_t id, DWORD)
{
    pl_kill_timer(hwnd, id);
    cpu_at_end = cpu_seconds();
    wall_at_end = wall_seconds();
    pl_post_message(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

TEST(MessageLoop, PortBytesBecomeADigitizerMessageWithoutSpinning)
{
    std::string dir = test_tempdir("port");
    FakeLine line;
    int port = line.open_port();
    ASSERT_NE(port, -1);
    double cpu_start = 0, wall_start = 0;
    run_plnr(dir, {[&] {
        dig_handle = port;
        dig_format = DIG_BINARY;
        dig_held = 0;
        // One packet holding button 1: decoded (without a project, dropped).
        const unsigned char packet[6] = {0xC4, 0, 0, 0, 0, 0};
        ASSERT_EQ(write(line.master, packet, 6), 6);
        cpu_start = cpu_seconds();
        wall_start = wall_seconds();
        // The loop now polls; a timer ends the run after a while of nothing.
        pl_set_timer(hwnd_main, 7, 400, stop_loop);
        pl_post_message(hwnd_main, WM_NULL, 0, 0);
    }}, false);
    EXPECT_EQ(dig_handle, -1);  // closed by the shut-down
    EXPECT_EQ(dig_held, 2) << "the packet was dispatched and decoded";
    EXPECT_EQ(dig_inlen, 0);
    double wall = wall_at_end - wall_start, cpu = cpu_at_end - cpu_start;
    EXPECT_GT(wall, 0.35);
    EXPECT_LT(cpu, wall * 0.5) << "the loop spins while the port is open";
}

TEST(MessageLoop, BytesBeyondTheBufferAreDropped)
{
    FakeLine line;
    dig_handle = line.open_port();
    ASSERT_NE(dig_handle, -1);
    std::string data(100, 'x');
    ASSERT_EQ(write(line.master, data.data(), data.size()), (ssize_t)data.size());
    // Records of the ASCII format: the buffer starts with a whole one, so
    // it is not a full buffer of noise and stays as it is.
    dig_format = DIG_ASCII;
    dig_inbuf[0] = 13;
    dig_inlen = 1000;
    for (int i = 0; i < 20 && dig_inlen < DIG_BUFSIZE; i++) poll_digitizer(5);
    EXPECT_EQ(dig_inlen, DIG_BUFSIZE);
    EXPECT_EQ(std::string((const char *)dig_inbuf + 1000, 24), std::string(24, 'x'));
    // What did not fit is gone, not kept for later.
    dig_inlen = 0;
    for (int i = 0; i < 5; i++) poll_digitizer(5);
    EXPECT_EQ(dig_inlen, 0);
    pl_port_close(dig_handle);
    dig_handle = -1;
}

TEST(MessageLoop, HungUpPortDoesNotSpin)
{
    FakeLine line;
    dig_handle = line.open_port();
    ASSERT_NE(dig_handle, -1);
    line.hang_up();
    double w0 = wall_seconds();
    for (int i = 0; i < 20; i++) poll_digitizer(5);
    EXPECT_GT(wall_seconds() - w0, 0.08);
    pl_port_close(dig_handle);
    dig_handle = -1;
}
