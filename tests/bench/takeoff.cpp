// The summary take-off report of a generated project against a bare walk
// that reads the same records (every section's roof properties, outline
// and item list). Both should grow linearly with the number of sections;
// the counter "ratio" is the report's time over the walk's.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "estimate/setuptables.h"
#include "estimate/takeoff.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "tests/bench/benchcheck.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"

namespace {

// n square sections in a row under the root, 20 items each (with the root
// at most the 500 records a project holds).
void build_project(int n)
{
    ensure_gui_app();
    td_msgbox_autoanswer(1);
    sectfix_newproject("bench-takeoff");
    init_stditems();
    dpsqr = 5.0;
    pick_tol = 0.5;
    for (int i = 0; i < n; i++) {
        char name[16];
        snprintf(name, sizeof name, "S%04d", i);
        double x0 = 100.0 * (i % 40) + 100, y0 = 100.0 * (i / 40) + 100;
        sectfix_addsection(name, '0', {{x0 + 95, y0 + 5}, {x0 + 5, y0 + 5}, {x0 + 5, y0 + 95}, {x0 + 95, y0 + 95}});
        for (int k = 0; k < 20; k++) {
            double x = x0 + 10 + 20 * (k % 4), y = y0 + 10 + 18 * (k / 4);
            sectfix_addobject(SHP_AREAS, {{x + 8, y}, {x, y}, {x, y + 8}, {x + 8, y + 8}}, (int16_t)(2 + k), -2.0);
        }
    }
    sectfix_enter("FILE00");
    rpt_nsections = 0;
    SECREC rec;
    for (int r = s_first_rec(&rec); r != -1; r = s_next_rec(&rec))
        if (sect_notproject(&rec) && rpt_nsections < RPT_MAXSECTIONS)
            snprintf(rpt_sections[rpt_nsections++], SEC_NAMELEN + 1, "%s", rec.name);
    rpt_summarize = 1;
    rpt_allsections = 1;
}

// Reads what the report reads, and nothing more: the first count sections
// (the selection holds at most 500).
double bare_walk(int count)
{
    double sum = 0;
    SECREC rec;
    for (int r = s_first_rec(&rec); r != -1 && count > 0; r = s_next_rec(&rec)) {
        if (!sect_notproject(&rec) || !enter_sect(0, rec.file)) continue;
        count--;
        INFREC inf;
        i_get_rec(rec.infindex, &inf);
        for (int list : {SHP_OUTLINE, SHP_AREAS}) {
            SHPREC s;
            int head = f_ret_head(list);
            if (head == -1 || f_get_rec(list, head, &s) == -1) continue;
            do sum += s.x;
            while (f_next_rec(list, &s) != -1);
        }
        leave_sect(0);
    }
    return sum;
}

// The x of every record the bare walk reads: four outline corners and,
// for each of 20 items, four corners and a separator.
double walk_sum(int n)
{
    double sum = 0;
    for (int i = 0; i < n; i++) {
        double x0 = 100.0 * (i % 40) + 100;
        sum += 2 * (x0 + 95) + 2 * (x0 + 5);
        for (int k = 0; k < 20; k++) sum += 4 * (x0 + 10 + 20 * (k % 4)) + 16 + SEP_X;
    }
    return sum;
}

// The report the last run wrote: its size, 0 when there is none.
long report_size()
{
    char path[STORE_PATHLEN];
    struct stat st;
    if (!proj_filepath("RPT.TXT", path, sizeof path) || stat(path, &st) != 0) return 0;
    return (long)st.st_size;
}

void BM_SummaryReport(benchmark::State &state)
{
    const int n = (int)state.range(0);
    build_project(n);
    // Whole before timing: every section made, the selection holding them
    // (at most the report's limit), and nothing said.
    if (!bench_check(state, sec_livecount() == n + 1, std::to_string(sec_livecount() - 1) + " sections made")) return;
    if (!bench_check(state, rpt_nsections == std::min(n, (int)RPT_MAXSECTIONS),
                     std::to_string(rpt_nsections) + " sections selected"))
        return;
    if (!bench_quiet(state)) return;
    int written = 1;
    double walked = 0;
    double report = 0, walk = 0;
    char saved[RPT_MAXSECTIONS][SEC_NAMELEN + 1];
    int nsaved = rpt_nsections;
    memcpy(saved, rpt_sections, sizeof saved);
    for (auto _ : state) {
        memcpy(rpt_sections, saved, sizeof saved);
        rpt_nsections = nsaved;
        auto t0 = std::chrono::steady_clock::now();
        written &= generate_report();
        auto t1 = std::chrono::steady_clock::now();
        walked = bare_walk(nsaved);
        auto t2 = std::chrono::steady_clock::now();
        report += std::chrono::duration<double>(t1 - t0).count();
        walk += std::chrono::duration<double>(t2 - t1).count();
    }
    // The report was written every time, the walk read every record, and
    // no message was raised (each would have been answered unseen).
    if (!bench_check(state, written && report_size() > 0, "the report was not written")) return;
    if (!bench_check(state, walked == walk_sum(nsaved), "the walk missed records")) return;
    if (!bench_quiet(state)) return;
    state.counters["report_s"] = report / (double)state.iterations();
    state.counters["ratio"] = walk > 0 ? report / walk : 0;
    state.SetComplexityN(state.range(0));
    sectfix_closeproject();
}

}  // namespace

BENCHMARK(BM_SummaryReport)->Arg(125)->Arg(250)->Arg(499)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
