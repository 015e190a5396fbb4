// Save As of a generated project of 1,000 and 5,000 sections from one
// folder on the disk to another, beside what it cannot do without: "cp -r"
// of the folder and a sync of every file copied ("sync" given the files),
// by turns in one run (medians). Before a figure each run checks that no
// message box was raised and that the copy holds every file of the
// project, byte for byte.
// Run: build/bench/bench_saveas
// Aim: "vs_cp_sync" at most 1.2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "project/projfolder.h"
#include "platform/testdrv.h"
#include "tests/bench/benchcheck.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool run(const std::string &cmd) { return std::system(cmd.c_str()) == 0; }

void BM_SaveAsBesideCopyAndSync(benchmark::State &state)
{
    int n = (int)state.range(0);
    std::string fault = prepare_project(n, 800, 600);
    if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    char made[STORE_PATHLEN];
    proj_filepath("", made, sizeof made);
    // The source on the disk, without the open project's lock.
    std::string base = std::string(P_tmpdir) + "/plnr-bench-saveas-" + std::to_string(getpid());
    std::string src = base + "/SRC.DIR", dst = base + "/COPY.DIR", ref = base + "/REF.DIR";
    if (!run("rm -rf '" + base + "' && mkdir -p '" + base + "' && cp -r '" + made + "' '" + src + "' && rm -f '" +
             src + "'/*.LOK '" + src + "'/COMMIT.MRK && sync")) {
        state.SkipWithError("could not make the source folder");
        return;
    }
    td_msgbox_clear();
    std::vector<double> ours, theirs;
    bool ok = true;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ok = ok && saveas(src.c_str(), dst.c_str(), "COPY") == 1;
        ours.push_back(seconds_since(t0));
        t0 = std::chrono::steady_clock::now();
        ok = ok && run("cp -r '" + src + "' '" + ref + "' && sync '" + ref + "'/*");
        theirs.push_back(seconds_since(t0));
        state.PauseTiming();
        // Whole: the same files with the same bytes.
        ok = ok && run("diff -rq '" + src + "' '" + dst + "' >/dev/null");
        ok = ok && run("rm -rf '" + dst + "' '" + ref + "'");
        state.ResumeTiming();
    }
    run("rm -rf '" + base + "'");
    if (!ok) {
        state.SkipWithError("the copy is not whole, or a step failed");
        return;
    }
    if (!bench_quiet(state)) return;
    state.counters["saveas_ms"] = bench_median(ours) * 1e3;
    state.counters["cp_sync_ms"] = bench_median(theirs) * 1e3;
    state.counters["vs_cp_sync"] = bench_median(ours) / bench_median(theirs);
}

}  // namespace

BENCHMARK(BM_SaveAsBesideCopyAndSync)->Arg(1000)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);
