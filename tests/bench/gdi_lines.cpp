// Lines and arcs into a full-screen back-store through the drawing layer,
// beside the same work done with a painter on the image directly.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi_qt.h"
#include "tests/bench/benchcheck.h"

namespace {
// Draws one fixed set of pseudo-random lines or arcs through the pl_ drawing layer and, for
// comparison, with QPainter on the image itself. Each benchmark first draws a single pass on a
// fresh white image and counts the changed pixels with ink(); if the count is not plausible it
// returns without timing. The timed passes then go to the one image held by backstore(), which is
// not wiped between passes or benchmarks. One iteration is a whole pass, so the item count is
// iterations times the shapes in the set.
const int W = 1920, H = 1080;
const int n_lines = 100000, n_arcs = 10000;

struct LINE {
    int x0, y0, x1, y1;
};
struct ARC {
    int l, t, r, b, xs, ys, xe, ye;
};

// Shared by lines() and arcs(): the arcs come out different when arcs() is called before lines()
// has used its part of the sequence.
unsigned seed = 12345;
int rnd(int n)
{
    // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The lowest 8 bits are
    // dropped because they repeat after short periods. The result runs from 0 to n - 1, so n must
    // be above 0.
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
            // The angle is in tenths of a degree: 450 is 45 degrees, and with len 100 the end lies
            // 70 pixels right and 70 down, the fraction cut off.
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
            // The right and bottom edges are exclusive: centre 50 and radius 10 give 40 to 61. The
            // two points lie about 1000 pixels out, beyond the largest radius of 301, and serve as
            // directions; at that distance, cutting to whole pixels hardly turns them. Sines are
            // subtracted because y grows downward.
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
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    QPen pen(Qt::black, 0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void draw_layer_lines(HDC dc)
{
    for (const LINE &l : lines()) {
        pl_move_to(dc, l.x0, l.y0, nullptr);
        pl_line_to(dc, l.x1, l.y1);
    }
}

void draw_painter_lines(QImage &img, QPainter::CompositionMode mode)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(mode);
    p.setPen(painter_pen());
    for (const LINE &l : lines()) p.drawLine(QLine(l.x0, l.y0, l.x1, l.y1));
}

void draw_layer_arcs(HDC dc)
{
    for (const ARC &a : arcs()) pl_arc(dc, a.l, a.t, a.r, a.b, a.xs, a.ys, a.xe, a.ye);
}

// Pixels one pass changes on a white image.
long ink(const QImage &img)
{
    long n = 0;
    for (int y = 0; y < img.height(); y++) {
        const QRgb *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        // The mask drops the top byte, which holds no colour in Format_RGB32. A pixel inverted an
        // even number of times is white again and does not count.
        for (int x = 0; x < img.width(); x++) n += (row[x] & 0xffffff) != 0xffffff;
    }
    return n;
}

long layer_ink(int rop, void (*draw)(HDC))
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    HDC dc = pl_dc_for_image(&img);
    pl_set_rop2(dc, rop);
    draw(dc);
    // The image is local, so the layer must be done with it before it is destroyed on return.
    pl_delete_dc(dc);
    pl_release_image(&img);
    return ink(img);
}

long painter_ink(QPainter::CompositionMode mode)
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    draw_painter_lines(img, mode);
    return ink(img);
}

// The layer's pass is whole when it changes as many pixels as the
// painter's own lines do, give or take the end pixels and the crossings
// (a line drawn by the layer leaves out its last pixel).
bool same_ink(benchmark::State &state, long layer, long painter)
{
    // The first condition, more than 103680 of the 2073600 pixels, keeps two nearly blank images
    // from passing as equal. The second allows 2 percent: for 500000 painter pixels the layer may
    // differ by up to 10000.
    bool near = painter > W * H / 20 && std::labs(layer - painter) <= painter / 50;
    return bench_check(state, near, "the layer changed " + std::to_string(layer) + " pixels, the painter " +
                                        std::to_string(painter));
}

void layer_lines(benchmark::State &state, int rop, QPainter::CompositionMode same)
{
    // rop and same must have the same effect on the image, or the two counts cannot be compared.
    if (!same_ink(state, layer_ink(rop, draw_layer_lines), painter_ink(same))) return;
    QImage &img = backstore();
    HDC dc = pl_dc_for_image(&img);
    pl_set_rop2(dc, rop);
    for (auto _ : state) draw_layer_lines(dc);
    pl_delete_dc(dc);
    state.SetItemsProcessed(state.iterations() * n_lines);
}

void painter_lines(benchmark::State &state, QPainter::CompositionMode mode)
{
    if (!bench_check(state, painter_ink(mode) > W * H / 20, "the painter drew next to nothing")) return;
    QImage &img = backstore();
    for (auto _ : state) draw_painter_lines(img, mode);
    state.SetItemsProcessed(state.iterations() * n_lines);
}

void BM_LayerLines(benchmark::State &state) { layer_lines(state, R2_COPYPEN, QPainter::CompositionMode_SourceOver); }
void BM_PainterLines(benchmark::State &state) { painter_lines(state, QPainter::CompositionMode_SourceOver); }
// Both modes invert what is already there and ignore the pen colour, so on the shared image a
// second identical pass undoes the first.
void BM_LayerLinesXor(benchmark::State &state) { layer_lines(state, R2_NOT, QPainter::RasterOp_NotDestination); }
void BM_PainterLinesXor(benchmark::State &state) { painter_lines(state, QPainter::RasterOp_NotDestination); }

void BM_LayerArcs(benchmark::State &state)
{
    // Every arc reaches the image: at least as many pixels as arcs change.
    long arcs_ink = layer_ink(R2_COPYPEN, draw_layer_arcs);
    if (!bench_check(state, arcs_ink > 4L * n_arcs, "the arcs changed " + std::to_string(arcs_ink) + " pixels")) return;
    QImage &img = backstore();
    HDC dc = pl_dc_for_image(&img);
    for (auto _ : state) draw_layer_arcs(dc);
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
        // Takes back the exclusive edge: 40 and 61 give (40 + 61 - 1) / 2 = 50, the centre arcs()
        // started from.
        double cx = (a.l + a.r - 1) / 2.0, cy = (a.t + a.b - 1) / 2.0;
        double a1 = std::atan2(-(a.ys - cy), a.xs - cx) * 180 / M_PI;
        double a2 = std::atan2(-(a.ye - cy), a.xe - cx) * 180 / M_PI;
        double span = a2 - a1;
        // atan2 jumps at 180 degrees: from 170 to -170 the difference is -340, and adding 360
        // gives the true sweep of 20. Equal angles become a full circle.
        if (span <= 0) span += 360;
        // drawArc takes sixteenths of a degree, so 90 becomes 1440. Its outline reaches one pixel
        // past the rectangle's width, hence 20 here for a box 21 pixels wide.
        q.push_back({QRect(a.l, a.t, a.r - a.l - 1, a.b - a.t - 1), int(a1 * 16), int(span * 16)});
    }
    auto draw = [&q](QImage &on) {
        QPainter p(&on);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(painter_pen());
        for (const QARC &a : q) p.drawArc(a.box, a.a, a.span);
    };
    QImage once(W, H, QImage::Format_RGB32);
    once.fill(Qt::white);
    draw(once);
    long arcs_ink = ink(once);
    if (!bench_check(state, arcs_ink > 4L * n_arcs, "the arcs changed " + std::to_string(arcs_ink) + " pixels")) return;
    for (auto _ : state) draw(img);
    state.SetItemsProcessed(state.iterations() * n_arcs);
}
}  // namespace

BENCHMARK(BM_LayerLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerLinesXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterLinesXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerArcs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterArcs)->Unit(benchmark::kMillisecond);
