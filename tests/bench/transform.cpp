// The view's transform over 100,000 points of a 500-section drawing in a
// 1920 x 1003 view, beside the quotient form it replaced, as a call of its
// own (the form its pixels must round as). Before timing, every point's pixel is checked
// to be the quotient form's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/testdrv.h"
#include "tests/bench/benchcheck.h"
#include "view/transform.h"

namespace {

const int N = 100000;
const double WX = 4200, WY = 2194.0625;

struct PT {
    double x, y;
};

const std::vector<PT> &points()
{
    static std::vector<PT> v;
    if (v.empty()) {
        unsigned seed = 3;
        for (int i = 0; i < N; i++) {
            seed = seed * 1103515245u + 12345u;
            double x = (double)((seed >> 8) % 420000) / 100.0;
            seed = seed * 1103515245u + 12345u;
            double y = (double)((seed >> 8) % 219406) / 100.0;
            v.push_back({x, y});
        }
    }
    return v;
}

void set_view()
{
    td_msgbox_autoanswer(1);
    draw_left = draw_top = 0;
    draw_right = 1920;
    draw_bottom = 1003;
    double xmax = WX, ymax = WY, xmin = 0, ymin = 0;
    set_worldwindow(&xmax, &ymax, &xmin, &ymin);
}

inline void quotient(double x, double y, int *px, int *py)
{
    double L = draw_left, T = draw_top, R = draw_right, B = draw_bottom;
    *px = (int)std::round(R - (x - 0.0) / (WX - 0.0) * (R - L));
    *py = (int)std::round(T + (y - 0.0) / (WY - 0.0) * (B - T));
}

void BM_WorldToScreen(benchmark::State &state)
{
    set_view();
    long wrong = 0;
    for (const PT &p : points()) {
        int a, b, c, d;
        worldtoscreen(p.x, p.y, &a, &b);
        quotient(p.x, p.y, &c, &d);
        wrong += a != c || b != d;
    }
    if (!bench_check(state, wrong == 0, std::to_string(wrong) + " pixels unlike the quotient form's")) return;
    for (auto _ : state) {
        long sum = 0;
        for (const PT &p : points()) {
            int a, b;
            worldtoscreen(p.x, p.y, &a, &b);
            sum += a + b;
        }
        benchmark::DoNotOptimize(sum);
    }
    if (!bench_quiet(state)) return;
    state.SetItemsProcessed(state.iterations() * N);
}

// The quotient form as the transform was, a call of its own reading the
// window and the rectangle each time.
VIEWWIN old_world;
__attribute__((noinline)) void quotient_call(double x, double y, int *px, int *py)
{
    double sx = old_world.xmax - old_world.xmin, sy = old_world.ymax - old_world.ymin;
    if (sx == 0.0 || sy == 0.0) return;
    double L = draw_left, T = draw_top, R = draw_right, B = draw_bottom;
    double fx = std::round(R - (x - old_world.xmin) / sx * (R - L));
    double fy = std::round(T + (y - old_world.ymin) / sy * (B - T));
    auto clamp = [](double v) {
        if (std::isnan(v)) return -(int)PIXEL_LIMIT;
        if (v > PIXEL_LIMIT) return (int)PIXEL_LIMIT;
        if (v < -PIXEL_LIMIT) return -(int)PIXEL_LIMIT;
        return (int)v;
    };
    *px = clamp(fx);
    *py = clamp(fy);
}

void BM_QuotientForm(benchmark::State &state)
{
    set_view();
    get_worldwindow(&old_world);
    for (auto _ : state) {
        long sum = 0;
        for (const PT &p : points()) {
            int a, b;
            quotient_call(p.x, p.y, &a, &b);
            sum += a + b;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

}  // namespace

BENCHMARK(BM_WorldToScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuotientForm)->Unit(benchmark::kMicrosecond);
