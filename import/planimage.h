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

// Largest accepted image. Tiles take memory only where ink reaches them, but
// a short Group 4 stream can still paint the whole picture black.
const int PLAN_MAXWIDTH = 65535;
const uint64_t PLAN_MAXBYTES = 512ull * 1024 * 1024;

// "ERROR(fn): text" through the message box, as the readers report.
void plan_report(const char *fn, const char *text);
// Frees every tile with its bits and bitmap; loaded = 0, tiles = null.
void free_plantiles(PLANIMAGE *plan);
// Bitmaps of the shared white rows by size, handed to the tiles without ink
// of one image (its tiles come in at most four sizes).
struct PLANWHITES {
    int n;
    struct {
        int w, h;
        HBITMAP bmp;
    } e[4];
};
// Gives a tile without ink the shared white rows and a w x h bitmap of
// them, the one of that size in cache when there is one; 0 when the bitmap
// could not be made.
int plan_whitetile(PLANTILE *t, int w, int h, PLANWHITES *cache);
// 1 when the tile shows the shared white rows.
int plan_iswhite(const PLANTILE *t);
// Clears the record as both readers do on entry.
void reset_planimage(PLANIMAGE *plan);
// Bytes per row of a tile: whole 16-bit words.
inline size_t plan_rowbytes(int width) { return (size_t)((width + 15) / 16) * 2; }

// Every buffer and tile the readers hold comes from here, so that what a load
// costs can be seen: the bytes held now and the most held since the last reset.
void *plan_malloc(size_t n);
void *plan_realloc(void *p, size_t n);
void plan_free(void *p);
size_t plan_mem_now();
// Test hook: blocks plan_malloc may still hand out before the next one
// fails; -1 no limit.
extern int plan_allocs_left;
size_t plan_mem_peak();
void plan_mem_reset_peak();

// The tiles of an image being read, written straight by the decoders. A tile
// gets bits of its own when ink first reaches it; the others share one white
// tile when the image is finished.
struct PLANSTORE {
    PLANIMAGE *plan;
    int width, height;
    int across, down;       // tiles per band, bands
    PLANTILE **grid;        // band by band
    int failed;             // bits could not be allocated; the reader reports it
    uint8_t scratch[64];    // takes the rows of a tile that could not be had
};

// The tile nodes, all white, listed in the image's order; 1, or 0 after a
// message naming fn.
int plan_store_begin(PLANSTORE *ps, PLANIMAGE *plan, int width, int height, const char *fn);
// The bytes of row y inside the tile of column tx (pixel tx * 512 is the top
// bit of byte 0); the tile's bits are made, white, on first use.
uint8_t *plan_store_row(PLANSTORE *ps, int tx, int y);
// The same with the store as a decoder's output.
uint8_t *plan_store_rowat(void *store, int tx, int y);
// n data bytes of row y (at most a row's); parts that hold only white are
// left to the shared white tile.
void plan_store_putrow(PLANSTORE *ps, int y, const uint8_t *bytes, size_t n);
// Bitmaps for the tiles and what every reader sets alike: loaded, size, name,
// rotation and scale. 1, or 0 after a message naming fn (tiles freed); the
// reader then sets resolution and orientation.
int plan_store_finish(PLANSTORE *ps, const char *path, const char *fn);
// Gives up a load: the tiles are freed.
void plan_store_abort(PLANSTORE *ps);
