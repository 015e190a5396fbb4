// The plan export's raster: a one-bit top-down sheet bitmap at 300 dots
// per inch (0 white, 1 black, rows padded to 32-bit words) and its writing
// as a bilevel TIFF with modified Huffman strips.
#pragma once
#include <cstddef>
#include <cstdint>

extern int raster_width, raster_height;
extern int raster_stride;     // bytes per row
extern uint8_t *raster_bits;  // null when there is no raster

struct TIFFSTRIP {
    uint32_t offset, count;
};

enum { TIFF_DATA_START = 386, TIFF_STRIP_BYTES = 8192 };

// Makes the one-bit bitmap of the current sheet size, all white, and its
// drawing context out_hdc. 1, or 0 after a message.
int init_tiffoutput();
// Writes "<project>.TIF" (beside the project's folder, or in the export
// folder) through a temporary that replaces the file only when complete.
// 1, or 0 after a message; a failure keeps any earlier file.
int output_tiffoutput();
// Writes the coded rows from file offset 386 on and fills the strip table.
// 1, or 0 when a write failed.
int tiff_encode(int fd, int strips, int rows_per_strip, int stride, TIFFSTRIP *table);
// All of data at offset off through the write gate; 1, or 0 when a write
// failed.
int tiff_pwrite(int fd, const void *data, size_t size, long long off);
// Frees the bitmap and its context.
void tiff_free();
