/*
 * Runs the whole program in a fresh folder and counts, through hooks, the redraw messages sent to
 * the idle mode and the project files opened. Call viewrun_progdir first for the program path,
 * switch the counters on, then pass the path to viewrun_run. A step must read the redraw count
 * itself, since viewrun_run sets it back to zero before it returns.
 */
#include "tests/support/viewrun.h"

#include <sys/stat.h>

#include "model/section.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

int viewrun_redraws = 0, viewrun_opens = 0;

namespace {

int counting_idle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_REDRAWMODE) viewrun_redraws++;
    return mp_idle(hwnd, msg, wp, lp);
}

void count_open(const char *, int) { viewrun_opens++; }

}  // namespace

std::string viewrun_progdir(const char *tag, const std::vector<std::string> &settings, std::string *prog)
{
    std::string dir = test_tempdir(tag);
    *prog = dir + "/PROG";
    mkdir(prog->c_str(), 0700);
    std::vector<std::string> lines = {"[SETTINGS]",   "window_show=0",      "window_x=20",
                                      "window_y=30", "window_width=800", "window_height=600"};
    // The extra lines follow the window keys, so plain keys among them still belong to [SETTINGS].
    lines.insert(lines.end(), settings.begin(), settings.end());
    write_ini(*prog, lines);
    td_dialog_clear();
    td_msgbox_clear();
    return dir;
}

int viewrun_run(const std::string &prog, const std::vector<std::function<void()>> &steps)
{
    int rc = run_plnr(prog + "/", steps);
    viewrun_count_redraws(0);
    return rc;
}

void viewrun_count_redraws(int on)
{
    viewrun_redraws = 0;
    mode_override(MODE_IDLE, on ? counting_idle : nullptr);
}

void viewrun_count_opens(int on)
{
    viewrun_opens = 0;
    open_storefile_hook = on ? count_open : nullptr;
}
