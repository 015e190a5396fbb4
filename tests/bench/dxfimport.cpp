// Import DXF Image with "Automatically Create Roof Sections", run as a user
// runs it (the whole program, its open and options dialogs answered), on
// drawings of 60, 120, 240 and 480 closed outlines: the command's time and
// its growth per doubling, the syncs it asks for, and for 480 outlines the
// command beside what it cannot do without: reading the file and one full
// redraw of the result. Before any figure, each run checks that no message
// box was raised and that the project is whole (every outline a section
// with its shape file holding the outline); otherwise it fails.
// Run: build/bench/bench_dxfimport
// Aims: growth at most 2.3x per doubling; the command for 480 outlines
// within 3x of (read + full redraw); at most one sync per changed file; and
// beside another program writing to the same disk, about as fast as quiet.
// Beside them, the floor no import can go below: the files the command
// changed, made anew and synced by a plain loop (ratio_480_to_floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "import/dxf.h"
#include "import/opendlg.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "shell/filecmds.h"
#include "services/handles.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/viewrun.h"
#include "tests/support/dxfanswers.h"
#include "view/redraw.h"

// Every sync of the process is counted; the program's own calls reach the
// kernel through these.
static std::atomic<long> syncs{0};
extern "C" int fsync(int fd)
{
    syncs++;
    return (int)syscall(SYS_fsync, fd);
}
extern "C" int fdatasync(int fd)
{
    syncs++;
    return (int)syscall(SYS_fdatasync, fd);
}
extern "C" int syncfs(int fd)
{
    syncs++;
    return (int)syscall(SYS_syncfs, fd);
}

namespace {

// n squares of 40 drawing units on layer SHAPE, 25 to a row.
void write_drawing(const std::string &path, int n)
{
    std::string s = "  0\nSECTION\n  2\nENTITIES\n";
    char b[400];
    for (int i = 0; i < n; i++) {
        double x = 50.0 * (i % 25), y = 50.0 * (i / 25);
        snprintf(b, sizeof b,
                 "  0\nLWPOLYLINE\n  8\nSHAPE\n 70\n1\n 10\n%g\n 20\n%g\n 10\n%g\n 20\n%g\n 10\n%g\n 20\n%g\n"
                 " 10\n%g\n 20\n%g\n",
                 x, y, x + 40, y, x + 40, y + 40, x, y + 40);
        s += b;
    }
    s += "  0\nENDSEC\n  0\nEOF\n";
    std::ofstream(path, std::ios::binary) << s;
}

struct RUN {
    double command = 0, read = 0, redraw = 0, files = 0;
    long syncs = 0;
    std::string fault;  // why the run does not count, "" when it does
};

std::string dir;

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Every outline a section, listed and hung under the root, its shape file
// holding the square's four corners.
std::string whole(int n)
{
    if (sec_livecount() != n + 1) return "sections: " + std::to_string(sec_livecount()) + ", not " + std::to_string(n + 1);
    SECREC root, child;
    if (s_first_rec(&root) != 1) return "no root";
    int hung = 0;
    child = root;
    for (int more = s_first_child(&child); more > 0; more = s_next_sibling(&child)) {
        hung++;
        if (!enter_sect(0, child.file)) return std::string("cannot enter ") + child.file;
        int pts = 0;
        SHPREC rec;
        for (int r = f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &rec); r != -1; r = f_next_rec(SHP_OUTLINE, &rec))
            pts++;
        leave_sect(0);
        if (pts != 4) return std::string(child.file) + " holds " + std::to_string(pts) + " outline points";
    }
    if (hung != n) return std::to_string(hung) + " sections hung under the root";
    return "";
}

std::chrono::steady_clock::time_point t0;
long s0;

// The files of folder changed since the command began, made anew in a
// folder of their own by a plain loop (each written whole, then each
// synced, then the folder): what making them durable costs at the least.
// Seconds, or -1 when the copy failed.
double files_floor(const std::string &folder, std::chrono::system_clock::time_point began)
{
    std::vector<std::pair<std::string, std::string>> files;
    DIR *d = opendir(folder.c_str());
    if (!d) return -1;
    while (dirent *e = readdir(d)) {
        std::string path = folder + "/" + e->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        auto changed = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        if (changed < began) continue;
        std::ifstream in(path, std::ios::binary);
        files.emplace_back(e->d_name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    closedir(d);
    std::string to = dir + "/floor";
    mkdir(to.c_str(), 0755);
    auto f0 = std::chrono::steady_clock::now();
    std::vector<int> fds;
    bool ok = !files.empty();
    for (const auto &f : files) {
        int fd = open((to + "/" + f.first).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, f.second.data(), f.second.size()) != (ssize_t)f.second.size()) ok = false;
        if (fd >= 0) fds.push_back(fd);
    }
    for (int fd : fds) ok = ::fsync(fd) == 0 && ok, close(fd);
    int dfd = open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = dfd >= 0 && ::fsync(dfd) == 0 && ok;
    if (dfd >= 0) close(dfd);
    double t = since(f0);
    return ok ? t : -1;
}

RUN import_once(int n)
{
    static RUN r;
    static int outlines;
    static std::chrono::system_clock::time_point began;
    r = RUN{};
    outlines = n;
    std::string prog;
    dir = viewrun_progdir(("bench-dxfimport-" + std::to_string(n)).c_str(), {"preview_show=0"}, &prog);
    write_drawing(dir + "/plan.dxf", n);
    std::vector<std::function<void()>> steps = {
        open_project_step(dir, "ROOF1"),
        [] {
            import_usepath = 1;
            snprintf(import_path, sizeof import_path, "%s", dir.c_str());
            queue_dxfimport_answers();
            td_msgbox_clear();
            // What the set-up wrote (the program folder, the drawing, the
            // project opened) is flushed now, not by the command's sync.
            ::sync();
            s0 = syncs;
            began = std::chrono::system_clock::now() - std::chrono::milliseconds(5);
            t0 = std::chrono::steady_clock::now();
            td_menu_choose(hwnd_main, 6910);
        },
        [] {
            // The command ran before the loop came back to idle.
            r.command = since(t0);
            r.syncs = syncs - s0;
            std::vector<std::string> m = msgbox_texts();
            if (!m.empty()) r.fault = "message: " + m[0];
            else r.fault = whole(outlines);
            if (!r.fault.empty()) return;
            // What the command cannot do without: the file read, the
            // result drawn once.
            DXFLIST kept = dxf_list;
            dxf_list = DXFLIST{nullptr, nullptr};
            int truncated = 0;
            t0 = std::chrono::steady_clock::now();
            readin_dxffile((dir + "/plan.dxf").c_str(), 0, &truncated);
            r.read = since(t0);
            free_dxflist();
            free_dxfsections();
            dxf_list = kept;
            t0 = std::chrono::steady_clock::now();
            full_redraw(hwnd_main);
            r.redraw = since(t0);
            r.files = files_floor(std::string(proj_dir) + proj_name + ".DIR", began);
            if (r.files < 0) r.fault = "the files the command changed could not be copied";
        }};
    if (run_plnr(prog + "/", steps) != 0 && r.fault.empty()) r.fault = "the program did not end cleanly";
    return r;
}

// Another program writing to the same disk meanwhile, never syncing: 8 MB
// at a time, starting again every 400 MB, for at most two minutes.
struct BusyWriter {
    pid_t pid = -1;
    explicit BusyWriter(const std::string &path)
    {
        pid = fork();
        if (pid != 0) return;
        std::vector<char> chunk(8 << 20, 'x');
        auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < end) {
            FILE *f = fopen(path.c_str(), "wb");
            if (!f) _exit(1);
            for (int k = 0; k < 50; k++) fwrite(chunk.data(), 1, chunk.size(), f);
            fclose(f);
        }
        _exit(0);
    }
    ~BusyWriter()
    {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

RUN best_of(int n, int runs)
{
    RUN best;
    best.command = 1e30;
    for (int i = 0; i < runs; i++) {
        RUN r = import_once(n);
        if (!r.fault.empty()) return r;
        if (r.command < best.command) best.command = r.command, best.syncs = r.syncs;
        best.read = i ? std::min(best.read, r.read) : r.read;
        best.redraw = i ? std::min(best.redraw, r.redraw) : r.redraw;
        best.files = i ? std::min(best.files, r.files) : r.files;
    }
    return best;
}

void BM_ImportDxfSections(benchmark::State &state)
{
    const int sizes[] = {60, 120, 240, 480};
    RUN runs[4];
    for (auto _ : state) {
        for (int i = 0; i < 4; i++) {
            runs[i] = best_of(sizes[i], 5);
            if (!runs[i].fault.empty()) {
                state.SkipWithError(("at " + std::to_string(sizes[i]) + " outlines: " + runs[i].fault).c_str());
                return;
            }
        }
    }
    double growth = 0;
    for (int i = 0; i < 4; i++) {
        std::string n = std::to_string(sizes[i]);
        state.counters["ms_" + n] = runs[i].command * 1e3;
        state.counters["syncs_" + n] = (double)runs[i].syncs;
        if (i) growth = std::max(growth, runs[i].command / runs[i - 1].command);
    }
    state.counters["growth_per_doubling_max"] = growth;
    state.counters["read_ms_480"] = runs[3].read * 1e3;
    state.counters["redraw_ms_480"] = runs[3].redraw * 1e3;
    state.counters["ratio_480_to_read_and_redraw"] = runs[3].command / (runs[3].read + runs[3].redraw);
    state.counters["files_ms_480"] = runs[3].files * 1e3;
    state.counters["ratio_480_to_floor"] = runs[3].command / (runs[3].read + runs[3].redraw + runs[3].files);
}

// The 480-outline command beside another program's unsynced writes to the
// same disk: what it waits for should be its own files only.
void BM_ImportDxfSectionsBesideAWriter(benchmark::State &state)
{
    RUN quiet, busy;
    for (auto _ : state) {
        quiet = best_of(480, 5);
        if (quiet.fault.empty()) {
            std::string unused;
            std::string scratch = viewrun_progdir("bench-dxfimport-writer", {}, &unused) + "/busy.bin";
            BusyWriter writer(scratch);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            busy = best_of(480, 5);
        }
        std::string fault = !quiet.fault.empty() ? quiet.fault : busy.fault;
        if (!fault.empty()) {
            state.SkipWithError(("at 480 outlines: " + fault).c_str());
            return;
        }
    }
    state.counters["quiet_ms"] = quiet.command * 1e3;
    state.counters["beside_writer_ms"] = busy.command * 1e3;
    state.counters["beside_writer_vs_quiet"] = busy.command / quiet.command;
    state.counters["beside_writer_to_read_and_redraw"] = busy.command / (busy.read + busy.redraw);
}

}  // namespace

BENCHMARK(BM_ImportDxfSections)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportDxfSectionsBesideAWriter)->Unit(benchmark::kMillisecond)->Iterations(1);
