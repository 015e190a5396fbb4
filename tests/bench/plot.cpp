// A whole plot of the generated project to DXF and to an A-sheet raster,
// each against a full screen redraw of the same project measured in the
// same run. Both should grow linearly with the number of sections.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/device.h"
#include "output/plotclass.h"
#include "output/dxfwrite.h"
#include "output/plotdriver.h"
#include "output/plotsetup.h"
#include "output/pvlist.h"
#include "output/tiffout.h"
#include "services/settings.h"
#include "model/project.h"
#include "tests/bench/benchcheck.h"

namespace {

const int W = 800, H = 600;

using clk = std::chrono::steady_clock;

// Seconds of one full redraw, the best of three.
double redraw_seconds()
{
    output_device = OUT_SCREEN;
    double best = 1e9;
    for (int i = 0; i < 3; i++) {
        auto t0 = clk::now();
        request_redraw(0, 0);
        best = std::min(best, std::chrono::duration<double>(clk::now() - t0).count());
    }
    return best;
}

// The project's root view shows every section; the plot scale puts them
// all on an A sheet.
void plot_state()
{
    set_plottables();
    f_put_view(0, view_xmax, view_ymax);
    f_put_view(1, view_xmin, view_ymin);
    plot_size = 0;
    plot_scale = 11.0 / ((100.0 * COLS + 200) / dpsqr);
    plot_mult = 10 * plot_scale * (100.0 / dpsqr);
    plot_border = 1;
    preview_only = 0;
    printerplot_monochrome = 1;
}

// One run of the plot driver with the preview's echo on the back buffer.
void run_plot()
{
    begin_drawing(nullptr);
    draw_hdc = nullptr;
    p_plotter(3, 0, 5, 0, 1, 1, 1);
    end_drawing(nullptr);
    plotpreview_freelists();
}

// The floor of Plot to DXF: the groups of the file the plot wrote, read
// back, written again with bare fprintf, coordinates formatted from their
// numbers as the writer formats them.
struct Group {
    int code;
    bool number;
    double value;
    std::string text;
};

std::vector<Group> read_groups(const std::string &path)
{
    std::vector<Group> out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return out;
    char code[64], value[512];
    while (fgets(code, sizeof code, f) && fgets(value, sizeof value, f)) {
        value[strcspn(value, "\r\n")] = 0;
        Group g{atoi(code), false, 0, value};
        if (g.code >= 10 && g.code < 60) g.number = true, g.value = atof(value);
        out.push_back(g);
    }
    fclose(f);
    return out;
}

double floor_seconds(const std::vector<Group> &groups, const std::string &path)
{
    double best = 1e9;
    for (int i = 0; i < 3; i++) {
        auto t0 = clk::now();
        FILE *f = fopen(path.c_str(), "wb");
        for (const Group &g : groups) {
            if (g.number) fprintf(f, "%3d\r\n%.*f\r\n", g.code, export_precision, g.value);
            else fprintf(f, "%3d\r\n%s\r\n", g.code, g.text.c_str());
        }
        fclose(f);
        best = std::min(best, std::chrono::duration<double>(clk::now() - t0).count());
    }
    return best;
}

std::string plot_dxfpath() { return std::string(proj_dir) + proj_name + ".TMP"; }

// Times whole runs of plot against the redraw of the same project.
template <typename F> double plot_runs(benchmark::State &state, F plot)
{
    if (!bench_project(state, (int)state.range(0), W, H)) return 0;
    double ref = redraw_seconds();
    plot_state();
    double total = 0;
    for (auto _ : state) {
        auto t0 = clk::now();
        plot();
        output_device = OUT_SCREEN;
        total += std::chrono::duration<double>(clk::now() - t0).count();
    }
    if (!bench_quiet(state)) return 0;
    double each = total / (double)state.iterations();
    state.counters["vs_redraw"] = each / ref;
    state.SetComplexityN(state.range(0));
    return each;
}

void BM_PlotDxf(benchmark::State &state)
{
    export_usepath = 0;
    double each = plot_runs(state, [] {
        output_device = OUT_DXF;
        double sheet[4] = {11000, 8500, 0, 0};
        set_worldwindow(&sheet[0], &sheet[1], &sheet[2], &sheet[3]);
        plotter();
        run_plot();
        dxf_close();
    });
    if (each <= 0) return;
    std::vector<Group> groups = read_groups(plot_dxfpath());
    if (groups.size() < 1000) {
        state.SkipWithError("the plot wrote no drawing");
        return;
    }
    state.counters["groups"] = (double)groups.size();
    state.counters["vs_fprintf"] = each / floor_seconds(groups, plot_dxfpath() + ".FLOOR");
}

void BM_PlotRaster(benchmark::State &state)
{
    plot_runs(state, [] {
        output_device = OUT_RASTER;
        create_plotpens();
        init_tiffoutput();
        plotter_init();
        run_plot();
        tiff_free();
        delete_plotpens();
    });
}

}  // namespace

BENCHMARK(BM_PlotDxf)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PlotRaster)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
