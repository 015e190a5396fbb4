// The plan image: a scanned plan held as 512 x 512 one-bit tiles.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gdi.h"

struct PLANTILE {
    int32_t first_in_band;  // 1 for the leftmost tile of a band
    int32_t x0, y0;         // top-left pixel in the image
    int32_t x1, y1;         // inclusive bottom-right pixel
    uint8_t *bits;          // rows of whole 16-bit words, msb leftmost, 1 = white
    HBITMAP bitmap;         // monochrome bitmap made from bits
    PLANTILE *next;
};

struct PLANIMAGE {
    char name[260];
    int32_t loaded;
    int32_t extra_images;
    int32_t orientation_ok;
    int32_t width, height;
    int32_t rotation;
    double xres, yres;
    double scalefactor;
    PLANTILE *tiles;
};

extern PLANIMAGE plan_image;

// Largest accepted image: the Group 4 changing elements are int16, and the
// whole image is held in one buffer before tiling.
const int PLAN_MAXWIDTH = 32766;
const uint64_t PLAN_MAXBYTES = 512ull * 1024 * 1024;

// "ERROR(fn): text" through the message box, as the readers report.
void plan_report(const char *fn, const char *text);
// Frees every tile with its bits and bitmap; loaded = 0, tiles = null.
void free_plantiles(PLANIMAGE *plan);
// Clears the record as both readers do on entry.
void reset_planimage(PLANIMAGE *plan);
// Bytes per row of the image buffer and of a tile: whole 16-bit words.
inline size_t plan_rowbytes(int width) { return (size_t)((width + 15) / 16) * 2; }
// Cuts an image buffer into tiles; 1, or 0 after a message naming fn (the
// tiles made so far are freed).
int make_plantiles(PLANIMAGE *plan, const uint8_t *buf, int width, int height, const char *fn);
// Tiles a decoded image and fills in what every reader sets alike: loaded,
// size, name, rotation and scale. 1, or 0 after a message naming fn; the
// reader then sets resolution and orientation.
int finish_planimage(PLANIMAGE *plan, const uint8_t *buf, int width, int height, const char *path, const char *fn);
