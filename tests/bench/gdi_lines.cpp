// Lines and arcs into a full-screen back-store through the drawing layer,
// beside the same work done with a painter on the image directly.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "platform/gdi_qt.h"

namespace {
const int W = 1920, H = 1080;
const int n_lines = 100000, n_arcs = 10000;

struct LINE {
    int x0, y0, x1, y1;
};
struct ARC {
    int l, t, r, b, xs, ys, xe, ye;
};

unsigned seed = 12345;
int rnd(int n)
{
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(n));
}

// Lines of every direction and length up to a third of the screen, a few
// of them reaching outside it.
const std::vector<LINE> &lines()
{
    static std::vector<LINE> v;
    if (v.empty()) {
        for (int i = 0; i < n_lines; i++) {
            int x = rnd(W), y = rnd(H), len = 1 + rnd(W / 3);
            double a = rnd(3600) * M_PI / 1800.0;
            v.push_back({x, y, x + int(len * std::cos(a)), y + int(len * std::sin(a))});
        }
    }
    return v;
}

const std::vector<ARC> &arcs()
{
    static std::vector<ARC> v;
    if (v.empty()) {
        for (int i = 0; i < n_arcs; i++) {
            int cx = rnd(W), cy = rnd(H), r = 2 + rnd(300);
            double a1 = rnd(3600) * M_PI / 1800.0, a2 = rnd(3600) * M_PI / 1800.0;
            v.push_back({cx - r, cy - r, cx + r + 1, cy + r + 1, cx + int(1000 * std::cos(a1)),
                         cy - int(1000 * std::sin(a1)), cx + int(1000 * std::cos(a2)), cy - int(1000 * std::sin(a2))});
        }
    }
    return v;
}

QImage &backstore()
{
    static QImage img;
    if (img.isNull()) {
        pl_ensure_app();
        img = QImage(W, H, QImage::Format_RGB32);
        img.fill(Qt::white);
    }
    return img;
}

QPen painter_pen()
{
    QPen pen(Qt::black, 0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void layer_lines(benchmark::State &state, int rop)
{
    QImage &img = backstore();
    HDC dc = pl_dc_for_image(&img);
    pl_set_rop2(dc, rop);
    const std::vector<LINE> &v = lines();
    for (auto _ : state) {
        for (const LINE &l : v) {
            pl_move_to(dc, l.x0, l.y0, nullptr);
            pl_line_to(dc, l.x1, l.y1);
        }
    }
    pl_delete_dc(dc);
    state.SetItemsProcessed(state.iterations() * n_lines);
}

void painter_lines(benchmark::State &state, QPainter::CompositionMode mode)
{
    QImage &img = backstore();
    const std::vector<LINE> &v = lines();
    for (auto _ : state) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setCompositionMode(mode);
        p.setPen(painter_pen());
        for (const LINE &l : v) p.drawLine(QLine(l.x0, l.y0, l.x1, l.y1));
    }
    state.SetItemsProcessed(state.iterations() * n_lines);
}

void BM_LayerLines(benchmark::State &state) { layer_lines(state, R2_COPYPEN); }
void BM_PainterLines(benchmark::State &state) { painter_lines(state, QPainter::CompositionMode_SourceOver); }
void BM_LayerLinesXor(benchmark::State &state) { layer_lines(state, R2_NOT); }
void BM_PainterLinesXor(benchmark::State &state) { painter_lines(state, QPainter::RasterOp_NotDestination); }

void BM_LayerArcs(benchmark::State &state)
{
    QImage &img = backstore();
    HDC dc = pl_dc_for_image(&img);
    const std::vector<ARC> &v = arcs();
    for (auto _ : state) {
        for (const ARC &a : v) pl_arc(dc, a.l, a.t, a.r, a.b, a.xs, a.ys, a.xe, a.ye);
    }
    pl_delete_dc(dc);
    state.SetItemsProcessed(state.iterations() * n_arcs);
}

// The painter's own arc call, with the angles worked out beforehand as a
// caller of it would have them.
void BM_PainterArcs(benchmark::State &state)
{
    QImage &img = backstore();
    struct QARC {
        QRect box;
        int a, span;
    };
    std::vector<QARC> q;
    for (const ARC &a : arcs()) {
        double cx = (a.l + a.r - 1) / 2.0, cy = (a.t + a.b - 1) / 2.0;
        double a1 = std::atan2(-(a.ys - cy), a.xs - cx) * 180 / M_PI;
        double a2 = std::atan2(-(a.ye - cy), a.xe - cx) * 180 / M_PI;
        double span = a2 - a1;
        if (span <= 0) span += 360;
        q.push_back({QRect(a.l, a.t, a.r - a.l - 1, a.b - a.t - 1), int(a1 * 16), int(span * 16)});
    }
    for (auto _ : state) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(painter_pen());
        for (const QARC &a : q) p.drawArc(a.box, a.a, a.span);
    }
    state.SetItemsProcessed(state.iterations() * n_arcs);
}
}  // namespace

BENCHMARK(BM_LayerLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerLinesXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterLinesXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerArcs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterArcs)->Unit(benchmark::kMillisecond);
