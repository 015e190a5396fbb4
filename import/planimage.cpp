/*
 * Keeps the plan image as a linked list of one-bit tiles of at most 512 by 512 pixels and builds
 * it row by row. plan_store_begin lays out empty tiles, the row functions give a tile memory once
 * something is to be written to it, and plan_store_finish turns the tiles into bitmaps;
 * plan_store_abort drops them instead. Tiles that got no memory share one block of white rows.
 * Tiles, bits and grid come from the counted allocator here, so they must go back through
 * plan_free.
 */
#include "import/planimage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "services/msgbox.h"
#include "services/runstate.h"

PLANIMAGE plan_image;

void plan_report(const char *fn, const char *text)
{
    char msg[400];
    snprintf(msg, sizeof msg, "ERROR(%s): %s", fn, text);
    error_box(msg);
}

// ---- counted memory ----

namespace {

size_t mem_now = 0, mem_peak = 0;
// Each block starts with its size, kept in a whole alignment unit.
const size_t HEAD = alignof(std::max_align_t);

// A resize is counted in one step, so the peak sees only the new size, not both blocks at once.
void count(size_t add, size_t sub)
{
    mem_now = mem_now + add - sub;
    if (mem_now > mem_peak) mem_peak = mem_now;
}

}  // namespace

// How many more plan_malloc calls may succeed before it gives null; a negative value sets no
// limit. Resizing an existing block does not use it up.
int plan_allocs_left = -1;

void *plan_malloc(size_t n)
{
    if (plan_allocs_left == 0) return nullptr;
    if (plan_allocs_left > 0) plan_allocs_left--;
    if (n > SIZE_MAX - HEAD) return nullptr;
    char *p = (char *)malloc(HEAD + n);
    if (!p) return nullptr;
    memcpy(p, &n, sizeof n);
    count(n, 0);
    // The caller's pointer lies HEAD bytes into the block, so it must be released with plan_free
    // and not with free.
    return p + HEAD;
}

void *plan_realloc(void *p, size_t n)
{
    if (!p) return plan_malloc(n);
    if (n > SIZE_MAX - HEAD) return nullptr;
    char *b = (char *)p - HEAD;
    size_t old;
    memcpy(&old, b, sizeof old);
    char *q = (char *)realloc(b, HEAD + n);
    // The old block is still valid and still counted after a failure.
    if (!q) return nullptr;
    memcpy(q, &n, sizeof n);
    count(n, old);
    return q + HEAD;
}

void plan_free(void *p)
{
    if (!p) return;
    char *b = (char *)p - HEAD;
    size_t n;
    memcpy(&n, b, sizeof n);
    count(0, n);
    free(b);
}

size_t plan_mem_now() { return mem_now; }
size_t plan_mem_peak() { return mem_peak; }
void plan_mem_reset_peak() { mem_peak = mem_now; }

// ---- the shared white tile ----

namespace {

// One white tile's rows, shared by every tile that got no ink; it lives as
// long as a bitmap shows it.
uint8_t *white_bits = nullptr;
int white_users = 0;
// 512 rows of 64 bytes, the largest tile at one bit per pixel; smaller white tiles use only the
// start of it.
const size_t WHITE_BYTES = 512 * 64;

void white_release(void *)
{
    if (--white_users == 0) {
        plan_free(white_bits);
        white_bits = nullptr;
    }
}

// A bitmap of the white tile in the given size; null when none can be made.
HBITMAP white_bitmap(int w, int h)
{
    if (!white_bits) {
        white_bits = (uint8_t *)plan_malloc(WHITE_BYTES);
        if (!white_bits) return nullptr;
        memset(white_bits, 0xFF, WHITE_BYTES);
    }
    HBITMAP bmp = pl_create_bitmap_taking(w, h, white_bits, white_release);
    if (bmp) {
        white_users++;
    } else if (white_users == 0) {
        // With no bitmap using the rows, no release would ever come to free them.
        plan_free(white_bits);
        white_bits = nullptr;
    }
    return bmp;
}

int tile_width(const PLANTILE *t) { return t->x1 - t->x0 + 1; }
int tile_height(const PLANTILE *t) { return t->y1 - t->y0 + 1; }

}  // namespace

int plan_whitetile(PLANTILE *t, int w, int h, PLANWHITES *cache)
{
    int i = 0;
    while (i < cache->n && (cache->e[i].w != w || cache->e[i].h != h)) i++;
    // An image of 1300 by 700 has tiles 512 or 276 wide and 512 or 188 high, so four sizes at
    // most, and the four cache entries cover them.
    HBITMAP bmp = i < cache->n ? cache->e[i].bmp : white_bitmap(w, h);
    if (!bmp) return 0;
    if (i == cache->n && cache->n < 4) cache->e[cache->n++] = {w, h, bmp};
    t->bits = white_bits;
    t->bitmap = bmp;
    return 1;
}

// The first test keeps a tile without bits from passing as white while no white rows exist.
int plan_iswhite(const PLANTILE *t) { return white_bits && t->bits == white_bits; }

void free_plantiles(PLANIMAGE *plan)
{
    // White bitmaps, each shown by several tiles, go after the walk: the
    // last of them takes the white rows with it.
    std::vector<HBITMAP> shared;
    const uint8_t *white = white_bits;
    PLANTILE *t = plan->tiles;
    while (t) {
        PLANTILE *next = t->next;
        if (white && t->bits == white) {
            if (t->bitmap && std::find(shared.begin(), shared.end(), t->bitmap) == shared.end())
                shared.push_back(t->bitmap);
        } else if (t->bitmap) {
            pl_delete_object(t->bitmap);  // the bitmap owns the bits
        } else {
            plan_free(t->bits);
        }
        plan_free(t);
        t = next;
    }
    for (HBITMAP b : shared) pl_delete_object(b);
    plan->tiles = nullptr;
    plan->loaded = 0;
}

// Forgets the tiles without freeing them, so free_plantiles has to run first when there are some.
void reset_planimage(PLANIMAGE *plan)
{
    plan->loaded = 0;
    plan->extra_images = 0;
    plan->orientation_ok = 1;
    plan->width = plan->height = 0;
    plan->xres = plan->yres = 0;
    plan->tiles = nullptr;
}

// ---- the tile store ----

int plan_store_begin(PLANSTORE *ps, PLANIMAGE *plan, int width, int height, const char *fn)
{
    memset(ps, 0, sizeof *ps);
    ps->plan = plan;
    ps->width = width;
    ps->height = height;
    // Rounds up: a width of 1300 gives 1811 / 512 = 3 tiles.
    ps->across = (width + 511) / 512;
    ps->down = (height + 511) / 512;
    ps->grid = (PLANTILE **)plan_malloc((size_t)ps->across * (size_t)ps->down * sizeof(PLANTILE *));
    if (!ps->grid) {
        plan_report(fn, "Could not allocate bitmap list memory.");
        return 0;
    }
    PLANTILE **tail = &plan->tiles;
    while (*tail) tail = &(*tail)->next;
    size_t k = 0;
    for (int y0 = 0; y0 < height; y0 += 512) {
        for (int x0 = 0; x0 < width; x0 += 512) {
            PLANTILE *t = (PLANTILE *)plan_malloc(sizeof(PLANTILE));
            if (!t) {
                plan_report(fn, "Could not allocate bitmap list memory.");
                plan_store_abort(ps);
                return 0;
            }
            memset(t, 0, sizeof *t);
            t->first_in_band = x0 == 0;
            t->x0 = x0;
            t->y0 = y0;
            t->x1 = std::min(x0 + 511, width - 1);
            t->y1 = std::min(y0 + 511, height - 1);
            *tail = t;
            tail = &t->next;
            ps->grid[k++] = t;
        }
    }
    return 1;
}

uint8_t *plan_store_row(PLANSTORE *ps, int tx, int y)
{
    // Tiles lie in the grid band by band: with 3 across, tile 1 of row 600 is entry 1 * 3 + 1 = 4,
    // and the row is number 88 within it.
    PLANTILE *t = ps->grid[(size_t)(y >> 9) * (size_t)ps->across + (size_t)tx];
    size_t stride = plan_rowbytes(tile_width(t));
    if (!t->bits) {
        size_t n = stride * (size_t)tile_height(t);
        t->bits = (uint8_t *)plan_malloc(n);
        if (!t->bits) {
            // Running out of memory is only noted here; the caller gets the scratch row to write
            // into and can carry on.
            ps->failed = 1;
            return ps->scratch;
        }
        // The tile starts out white because plan_store_putrow skips white parts and never writes
        // them.
        memset(t->bits, 0xFF, n);
    }
    return t->bits + (size_t)(y - t->y0) * stride;
}

uint8_t *plan_store_rowat(void *store, int tx, int y) { return plan_store_row((PLANSTORE *)store, tx, y); }

namespace {

// 1 when the n bytes hold only white; a word at a time and without a
// branch per byte, which cost more than the whole part's words.
bool all_white(const uint8_t *p, size_t n)
{
    uint64_t all = ~0ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        memcpy(&v, p + i, 8);
        all &= v;
    }
    // The upper 56 bits are forced to 1, so only the byte itself can clear a bit of all.
    for (; i < n; i++) all &= p[i] | ~0xFFull;
    return all == ~0ull;
}

}  // namespace

void plan_store_putrow(PLANSTORE *ps, int y, const uint8_t *bytes, size_t n)
{
    // 64 bytes are the 512 pixels of one tile: a row of 163 bytes splits into 64, 64 and 35.
    for (int tx = 0; tx < ps->across && (size_t)tx * 64 < n; tx++) {
        const uint8_t *part = bytes + (size_t)tx * 64;
        size_t len = std::min<size_t>(64, n - (size_t)tx * 64);
        // Skipping keeps a blank tile without memory. It also means that a white part does not
        // erase ink already stored in that row.
        if (all_white(part, len)) continue;
        if (len == 64)
            memcpy(plan_store_row(ps, tx, y), part, 64);  // a whole tile's row, moved in a few words
        else
            memcpy(plan_store_row(ps, tx, y), part, len);
    }
}

int plan_store_finish(PLANSTORE *ps, const char *path, const char *fn)
{
    PLANIMAGE *plan = ps->plan;
    PLANWHITES whites{};  // a band's inner tiles, its last one, and those of the last band
    for (PLANTILE *t = plan->tiles; t; t = t->next) {
        int w = tile_width(t), h = tile_height(t);
        // The bitmap takes over the bits and gives them back through plan_free, so the tile must
        // not free them as well.
        if (t->bits) t->bitmap = pl_create_bitmap_taking(w, h, t->bits, plan_free);
        else plan_whitetile(t, w, h, &whites);
        if (!t->bitmap) {
            plan_report(fn, "Could not create bitmap.");
            plan_store_abort(ps);
            return 0;
        }
    }
    plan_free(ps->grid);
    ps->grid = nullptr;
    // Set only once every tile has its bitmap.
    plan->loaded = 1;
    plan->width = ps->width;
    plan->height = ps->height;
    snprintf(plan->name, sizeof plan->name, "%s", path);
    plan->rotation = 0;
    plan->scalefactor = import_scale;
    return 1;
}

void plan_store_abort(PLANSTORE *ps)
{
    // Can be repeated: plan_free accepts null, and free_plantiles leaves an empty list.
    plan_free(ps->grid);
    ps->grid = nullptr;
    free_plantiles(ps->plan);
}
