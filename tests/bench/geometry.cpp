// The per-point geometry helpers that drawing, picking and snapping call on
// every mouse move. None of them may allocate: the "allocs" counter counts
// operator new calls made during the timed loop and must stay 0.
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/workangle.h"
#include "services/scale.h"
#include "tests/bench/benchcheck.h"

static std::atomic<long> g_allocs{0};

// GCC pairs the malloc inside operator new with the free inside operator
// delete and warns; the pair is the replacement itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t n)
{
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// 256 points spread over a drawing, reused by every benchmark
const std::vector<pnt> &points()
{
    static std::vector<pnt> pts = [] {
        std::vector<pnt> v;
        unsigned s = 12345;
        for (int i = 0; i < 256; i++) {
            s = s * 1103515245u + 12345u;
            double x = (s >> 8) % 15000;
            s = s * 1103515245u + 12345u;
            double y = (s >> 8) % 10000;
            v.push_back({x, y});
        }
        return v;
    }();
    return pts;
}

// a star-shaped outline of 200 vertices round (7500, 5000)
const std::vector<pnt> &outline()
{
    static std::vector<pnt> o = [] {
        std::vector<pnt> v;
        for (int i = 0; i < 200; i++) {
            double a = i * 2 * M_PI / 200;
            double r = i % 2 ? 3000 : 4500;
            v.push_back({7500 + r * std::cos(a), 5000 + r * std::sin(a)});
        }
        return v;
    }();
    return o;
}

// Crossing count of the ray from p toward x = 0 with the outline's
// straight edges, the per-point work of a point-in-outline test.
int crossing_walk(const pnt *p, const pnt *poly, int n)
{
    pnt ray{0.0, p->y}, hit{};
    int count = 0;
    for (int r = 0; r < n; r++) {
        const pnt *a = &poly[r], *b = &poly[(r + 1) % n];
        if (ma_ptonseg(a, p, b)) return -1;
        if (ma_dcross(&hit, p, &ray, a, b)) count++;
    }
    return count & 1;
}

// A plain even-odd ray cast, the answer crossing_walk must give.
int inside_plain(const pnt *p, const std::vector<pnt> &o)
{
    int in = 0;
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
        if ((o[i].y > p->y) != (o[j].y > p->y) &&
            p->x < (o[j].x - o[i].x) * (p->y - o[i].y) / (o[j].y - o[i].y) + o[i].x)
            in ^= 1;
    return in;
}

// A figure counts when the timed calls allocated nothing and, before
// timing, the helper answered right (or at least finitely) for every
// pair of the points.
template <class F>
bool answers(benchmark::State &state, F ok)
{
    const std::vector<pnt> &pts = points();
    for (size_t i = 0; i < pts.size(); i++)
        if (!ok(pts[i], pts[(i + 7) & 255]))
            return bench_check(state, false, "a wrong answer at point " + std::to_string(i));
    return true;
}

template <class F>
void run(benchmark::State &state, F f)
{
    const std::vector<pnt> &pts = points();
    pick_tol = 1.0;
    long before = g_allocs.load();
    size_t i = 0;
    for (auto _ : state) {
        const pnt &a = pts[i & 255], &b = pts[(i + 7) & 255];
        f(a, b);
        i++;
    }
    long allocs = g_allocs.load() - before;
    if (!bench_check(state, allocs == 0, std::to_string(allocs) + " allocations while timed")) return;
    state.counters["allocs"] = (double)allocs;
}

void BM_dist(benchmark::State &state)
{
    if (!answers(state, [](const pnt &a, const pnt &b) {
            return std::fabs(ma_dist(&a, &b) - std::hypot(b.x - a.x, b.y - a.y)) < 1e-6;
        }))
        return;
    run(state, [](const pnt &a, const pnt &b) { benchmark::DoNotOptimize(ma_dist(&a, &b)); });
}

void BM_angle(benchmark::State &state)
{
    if (!answers(state, [](const pnt &a, const pnt &b) { return std::isfinite(ma_angle(&a, &b)); })) return;
    run(state, [](const pnt &a, const pnt &b) { benchmark::DoNotOptimize(ma_angle(&a, &b)); });
}

void BM_dcross(benchmark::State &state)
{
    const std::vector<pnt> &pts = points();
    run(state, [&pts](const pnt &a, const pnt &b) {
        pnt out{};
        const pnt &c = pts[(size_t)(a.x) & 255], &d = pts[(size_t)(b.y) & 255];
        benchmark::DoNotOptimize(ma_dcross(&out, &a, &b, &c, &d));
        benchmark::DoNotOptimize(out);
    });
}

void BM_ptonseg(benchmark::State &state)
{
    const std::vector<pnt> &pts = points();
    run(state, [&pts](const pnt &a, const pnt &b) {
        benchmark::DoNotOptimize(ma_ptonseg(&a, &pts[3], &b));
    });
}

void BM_wa_components(benchmark::State &state)
{
    working_angle = 30;
    // Along and across the working angle keep the length.
    if (!answers(state, [](const pnt &a, const pnt &b) {
            double along, across;
            wa_components(a.x, a.y, b.x, b.y, &along, &across);
            return std::fabs(std::hypot(along, across) - std::hypot(b.x - a.x, b.y - a.y)) < 1e-6;
        })) {
        working_angle = 0;
        return;
    }
    run(state, [](const pnt &a, const pnt &b) {
        double along, across;
        wa_components(a.x, a.y, b.x, b.y, &along, &across);
        benchmark::DoNotOptimize(along);
        benchmark::DoNotOptimize(across);
    });
    working_angle = 0;
}

void BM_point_in_outline(benchmark::State &state)
{
    const std::vector<pnt> &o = outline();
    pick_tol = 1.0;
    if (!answers(state, [&o](const pnt &a, const pnt &) {
            return crossing_walk(&a, o.data(), (int)o.size()) == inside_plain(&a, o);
        }))
        return;
    run(state, [&o](const pnt &a, const pnt &) {
        benchmark::DoNotOptimize(crossing_walk(&a, o.data(), (int)o.size()));
    });
}

}  // namespace

BENCHMARK(BM_dist);
BENCHMARK(BM_angle);
BENCHMARK(BM_dcross);
BENCHMARK(BM_ptonseg);
BENCHMARK(BM_wa_components);
BENCHMARK(BM_point_in_outline);
