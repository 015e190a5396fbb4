// Recording line strokes into the plot preview's element lists and
// replaying them into a 1920 x 1080 back store, beside the view's display
// list recording and replaying the same lines. Both should grow linearly
// with the stroke count; the preview list should stay within about 1.5x
// of the view's.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <string>

#include "output/pvlist.h"
#include "tests/bench/benchcheck.h"
#include "tests/view/view_support.h"
#include "view/scrolllist.h"

namespace {

const int W = 1920, H = 1080;

void setup()
{
    static bool done = false;
    if (done) return;
    done = true;
    view_objects_once();
    td_msgbox_autoanswer(1);
    back_bitmap = pl_create_compatible_bitmap(nullptr, W, H);
    draw_left = draw_top = 0;
    draw_right = W;
    draw_bottom = H;
    view_xmax = W, view_ymax = H, view_xmin = 0, view_ymin = 0;
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}

// Short strokes spread over the sheet, as a plotted drawing has them.
void stroke(long i, pnt *a, pnt *b)
{
    a->x = 10 + (i * 37) % (W - 40);
    a->y = 10 + (i * 53) % (H - 40);
    b->x = a->x + 5 + i % 25;
    b->y = a->y + (i % 11);
}

void preview_pass(long n)
{
    begin_drawing(nullptr);
    plotpreview_setelement(PVE_SHAPE);
    for (long i = 0; i < n; i++) {
        pnt a, b;
        stroke(i, &a, &b);
        plotpreview_moveto(a.x, a.y);
        plotpreview_lineto(b.x, b.y);
    }
    plotpreview_drawelement(PVE_SHAPE, 0, 0);
    plotpreview_freelists();
    end_drawing(nullptr);
}

void view_pass(long n)
{
    begin_drawing(nullptr);
    set_scrollrecording(1);
    for (long i = 0; i < n; i++) {
        pnt a, b;
        stroke(i, &a, &b);
        add_scroll_line(&a, &b);
    }
    replay_scrolllist();
    set_scrollrecording(0);
    free_scrolllist();
    end_drawing(nullptr);
}

// A pass of 10,000 strokes on a white back store: "" when it drew them
// all (at least a pixel a stroke) and raised no message, else what is
// wrong. The strokes are 5 to 30 pixels long, crossing a little.
std::string pass_fault(void (*pass)(long))
{
    const long n = 10000;
    begin_drawing(nullptr);
    surface_fill(back_hdc, W, H, RGB(255, 255, 255));
    end_drawing(nullptr);
    pass(n);
    begin_drawing(nullptr);
    long ink = 0;
    for (COLORREF c : pixels_of(back_hdc, W, H)) ink += c != RGB(255, 255, 255);
    end_drawing(nullptr);
    if (ink < 5 * n) return std::to_string(ink) + " pixels drawn for " + std::to_string(n) + " strokes";
    if (!td_msgbox_log().empty()) return "message box: " + td_msgbox_log().front().text;
    return "";
}

void BM_PreviewList(benchmark::State &state)
{
    setup();
    std::string fault = pass_fault(preview_pass);
    if (!bench_check(state, fault.empty(), fault)) return;
    long n = state.range(0);
    for (auto _ : state) preview_pass(n);
    if (!bench_quiet(state)) return;
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ViewList(benchmark::State &state)
{
    setup();
    std::string fault = pass_fault(view_pass);
    if (!bench_check(state, fault.empty(), fault)) return;
    long n = state.range(0);
    for (auto _ : state) view_pass(n);
    if (!bench_quiet(state)) return;
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_PreviewList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
