#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/window.h"
#include "shell/loop.h"
#include "shell/mainwnd.h"
#include "shell/standin_log.h"
#include "tests/shell/mainwnd_support.h"
#include "tests/support/testenv.h"

namespace {

double cpu_seconds() { return (double)std::clock() / CLOCKS_PER_SEC; }

double wall_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int count_of(const char *name)
{
    int n = 0;
    for (const std::string &c : standin_calls()) n += c == name;
    return n;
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
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    double cpu_start = 0, wall_start = 0;
    int dispatched_before = 0;
    run_plnr(dir, {[&] {
        dispatched_before = count_of("dig_dispatchpacket");
        dig_handle = fds[0];
        ASSERT_EQ(write(fds[1], "PKT", 3), 3);
        cpu_start = cpu_seconds();
        wall_start = wall_seconds();
        // The loop now polls; a timer ends the run after a while of nothing.
        pl_set_timer(hwnd_main, 7, 400, stop_loop);
        pl_post_message(hwnd_main, WM_NULL, 0, 0);
    }}, false);
    close(fds[1]);
    EXPECT_EQ(dig_handle, -1);  // closed by the shut-down
    EXPECT_EQ(count_of("dig_dispatchpacket") - dispatched_before, 1);
    EXPECT_EQ(dig_inlen, 0);
    double wall = wall_at_end - wall_start, cpu = cpu_at_end - cpu_start;
    EXPECT_GT(wall, 0.35);
    EXPECT_LT(cpu, wall * 0.5) << "the loop spins while the port is open";
}

TEST(MessageLoop, BytesBeyondTheBufferAreDropped)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string data(100, 'x');
    ASSERT_EQ(write(fds[1], data.data(), data.size()), (ssize_t)data.size());
    dig_handle = fds[0];
    dig_inlen = 1000;
    poll_digitizer(5);
    EXPECT_EQ(dig_inlen, DIG_BUFSIZE);
    // Nothing left waiting: the poll returns after its wait with nothing.
    poll_digitizer(5);
    EXPECT_EQ(dig_inlen, DIG_BUFSIZE);
    dig_inlen = 0;
    dig_handle = -1;
    close(fds[0]);
    close(fds[1]);
}

TEST(MessageLoop, HungUpPortDoesNotSpin)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[1]);
    dig_handle = fds[0];
    double w0 = wall_seconds();
    for (int i = 0; i < 20; i++) poll_digitizer(5);
    EXPECT_GT(wall_seconds() - w0, 0.08);
    dig_handle = -1;
    close(fds[0]);
}
