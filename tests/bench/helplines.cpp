// The help lines' snap points rebuilt over a generated project of 500
// section records (the root and 499 square sections with two items each,
// the most a project holds) with 20 help lines crossing them, beside
// loading the same outlines through the outline cache (the walk every
// redraw does). The rebuild reads each outline and items once more and
// keeps every edge for the picks that cross them with the lines: its ratio
// to the plain load is the figure to watch.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/hlplist.h"
#include "model/outline.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "tests/bench/benchcheck.h"
#include "tests/support/sectfixture.h"

namespace {

const int SECTIONS = 500, COLS = 25, LINES = 20;

// Sections in rows of 25 under the root, each a square with two items:
// with the root, the 500 records a project holds.
void build_project()
{
    static bool built = false;
    if (built) return;
    built = true;
    td_msgbox_autoanswer(1);
    sectfix_newproject("bench-helplines");
    dpsqr = 5.0;
    for (int i = 0; i < SECTIONS - 1; i++) {
        char name[16];
        snprintf(name, sizeof name, "S%04d", i);
        double x0 = 100.0 * (i % COLS) + 100, y0 = 100.0 * (i / COLS) + 100;
        sectfix_addsection(name, '0', {{x0 + 95, y0 + 5}, {x0 + 5, y0 + 5}, {x0 + 5, y0 + 95}, {x0 + 95, y0 + 95}});
        for (int k = 0; k < 2; k++) {
            double x = x0 + 20 + 40 * k, y = y0 + 20;
            sectfix_addobject(SHP_AREAS, {{x + 20, y}, {x, y}, {x, y + 20}, {x + 20, y + 20}}, 17, SEP_CLOSED);
        }
        sectfix_enter("FILE00");
    }
    store_sync_changed();
    // Ten lines across the rows and ten down the columns.
    free_helplines();
    for (int k = 0; k < LINES; k++) {
        HLPNODE *h = new HLPNODE;
        h->id = k;
        if (k < LINES / 2) {
            double y = 100.0 + 200.0 * k + 50.0;
            h->p1 = {15000.0, y};
            h->p2 = {0.0, y};
        } else {
            double x = 100.0 + 200.0 * (k - LINES / 2) + 50.0;
            h->p1 = {x, 10000.0};
            h->p2 = {x, 0.0};
        }
        h->next = helpline_list;
        helpline_list = h;
    }
}

// The project is whole: every record but the root a section with its
// outline, and no message raised while it was made or measured.
bool project_whole(benchmark::State &state)
{
    if (!bench_check(state, sec_livecount() == SECTIONS, std::to_string(sec_livecount()) + " section records")) return false;
    int outlines = 0;
    SECREC rec;
    for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec)) {
        if (rec.index == 0 || !enter_sect(0, rec.file)) continue;
        outlines += f_ret_head(SHP_OUTLINE) != -1;
        leave_sect(0);
    }
    if (!bench_check(state, outlines == SECTIONS - 1, std::to_string(outlines) + " sections with an outline")) return false;
    return bench_quiet(state);
}

void BM_CalcHelplinePnts(benchmark::State &state)
{
    build_project();
    if (!project_whole(state)) return;
    long points = 0;
    for (auto _ : state) {
        calc_helplinepnts(0);
    }
    std::vector<HLPPNT> all = helpline_snaplist();
    points = (long)all.size();
    long own = 0;
    for (const HLPPNT &p : all) own += p.section >= 0;
    // The lines cross one another and the sections' edges.
    if (!bench_check(state, own > 0 && points - own >= (LINES / 2) * (LINES / 2), "the snap points are not all there"))
        return;
    if (!project_whole(state)) return;
    state.counters["snap_points"] = (double)points;
    state.counters["section_points"] = (double)own;
}

void BM_LoadOutlinesThroughCache(benchmark::State &state)
{
    build_project();
    if (!project_whole(state)) return;
    int loaded = 0;
    for (auto _ : state) {
        SECREC rec;
        int slot = 0;
        loaded = 0;
        for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec)) {
            if (!enter_sect(0, rec.file)) continue;
            loaded += cache_section(slot++ % SH_SLOTS) != 0;
            leave_sect(0);
        }
    }
    if (!bench_check(state, loaded >= SECTIONS - 1, std::to_string(loaded) + " outlines loaded")) return;
    bench_quiet(state);
}

}  // namespace

BENCHMARK(BM_CalcHelplinePnts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOutlinesThroughCache)->Unit(benchmark::kMillisecond);
