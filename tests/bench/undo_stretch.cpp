// Undo of a Stretch that moved a point in every one of 500 sections: a
// generated project (the root and 499 square sections with two items
// each), the step undone and redone in turn through the dispatcher (its
// commit marker, the 500 restores, the boxes and marks, the erasing and
// drawing of every section), beside "cp" of the same 500 shape files.
// BM_UndoBesideDurableCopy: the undo and redo as a dispatched command runs
// them (inside its one commit), by turns with copying the 500 shape files
// and syncing each ("cp", then "sync" given the copies); checked whole (no
// message, every file as its snapshot) before a figure.
// Aim: "vs_durable_copy" at most 1.5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/commitmark.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "services/settings.h"
#include "platform/files.h"
#include "tests/bench/benchcheck.h"
#include "tests/support/sectfixture.h"
#include "view/transform.h"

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

void step_name(char *out, int size, int) { snprintf(out, size, "Undo"); }

void BM_UndoBesideDurableCopy(benchmark::State &state)
{
    build_project();
    std::unique_ptr<UNDO_STRETCH> r(new UNDO_STRETCH());
    undo_stretch_decode(record.get(), r.get());
    std::string to = folder + ".copy";
    std::string cmd = "mkdir -p '" + to + "' && cp '" + folder + "'/FILE*.R80 '" + to + "' && sync '" + to + "'/*";
    // The view the step draws its sections in: the whole project.
    draw_left = draw_top = 0;
    draw_right = 800;
    draw_bottom = 600;
    view_xmin = view_ymin = 0;
    view_xmax = 100.0 * COLS + 200;
    view_ymax = view_xmax * 600 / 800;
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    td_msgbox_clear();
    std::vector<double> ours, theirs;
    int undo = 1;
    bool ok = true;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        commit_scope_enter(step_name, 0);
        ok = ok && apply_undo(37, record.get(), UNDO_STRETCH_SIZE, undo);
        ok = commit_scope_leave() && ok;
        ours.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        t0 = std::chrono::steady_clock::now();
        ok = ok && system(cmd.c_str()) == 0;
        theirs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        // Whole: every shape file as the snapshot the step put back.
        for (int i = 0; i < r->n && ok; i++) {
            std::string path = folder + "/" + r->s.files[i] + ".R80", have, want;
            ok = pl_read_file(path, &have) &&
                 pl_read_file(std::string(undo_dir) + "/" + (undo ? r->s.shp_before[i] : r->s.shp_after[i]), &want) &&
                 have == want;
        }
        if (system(("rm -rf '" + to + "'").c_str()) != 0) ok = false;
        state.ResumeTiming();
        undo = !undo;
    }
    if (!ok || !td_msgbox_log().empty()) {
        state.SkipWithError("a step failed, a message was raised or a file is not as its snapshot");
        return;
    }
    state.counters["undo_ms"] = bench_median(ours) * 1e3;
    state.counters["durable_copy_ms"] = bench_median(theirs) * 1e3;
    state.counters["vs_durable_copy"] = bench_median(ours) / bench_median(theirs);
}

}  // namespace

BENCHMARK(BM_UndoBesideDurableCopy)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStretch500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyShapeFiles500)->Unit(benchmark::kMillisecond);
