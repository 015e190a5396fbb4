// Shared by the plan-image fuzz targets. Inputs worth keeping (a crash, or a
// load that costs more than its picture) go to tests/fixtures/planimage/regress/,
// loaded by the normal suite.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "import/ccitt.h"
#include "import/planimage.h"
#include "platform/testdrv.h"

// Trees built and message boxes answered once per process.
inline void fuzz_setup()
{
    static int done = [] {
        td_msgbox_autoanswer(1);
        return generate_huffmantree();
    }();
    (void)done;
    td_msgbox_clear();
}

// The input as a file the readers can open.
inline std::string fuzz_file(const uint8_t *data, size_t size)
{
    static std::string path = "/tmp/plnr-fuzz-" + std::to_string(getpid());
    FILE *f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(data, 1, size, f);
        fclose(f);
    }
    return path;
}

// Image size and paint rule from the first five bytes; the rest is data.
struct FUZZIMAGE {
    int width, height, paint;
    const uint8_t *data;
    size_t size;
};

inline bool fuzz_image(const uint8_t *data, size_t size, FUZZIMAGE *im)
{
    if (size < 5) return false;
    im->width = 1 + (data[0] | data[1] << 8) % 4000;
    im->height = 1 + (data[2] | data[3] << 8) % 300;
    im->paint = data[4] % 3;
    im->data = data + 5;
    im->size = size - 5;
    return true;
}

// A decoder's output into one buffer of whole rows, white to start with.
struct FAXBUFFER {
    size_t rowbytes;
    std::vector<uint8_t> bytes;
    FAXBUFFER(int width, int height) : rowbytes(plan_rowbytes(width)), bytes(rowbytes * (size_t)height, 0xFF) {}
    static uint8_t *rowat(void *ctx, int tx, int row)
    {
        FAXBUFFER *b = (FAXBUFFER *)ctx;
        return b->bytes.data() + (size_t)row * b->rowbytes + (size_t)tx * 64;
    }
};

// A loaded picture is held once: what the reader holds is its tiles with ink,
// the tile nodes and the shared white tile; while loading, at most a few
// times the file's bytes and the row work besides. 1 when that holds.
inline bool fuzz_bounded(const PLANIMAGE &plan, size_t filesize, size_t before)
{
    size_t tiles = 0, nodes = 0;
    bool white = false;
    for (const PLANTILE *t = plan.tiles; t; t = t->next) {
        nodes++;
        size_t n = plan_rowbytes(t->x1 - t->x0 + 1) * (size_t)(t->y1 - t->y0 + 1);
        // a tile of its own holds ink (a 0 bit) somewhere, if only in the padding
        bool own = false;
        for (size_t i = 0; i < n && !own; i++) own = t->bits[i] != 0xFF;
        if (own) tiles += n;
        else white = true;
    }
    size_t extra = nodes * sizeof(PLANTILE) + (white ? 512 * 64 : 0);
    size_t held = plan_mem_now() - before;
    size_t peak = plan_mem_peak() - before;
    // the work of a load: the tile index, the directory and strip data, the
    // changing elements and a row, and the reading chunk of a CALS file
    size_t rows = plan.width > 0 ? ((size_t)plan.width + 3) * 8 + plan_rowbytes(plan.width) : 0;
    size_t work = nodes * sizeof(PLANTILE *) + 8 * filesize + rows + (1 << 18) + 65536;
    return held <= tiles + extra + 1024 && peak <= tiles + extra + work;
}
