// Stretch of 30,000 points across a section with 20 sub-sections: the
// points collected (boxes catching a quarter, half and all of them, to show
// collection grows linearly) and collected and applied (every point written,
// the 21 boxes, the undo snapshots before and after), beside "cp" of the 21
// shape files twice, what the undo snapshots copy.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "edit/stretch.h"
#include "model/recfile.h"
#include "model/records.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"

namespace {

const int SUBS = 20, PER_SUB = 1500, COLS = 5;
std::string folder;
bool built;

void build_project()
{
    if (built) return;
    built = true;
    td_msgbox_autoanswer(1);
    folder = sectfix_newproject("bench-stretch");
    undo_enabled = 1;
    init_undodir();
    autoredraw = 0;
    dpsqr = 5.0;
    sectfix_addsection("R", '0', {{2100, 100}, {100, 100}, {100, 1700}, {2100, 1700}});
    EDGEPROPS e;
    edgeprops_default(&e);
    for (int i = 0; i < SUBS; i++) {
        char name[16];
        snprintf(name, sizeof name, "S%02d", i);
        double x0 = 200.0 + 380.0 * (i % COLS), y0 = 200.0 + 380.0 * (i / COLS);
        sectfix_enter("FILE01");
        sectfix_addsection(name, '2', {{x0 + 300, y0}, {x0, y0}, {x0, y0 + 300}, {x0 + 300, y0 + 300}});
        int last = -1;
        for (int k = 0; k < PER_SUB; k++) {
            double x = x0 + 10 + 280.0 * (k % 50) / 50, y = y0 + 10 + 280.0 * (k / 50) / 30;
            addto_shplist_full(SHP_DRAINS, x, y, 2, e, last, -1);
            last = shp_count - 1;
        }
    }
    sectfix_enter("FILE01");
    store_sync_changed();
}

// A box over the left part of the drawing: fraction 1 catches every point.
STRETCHBOX box_of(double fraction)
{
    return STRETCHBOX{150.0, 150.0, 150.0 + 1950.0 * fraction, 1650.0};
}

void BM_StretchCollect(benchmark::State &state)
{
    build_project();
    double fraction = (double)state.range(0) / 4.0;
    std::vector<STRETCHPNT> table;
    for (auto _ : state) {
        table.clear();
        stretch_collect_tree(table, box_of(fraction));
    }
    state.counters["points"] = (double)table.size();
}

void BM_StretchCollectApply(benchmark::State &state)
{
    build_project();
    double dx = 1.0;
    std::vector<STRETCHPNT> table;
    for (auto _ : state) {
        table.clear();
        stretch_collect_tree(table, box_of(1.0));
        if (!stretch_apply(table, dx, 0.0)) state.SkipWithError("stretch refused");
        dx = -dx;
        state.PauseTiming();
        free_undolist();
        state.ResumeTiming();
    }
    state.counters["points"] = (double)table.size();
}

void BM_CopyShapeFilesTwice(benchmark::State &state)
{
    build_project();
    std::string to = folder + ".copy";
    std::string cmd = "mkdir -p '" + to + "' && cp '" + folder + "'/FILE*.R80 '" + to + "' && cp '" + folder +
                      "'/FILE*.R80 '" + to + "'";
    for (auto _ : state)
        if (system(cmd.c_str()) != 0) state.SkipWithError("cp failed");
    std::string rm = "rm -rf '" + to + "'";
    if (system(rm.c_str()) != 0) state.SkipWithError("rm failed");
}

}  // namespace

BENCHMARK(BM_StretchCollect)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchCollectApply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyShapeFilesTwice)->Unit(benchmark::kMillisecond);
