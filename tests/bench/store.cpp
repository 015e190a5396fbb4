// Appending records to one section's outline and areas as one command, the
// way an import does: the time per record should not grow with the file,
// and the command should end in one sync per file it changed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>

#include "model/recfile.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/testdrv.h"
#include "tests/bench/benchcheck.h"
#include "tests/support/sectfixture.h"

namespace {

std::map<std::string, int> syncs;
void count_syncs(int op, int fd)
{
    if (op == STORE_IO_SYNC) syncs[rec_path(fd)]++;
}

void BM_StoreAppend(benchmark::State &state)
{
    const int n = (int)state.range(0);
    td_msgbox_autoanswer(1);
    double sync_total = 0, files_total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sectfix_newproject("bench-store");
        create_section("A", '0');
        store_sync_changed();
        syncs.clear();
        store_io_hook = count_syncs;
        state.ResumeTiming();
        // Each list's last record is known to the importer: no walk to find it.
        int last[SHP_NLISTS] = {-1, -1, -1, -1, -1};
        for (int i = 0; i < n; i++) {
            int list = i % 2 ? SHP_AREAS : SHP_OUTLINE;
            double x = 100 + (i % 1000), y = 100 + i / 1000;
            if (list == SHP_AREAS && i % 10 == 9) x = SEP_X, y = SEP_CLOSED;
            addto_shplist(list, x, y, last[list], -1);
            last[list] = shp_count - 1;
        }
        store_sync_changed();
        state.PauseTiming();
        store_io_hook = nullptr;
        // Every record reached its list, one sync a file, and nothing was
        // said: a message box answered here would hide a failed write.
        int outline = gen_listcount(SHP_OUTLINE), areas = gen_listcount(SHP_AREAS);
        if (outline != n - n / 2 || areas != n / 2)
            return state.SkipWithError(("the lists hold " + std::to_string(outline) + " and " + std::to_string(areas) +
                                        " records of " + std::to_string(n))
                                           .c_str());
        for (auto &s : syncs)
            if (s.second != 1) return state.SkipWithError((s.first + " synced more than once").c_str());
        if (!bench_quiet(state)) return;
        for (auto &s : syncs) sync_total += s.second;
        files_total += (double)syncs.size();
        close_storefile(0);
        state.ResumeTiming();
    }
    state.counters["time_per_record"] = benchmark::Counter((double)n * (double)state.iterations(),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["syncs_per_command"] = sync_total / (double)state.iterations();
    state.counters["files_changed"] = files_total / (double)state.iterations();
}

}  // namespace

BENCHMARK(BM_StoreAppend)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
