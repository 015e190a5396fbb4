// Start-up of the whole program up to its first wait for input, where it
// is closed (offscreen, one process each run, its settings saved as at
// every exit), beside a minimal Qt Widgets program started and closed the
// same way, the programs run by turns. Aim: within 1.3x. "first" 1 starts
// without a settings file, as a first start does. The program's first
// window built directly on Qt runs in the same turns: what Qt alone costs
// to show that window ("floor"), beside which the rest is the program's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

// A program folder of our own: the program and its data files, copied.
std::string program_folder()
{
    static std::string dir;
    if (!dir.empty()) return dir;
    dir = test_tempdir("bench-startup") + "/PROG";
    fs::create_directories(dir);
    for (const auto &e : fs::directory_iterator(PLNR_BIN_DIR))
        if (e.is_regular_file()) fs::copy_file(e.path(), dir + "/" + e.path().filename().string(),
                                               fs::copy_options::overwrite_existing);
    return dir;
}

struct Run {
    double wall = 0, cpu = 0;
    bool ok = false;
};

// One whole process, killed after 30 s (a message box waits forever).
Run run(const std::string &exe, const std::string &cwd)
{
    Run r;
    auto t0 = clk::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("PLNR_EXIT_AT_IDLE", "1", 1);
        execl(exe.c_str(), exe.c_str(), (char *)nullptr);
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    // Waited for, not polled: a parent waking every few hundred
    // microseconds added milliseconds to both programs alike and so made
    // the ratio look smaller than it is.
    bool ended = false;
    int fd = (int)syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        struct pollfd pf = {fd, POLLIN, 0};
        int n;
        while ((n = poll(&pf, 1, 30000)) < 0 && errno == EINTR) {
        }
        ended = n > 0;
        close(fd);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &ru);
        return r;
    }
    wait4(pid, &status, 0, &ru);
    r.wall = std::chrono::duration<double>(clk::now() - t0).count();
    r.cpu = ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One program's runs.
struct Series {
    std::vector<double> wall, cpu;
    void add(const Run &r) { wall.push_back(r.wall), cpu.push_back(r.cpu); }
    double wall_median() const { return median(wall); }
    double cpu_median() const { return median(cpu); }
};

void BM_StartupBesideQt(benchmark::State &state)
{
    bool first = state.range(0) == 1;
    std::string dir = program_folder(), ini = dir + "/PLNR.INI";
    std::string plnr_exe = dir + "/plnr", qt_exe = PLNR_MINIMALQT, floor_exe = PLNR_FLOORQT;
    // Settings as a later start finds them: those the program wrote.
    if (!first && !fs::exists(ini) && !run(plnr_exe, dir).ok) {
        state.SkipWithError("the program did not start");
        return;
    }
    Series plnr, qt, floor;
    for (auto _ : state) {
        if (first) fs::remove(ini);
        Run q = run(qt_exe, dir), f = run(floor_exe, dir), p = run(plnr_exe, dir);
        if (!q.ok || !f.ok || !p.ok) {
            state.SkipWithError(!p.ok ? "the program did not reach its first idle and end by itself"
                                      : "a Qt reference program failed or never painted its window");
            return;
        }
        qt.add(q), floor.add(f), plnr.add(p);
    }
    state.counters["ini_bytes"] = fs::exists(ini) ? (double)fs::file_size(ini) : 0;
    state.counters["plnr_ms"] = plnr.wall_median() * 1000;
    state.counters["qt_ms"] = qt.wall_median() * 1000;
    state.counters["vs_qt_wall"] = plnr.wall_median() / qt.wall_median();
    state.counters["vs_qt_cpu"] = plnr.cpu_median() / qt.cpu_median();
    state.counters["floor_ms"] = floor.wall_median() * 1000;
    state.counters["floor_vs_qt_wall"] = floor.wall_median() / qt.wall_median();
    state.counters["vs_floor_wall"] = plnr.wall_median() / floor.wall_median();
    state.counters["vs_floor_cpu"] = plnr.cpu_median() / floor.cpu_median();
}

}  // namespace

BENCHMARK(BM_StartupBesideQt)->ArgName("first")->Arg(0)->Arg(1)->Iterations(41)->Unit(benchmark::kMillisecond);
