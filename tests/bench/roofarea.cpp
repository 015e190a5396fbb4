// Roof area by strips on a section 60 ft wide with a zigzag outline and 20
// cut-out openings, at two heights: the cost should double with the height
// (strips per second stay level). The exact polygon area of the same
// outlines by the shoelace formula is the anchor beside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/reclist.h"
#include "model/roofarea.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "tests/bench/benchcheck.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"

namespace {

const int HOLES = 20;
const int16_t SKYLIGHT = 20;

struct SHAPE {
    std::vector<pnt> outline;
    std::vector<std::vector<pnt>> holes;
};

// Height in feet at 100 units to the foot.
SHAPE make_shape(double feet)
{
    SHAPE s;
    const double x0 = 1000, x1 = 7000, y0 = 1000, top = y0 + feet * 100;
    const int teeth = 20;
    s.outline.push_back({x0, y0});
    s.outline.push_back({x1, y0});
    for (int k = 1; k < teeth; k++) s.outline.push_back({x1 + (k % 2 ? 300 : 0), y0 + (top - y0) * k / teeth});
    s.outline.push_back({x1, top});
    s.outline.push_back({x0, top});
    for (int k = teeth - 1; k > 0; k--) s.outline.push_back({x0 - (k % 2 ? 300 : 0), y0 + (top - y0) * k / teeth});
    for (int h = 0; h < HOLES; h++) {
        double cx = x0 + 1500 + 3000 * (h % 2), cy = y0 + (top - y0) * (h + 0.5) / HOLES;
        std::vector<pnt> hole;
        for (int i = 0; i < 6; i++) hole.push_back({cx + 150 * std::cos(i * M_PI / 3 + 0.2), cy + 150 * std::sin(i * M_PI / 3 + 0.2)});
        s.holes.push_back(hole);
    }
    return s;
}

double shoelace(const std::vector<pnt> &o)
{
    double a = 0;
    for (size_t i = 0; i < o.size(); i++) {
        const pnt &p = o[i], &q = o[(i + 1) % o.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
}

void BM_RoofAreaStrips(benchmark::State &state)
{
    ensure_gui_app();
    td_msgbox_autoanswer(1);
    SHAPE s = make_shape((double)state.range(0));
    sectfix_newproject("bench-roofarea");
    dpsqr = 100.0;
    pick_tol = 8.0;
    free_stditems();
    init_stditems(); // the openings are standard items cut from the roof
    sectfix_addsection("ROOF", '0', s.outline);
    for (const auto &h : s.holes) sectfix_addobject(SHP_AREAS, h, SKYLIGHT, -2.0);
    int ok = 0;
    double rect = 0, sqft = 0;
    ROOFPOLY *list = area_getroofpnts(&ok, &rect);
    if (!bench_check(state, ok && list, "no roof points")) return;
    for (auto _ : state) {
        area_roof(list, &sqft);
        benchmark::DoNotOptimize(sqft);
    }
    free_roofpnts(list);
    // The strips measure the outline less its openings: within a strip's
    // rounding of the exact area, with no message raised.
    double exact = shoelace(s.outline);
    for (const auto &h : s.holes) exact -= shoelace(h);
    exact /= 1e4;
    if (!bench_check(state, std::fabs(sqft - exact) <= exact * 0.02,
                     std::to_string(sqft) + " sq ft by strips, " + std::to_string(exact) + " exact"))
        return;
    if (!bench_quiet(state)) return;
    double strips = state.range(0) * 4.0;
    state.counters["sqft"] = sqft;
    state.counters["strips"] = benchmark::Counter(strips, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RoofAreaStrips)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The anchor: the exact area of the same outlines less the same holes.
void BM_RoofAreaShoelace(benchmark::State &state)
{
    SHAPE s = make_shape((double)state.range(0));
    double sqft = 0;
    for (auto _ : state) {
        double a = shoelace(s.outline);
        for (const auto &h : s.holes) a -= shoelace(h);
        sqft = a / 1e4;
        benchmark::DoNotOptimize(sqft);
    }
    // Near the box of 6,000 units by the height: the teeth add a little,
    // the openings take a little.
    double box = 60.0 * (double)state.range(0);
    if (!bench_check(state, sqft < box * 1.2 && sqft > box * 0.8, std::to_string(sqft) + " sq ft")) return;
    state.counters["sqft"] = sqft;
}
BENCHMARK(BM_RoofAreaShoelace)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
