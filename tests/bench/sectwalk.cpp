// A walk over every section and the next automatic section name, on
// projects of 10, 100 and 499 sections (500 records with the root, the
// most a project holds) made by Add Roof Section. The CPU time of one
// step is the figure: "vs_10" is it over the same step at 10 sections in
// the same run (flat: about 1).
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <string>

#include "edit/sectguards.h"
#include "model/section.h"
#include "tests/bench/realproject.h"

namespace {

// The project of n sections, open; "" or what is wrong with it. Each is
// built once and opened again when its turn comes.
std::string project_of(int n)
{
    static std::map<int, REALPROJECT> made;
    static int open_now = -1;
    if (open_now == n) return "";
    real_close();
    open_now = -1;
    if (!made.count(n)) {
        REALPROJECT p = real_setup("bench-sectwalk");
        if (!real_open(p)) return "the project did not open";
        td_msgbox_clear();
        real_squares(n);
        std::string wrong = real_check(n);
        real_close();
        if (!wrong.empty()) return wrong;
        made[n] = p;
    }
    td_msgbox_clear();
    if (!real_open(made[n])) return "the project did not open again";
    std::string wrong = real_check(n);
    if (wrong.empty()) open_now = n;
    return wrong;
}

std::map<std::string, double> at_10; // time per step at 10 sections

// The thread's CPU time: the machine may be busy with others.
double cpu_ns()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

double per_step(double ns, long steps) { return ns / (double)(steps > 0 ? steps : 1); }

void report(benchmark::State &state, const char *what, double ns)
{
    if (state.range(0) == 10) at_10[what] = ns;
    state.counters["ns_per_step"] = ns;
    if (at_10.count(what)) state.counters["vs_10"] = ns / at_10[what];
}

void BM_SectionWalk(benchmark::State &state)
{
    int n = (int)state.range(0);
    std::string wrong = project_of(n);
    if (!wrong.empty()) return state.SkipWithError(wrong.c_str());
    long steps = 0;
    double t0 = cpu_ns();
    for (auto _ : state) {
        SECREC rec;
        for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec)) {
            benchmark::DoNotOptimize(rec.index);
            steps++;
        }
    }
    double ns = per_step(cpu_ns() - t0, steps);
    if (steps != (long)state.iterations() * (n + 1)) return state.SkipWithError("the walk missed sections");
    if (!td_msgbox_log().empty()) return state.SkipWithError(td_msgbox_log()[0].text.c_str());
    state.SetItemsProcessed(steps);
    report(state, "walk", ns);
}

void BM_NextSectionName(benchmark::State &state)
{
    int n = (int)state.range(0);
    std::string wrong = project_of(n);
    if (!wrong.empty()) return state.SkipWithError(wrong.c_str());
    char name[SEC_NAMELEN + 1] = "";
    long calls = 0;
    double t0 = cpu_ns();
    for (auto _ : state) {
        next_section_name(name);
        benchmark::DoNotOptimize(name[0]);
        calls++;
    }
    double ns = per_step(cpu_ns() - t0, calls);
    // The sections took the automatic names one after another.
    if (section_exists(name) || !name[0]) return state.SkipWithError("the offered name is taken");
    if (!td_msgbox_log().empty()) return state.SkipWithError(td_msgbox_log()[0].text.c_str());
    state.SetItemsProcessed(calls);
    report(state, "name", ns);
}

}  // namespace

BENCHMARK(BM_SectionWalk)->Arg(10)->Arg(100)->Arg(499);
BENCHMARK(BM_NextSectionName)->Arg(10)->Arg(100)->Arg(499);
