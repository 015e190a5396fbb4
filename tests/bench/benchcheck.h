// What a drawing benchmark checks before and after it measures: a figure
// is printed only for a whole project and a run that raised no message box.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testdrv.h"
#include "tests/bench/genproject.h"

// Before timing: the project of n sections, whole; else the run is failed
// and false returned.
inline bool bench_project(benchmark::State &state, int n, int W, int H)
{
    std::string fault = prepare_project(n, W, H);
    if (fault.empty()) return true;
    state.SkipWithError(fault.c_str());
    return false;
}

// After timing: a message box raised while measuring fails the run.
inline bool bench_quiet(benchmark::State &state)
{
    const auto &log = td_msgbox_log();
    if (log.empty()) return true;
    std::string text = "message box while measuring: " + log.front().text;
    state.SkipWithError(text.c_str());
    return false;
}

// A figure stands only on work found whole: else the run is failed with
// what was wrong.
inline bool bench_check(benchmark::State &state, bool whole, const std::string &wrong)
{
    if (whole) return true;
    state.SkipWithError(wrong.c_str());
    return false;
}

// The middle of figures measured by turns.
inline double bench_median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
