// Undo of a Stretch that moved a point in every one of 500 sections: a
// generated project (the root and 499 square sections with two items
// each), the step undone and redone in turn through the dispatcher (its
// commit marker, the 500 restores, the boxes and marks, the erasing and
// drawing of every section), beside "cp" of the same 500 shape files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/recfile.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/testdrv.h"
#include "shell/scale.h"
#include "shell/settings.h"
#include "tests/support/sectfixture.h"

namespace {

const int SECTIONS = 500, COLS = 25;
std::string folder;
std::unique_ptr<unsigned char[]> record;

void build_project()
{
    if (record) return;
    td_msgbox_autoanswer(1);
    folder = sectfix_newproject("bench-undostretch");
    undo_enabled = 1;
    init_undodir();
    autoredraw = 0;
    dpsqr = 5.0;
    for (int i = 1; i < SECTIONS; i++) {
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
    std::unique_ptr<UNDO_STRETCH> r(new UNDO_STRETCH());
    for (int i = 0; i < SECTIONS; i++) {
        snprintf(r->s.files[i], UNDO_FILELEN, "FILE%02d", i);
        sectfix_enter(r->s.files[i]);
        snap_shpfile(r->s.shp_before[i]);
        SHPREC p;
        int head = f_ret_head(SHP_OUTLINE);
        if (head != -1 && f_get_rec(SHP_OUTLINE, head, &p) != -1) {
            p.x += 1.0;
            f_put_rec(SHP_OUTLINE, head, &p);
        }
        snap_shpfile(r->s.shp_after[i]);
    }
    sectfix_enter("FILE00");
    r->n = SECTIONS;
    record.reset(new unsigned char[UNDO_STRETCH_SIZE]);
    undo_stretch_encode(r.get(), record.get());
    store_sync_changed();
}

void BM_UndoStretch500(benchmark::State &state)
{
    build_project();
    int undo = 1;
    for (auto _ : state) {
        if (!apply_undo(37, record.get(), UNDO_STRETCH_SIZE, undo)) state.SkipWithError("undo failed");
        undo = !undo;
    }
}

void BM_CopyShapeFiles500(benchmark::State &state)
{
    build_project();
    std::string to = folder + ".copy";
    std::string cmd = "mkdir -p '" + to + "' && cp '" + folder + "'/FILE*.R80 '" + to + "'";
    for (auto _ : state)
        if (system(cmd.c_str()) != 0) state.SkipWithError("cp failed");
    std::string rm = "rm -rf '" + to + "'";
    if (system(rm.c_str()) != 0) state.SkipWithError("rm failed");
}

}  // namespace

BENCHMARK(BM_UndoStretch500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyShapeFiles500)->Unit(benchmark::kMillisecond);
