// Quarter turns of the plan image, tile by tile: each tile's bits are
// turned into a new tile that takes its place, then the list is put in
// the new order with the new bounds.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "import/planimage.h"
#include "import/planplace.h"

namespace {

const char FN[] = "rotate_tiffbmps";

// The tile's bits turned into dst (w2 x h2, white already).
void turn_bits(const PLANTILE *t, int code, uint8_t *dst, int w2, int h2)
{
    // Tile bounds are inclusive, so a tile from x 0 to 9 is 10 pixels wide.
    int sw = t->x1 - t->x0 + 1, sh = t->y1 - t->y0 + 1;
    size_t sstride = plan_rowbytes(sw), dstride = plan_rowbytes(w2);
    for (int r = 0; r < sh; r++) {
        const uint8_t *row = t->bits + (size_t)r * sstride;
        for (int byte = 0; byte * 8 < sw; byte++) {
            // The target starts out white and a set bit is white, so only clear bits need carrying
            // over. A byte of 0xFF has none, which skips the blank paper quickly.
            if (row[byte] == 0xFF) continue;
            for (int bit = 0; bit < 8; bit++) {
                int c = byte * 8 + bit;
                // The last byte of a row can reach past the tile: with sw 10, bits 10 to 15 of
                // byte 1 are padding. Carrying one over would give a negative row or column and
                // write outside dst.
                if (c >= sw || (row[byte] & (0x80 >> bit))) continue;
                int dc, dr;
                // For a tile 3 wide and 2 high, source pixel (0, 0) goes to (1, 0) with code 2, to
                // (0, 2) with code 1 and to (2, 1) with code 3.
                if (code == 2)
                    dc = w2 - 1 - r, dr = c;
                else if (code == 1)
                    dc = r, dr = h2 - 1 - c;
                else
                    dc = w2 - 1 - c, dr = h2 - 1 - r;
                // The leftmost pixel is the highest bit: column 10 is byte 1, mask 0x20.
                dst[(size_t)dr * dstride + (size_t)(dc >> 3)] &= (uint8_t)~(0x80 >> (dc & 7));
            }
        }
    }
}

// A new tile with t's flag and bounds and its picture turned; null after
// the message.
PLANTILE *turned_tile(const PLANTILE *t, int code, PLANWHITES *whites)
{
    // The new tile keeps the old next pointer, so the caller can swap it into the list and walk
    // on. Its bounds are still the unturned ones; rotate_tiffbmps rewrites them when it reorders
    // the list.
    PLANTILE *n = (PLANTILE *)plan_malloc(sizeof(PLANTILE));
    if (!n) {
        plan_report(FN, "Could not allocate memory for rotated bitmap!");
        return nullptr;
    }
    *n = PLANTILE{t->first_in_band, t->x0, t->y0, t->x1, t->y1, nullptr, nullptr, t->next};
    int sw = t->x1 - t->x0 + 1, sh = t->y1 - t->y0 + 1;
    int w2 = code == 3 ? sw : sh, h2 = code == 3 ? sh : sw;
    // White tiles get their bitmap through whites, which one whole rotation shares, and hold no
    // turned bits of their own.
    if (plan_iswhite(t)) {
        if (plan_whitetile(n, w2, h2, whites)) return n;
        plan_report(FN, "Could not create rotated bitmap!");
        plan_free(n);
        return nullptr;
    }
    size_t bytes = plan_rowbytes(w2) * (size_t)h2;
    n->bits = (uint8_t *)plan_malloc(bytes);
    if (!n->bits) {
        plan_report(FN, "Could not allocate memory for rotated bitmap bytes!");
        plan_free(n);
        return nullptr;
    }
    memset(n->bits, 0xFF, bytes);
    if (t->bits) turn_bits(t, code, n->bits, w2, h2);
    n->bitmap = pl_create_bitmap_taking(w2, h2, n->bits, plan_free);
    // Until the bitmap exists the bits belong to this function and are freed here; afterwards the
    // bitmap releases them through plan_free.
    if (!n->bitmap) {
        plan_report(FN, "Could not create rotated bitmap!");
        plan_free(n->bits);
        plan_free(n);
        return nullptr;
    }
    return n;
}

// The white bitmaps several old tiles shared go once none of the tiles
// still in the list shows them.
void drop_unused(std::vector<HBITMAP> &shared)
{
    // After a turn that stopped halfway, old tiles further down the list may still show one of
    // these bitmaps, so each is looked up before it is deleted.
    for (HBITMAP b : shared) {
        bool used = false;
        for (const PLANTILE *t = plan_image.tiles; t && !used; t = t->next) used = t->bitmap == b;
        if (!used) pl_delete_object(b);
    }
    shared.clear();
}

// Bands and tiles per band; 0 unless every band holds the same number.
int count_bands(int *nb, int *nt)
{
    int bands = 0, inband = 0, per = -1, total = 0;
    for (const PLANTILE *t = plan_image.tiles; t; t = t->next, total++) {
        // The first tile opens a band even without its flag. Each band is compared with the one
        // before it when the next begins, and the last one after the loop: bands of 2, 2 and 1
        // tiles give 0.
        if (t->first_in_band || !bands) {
            if (bands && per != -1 && inband != per) return 0;
            if (bands) per = inband;
            bands++;
            inband = 0;
        }
        inband++;
    }
    if (!bands || (per != -1 && inband != per)) return 0;
    *nb = bands;
    *nt = inband;
    return total == bands * inband;
}

}  // namespace

int rotate_tiffbmps(int code)
{
    // No turn wanted or no tiles to turn counts as success.
    if (code < 1 || code > 3 || !plan_image.tiles) return 1;
    int nb = 0, nt = 0;
    // Checked before any tile is touched, because the reordering below finds a tile as band * nt +
    // column.
    if (!count_bands(&nb, &nt)) {
        plan_report(FN, "The tiles of the plan image are not in equal bands!");
        return 0;
    }
    const int W = plan_image.width, H = plan_image.height;
    std::vector<HBITMAP> shared;
    PLANWHITES whites{};
    PLANTILE **link = &plan_image.tiles;
    // Each turned tile replaces its old one at once, so the list stays whole and can be unloaded
    // if a later tile fails. By then it mixes turned and unturned tiles, which is why
    // apply_planprops unloads the image on 0.
    while (*link) {
        PLANTILE *old = *link;
        PLANTILE *n = turned_tile(old, code, &whites);
        if (!n) {
            drop_unused(shared);
            return 0;
        }
        *link = n;
        link = &n->next;
        // A white bitmap may be shown by several tiles, so it is only noted here, once, and
        // deleted after the walk.
        if (plan_iswhite(old)) {
            if (old->bitmap && std::find(shared.begin(), shared.end(), old->bitmap) == shared.end())
                shared.push_back(old->bitmap);
        } else if (old->bitmap) {
            pl_delete_object(old->bitmap);  // the bitmap owns the bits
        } else {
            plan_free(old->bits);
        }
        plan_free(old);
    }
    drop_unused(shared);

    // The relinking overwrites the next pointers, so the old order is kept in an array first.
    PLANTILE **index = (PLANTILE **)plan_malloc((size_t)nb * (size_t)nt * sizeof(PLANTILE *));
    if (!index) {
        plan_report(FN, "Could not allocate memory for rotate list!");
        return 0;
    }
    int k = 0;
    for (PLANTILE *t = plan_image.tiles; t; t = t->next) index[k++] = t;
    // A quarter turn makes columns into bands: 3 bands of 2 tiles become 2 bands of 3.
    int bands = code == 3 ? nb : nt, across = code == 3 ? nt : nb;
    link = &plan_image.tiles;
    for (int i = 0; i < bands; i++) {
        for (int j = 0; j < across; j++) {
            PLANTILE *t;
            PLANTILE o;
            if (code == 2) {
                // New band i is old column i read from the last band up. With 3 bands of 2, band 0
                // takes tiles 4, 2, 0.
                t = index[(nb - 1 - j) * nt + i];
                // The old bounds are copied because the new ones are computed from them while they
                // are being overwritten. With H 100, a tile at y 0 to 49 gets x 50 to 99.
                o = *t;
                t->x0 = H - 1 - o.y1, t->x1 = H - 1 - o.y0, t->y0 = o.x0, t->y1 = o.x1;
            } else if (code == 1) {
                // The last old column comes first, read from the first band down: tiles 1, 3, 5 in
                // the same example.
                t = index[j * nt + (nt - 1 - i)];
                o = *t;
                t->x0 = o.y0, t->x1 = o.y1, t->y0 = W - 1 - o.x1, t->y1 = W - 1 - o.x0;
            } else {
                // A half turn is the old list read backwards, bands and tiles alike.
                t = index[(nb - 1 - i) * nt + (nt - 1 - j)];
                o = *t;
                t->x0 = W - 1 - o.x1, t->x1 = W - 1 - o.x0, t->y0 = H - 1 - o.y1, t->y1 = H - 1 - o.y0;
            }
            t->first_in_band = j == 0;
            *link = t;
            link = &t->next;
        }
    }
    *link = nullptr;
    plan_free(index);
    // Done last, since the bounds above need the old width and height; a half turn changes
    // neither.
    if (code != 3) {
        std::swap(plan_image.width, plan_image.height);
        std::swap(plan_image.xres, plan_image.yres);
    }
    return 1;
}
