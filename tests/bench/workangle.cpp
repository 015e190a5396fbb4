// The whole project rotated to a working angle: a generated project of 500
// section records (the root and 499 square sections with two items each,
// the most a project holds), annotations and help lines included, turned
// by 90 degrees as one change under the commit marker (undo off), beside
// "cp -r" of the same project folder. The rotation reads and rewrites
// every shape file once and keeps a copy of each for the marker, so its
// ratio to the plain copy is the figure to watch.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/hlplist.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "project/workanglecmd.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "tests/support/sectfixture.h"

namespace {

const int SECTIONS = 500, COLS = 25;
std::string folder;

void build_project()
{
    static bool built = false;
    if (built) return;
    built = true;
    td_msgbox_autoanswer(1);
    folder = sectfix_newproject("bench-workangle");
    undo_enabled = 0;
    dpsqr = 5.0;
    for (int i = 0; i < SECTIONS; i++) {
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
    free_helplines();
    for (int k = 0; k < 20; k++) helpline_list = new HLPNODE{k, {100.0 * k, 50.0}, {100.0 * k, 2500.0}, helpline_list};
}

void BM_RotateProject(benchmark::State &state)
{
    build_project();
    for (auto _ : state) {
        wa_dlgangle = ma_mod360(working_angle + 90.0);
        wa_dlgrotate = 1;
        apply_workingangle(0);
    }
}

void BM_CopyProjectFolder(benchmark::State &state)
{
    build_project();
    std::string to = folder + ".copy";
    std::string cmd = "rm -rf '" + to + "' && cp -r '" + folder + "' '" + to + "'";
    for (auto _ : state)
        if (system(cmd.c_str()) != 0) state.SkipWithError("cp -r failed");
    std::string rm = "rm -rf '" + to + "'";
    if (system(rm.c_str()) != 0) state.SkipWithError("rm failed");
}

}  // namespace

BENCHMARK(BM_RotateProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyProjectFolder)->Unit(benchmark::kMillisecond);
