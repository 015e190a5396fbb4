// The DXF export writer writing 100,000 LINE entities beside a bare
// fprintf loop writing the same groups. Aim: within 1.5x.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "output/device.h"
#include "output/dxfwrite.h"
#include "services/settings.h"
#include "tests/bench/benchcheck.h"
#include "tests/support/testenv.h"
#include "view/drawclass.h"

namespace {

// Times two ways of writing N LINE entities to a DXF file: the export writer's own calls and a
// plain fprintf loop. Both take their coordinate text from line_values, so both pay for the same
// number formatting, and both write to out_path(), each pass replacing the one before. After the
// timed loop written_fault reads back what the last pass left, and the item count is set only when
// that check passes.
const int N = 100000;

std::string out_path()
{
    static std::string p = test_tempdir("bench-dxfout") + "/OUT.DXF";
    return p;
}

// The text depends on i and the export settings, not on earlier calls, so written_fault can
// rebuild what entity i must hold. The values wrap at different counts: i = 700 gives 1 + 7 = 8, 2
// + 0 = 2, 3 + 7 = 10 and 4 + 7 = 11 before formatting.
void line_values(int i, char v[4][64])
{
    dxf_num(1 + (i % 1000) * 0.01, v[0]);
    dxf_num(2 + (i % 700) * 0.01, v[1]);
    dxf_num(3 + (i % 900) * 0.01, v[2]);
    dxf_num(4 + (i % 800) * 0.01, v[3]);
}

// The file written last, read back: "" when it holds the N lines, each with
// the values given, and ends with EOF; else what is wrong.
std::string written_fault()
{
    FILE *f = fopen(out_path().c_str(), "rb");
    if (!f) return "no file written";
    std::string text;
    char buf[65536];
    for (size_t got; (got = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, got);
    fclose(f);
    int lines = 0, found = 0;
    size_t at = 0;
    while ((at = text.find("\r\nLINE\r\n", at)) != std::string::npos) {
        at += 8;
        char v[4][64];
        line_values(lines, v);
        size_t x = text.find("\r\n 10\r\n", at);
        // The marker found is 7 characters long, so the value starts at x + 7. Its line end is
        // compared too, or 1.5 would match the start of 1.57.
        if (x != std::string::npos && text.compare(x + 7, strlen(v[0]) + 2, std::string(v[0]) + "\r\n") == 0) found++;
        lines++;
    }
    if (lines != N || found != N)
        return std::to_string(lines) + " LINE entities (" + std::to_string(found) + " with their values), not " +
               std::to_string(N);
    size_t end = text.rfind("EOF");
    if (end == std::string::npos || text.find_first_not_of("\r\n", end + 3) != std::string::npos) return "no EOF at the end";
    return "";
}

void BM_DxfWriter(benchmark::State &state)
{
    dxf_advanced = 1;
    export_precision = 6;
    output_device = OUT_DXF;
    set_drawclass(DRAW_SHAPE, 0);
    for (auto _ : state) {
        dxf_open(out_path().c_str());
        dxf_head();
        char v[4][64];
        for (int i = 0; i < N; i++) {
            line_values(i, v);
            dxf_lineent(v[0], v[1], v[2], v[3]);
        }
        dxf_close();
    }
    // Set back before the check, which can return early.
    output_device = OUT_SCREEN;
    if (!bench_check(state, written_fault().empty(), written_fault()) || !bench_quiet(state)) return;
    state.SetItemsProcessed(state.iterations() * N);
}

void BM_BareFprintf(benchmark::State &state)
{
    for (auto _ : state) {
        FILE *f = fopen(out_path().c_str(), "wb");
        if (!f) return state.SkipWithError("cannot write the file");
        // Restarts with each pass, so every pass writes the same handles; the last one, 100006, is
        // printed by %X as 186A6.
        int handle = 7;
        char v[4][64];
        for (int i = 0; i < N; i++) {
            line_values(i, v);
            // %3d pads the group code 10 to three characters, the form written_fault searches for.
            fprintf(f, "%3d\r\nLINE\r\n%3d\r\n%X\r\n%3d\r\nAcDbLine\r\n%3d\r\n%s\r\n%3d\r\n%d\r\n", 0, 5, handle++, 100,
                    8, "ROOF", 62, 94);
            fprintf(f, "%3d\r\n%s\r\n%3d\r\n%s\r\n%3d\r\n%s\r\n%3d\r\n%s\r\n", 10, v[0], 20, v[1], 11, v[2], 21, v[3]);
        }
        fprintf(f, "%3d\r\nEOF\r\n", 0);
        fclose(f);
    }
    if (!bench_check(state, written_fault().empty(), written_fault())) return;
    state.SetItemsProcessed(state.iterations() * N);
}

}  // namespace

BENCHMARK(BM_DxfWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFprintf)->Unit(benchmark::kMillisecond);
