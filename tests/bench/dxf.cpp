// Reading speed of the DXF reader, against a bare fgets + strtod pass over
// the same file. Run: build/bench/bench_dxf [--benchmark_repetitions=N]
// The file: tests/bench/dxfbenchfile.h.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "import/dxf.h"
#include "import/opendlg.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/bench/benchcheck.h"
#include "tests/bench/dxfbenchfile.h"

namespace {

const int kEntities = kDxfBenchEntities;

std::string bench_file() { return dxf_bench_file(); }

// What any reader of the file must at least do: every line read and converted.
double bare_pass(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return 0.0;
    char line[256];
    double sum = 0.0;
    while (fgets(line, sizeof line, f)) sum += strtod(line, nullptr);
    fclose(f);
    return sum;
}

double seconds_of(void (*fn)(const std::string &), const std::string &path, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; i++) {
        auto t0 = std::chrono::steady_clock::now();
        fn(path);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < best) best = s;
    }
    return best;
}

void run_bare(const std::string &path) { benchmark::DoNotOptimize(bare_pass(path)); }

// What the last read said: opened, polylines cut short, left out.
int read_ok, read_truncated;
DXFREPORT read_report;

void run_reader(const std::string &path)
{
    free_dxflist();
    free_dxfsections();
    read_truncated = 0;
    read_report = DXFREPORT{};
    read_ok = readin_dxffile(path.c_str(), 0, &read_truncated, &read_report);
    benchmark::DoNotOptimize(dxf_list.tail);
}

// The last read took the whole file: every entity of the benchmark's own
// file is a node at least, nothing was skipped, cut or left out, and no
// message was raised.
bool read_whole(benchmark::State &state, int nodes)
{
    const DXFREPORT &r = read_report;
    if (!bench_check(state, read_ok && !r.binary && r.entities, "the file was not read")) return false;
    if (!bench_check(state, !read_truncated && !r.skipped && !r.tilted && !r.cut && !r.paper && !r.textsoff && !r.other,
                     "the read left entities out"))
        return false;
    bool own = !getenv("PLNR_DXF_BENCH_FILE");
    if (!bench_check(state, nodes >= (own ? kEntities : 1),
                     std::to_string(nodes) + " nodes read from " + std::to_string(kEntities) + " entities"))
        return false;
    return bench_quiet(state);
}

void setup_import()
{
    td_msgbox_autoanswer(1);
    dpsqr = 12.5;
    import_scale = 0.125;
    import_autoshape = 1;  // outlines collected too, as an import with sections does
    import_ignoreshape = 0;
    import_ignoretext = 0;
}

void BM_bare_fgets_strtod(benchmark::State &state)
{
    std::string path = bench_file();
    // Every line is read: the pass ends at the file's end, not at a fault.
    FILE *f = fopen(path.c_str(), "r");
    long lines = 0;
    for (int c; f && (c = fgetc(f)) != EOF;) lines += c == '\n';
    if (f) fclose(f);
    if (!bench_check(state, lines > 2L * kEntities, "the file holds " + std::to_string(lines) + " lines")) return;
    for (auto _ : state) run_bare(path);
    state.SetItemsProcessed(state.iterations() * kEntities);
    state.SetLabel("entities/s of the same file");
}

void BM_readin_dxffile(benchmark::State &state)
{
    std::string path = bench_file();
    setup_import();
    run_reader(path);  // warm the page cache and the allocator
    double bare = seconds_of(run_bare, path, 3);
    double ours = 1e30;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        run_reader(path);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < ours) ours = s;
    }
    int nodes = 0;
    for (const DXFENT *e = dxf_list.head; e; e = e->next) nodes++;
    if (!read_whole(state, nodes)) return;
    state.SetItemsProcessed(state.iterations() * kEntities);
    // Anchors as fractions of the bare pass: dime 0.26, dxflib 0.16.
    state.counters["fraction_of_bare"] = bare / ours;
    state.counters["bare_entities_per_s"] = kEntities / bare;
    state.counters["nodes"] = nodes;
    free_dxflist();
    free_dxfsections();
}

}  // namespace

BENCHMARK(BM_bare_fgets_strtod)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_readin_dxffile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
