// Shared by the plan-image fuzz targets.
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
