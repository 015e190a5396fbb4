// A full redraw of a generated project (every section file read, every
// stroke drawn and recorded) against replaying the display list it leaves.
// Both should grow linearly with the number of sections; the replay should
// be several times cheaper.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <algorithm>
#include <ctime>
#include <vector>
#include <sys/stat.h>

#include "model/outline.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/gdi_impl.h"
#include "platform/testdrv.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/scale.h"
#include "services/settings.h"
#include "platform/window.h"
#include "view/scroll.h"
#include "tests/support/qtapp.h"
#include "tests/bench/benchcheck.h"
#include "tests/support/sectfixture.h"
#include "view/redraw.h"
#include "view/scrolllist.h"
#include "view/transform.h"
#include "view/worldmap.h"

namespace {

const int W = 800, H = 600;

bool prepare(benchmark::State &state) { return bench_project(state, (int)state.range(0), W, H); }

long reads = 0;
void count_reads(int op, int)
{
    if (op == STORE_IO_READ) reads++;
}

void BM_FullRedraw(benchmark::State &state)
{
    if (!prepare(state)) return;
    reads = 0;
    store_io_hook = count_reads;
    for (auto _ : state) {
        request_redraw(0, 0);
    }
    store_io_hook = nullptr;
    bench_quiet(state);
    state.counters["entries"] = scrolllist_count();
    state.counters["reads_per_section"] = (double)reads / (double)state.iterations() / (double)state.range(0);
    state.SetComplexityN(state.range(0));
}

void BM_ReplayDisplayList(benchmark::State &state)
{
    if (!prepare(state)) return;
    request_redraw(0, 0);
    for (auto _ : state) {
        redraw_view(0);
    }
    bench_quiet(state);
    state.counters["entries"] = scrolllist_count();
    state.SetComplexityN(state.range(0));
}

// The replay's strokes drawn straight with a painter on the same image:
// same pixels, same pens and brushes, the pen set only when it changes,
// each text in the name font. What the replay costs beyond this is the
// drawing layer's own.
void painter_replay(QPainter &p)
{
    const QPen *pens[2][PALETTE_COLORS] = {};
    static QPen table[2][PALETTE_COLORS];
    for (int w = 0; w < 2; w++)
        for (int c = 0; c < PALETTE_COLORS; c++) {
            HGDIOBJ o = palette_pen[w][c];
            QColor colour(GetRValue(o->color), GetGValue(o->color), GetBValue(o->color));
            // The layer's pens: one-pixel cosmetic lines, wider ones round-ended.
            table[w][c] = o->pen_width <= 1 ? QPen(colour, 0, Qt::SolidLine, Qt::FlatCap)
                                            : QPen(colour, o->pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            pens[w][c] = &table[w][c];
        }
    const QPen *cur = nullptr;
    auto use = [&](int weight, int colour) {
        const QPen *pen = pens[weight ? 1 : 0][colour >= 0 && colour < PALETTE_COLORS ? colour : 0];
        if (pen != cur) p.setPen(*pen);
        cur = pen;
    };
    auto px = [](pnt w) {
        int x, y;
        worldtoscreen(w.x, w.y, &x, &y);
        return QPoint(x, y);
    };
    p.setFont(name_font->real.qfont);
    for (const SCROLLENT *e = scroll_head; e; e = e->next) {
        switch (e->kind) {
        case SCROLL_LINE: {
            const SCROLL_LINEREC *r = (const SCROLL_LINEREC *)e->data;
            use(r->weight, r->colour);
            p.drawLine(px(r->p1), px(r->p2));
            break;
        }
        case SCROLL_CIRCLE: {
            const SCROLL_CIRCLEREC *r = (const SCROLL_CIRCLEREC *)e->data;
            use(r->weight, r->colour);
            int rad = 0;
            convert_topixels(r->radius, &rad);
            HGDIOBJ b = r->filled ? palette_brush[r->fillcolour] : nullptr;
            p.setBrush(b ? QBrush(QColor(GetRValue(b->color), GetGValue(b->color), GetBValue(b->color))) : QBrush());
            p.drawEllipse(px(r->centre), rad, rad);
            break;
        }
        case SCROLL_TRIQUAD: {
            const SCROLL_TRIQUADREC *r = (const SCROLL_TRIQUADREC *)e->data;
            use(r->weight, r->colour);
            HGDIOBJ b = r->filled ? palette_brush[r->fillcolour] : nullptr;
            p.setBrush(b ? QBrush(QColor(GetRValue(b->color), GetGValue(b->color), GetBValue(b->color))) : QBrush());
            if (r->triangle == 1) {
                QPoint pts[3] = {px(r->p1), px(r->p2), px(r->p3)};
                p.drawPolygon(pts, 3);
            } else {
                p.drawRect(QRect(px(r->p1), px(r->p2)));
            }
            break;
        }
        case SCROLL_STRNORMAL: {
            const SCROLL_STRNORMALREC *r = (const SCROLL_STRNORMALREC *)e->data;
            p.setPen(QColor(GetRValue(r->textcolour), GetGValue(r->textcolour), GetBValue(r->textcolour)));
            cur = nullptr;
            p.drawText(px(r->anchor), QString::fromLatin1(r->text));
            break;
        }
        case SCROLL_POINT: {
            const SCROLL_POINTREC *r = (const SCROLL_POINTREC *)e->data;
            use(r->weight, r->colour);
            QPoint c = px(r->p);
            p.drawLine(c - QPoint(3, 0), c + QPoint(3, 0));
            p.drawLine(c - QPoint(0, 3), c + QPoint(0, 3));
            break;
        }
        default: break;
        }
    }
}

// The wider pen of the list's strokes, as the setting gives it.
void use_thickness(int px)
{
    if (line_thickness == px) return;
    line_thickness = px;
    delete_thickpens();
    create_thickpens();
}

void BM_ReplayBesidePainter(benchmark::State &state)
{
    if (!prepare(state)) return;
    use_thickness((int)state.range(2));
    request_redraw(0, 0);
    // Strokes of each kind, for reading the figures.
    int kinds[8] = {};
    for (const SCROLLENT *e = scroll_head; e; e = e->next) kinds[e->kind & 7]++;
    if (state.range(1) == 0) {
        for (auto _ : state) redraw_view(0);
    } else {
        QImage &img = back_bitmap->image;
        for (auto _ : state) {
            pl_release_image(&img);
            QPainter p(&img);
            p.fillRect(0, 0, W, H, Qt::white);
            painter_replay(p);
        }
    }
    bench_quiet(state);
    state.counters["lines"] = kinds[SCROLL_LINE];
    state.counters["circles"] = kinds[SCROLL_CIRCLE];
    state.counters["polys"] = kinds[SCROLL_TRIQUAD];
    state.counters["texts"] = kinds[SCROLL_STRNORMAL];
    state.counters["other"] = kinds[SCROLL_POINT] + kinds[SCROLL_ARC] + kinds[SCROLL_STRPROP];
    use_thickness(2);
}

// The world map of the same project painted from the display list the full
// redraw left (thin pens, no texts), beside replaying that list into the
// main view: map 0 replays the view, map 1 paints the map as a key that
// moves the view does (the kept picture and the view's rectangle), map 2
// paints it whole every time.
void BM_WorldMapBesideReplay(benchmark::State &state)
{
    if (!prepare(state)) return;
    request_redraw(0, 0);
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = WorldMapWndProc;
        wc.lpszClassName = "PLNR:WORLDMAP";
        pl_register_class(&wc);
        register_worldmapbuttons();
        registered = true;
    }
    scroll_state.sizex = view_xmax;
    scroll_state.sizey = view_ymax;
    worldmap_show = 1;
    worldmap_x = worldmap_y = 0;
    worldmap_width = 130;
    worldmap_height = 130;
    create_worldmap();
    paint_worldmap(hwnd_worldmap);
    long pictures = worldmap_pictures;
    if (state.range(1) == 0) {
        for (auto _ : state) redraw_view(0);
    } else if (state.range(1) == 1) {
        for (auto _ : state) paint_worldmap(hwnd_worldmap);
    } else {
        for (auto _ : state) {
            forget_worldmap_picture();
            paint_worldmap(hwnd_worldmap);
        }
    }
    // The kept picture served every paint, or each was drawn whole.
    long drawn = worldmap_pictures - pictures, want = state.range(1) == 2 ? (long)state.iterations() : 0;
    if (!bench_check(state, drawn == want, std::to_string(drawn) + " pictures drawn whole, not " + std::to_string(want)))
        return;
    if (!bench_quiet(state)) return;
    state.counters["entries"] = scrolllist_count();
    destroy_worldmap();
}

double now(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + t.tv_nsec / 1e9;
}

// The full redraw and the replay of the list it leaves, by turns in one
// run, so that a loaded machine slows both alike: medians of each, and
// their ratio in processor time (vs_replay_cpu) and in wall time.
void BM_FullRedrawBesideReplay(benchmark::State &state)
{
    if (!prepare(state)) return;
    std::vector<double> full_cpu, full_wall, replay_cpu, replay_wall;
    for (auto _ : state) {
        double c0 = now(CLOCK_THREAD_CPUTIME_ID), w0 = now(CLOCK_MONOTONIC);
        request_redraw(0, 0);
        double c1 = now(CLOCK_THREAD_CPUTIME_ID), w1 = now(CLOCK_MONOTONIC);
        redraw_view(0);
        double c2 = now(CLOCK_THREAD_CPUTIME_ID), w2 = now(CLOCK_MONOTONIC);
        full_cpu.push_back(c1 - c0), full_wall.push_back(w1 - w0);
        replay_cpu.push_back(c2 - c1), replay_wall.push_back(w2 - w1);
    }
    if (!bench_quiet(state)) return;
    state.counters["full_ms"] = bench_median(full_cpu) * 1000;
    state.counters["replay_ms"] = bench_median(replay_cpu) * 1000;
    state.counters["vs_replay_cpu"] = bench_median(full_cpu) / bench_median(replay_cpu);
    state.counters["vs_replay_wall"] = bench_median(full_wall) / bench_median(replay_wall);
    state.counters["entries"] = scrolllist_count();
}

void set_view(const double v[4])
{
    view_xmax = v[0], view_ymax = v[1], view_xmin = v[2], view_ymin = v[3];
}

// A detail view of about 12 sections (4 x 3, in the middle of the
// project) against the whole project, by turns in one run: a full redraw
// (replay 0) or a replay of the list (replay 1), with the outline pass
// (outlines 1) or without. Aims: "vs_whole" at most 0.2 for the full
// redraw and 0.1 for the replay. A figure is printed only when the full
// redraw of the detail view left the whole project's list and nothing
// raised a message.
void BM_DetailView(benchmark::State &state)
{
    int n = (int)state.range(0);
    if (!prepare(state)) return;
    const double first_screen[4] = {view_xmax, view_ymax, view_xmin, view_ymin};
    int replay = (int)state.range(1);
    show_outlines = (int)state.range(2);
    // The whole project in view: all its rows, not only the first screen.
    double whole[4] = {100.0 * COLS + 200, 100.0 * ((n + COLS - 1) / COLS) + 200, 0, 0};
    fixaspect(&whole[0], &whole[1], &whole[2], &whole[3]);
    int mid = n / 2;
    double cx = 100.0 * (mid % COLS) + 150, cy = 100.0 * (mid / COLS) + 150;
    double detail[4] = {cx + 200, cy + 150, cx - 200, cy - 150};
    fixaspect(&detail[0], &detail[1], &detail[2], &detail[3]);
    set_view(whole);
    request_redraw(0, 0);
    int entries = scrolllist_count();
    std::vector<double> at_whole, at_detail;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; turn++) {
            set_view(turn ? detail : whole);
            double t0 = now(CLOCK_MONOTONIC);
            if (replay) redraw_view(0);
            else request_redraw(0, 0);
            (turn ? at_detail : at_whole).push_back(now(CLOCK_MONOTONIC) - t0);
        }
    }
    set_view(detail);
    request_redraw(0, 0);
    int detail_entries = scrolllist_count();
    set_view(first_screen);
    show_outlines = 0;
    if (detail_entries != entries) {
        state.SkipWithError("the detail view's full redraw left a list unlike the whole view's");
        return;
    }
    if (!bench_quiet(state)) return;
    state.counters["entries"] = entries;
    state.counters["whole_ms"] = bench_median(at_whole) * 1000;
    state.counters["detail_ms"] = bench_median(at_detail) * 1000;
    state.counters["vs_whole"] = bench_median(at_detail) / bench_median(at_whole);
}


// A line scroll (a step of a hundredth of the world, right then back)
// that moves the picture, against a whole replay of the window it then
// shows, by turns, at the whole project's view (everything in sight) and
// at a detail view. A figure is printed only when every scroll moved the
// picture and the first moved picture equals the whole replay's.
void BM_LineScrollBesideReplay(benchmark::State &state)
{
    int n = (int)state.range(0);
    if (!prepare(state)) return;
    use_thickness((int)state.range(2));
    double v[4] = {100.0 * COLS + 200, 100.0 * ((n + COLS - 1) / COLS) + 200, 0, 0};
    if (state.range(1)) {
        double cx = 100.0 * (n / 2 % COLS) + 150, cy = 100.0 * (n / 2 / COLS) + 150;
        double d[4] = {cx + 200, cy + 150, cx - 200, cy - 150};
        std::copy(d, d + 4, v);
    }
    fixaspect(&v[0], &v[1], &v[2], &v[3]);
    set_view(v);
    request_redraw(0, 0);
    redraw_view(0);
    double step = (view_xmax - view_xmin) / 50;
    long moves = view_moves, turns = 0;
    bool same = true, compared = false;
    std::vector<double> moved_ms, whole_ms;
    for (auto _ : state) {
        VIEWWIN was = {view_xmax, view_ymax, view_xmin, view_ymin};
        double d = turns++ % 2 ? -step : step;
        view_xmax += d, view_xmin += d;
        double t0 = now(CLOCK_MONOTONIC);
        redraw_moved(was, 0);
        double t1 = now(CLOCK_MONOTONIC);
        QImage moved;
        if (!compared) moved = back_bitmap->image.copy();
        double t2 = now(CLOCK_MONOTONIC);
        redraw_view(0);
        double t3 = now(CLOCK_MONOTONIC);
        if (!compared) same = moved == back_bitmap->image, compared = true;
        moved_ms.push_back(t1 - t0), whole_ms.push_back(t3 - t2);
    }
    use_thickness(2);
    if (!bench_check(state, view_moves - moves == turns, std::to_string(view_moves - moves) + " of " +
                                                              std::to_string(turns) + " scrolls moved the picture"))
        return;
    if (!bench_check(state, same, "the moved picture differs from the whole replay")) return;
    if (!bench_quiet(state)) return;
    state.counters["moved_ms"] = bench_median(moved_ms) * 1000;
    state.counters["whole_ms"] = bench_median(whole_ms) * 1000;
    state.counters["vs_whole"] = bench_median(moved_ms) / bench_median(whole_ms);
}

}  // namespace

BENCHMARK(BM_DetailView)
    ->ArgNames({"sections", "replay", "outlines"})
    ->Args({5000, 0, 0})
    ->Args({5000, 1, 0})
    ->Args({5000, 0, 1})
    ->Args({5000, 1, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedrawBesideReplay)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldMapBesideReplay)
    ->ArgNames({"sections", "map"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Unit(benchmark::kMillisecond);
// Thickness 1 is the setting's default; 2 sends the wider strokes through
// the painter's stroker.
BENCHMARK(BM_ReplayBesidePainter)
    ->ArgNames({"sections", "painter", "thickness"})
    ->Args({1000, 0, 1})
    ->Args({1000, 1, 1})
    ->Args({1000, 0, 2})
    ->Args({1000, 1, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedraw)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReplayDisplayList)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_LineScrollBesideReplay)
    ->ArgNames({"sections", "detail", "thickness"})
    ->Args({500, 0, 1})
    ->Args({500, 1, 1})
    ->Args({500, 0, 2})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
