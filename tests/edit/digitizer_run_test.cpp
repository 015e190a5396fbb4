// The tablet run end to end over a pseudo-terminal given as "COM1": the
// port state asked for, a missing device, the cursor, the buttons, the
// pause, and an outline and a polygon item closed without their question.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "import/digitizer.h"
#include "model/project.h"
#include "project/projopen.h"
#include "platform/cursor.h"
#include "platform/dialog_driver.h"
#include "platform/window.h"
#include "platform/message.h"
#include "services/ini.h"
#include "shell/loop.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "tests/edit/addroof_support.h"
#include "view/transform.h"

namespace {

// The far end of "COM1".
struct Tablet {
    int master = -1, slave = -1;
    std::string device;
    Tablet()
    {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
        device = ttyname(slave);
        setenv("PLNR_COM1", device.c_str(), 1);
    }
    ~Tablet()
    {
        unsetenv("PLNR_COM1");
        if (slave != -1) close(slave);
        if (master != -1) close(master);
    }
    // A binary packet at tablet counts (x, y) with a button (-1 none).
    void send(int x, int y, int button)
    {
        unsigned char b[6] = {(unsigned char)(0x80 | (x >> 14 & 3)), (unsigned char)(x >> 7 & 0x7F),
                              (unsigned char)(x & 0x7F), (unsigned char)(y >> 14 & 3),
                              (unsigned char)(y >> 7 & 0x7F), (unsigned char)(y & 0x7F)};
        if (button >= 0) b[0] |= (unsigned char)(0x40 | button << 2);
        ASSERT_EQ(write(master, b, 6), 6);
    }
};

// While the port is open the loop polls it and never idles, so the steps
// that follow its opening run from a timer; the last tick closes the
// program.
std::vector<std::function<void()>> *timed;
size_t timed_next;

void tick(HWND hwnd, UINT, uintptr_t id, DWORD)
{
    if (timed_next < timed->size()) {
        (*timed)[timed_next++]();
        return;
    }
    pl_kill_timer(hwnd, id);
    pl_post_message(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// A step that puts the tablet into use in the given format, as OK of
// Setup Digitizer does, and hands the rest to the timer.
void open_tablet(ARRUN &r, int format, std::vector<std::function<void()>> *rest, int *opened)
{
    r.steps.push_back([format, rest, opened] {
        ini_putint("usedig", 1);
        ini_putint("digformat", format);
        *opened = apply_commsettings();
        timed = rest;
        timed_next = 0;
        pl_set_timer(hwnd_main, 9, 30, tick);
        // Leaves the idle wait, which would otherwise end the run here.
        pl_post_message(hwnd_main, WM_NULL, 0, 0);
    });
}

// Tablet counts of a world point of the default 30 x 36 in tablet.
int tx(double wx) { return (int)lround((3600.0 - wx) * 10.0); }
int ty(double wy) { return (int)lround((3000.0 - wy) * 10.0); }

}  // namespace

TEST(DigitizerRun, PortStateFollowsTheFormat)
{
    for (int format : {1, 0}) {
        SCOPED_TRACE(format);
        Tablet tab;
        ASSERT_NE(tab.master, -1);
        ARRUN r = ar_setup("dig_state");
        termios t{};
        int handle = -1, opened = -1;
        std::vector<std::function<void()>> rest = {[&] {
            handle = dig_handle;
            tcgetattr(tab.slave, &t);
        }};
        open_tablet(r, format, &rest, &opened);
        EXPECT_EQ(ar_run(r), 0);
        EXPECT_TRUE(ar_messages().empty());
        EXPECT_EQ(opened, 1);
        EXPECT_NE(handle, -1);
        EXPECT_EQ(dig_handle, -1) << "closed at exit";
        EXPECT_EQ(cfgetispeed(&t), (speed_t)B9600);
        // A pseudo-terminal takes 7O2 without keeping it: only 8N1 reads back.
        if (format) {
            EXPECT_EQ(t.c_cflag & CSIZE, (tcflag_t)CS8);
            EXPECT_FALSE(t.c_cflag & PARENB);
            EXPECT_FALSE(t.c_cflag & CSTOPB);
        }
    }
}

TEST(DigitizerRun, AMissingDeviceIsReportedAndTheProgramRunsOn)
{
    setenv("PLNR_COM1", "/nonexistent/tty", 1);
    ARRUN r = ar_setup("dig_missing", {"usedig=1"});
    bool running = false;
    r.steps.push_back([&] { running = hwnd_main != nullptr; });
    EXPECT_EQ(ar_run(r), 0);
    unsetenv("PLNR_COM1");
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"ERROR(open_digitizer): OpenComm() failed."});
    EXPECT_TRUE(running);
    EXPECT_EQ(dig_handle, -1);
}

TEST(DigitizerRun, PuckAndButtonsDriveTheProgram)
{
    Tablet tab;
    ASSERT_NE(tab.master, -1);
    ARRUN r = ar_setup("dig_run");
    std::vector<std::function<void()>> rest;
    int opened = -1;
    open_tablet(r, 1, &rest, &opened);
    auto step = [&](std::function<void()> f) { rest.push_back(std::move(f)); };
    // Ticks in which the loop reads and dispatches what was written.
    auto settle = [&] {
        for (int i = 0; i < 3; i++) step([] {});
    };
    pnt a{}, b{}, c{};
    int snap_before = -1, snap_after = -1, mode_pressed = -1, mode_busy = -1, mode_after = -1;
    int px = -1, py = -1, cx = 0, cy = 0, paused_snap = -1, mode_noproject = -1, left = -1;
    int item_mode = -1, item_mode_arc = -1, mode_item_closed = -1;
    bool closed = false;
    std::vector<SHPREC> outline, items;
    std::string clicked;
    step([&] {
        // Three corners well inside the view.
        double x0, y0, x1, y1;
        screentoworld(draw_left + 100, draw_top + 100, &x0, &y0);
        screentoworld(draw_left + 300, draw_top + 250, &x1, &y1);
        a = {x0, y0};
        b = {x1, y0};
        c = {x1, y1};
        snap_before = pointsnap_on;
        tab.send(tx(a.x), ty(a.y), 0);  // point snap toggled once
        tab.send(tx(a.x), ty(a.y), 0);  // held: nothing
        tab.send(tx(a.x), ty(a.y), -1);
    });
    settle();
    step([&] {
        snap_after = pointsnap_on;
        pointsnap_on = 0;
        worldtoscreen(a.x, a.y, &px, &py);
        POINT p{};
        pl_get_cursor_pos(&p);
        pl_screen_to_client(hwnd_main, &p);
        cx = p.x, cy = p.y;
        ar_queue_addroofdlg(nullptr);
        tab.send(tx(a.x), ty(a.y), 12);  // Add Roof Section from idle
        tab.send(tx(a.x), ty(a.y), -1);
    });
    settle();
    step([&] {
        mode_pressed = cur_mode;
        tab.send(tx(a.x), ty(a.y), 12);  // a running command: nothing
        tab.send(tx(a.x), ty(a.y), -1);
        tab.send(tx(a.x), ty(a.y), 1);
        tab.send(tx(a.x), ty(a.y), -1);
        tab.send(tx(b.x), ty(b.y), 1);
        tab.send(tx(b.x), ty(b.y), -1);
    });
    settle();
    step([&] {
        mode_busy = cur_mode;
        // Paused: a click does nothing until the pause button again.
        tab.send(tx(c.x), ty(c.y), 15);
        tab.send(tx(c.x), ty(c.y), -1);
        tab.send(tx(c.x), ty(c.y), 0);
        tab.send(tx(c.x), ty(c.y), -1);
    });
    settle();
    step([&] {
        paused_snap = pointsnap_on;
        tab.send(tx(c.x), ty(c.y), 15);
        tab.send(tx(c.x), ty(c.y), -1);
        tab.send(tx(c.x), ty(c.y), 1);
        tab.send(tx(c.x), ty(c.y), -1);
        tab.send(tx(c.x), ty(c.y), 5);  // close Horizontal, no strip
        tab.send(tx(c.x), ty(c.y), -1);
    });
    settle();
    step([&] {
        mode_after = cur_mode;
        outline = ar_outline(r.proj, "FILE01");
        // A polygon item: its points by button 1; the arc button does not
        // close a polygon, the Vertical one does without asking.
        td_dialog_queue_answer("AddObjectDlg", [](HWND dlg, int st, void *) {
            if (st == 0) td_dlg_press(dlg, 102);
            return 0;
        }, nullptr);
        // One item only: the command does not repeat.
        for (int i = 0; i < REPEAT_COUNT; i++) repeat_flags[i] = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 2820, 0);
    });
    settle();
    step([&] {
        item_mode = cur_mode;
        for (const pnt &p : {a, b, c}) {
            tab.send(tx(p.x), ty(p.y), 1);
            tab.send(tx(p.x), ty(p.y), -1);
        }
        tab.send(tx(c.x), ty(c.y), 10);
        tab.send(tx(c.x), ty(c.y), -1);
    });
    settle();
    step([&] {
        item_mode_arc = cur_mode;
        tab.send(tx(c.x), ty(c.y), 7);
        tab.send(tx(c.x), ty(c.y), -1);
    });
    settle();
    step([&] {
        mode_item_closed = cur_mode;
        items = ar_list(r.proj, "FILE01", 2);
        close_project();
    });
    settle();
    step([&] {
        closed = !proj_open;
        tab.send(tx(a.x), ty(a.y), 12);  // no project: read and dropped
        tab.send(tx(a.x), ty(a.y), -1);
    });
    settle();
    step([&] {
        mode_noproject = cur_mode;
        left = dig_inlen;
    });
    EXPECT_EQ(ar_run(r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(snap_after, !snap_before);
    EXPECT_EQ(cx, px);
    EXPECT_EQ(cy, py);
    EXPECT_EQ(mode_pressed, MODE_ADDROOF);
    EXPECT_EQ(mode_busy, MODE_ADDROOF);
    EXPECT_EQ(paused_snap, 0) << "paused: the button did nothing";
    EXPECT_EQ(mode_after, 0);
    EXPECT_TRUE(ar_strips_seen.empty()) << "closed without asking";
    ASSERT_EQ(outline.size(), 3u);
    // The start moved under the last corner: the closing edge runs level.
    EXPECT_NEAR(outline[0].y, outline[2].y, 1e-3);
    EXPECT_GT(fabs(outline[0].x - outline[2].x), 1.0);
    EXPECT_EQ(item_mode, MODE_POLYAREA);
    EXPECT_EQ(item_mode_arc, MODE_POLYAREA) << "an arc does not close a polygon item";
    EXPECT_EQ(mode_item_closed, 0);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items.back().attr, 22);
    EXPECT_TRUE(ar_strips_seen.empty()) << "the item closed without asking";
    EXPECT_TRUE(closed);
    EXPECT_EQ(mode_noproject, 0);
    EXPECT_EQ(left, 0);
}
