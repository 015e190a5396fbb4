// Coding an E sheet (14400 x 10800 at 300 dpi) holding a plot-like
// drawing as modified Huffman strips, beside libtiff writing the same bits
// with its CCITT RLE compression. Aim: not slower than libtiff.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <tiffio.h>
#include <unistd.h>
#include <vector>

#include "output/tiffout.h"
#include "tests/bench/benchcheck.h"
#include "tests/support/testenv.h"

namespace {

// Draws one fixed black and white sheet in memory, then times two ways of writing it as Huffman
// strips: tiff_encode on a file descriptor, and libtiff scanline by scanline. Both use the same
// bits and the same rows per strip, so the work is equal. Correctness is tested outside the timed
// loops: libtiff wraps the strips of tiff_encode in a TIFF, and the last file of each benchmark is
// decoded and compared with the sheet. A row takes 1800 bytes without padding, as 14400 is a
// multiple of 32.
const int W = 14400, H = 10800, STRIDE = (W + 31) / 32 * 4;

std::vector<uint8_t> &sheet()
{
    // Built on the first call and kept. Both benchmarks call this before their timed loops, so
    // drawing the sheet is not measured.
    static std::vector<uint8_t> bits;
    if (!bits.empty()) return bits;
    bits.assign((size_t)STRIDE * H, 0);
    auto set = [&](int x, int y) {
        // The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1. Points off the sheet are
        // dropped.
        if (x >= 0 && x < W && y >= 0 && y < H) bits[(size_t)y * STRIDE + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    };
    // Border, a grid of roof sections with outlines, hatched low areas,
    // diagonals and text-like speckles in a title block.
    for (int t = 0; t < 6; t++)
        for (int x = 150; x < W - 150; x++) set(x, 150 + t), set(x, H - 156 + t);
    for (int t = 0; t < 6; t++)
        for (int y = 150; y < H - 150; y++) set(150 + t, y), set(W - 156 + t, y);
    // Eight by eight sections. The last reaches x 10702 and y 9102, so none runs into the title
    // block, which starts at 11200, 9200.
    for (int sx = 600; sx < 11000; sx += 1300)
        for (int sy = 600; sy < 9000; sy += 1100) {
            for (int t = 0; t < 3; t++) {
                for (int x = sx; x < sx + 1000; x++) set(x, sy + t), set(x, sy + 800 + t);
                for (int y = sy; y < sy + 800; y++) set(sx + t, y), set(sx + 1000 + t, y);
            }
            for (int i = 0; i < 800; i++) set(sx + i, sy + i), set(sx + 1000 - i, sy + i);
            for (int y = sy + 300; y < sy + 500; y += 8)
                for (int x = sx + 300; x < sx + 700; x++) set(x, y);
        }
    unsigned seed = 1;
    for (int y = 9200; y < 10500; y++)
        for (int x = 11200; x < 14100; x++) {
            // The fixed seed and wrapping unsigned arithmetic give the same speckles in each run,
            // about one pixel in five.
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 5 == 0) set(x, y);
        }
    return bits;
}

int rows_per_strip()
{
    // The most rows whose uncompressed bytes fit TIFF_STRIP_BYTES, but at least one. At 1800 bytes
    // a row, a limit of 8192 would give 4 rows: 7200 fits, 9000 does not.
    int b = (W + 7) / 8, n = 1;
    while (n < H && (n + 1) * b <= TIFF_STRIP_BYTES) n++;
    return n;
}

std::string out_path(const char *name)
{
    static std::string dir = test_tempdir("bench-tiffout");
    return dir + "/" + name;
}

void libtiff_fields(TIFF *t, int n)
{
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // Raw strips are stored without coding, so this tag alone tells the decoder how to read them.
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTRLE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, n);
}

// "" when libtiff decodes the file to the sheet's bits, row by row; else
// what differs.
std::string decoded_fault(const std::string &path)
{
    TIFFSetWarningHandler(nullptr);
    TIFF *t = TIFFOpen(path.c_str(), "r");
    if (!t) return "libtiff cannot open " + path;
    uint32_t w = 0, h = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    std::string fault;
    // A wrong size sets the fault, and the loop below then reads no row.
    if ((int)w != W || (int)h != H) fault = "the size differs";
    std::vector<uint8_t> row((size_t)TIFFScanlineSize(t) + 8);
    for (int y = 0; y < H && fault.empty(); y++)
        if (TIFFReadScanline(t, row.data(), (uint32_t)y) != 1 || memcmp(row.data(), &sheet()[(size_t)y * STRIDE], W / 8) != 0)
            fault = "row " + std::to_string(y) + " of " + path + " differs from the sheet";
    TIFFClose(t);
    return fault;
}

// Our strips put in a file by libtiff as they are (raw), then decoded by
// it: "" when they give the sheet.
std::string strips_fault(const std::vector<TIFFSTRIP> &table, int n)
{
    FILE *f = fopen(out_path("OURS.TIF").c_str(), "rb");
    if (!f) return "no coded file";
    std::vector<uint8_t> coded;
    uint8_t buf[65536];
    for (size_t got; (got = fread(buf, 1, sizeof buf, f)) > 0;) coded.insert(coded.end(), buf, buf + got);
    fclose(f);
    std::string check = out_path("CHECK.TIF");
    TIFF *t = TIFFOpen(check.c_str(), "w");
    if (!t) return "cannot write " + check;
    libtiff_fields(t, n);
    for (size_t i = 0; i < table.size(); i++) {
        // Summed as size_t, so a large offset cannot wrap past the test; it must precede the
        // pointer arithmetic below.
        if ((size_t)table[i].offset + table[i].count > coded.size()) {
            TIFFClose(t);
            return "strip " + std::to_string(i) + " lies past the end of the file";
        }
        TIFFWriteRawStrip(t, (uint32_t)i, coded.data() + table[i].offset, table[i].count);
    }
    TIFFClose(t);
    return decoded_fault(check);
}

void BM_TiffEncode(benchmark::State &state)
{
    raster_width = W;
    raster_height = H;
    raster_stride = STRIDE;
    // The pixels reach tiff_encode through these globals; its arguments carry only the layout and
    // the table to fill.
    raster_bits = sheet().data();
    // Rounded up, so a shorter last strip is counted: at 1000 rows a strip, 10800 rows make 11.
    int n = rows_per_strip(), strips = (H + n - 1) / n;
    std::vector<TIFFSTRIP> table(strips);
    int coded = 1;
    for (auto _ : state) {
        int fd = open(out_path("OURS.TIF").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        // One failed pass keeps the flag at 0 for good. Each pass truncates the file and refills
        // the table, so both describe the last pass when checked.
        coded &= fd >= 0 && tiff_encode(fd, strips, n, STRIDE, table.data());
        close(fd);
    }
    raster_bits = nullptr;
    if (!bench_check(state, coded, "a write failed")) return;
    std::string fault = strips_fault(table, n);
    if (!bench_check(state, fault.empty(), fault)) return;
    bench_quiet(state);
}

void BM_Libtiff(benchmark::State &state)
{
    std::vector<uint8_t> &bits = sheet();
    int n = rows_per_strip();
    for (auto _ : state) {
        TIFF *t = TIFFOpen(out_path("LIBTIFF.TIF").c_str(), "w");
        if (!t) return state.SkipWithError("libtiff cannot write");
        libtiff_fields(t, n);
        for (int y = 0; y < H; y++) TIFFWriteScanline(t, &bits[(size_t)y * STRIDE], y);
        // Closing is timed too, as libtiff writes out pending data and the directory here.
        TIFFClose(t);
    }
    std::string fault = decoded_fault(out_path("LIBTIFF.TIF"));
    bench_check(state, fault.empty(), fault);
}

}  // namespace

BENCHMARK(BM_TiffEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libtiff)->Unit(benchmark::kMillisecond);
