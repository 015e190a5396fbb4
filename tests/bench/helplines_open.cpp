// Opening a project, deleting one help line (Delete Help Line's change
// with its undo step) and snapping a point to the help lines with 200, 1,000 and 5,000 help lines across a project
// of 40 sections made by Add Roof Section. "vs_smaller" is its CPU time over
// that with five times fewer lines in the same run (the goal: at most 2.5).
// Each run is undone and the project closed again, untimed.
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <random>
#include <string>

#include "model/hlplist.h"
#include "tests/bench/realproject.h"
#include "view/helplines.h"

namespace {

const int SECTIONS = 40;

int count_lines()
{
    int n = 0;
    for (HLPNODE *h = helpline_list; h; h = h->next) n++;
    return n;
}

// The project with lines help lines, closed; "" or what is wrong with it.
std::string project_of(int lines, REALPROJECT *out)
{
    static std::map<int, REALPROJECT> made;
    if (made.count(lines)) {
        *out = made[lines];
        return "";
    }
    real_close();
    REALPROJECT p = real_setup("bench-helplines-open");
    if (!real_open(p)) return "the project did not open";
    td_msgbox_clear();
    real_squares(SECTIONS);
    // Lines across the drawing at random, stored by the program's writer.
    std::mt19937 rng(lines);
    std::uniform_real_distribution<double> x(0, 15000), y(0, 10000), a(0, 360);
    for (int k = 0; k < lines; k++) {
        pnt p1{x(rng), y(rng)}, p2;
        ma_rayend(&p1, a(rng), &p2);
        helpline_list = new HLPNODE{k, p1, p2, helpline_list};
    }
    if (!write_helplines(0)) return "the help lines were not written";
    std::string wrong = real_check(SECTIONS);
    real_close();
    if (!wrong.empty()) return wrong;
    made[lines] = p;
    *out = p;
    return "";
}

// The thread's CPU time: the machine may be busy with others.
double cpu_seconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

std::map<int, double> seconds_at;

void BM_OpenAndDeleteHelpline(benchmark::State &state)
{
    int lines = (int)state.range(0);
    REALPROJECT p;
    std::string wrong = project_of(lines, &p);
    if (!wrong.empty()) return state.SkipWithError(wrong.c_str());
    td_msgbox_clear();
    double total = 0.0;
    for (auto _ : state) {
        double t0 = cpu_seconds();
        int opened = real_open(p);
        int deleted = opened && helpline_list && delete_helpline(nullptr, helpline_list->id);
        // Then a point snapped to the help lines, as the next click does:
        // the oldest line's first end.
        int found = 0;
        if (deleted) {
            const HLPNODE *oldest = helpline_list;
            while (oldest->next) oldest = oldest->next;
            pnt min{oldest->p1.x - 2, oldest->p1.y - 2}, max{oldest->p1.x + 2, oldest->p1.y + 2}, snapped{0, 0};
            found = find_helplinepnt(&min, &max, &snapped, 1, 0);
        }
        total += cpu_seconds() - t0;
        state.PauseTiming();
        if (!opened || !deleted || !found || count_lines() != lines - 1) {
            state.SkipWithError("the open or the deletion failed");
            break;
        }
        undo_cmd();
        wrong = count_lines() != lines ? "the undo did not bring the line back" : real_check(SECTIONS);
        real_close();
        free_undolist();
        state.ResumeTiming();
        if (!wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            break;
        }
    }
    if (state.iterations() == 0) return;
    double each = total / (double)state.iterations();
    seconds_at[lines] = each;
    state.counters["ms"] = each * 1000.0;
    if (seconds_at.count(lines / 5)) state.counters["vs_smaller"] = each / seconds_at[lines / 5];
}

}  // namespace

BENCHMARK(BM_OpenAndDeleteHelpline)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
