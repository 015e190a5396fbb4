// Copy Section over a tree of 20 sections (a section with 19 sections
// inside it), each of 200 outline records and 250 items, beside "cp" of
// the same 20 shape files. Each copy is undone (untimed) before the next.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "edit/copyroof.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"

namespace {

const int SECTIONS = 20, OUTLINE = 200, OBJECTS = 250;
// Stays empty until the project is made, so it also tells build_project whether the work is
// already done.
std::string folder;

// Starts at angle 0 and stops one step short of the full turn, so the first point is not repeated
// at the end.
std::vector<pnt> ring(double cx, double cy, double r)
{
    std::vector<pnt> out;
    for (int k = 0; k < OUTLINE; k++) {
        double a = 2 * M_PI * k / OUTLINE;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

void build_project()
{
    if (!folder.empty()) return;
    td_msgbox_autoanswer(1);
    folder = sectfix_newproject("bench-copyroof");
    undo_enabled = 1;
    init_undodir();
    autoredraw = 0;
    for (int i = 0; i < SECTIONS; i++) {
        char name[16];
        snprintf(name, sizeof name, "S%02d", i);
        // The first section is a circle of radius 4900 round (5000, 5000). The others lie inside
        // it, ten to a row and 450 apart, so circles of radius 200 keep a gap of 50: i = 19 lands
        // at (5050, 3450).
        double cx = i == 0 ? 5000 : 1000 + 450 * (i % 10), cy = i == 0 ? 5000 : 3000 + 450 * (i / 10);
        sectfix_addsection(name, '0', ring(cx, cy, i == 0 ? 4900 : 200));
        for (int k = 0; k < OBJECTS; k++) sectfix_addobject(SHP_AREAS, {{cx + k % 16, cy + k / 16}}, 4, SEP_CLOSED);
    }
    std::vector<int> kids;
    for (int i = 2; i <= SECTIONS; i++) kids.push_back(i);
    sectfix_hang(0, {1});
    sectfix_hang(1, kids);
    store_sync_changed();
}

// Never reset, so each copy gets a new name even after the one before is undone.
int copies;
int answer_name(HWND dlg, int, void *)
{
    char name[16];
    snprintf(name, sizeof name, "C%d", copies++);
    pl_set_window_text(td_dlg_item(dlg, 100), name);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(100, EN_CHANGE), (LPARAM)td_dlg_item(dlg, 100));
    td_dlg_press(dlg, 101);
    return 0;
}

void BM_CopyTree20(benchmark::State &state)
{
    build_project();
    for (auto _ : state) {
        state.PauseTiming();
        sectfix_enter("FILE01");
        // Queued before copy_roof runs, as the answer must be waiting when the name is asked for.
        td_dialog_queue_answer("RoofNameDlg", answer_name);
        state.ResumeTiming();
        if (copy_roof(nullptr, 0, nullptr, nullptr) != 1) state.SkipWithError("copy failed");
        // Inside the timed part, so the figure includes this sync as well as the copy.
        store_sync_changed();
        state.PauseTiming();
        // Takes the copy back so that every round starts from the same tree.
        undo_cmd();
        free_undolist();
        state.ResumeTiming();
    }
}

void BM_CopyShapeFiles20(benchmark::State &state)
{
    build_project();
    std::string to = folder + ".copy";
    // The pattern stands outside the quotes so that the shell expands it; the time includes
    // starting the shell and mkdir.
    std::string cmd = "mkdir -p '" + to + "' && cp '" + folder + "'/FILE*.R80 '" + to + "'";
    for (auto _ : state)
        if (system(cmd.c_str()) != 0) state.SkipWithError("cp failed");
    std::string rm = "rm -rf '" + to + "'";
    if (system(rm.c_str()) != 0) state.SkipWithError("rm failed");
}

}  // namespace

BENCHMARK(BM_CopyTree20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyShapeFiles20)->Unit(benchmark::kMillisecond);
