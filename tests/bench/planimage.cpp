// Plan-image loading against libtiff over an E-size 400 dpi scan of a
// drawing (13600 x 17600), made at start in a temporary folder.
//
// Each file is timed twice in the same run: libtiff decoding the whole
// picture into one buffer first, then load_tiff (decode into the tiles); the
// load_tiff line carries vs_libtiff, the ratio of the two mean times (below
// 1 = faster than libtiff), and cpu_vs_libtiff, the same of this thread's
// CPU time (the fairer one on a loaded machine). A reader's first load is
// compared pixel by pixel with libtiff's decode; when it differs, a timed
// load fails or a message is raised, the line shows the error, no times.
// Both lines also carry peak_MB, the growth of the resident set over one
// load measured apart from the timing, and vs_picture, that peak over the
// 1-bit picture's bytes (W x H / 8).
//
// draw_planimage into a 1920 x 1080 view, the whole scan and one screen
// pixel per image pixel, carries vs_stretch, its mean over that of a plain
// nearest-neighbour stretch of the same tiles onto the same rectangles. The
// world map's background from its kept picture carries vs_blit, its mean
// over one copy of a bitmap of the map's size.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <tiffio.h>
#include <vector>

#include "import/cals.h"
#include "import/ccitt.h"
#include "import/plandraw.h"
#include "import/planbracket.h"
#include "import/planplace.h"
#include "import/planwindow.h"
#include "import/tiff.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "view/transform.h"
#include "tests/support/testenv.h"

namespace {

const int W = 13600, H = 17600, ROWBYTES = W / 8;

struct PICTURE {
    std::vector<uint8_t> bits;  // 1 = black
    void rect(int x0, int y0, int x1, int y1)
    {
        if (x0 < 0) x0 = 0;
        if (y0 < 0) y0 = 0;
        if (x1 > W) x1 = W;
        if (y1 > H) y1 = H;
        for (int y = y0; y < y1; y++) {
            uint8_t *r = bits.data() + (size_t)y * ROWBYTES;
            for (int x = x0; x < x1; x++) r[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
        }
    }
    void line(int x0, int y0, int x1, int y1, int t)
    {
        int dx = abs(x1 - x0), dy = -abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
        for (;;) {
            rect(x0, y0, x0 + t, y0 + t);
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
};

// Walls, rooms, thin lines, diagonals, hatching and lettering of a plan sheet.
PICTURE make_plan()
{
    PICTURE p;
    p.bits.assign((size_t)ROWBYTES * H, 0);
    std::mt19937 rnd(42);
    auto r = [&rnd](int lo, int hi) { return lo + (int)(rnd() % (unsigned)(hi - lo)); };
    p.rect(100, 100, W - 100, 120);
    p.rect(100, H - 120, W - 100, H - 100);
    p.rect(100, 100, 120, H - 100);
    p.rect(W - 120, 100, W - 100, H - 100);
    for (int i = 0; i < 300; i++) {  // rooms
        int x = r(300, W - 2500), y = r(300, H - 3000), w = r(400, 2200), h = r(400, 2600), t = r(6, 14);
        p.rect(x, y, x + w, y + t);
        p.rect(x, y + h, x + w, y + h + t);
        p.rect(x, y, x + t, y + h);
        p.rect(x + w, y, x + w + t, y + h + t);
        p.rect(x + w / 3, y + h - 1, x + w / 3 + 90, y + h + t + 1);  // a door gap's jamb
    }
    for (int i = 0; i < 2500; i++) {  // thin lines
        int x = r(200, W - 200), y = r(200, H - 200), len = r(50, 3000);
        if (i & 1)
            p.rect(x, y, x + len, y + 2);
        else
            p.rect(x, y, x + 2, y + len);
    }
    for (int i = 0; i < 250; i++) {  // diagonals
        int x = r(200, W - 1200), y = r(200, H - 1200), d = r(100, 1000);
        p.line(x, y, x + d, y + r(-d, d), 2);
    }
    for (int i = 0; i < 40; i++) {  // hatched areas
        int x = r(300, W - 900), y = r(300, H - 900), s = r(200, 600);
        for (int k = 0; k < s; k += 16) p.line(x + k, y, x, y + k, 1);
    }
    for (int row = 0; row < 700; row++) {  // lettering
        int x = r(300, W - 4000), y = r(300, H - 400), n = r(5, 60);
        for (int c = 0; c < n; c++, x += 26) {
            if (r(0, 6) == 0) continue;
            for (int s = 0; s < 3; s++) {
                if (r(0, 2))
                    p.rect(x + r(0, 4), y + r(0, 26), x + r(8, 20), y + r(0, 26) + 3);
                else
                    p.rect(x + r(0, 16), y + r(0, 8), x + r(0, 16) + 3, y + r(14, 30));
            }
        }
    }
    return p;
}

std::string dir;
std::map<std::string, double> libtiff_mean, libtiff_cpu;

// CPU seconds of this thread: on a loaded machine the fairer measure.
double cpu_now()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

std::string write_tiff(const PICTURE &p, const char *name, int compression, uint32_t rps)
{
    std::string path = dir + "/" + name;
    TIFF *t = TIFFOpen(path.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, (uint32_t)W);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, (uint32_t)H);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rps);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 400.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 400.0f);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<uint8_t> row(ROWBYTES);
    for (int y = 0; y < H; y++) {
        memcpy(row.data(), p.bits.data() + (size_t)y * ROWBYTES, ROWBYTES);
        TIFFWriteScanline(t, row.data(), (uint32_t)y, 0);
    }
    TIFFClose(t);
    return path;
}

// CALS type 1 around the Group 4 data of a one-strip TIFF.
std::string write_cals(const std::string &g4tiff)
{
    TIFF *t = TIFFOpen(g4tiff.c_str(), "r");
    tmsize_t n = TIFFRawStripSize(t, 0);
    std::vector<uint8_t> data((size_t)n);
    TIFFReadRawStrip(t, 0, data.data(), n);
    TIFFClose(t);
    std::string header;
    const char *recs[] = {"srcdocid: NONE", "dstdocid: NONE", "txtfilid: NONE", "figid: NONE", "srcgph: NONE",
                          "doccls: NONE", "rtype: 1", "rorient: 000,270", "rpelcnt: 013600,017600", "rdensty: 0400",
                          "notes: NONE"};
    for (int i = 0; i < 16; i++) {
        std::string rec = i < 11 ? recs[i] : "";
        rec.resize(128, ' ');
        header += rec;
    }
    std::string path = dir + "/plan.cal";
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(header.data(), 1, header.size(), f);
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
    return path;
}

struct FILES {
    std::string g4_one, g4_128, mh, packbits, cals;
};

const FILES &files()
{
    static FILES f = [] {
        td_msgbox_autoanswer(1);
        generate_huffmantree();
        TIFFSetWarningHandler(nullptr);
        dir = test_tempdir("bench-planimage");
        PICTURE p = make_plan();
        FILES r;
        r.g4_one = write_tiff(p, "g4_one.tif", COMPRESSION_CCITTFAX4, H);
        r.g4_128 = write_tiff(p, "g4_128.tif", COMPRESSION_CCITTFAX4, 128);
        r.mh = write_tiff(p, "mh.tif", COMPRESSION_CCITTRLE, 128);
        r.packbits = write_tiff(p, "packbits.tif", COMPRESSION_PACKBITS, 128);
        r.cals = write_cals(r.g4_one);
        return r;
    }();
    return f;
}

const std::string &file_of(const std::string &key)
{
    const FILES &f = files();
    if (key == "g4_one") return f.g4_one;
    if (key == "g4_128") return f.g4_128;
    if (key == "mh") return f.mh;
    if (key == "packbits") return f.packbits;
    return f.cals;
}

// kB of a line of /proc/self/status ("VmRSS:", "VmHWM:").
long status_kb(const char *key)
{
    FILE *f = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    size_t n = strlen(key);
    while (f && fgets(line, sizeof line, f))
        if (!strncmp(line, key, n)) kb = atol(line + n);
    if (f) fclose(f);
    return kb;
}

// Growth of the resident set while load() runs, in bytes: freed memory is
// handed back and the peak mark reset first.
template <class F> double peak_growth(F load)
{
    malloc_trim(0);
    FILE *f = fopen("/proc/self/clear_refs", "w");
    if (f) {
        fputs("5", f);  // resets the peak mark to the present resident set
        fclose(f);
    }
    long base = status_kb("VmRSS:");
    load();
    return (double)(status_kb("VmHWM:") - base) * 1024.0;
}

const double PICTURE_BYTES = (double)W * H / 8;

// The whole picture in one buffer, strip by strip.
void libtiff_decode(const std::string &path, std::vector<uint8_t> &buf)
{
    TIFF *t = TIFFOpen(path.c_str(), "r");
    tmsize_t ss = TIFFStripSize(t);
    uint32_t strips = TIFFNumberOfStrips(t);
    buf.assign((size_t)ss * strips, 0);
    for (uint32_t s = 0; s < strips; s++) TIFFReadEncodedStrip(t, s, buf.data() + (size_t)s * (size_t)ss, ss);
    TIFFClose(t);
    benchmark::DoNotOptimize(buf.data());
}

void set_memory(benchmark::State &state, double peak)
{
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["vs_picture"] = peak / PICTURE_BYTES;
}

void BM_libtiff(benchmark::State &state, std::string key)
{
    const std::string &path = file_of(key == "cals" ? "g4_one" : key);
    double peak = peak_growth([&] {
        std::vector<uint8_t> buf;
        libtiff_decode(path, buf);
    });
    double total = 0, cpu = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpu_now();
        std::vector<uint8_t> buf;
        libtiff_decode(path, buf);
        cpu += cpu_now() - c0;
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    libtiff_mean[key] = total / (double)state.iterations();
    libtiff_cpu[key] = cpu / (double)state.iterations();
    set_memory(state, peak);
}

// 1 when the tiles cover the picture and hold the pixels of libtiff's
// decode of it (whole rows, 1 = black).
bool same_as_libtiff(const PLANIMAGE &plan, const std::vector<uint8_t> &ref)
{
    if (plan.width != W || plan.height != H || ref.size() < (size_t)ROWBYTES * H) return false;
    double area = 0;
    for (const PLANTILE *t = plan.tiles; t; t = t->next) {
        int tw = t->x1 - t->x0 + 1, full = tw / 8;
        uint8_t last = (uint8_t)(0xFF00 >> (tw % 8));
        size_t stride = plan_rowbytes(tw);
        area += (double)tw * (t->y1 - t->y0 + 1);
        for (int y = t->y0; y <= t->y1; y++) {
            const uint8_t *a = t->bits + (size_t)(y - t->y0) * stride;
            const uint8_t *b = ref.data() + (size_t)y * ROWBYTES + t->x0 / 8;
            for (int i = 0; i < full; i++)
                if ((uint8_t)(a[i] ^ ~b[i])) return false;
            if (tw % 8 && ((a[full] ^ ~b[full]) & last)) return false;
        }
    }
    return area == (double)W * H;
}

void BM_planora(benchmark::State &state, std::string key)
{
    const std::string &path = file_of(key);
    auto load = [&](PLANIMAGE *plan) {
        return key == "cals" ? load_cals(path.c_str(), plan) == 0 : load_tiff(path.c_str(), plan) == 1;
    };
    td_msgbox_clear();
    PLANIMAGE plan{};
    int ok = 1;
    double peak = peak_growth([&] { ok = load(&plan); });
    double tiles = 0;
    for (const PLANTILE *t = plan.tiles; t; t = t->next)
        tiles += (double)plan_rowbytes(t->x1 - t->x0 + 1) * (t->y1 - t->y0 + 1);
    if (ok) {
        std::vector<uint8_t> ref;
        libtiff_decode(file_of(key == "cals" ? "g4_one" : key), ref);
        ok = same_as_libtiff(plan, ref);
    }
    free_plantiles(&plan);
    if (!ok) {
        state.SkipWithError("the load failed or differs from libtiff's pixels");
        return;
    }
    double total = 0, cpu = 0;
    int failed = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpu_now();
        failed += !load(&plan);
        free_plantiles(&plan);
        cpu += cpu_now() - c0;
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (failed || !td_msgbox_log().empty()) {
        std::string why = failed ? "a timed load failed" : "a message was raised: " + td_msgbox_log()[0].text;
        state.SkipWithError(why.c_str());
        return;
    }
    if (state.iterations() && libtiff_mean.count(key)) {
        state.counters["vs_libtiff"] = total / (double)state.iterations() / libtiff_mean[key];
        state.counters["cpu_vs_libtiff"] = cpu / (double)state.iterations() / libtiff_cpu[key];
    }
    set_memory(state, peak);
    state.counters["tiles_MB"] = tiles / 1e6;
}

// The plan viewer following the cursor over the scan: each move computes
// the image pixel and repaints a 130 x 130 viewer, the cursor crossing the
// corners where four tiles meet. The reference is the same window without an
// image (background and crosshair only); vs_empty is the ratio of the means.
double empty_mean = 0.0;

void BM_track(benchmark::State &state, bool image)
{
    static bool ready = [] {
        td_init();
        create_brushes();
        create_thinpens();
        register_planwindow();
        PLANIMAGE plan{};
        if (load_tiff(file_of("g4_one").c_str(), &plan) != 1) return false;
        plan_image = plan;
        plan_image.scalefactor = 1.0;
        place_planimage();
        HWND w = pl_create_window(0, "PLNR:PLAN", "Plan Image", WS_POPUP, 0, 0, 130, 130, nullptr, nullptr, nullptr);
        pl_show_window(w, SW_SHOWNOACTIVATE);
        td_run_until_idle();
        return hwnd_plan != nullptr;
    }();
    if (!ready) {
        state.SkipWithError("no viewer");
        return;
    }
    int loaded = plan_image.loaded;
    plan_image.loaded = image ? 1 : 0;
    std::vector<pnt> path;
    for (int k = 1; k < 20; k++)
        for (int d = -80; d <= 80; d += 8) path.push_back(plan_pixelworld(512.0 * k + d, 512.0 * k + d / 2));
    size_t i = 0;
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        track_planwindow(path[i].x, path[i].y);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        i = (i + 1) % path.size();
    }
    plan_image.loaded = loaded;
    double mean = state.iterations() ? total / (double)state.iterations() : 0.0;
    if (!image) empty_mean = mean;
    if (image && empty_mean > 0) state.counters["vs_empty"] = mean / empty_mean;
}

// A white 32-bit view of w x h pixels; draw_* set to it.
struct VIEWDC {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    VIEWDC(int w, int h)
    {
        dc = pl_create_compatible_dc(nullptr);
        bmp = pl_create_bitmap(w, h, 1, 32, nullptr);
        pl_select_object(dc, bmp);
        RECT r{0, 0, w, h};
        pl_fill_rect(dc, &r, (HBRUSH)pl_get_stock_object(WHITE_BRUSH));
        draw_left = draw_top = 0;
        draw_right = w - 1;
        draw_bottom = h - 1;
    }
};

// The scan loaded once as the program's image, placed at factor 1.
// The application, brushes and pens the drawing code needs, made once.
void drawing_ready()
{
    static bool made = [] {
        pl_ensure_app();
        create_brushes();
        create_thinpens();
        return true;
    }();
    (void)made;
}

bool plan_ready()
{
    static bool ready = [] {
        drawing_ready();
        PLANIMAGE plan{};
        if (load_tiff(file_of("g4_one").c_str(), &plan) != 1) return false;
        plan_image = plan;
        plan_image.scalefactor = 1.0;
        place_planimage();
        plan_shown = 1;
        return true;
    }();
    return ready;
}

// World window: the whole image fitted, or one view pixel per image pixel
// around its middle.
void set_window(bool whole, int w, int h)
{
    double xmax, ymax, xmin, ymin;
    if (whole) {
        xmax = plan_place.xmax, ymax = plan_place.ymax, xmin = plan_place.xmin, ymin = plan_place.ymin;
        fixaspect(&xmax, &ymax, &xmin, &ymin);
    } else {
        double px = (plan_place.xmax - plan_place.xmin) / (W - 1);
        double cx = (plan_place.xmax + plan_place.xmin) / 2, cy = (plan_place.ymax + plan_place.ymin) / 2;
        xmax = cx + px * w / 2, xmin = cx - px * w / 2, ymax = cy + px * h / 2, ymin = cy - px * h / 2;
    }
    view_xmax = xmax, view_ymax = ymax, view_xmin = xmin, view_ymin = ymin;
    set_worldwindow(&xmax, &ymax, &xmin, &ymin);
}

// Each tile inside the window stretched whole, colour on colour, onto the
// rectangle its corners map to.
void plain_stretch(HDC dc)
{
    VIEWWIN w;
    get_worldwindow(&w);
    HDC mem = pl_create_compatible_dc(dc);
    int old = pl_set_stretch_blt_mode(dc, COLORONCOLOR);
    HGDIOBJ was = nullptr;
    for (const PLANTILE *t = plan_image.tiles; t; t = t->next) {
        pnt a = plan_pixelworld(t->x0, t->y0), b = plan_pixelworld(t->x1, t->y1);
        if (a.x < w.xmin || b.y < w.ymin || b.x > w.xmax || a.y > w.ymax) continue;
        int x1, y1, x2, y2;
        worldtoscreen(a.x, a.y, &x1, &y1);
        worldtoscreen(b.x, b.y, &x2, &y2);
        HGDIOBJ o = pl_select_object(mem, t->bitmap);
        if (!was) was = o;
        pl_stretch_blt(dc, x1, y1, x2 - x1 + 1, y2 - y1 + 1, mem, 0, 0, t->x1 - t->x0 + 1, t->y1 - t->y0 + 1,
                       SRCCOPY);
    }
    if (was) pl_select_object(mem, was);
    pl_delete_dc(mem);
    pl_set_stretch_blt_mode(dc, old);
}

std::map<std::string, double> stretch_mean;

void BM_drawplan(benchmark::State &state, bool whole, bool reference)
{
    if (!plan_ready()) {
        state.SkipWithError("no scan");
        return;
    }
    VIEWDC v(1920, 1080);
    set_window(whole, 1920, 1080);
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (reference)
            plain_stretch(v.dc);
        else
            draw_planimage(v.dc);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    pl_delete_dc(v.dc);
    pl_delete_object(v.bmp);
    double mean = state.iterations() ? total / (double)state.iterations() : 0.0;
    std::string key = whole ? "whole" : "1:1";
    if (reference) stretch_mean[key] = mean;
    if (!reference && stretch_mean[key] > 0) state.counters["vs_stretch"] = mean / stretch_mean[key];
}

// The world map's background, 240 x 180 pixels, the whole scan in it: from
// the kept picture (nothing changed), against one plain copy.
double blit_mean = 0.0;

void BM_mapbackground(benchmark::State &state, bool reference)
{
    if (!plan_ready()) {
        state.SkipWithError("no scan");
        return;
    }
    VIEWDC v(240, 180);
    set_window(true, 240, 180);
    HDC mem = pl_create_compatible_dc(v.dc);
    HBITMAP src = pl_create_compatible_bitmap(v.dc, 240, 180);
    HGDIOBJ was = pl_select_object(mem, src);
    draw_viewbackground(v.dc);  // the picture kept
    int rebuilds = plan_bgrebuilds;
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (reference)
            pl_bit_blt(v.dc, 0, 0, 240, 180, mem, 0, 0, SRCCOPY);
        else
            draw_viewbackground(v.dc);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (plan_bgrebuilds != rebuilds) state.SkipWithError("the kept picture was drawn again");
    pl_select_object(mem, was);
    pl_delete_object(src);
    pl_delete_dc(mem);
    pl_delete_dc(v.dc);
    pl_delete_object(v.bmp);
    double mean = state.iterations() ? total / (double)state.iterations() : 0.0;
    if (reference) blit_mean = mean;
    if (!reference && blit_mean > 0) state.counters["vs_blit"] = mean / blit_mean;
    if (!reference) state.counters["mean_ms"] = mean * 1e3;
}

// A Group 4 file of a few hundred bytes declaring w x h pixels in one
// strip that holds no data: what a damaged or hostile scan can claim.
std::string write_declared(const std::string &name, uint32_t w, uint32_t h)
{
    struct E {
        uint16_t tag, type;
        uint32_t value;
    };
    const uint32_t n = 11, res = 8 + 2 + n * 12 + 4;
    const E e[n] = {{256, 4, w},   {257, 4, h},       {258, 3, 1},       {259, 3, 4}, {262, 3, 0},
                    {273, 4, res + 16}, {278, 4, h}, {279, 4, 0}, {282, 5, res}, {283, 5, res + 8},
                    {296, 3, 2}};
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; i++) b.push_back((uint8_t)(v >> (8 * i)));
    };
    b = {'I', 'I', 42, 0};
    put(8, 4);
    put(n, 2);
    for (const E &x : e) {
        put(x.tag, 2), put(x.type, 2), put(1, 4);
        put(x.value, x.type == 3 ? 2 : 4);
        if (x.type == 3) put(0, 2);
    }
    put(0, 4);
    for (int i = 0; i < 2; i++) put(300, 4), put(1, 4);
    std::string path = dir + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
    return path;
}

// Import of a picture declaring 32766 x 131064 pixels without data, as
// the command does it: loaded, placed, drawn whole into the view and the
// world map's background, unloaded. The reference is the same for a file
// declaring one tile's worth (512 x 512); vs_one_tile is the ratio of the
// means, mean_ms the time itself.
double onetile_mean = 0.0;

void BM_emptyimport(benchmark::State &state, bool huge)
{
    drawing_ready();
    files();  // the folder the files are written to
    std::string path = huge ? write_declared("huge.tif", 32766, 131064) : write_declared("tile.tif", 512, 512);
    VIEWDC v(1920, 1080), map(240, 180);
    td_msgbox_clear();
    int tiles = 0;
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        PLANIMAGE plan{};
        if (load_tiff(path.c_str(), &plan) != 1) {
            state.SkipWithError("load failed");
            return;
        }
        plan_image = plan;
        plan_image.scalefactor = 1.0;
        place_planimage();
        plan_shown = 1;
        plan_bgcache.dirty = 1;
        set_window(true, 1920, 1080);
        draw_planimage(v.dc);
        set_window(true, 240, 180);
        draw_viewbackground(map.dc);
        tiles = 0;
        for (const PLANTILE *t = plan_image.tiles; t; t = t->next) tiles++;
        unload_planimage();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    for (VIEWDC *d : {&v, &map}) {
        pl_delete_dc(d->dc);
        pl_delete_object(d->bmp);
    }
    if (!td_msgbox_log().empty()) {
        state.SkipWithError(("a message was raised: " + td_msgbox_log()[0].text).c_str());
        return;
    }
    if (tiles != (huge ? 64 * 256 : 1)) {
        state.SkipWithError("not the declared picture");
        return;
    }
    double mean = state.iterations() ? total / (double)state.iterations() : 0.0;
    if (!huge) onetile_mean = mean;
    if (huge && onetile_mean > 0) state.counters["vs_one_tile"] = mean / onetile_mean;
    state.counters["mean_ms"] = mean * 1e3;
}

int register_all()
{
    benchmark::RegisterBenchmark("empty_import/one_tile", BM_emptyimport, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("empty_import/declared_huge", BM_emptyimport, true)->Unit(benchmark::kMillisecond);
    for (bool whole : {true, false}) {
        std::string key = whole ? "whole" : "1:1";
        benchmark::RegisterBenchmark(("plain_stretch/" + key).c_str(), BM_drawplan, whole, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("draw_planimage/" + key).c_str(), BM_drawplan, whole, false)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("map_background/blit", BM_mapbackground, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("map_background/cached", BM_mapbackground, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("track_planwindow/empty", BM_track, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("track_planwindow/scan", BM_track, true)->Unit(benchmark::kMicrosecond);
    for (const char *k : {"g4_one", "g4_128", "mh", "packbits", "cals"}) {
        std::string key = k;
        benchmark::RegisterBenchmark(("libtiff/" + key).c_str(), BM_libtiff, key)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(key == "cals" ? "load_cals/" : "load_tiff/") + key).c_str(),
                                     BM_planora, key)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}
int registered = register_all();

}  // namespace
