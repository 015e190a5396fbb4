// The DXF underlay of the 100,000-entity drawing (dxfbenchfile.h) in a
// 1920 x 1080 view: drawing it, against replaying a display list of as many
// lines as it has nodes into the same back buffer; and its snap-point
// search in pick boxes all over the view, against one bare walk over the
// nodes. Run: build/bench/bench_dxfimage
// Aims: the drawing within 2x of the replay ("ratio_to_replay"), a search
// well under a frame of 16 ms ("ms_per_search").
// BM_draw_dxfimage_zoom: the 10,000-entity drawing zoomed 1, 16 and 256
// times about its middle, a full redraw and a replay each against the
// same at the home view by turns in one run; aim "vs_home" at most 1.5.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>
#include <random>
#include <string>

#include "import/dxf.h"
#include "import/opendlg.h"
#include "view/clearview.h"
#include "view/screen.h"
#include "import/dxfimage.h"
#include "platform/testdrv.h"
#include "services/drawing.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/bench/benchcheck.h"
#include "tests/bench/dxfbenchfile.h"
#include "tests/bench/genproject.h"
#include "view/pick.h"
#include "view/scrolllist.h"
#include "view/transform.h"

namespace {

const int W = 1920, H = 1080;

int nodes = 0;
int loaded = 0;  // entities of the file read
double home[4];  // its home view: xmax, ymax, xmin, ymin

// The drawing of count entities read (once while it stays the same) and
// the home view on it.
void prepare(int count = kDxfBenchEntities)
{
    if (loaded == count) return;
    loaded = count;
    nodes = 0;
    free_dxflist();
    free_scrolllist();
    setup_objects(W, H);
    dpsqr = 12.5;
    import_scale = 0.125;
    import_autoshape = 0;
    import_ignoretext = 0;
    int truncated = 0;
    readin_dxffile(dxf_bench_file(count).c_str(), 0, &truncated);
    free_dxfsections();
    for (const DXFENT *e = dxf_list.head; e; e = e->next) nodes++;
    double x0, y0, x1, y1;
    calc_dxfextents(&x0, &y0, &x1, &y1);
    // Placed where the view can show it whole, as the import places it:
    // the view keeps its edges at 100 and more.
    shift_dxfnodes(200 - x0, 200 - y0);
    calc_dxfextents(&x0, &y0, &x1, &y1);
    draw_left = draw_top = 0;
    draw_right = W;
    draw_bottom = H;
    view_xmax = x1, view_ymax = y1, view_xmin = x0, view_ymin = y0;
    fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    home[0] = view_xmax, home[1] = view_ymax, home[2] = view_xmin, home[3] = view_ymin;
    dxf_shown = 1;
}

template <class F> double best_seconds(F fn, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; i++) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// A display list of n lines spread over the view, as a full redraw leaves.
void build_lines(int n)
{
    free_scrolllist();
    set_scrollrecording(1);
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> ux(view_xmin, view_xmax), uy(view_ymin, view_ymax);
    for (int i = 0; i < n; i++) {
        pnt a = {ux(rnd), uy(rnd)}, b = {ux(rnd), uy(rnd)};
        add_scroll_line(&a, &b);
    }
    set_scrollrecording(0);
}

void replay()
{
    begin_drawing(nullptr);
    replay_scrolllist();
    end_drawing(nullptr);
}

void draw(int recording)
{
    begin_drawing(nullptr);
    set_scrollrecording(recording);
    draw_dxfimage(0, 0, 0, 1);
    set_scrollrecording(0);
    end_drawing(nullptr);
}

void BM_draw_dxfimage(benchmark::State &state)
{
    prepare();
    int recording = (int)state.range(0);
    build_lines(nodes);
    double ref = best_seconds(replay, 3);
    free_scrolllist();
    double ours = 1e30;
    for (auto _ : state) {
        if (recording) free_scrolllist();
        ours = std::min(ours, best_seconds([recording] { draw(recording); }, 1));
    }
    free_scrolllist();
    state.counters["nodes"] = nodes;
    state.counters["replay_ms"] = ref * 1e3;
    state.counters["draw_ms"] = ours * 1e3;
    state.counters["ratio_to_replay"] = ours / ref;
    state.SetLabel(recording ? "recorded, as a full redraw" : "not recorded, as the rubber band");
}

// A bare walk over the nodes, comparing each first point with a box: the
// least any search of the list does.
int bare_walk(const pnt &min, const pnt &max)
{
    int n = 0;
    for (const DXFENT *e = dxf_list.head; e; e = e->next)
        n += e->x1 >= min.x && e->x1 <= max.x && e->y1 >= min.y && e->y1 <= max.y;
    return n;
}

void BM_find_dxfsnappoint(benchmark::State &state)
{
    prepare();
    pick_tol = 8 / dpsqr;
    std::mt19937 rnd(11);
    std::uniform_int_distribution<int> px(0, W - 1), py(0, H - 1);
    std::vector<std::pair<pnt, pnt>> boxes;
    for (int i = 0; i < 200; i++) {
        pnt min, max;
        calc_pickbox(px(rnd), py(rnd), &min, &max);
        boxes.push_back({min, max});
    }
    double bare = best_seconds(
        [&] {
            for (auto &b : boxes) benchmark::DoNotOptimize(bare_walk(b.first, b.second));
        },
        3);
    int found = 0;
    double ours = 1e30;
    for (auto _ : state) {
        ours = std::min(ours, best_seconds(
                                  [&] {
                                      found = 0;
                                      for (auto &b : boxes) {
                                          pnt p, q;
                                          found += find_dxfsnappoint(&b.first, &b.second, &p, &q, 0);
                                      }
                                  },
                                  1));
    }
    state.counters["ms_per_search"] = ours * 1e3 / (double)boxes.size();
    state.counters["ratio_to_bare_walk"] = ours / bare;
    state.counters["hits_of_200"] = found;
}

// The home view zoomed z times about its middle.
void zoom_view(double z)
{
    double cx = (home[0] + home[2]) / 2, cy = (home[1] + home[3]) / 2;
    double hx = (home[0] - home[2]) / 2 / z, hy = (home[1] - home[3]) / 2 / z;
    view_xmax = cx + hx, view_xmin = cx - hx, view_ymax = cy + hy, view_ymin = cy - hy;
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}

// What a full redraw of the underlay does: the view cleared, the list
// emptied, the drawing drawn and recorded.
void full_redraw()
{
    begin_drawing(nullptr);
    clear_view();
    free_scrolllist();
    set_scrollrecording(1);
    draw_dxfimage(0, 0, 0, 1);
    set_scrollrecording(0);
    end_drawing(nullptr);
}

void replay_view()
{
    begin_drawing(nullptr);
    clear_view();
    replay_scrolllist();
    end_drawing(nullptr);
}

double seconds_of(void (*fn)())
{
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// range(0) the zoom, range(1) 0 full redraw / 1 replay, range(2) 1 leaves
// out what is out of sight (0: every stroke, the figure before that).
void BM_draw_dxfimage_zoom(benchmark::State &state)
{
    const int entities = 10000;
    prepare(entities);
    double z = (double)state.range(0);
    void (*op)() = state.range(1) ? replay_view : full_redraw;
    skip_unseen = (int)state.range(2);
    td_msgbox_clear();
    zoom_view(1);
    full_redraw();
    int entries = scrolllist_count();
    std::vector<double> at_home, zoomed;
    for (auto _ : state) {
        zoom_view(1);
        at_home.push_back(seconds_of(op));
        zoom_view(z);
        zoomed.push_back(seconds_of(op));
    }
    zoom_view(1);
    skip_unseen = 1;
    // Measured only what is whole: the drawing as read, the list it
    // records, no message.
    int count = 0;
    for (const DXFENT *e = dxf_list.head; e; e = e->next) count++;
    if (count != nodes || nodes < entities || scrolllist_count() != entries) {
        state.SkipWithError("the drawing or its display list is not whole");
        return;
    }
    if (!bench_quiet(state)) return;
    state.counters["nodes"] = nodes;
    state.counters["home_ms"] = bench_median(at_home) * 1e3;
    state.counters["zoomed_ms"] = bench_median(zoomed) * 1e3;
    state.counters["vs_home"] = bench_median(zoomed) / bench_median(at_home);
    state.SetLabel(state.range(1) ? "replay" : "full redraw");
}

}  // namespace

BENCHMARK(BM_draw_dxfimage_zoom)
    ->ArgNames({"zoom", "replay", "skip"})
    ->Args({1, 0, 1})
    ->Args({16, 0, 1})
    ->Args({256, 0, 1})
    ->Args({1, 1, 1})
    ->Args({16, 1, 1})
    ->Args({256, 1, 1})
    ->Args({16, 0, 0})
    ->Args({16, 1, 0})
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_draw_dxfimage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_find_dxfsnappoint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
