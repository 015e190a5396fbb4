#include "import/planimage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/opendlg.h"
#include "shell/msgbox.h"

PLANIMAGE plan_image;

void plan_report(const char *fn, const char *text)
{
    char msg[400];
    snprintf(msg, sizeof msg, "ERROR(%s): %s", fn, text);
    error_box(msg);
}

namespace {

// The monochrome bitmap of a tile, made from its bits. The drawing layer's
// bitmap call is connected here; until then the tile keeps only its bits.
int create_tilebitmap(PLANTILE *tile)
{
    tile->bitmap = pl_create_bitmap(tile->x1 - tile->x0 + 1, tile->y1 - tile->y0 + 1, 1, 1, tile->bits);
    return tile->bitmap != nullptr;
}

void delete_tilebitmap(PLANTILE *tile)
{
    if (tile->bitmap) pl_delete_object(tile->bitmap);
    tile->bitmap = nullptr;
}

}  // namespace

void free_plantiles(PLANIMAGE *plan)
{
    PLANTILE *t = plan->tiles;
    while (t) {
        PLANTILE *next = t->next;
        free(t->bits);
        delete_tilebitmap(t);
        free(t);
        t = next;
    }
    plan->tiles = nullptr;
    plan->loaded = 0;
}

void reset_planimage(PLANIMAGE *plan)
{
    plan->loaded = 0;
    plan->extra_images = 0;
    plan->orientation_ok = 1;
    plan->width = plan->height = 0;
    plan->xres = plan->yres = 0;
    plan->tiles = nullptr;
}

int make_plantiles(PLANIMAGE *plan, const uint8_t *buf, int width, int height, const char *fn)
{
    size_t m = plan_rowbytes(width);
    PLANTILE **tail = &plan->tiles;
    while (*tail) tail = &(*tail)->next;
    for (int y0 = 0; y0 < height; y0 += 512) {
        for (int x0 = 0; x0 < width; x0 += 512) {
            PLANTILE *t = (PLANTILE *)calloc(1, sizeof(PLANTILE));
            if (!t) {
                plan_report(fn, "Could not allocate bitmap list memory.");
                free_plantiles(plan);
                return 0;
            }
            t->first_in_band = x0 == 0;
            t->x0 = x0;
            t->y0 = y0;
            t->x1 = x0 + 511 < width - 1 ? x0 + 511 : width - 1;
            t->y1 = y0 + 511 < height - 1 ? y0 + 511 : height - 1;
            size_t tw = plan_rowbytes(t->x1 - x0 + 1);
            int th = t->y1 - y0 + 1;
            t->bits = (uint8_t *)malloc(tw * (size_t)th);
            if (!t->bits) {
                free(t);
                plan_report(fn, "Could not allocate bitmap memory.");
                free_plantiles(plan);
                return 0;
            }
            for (int r = 0; r < th; r++)
                memcpy(t->bits + (size_t)r * tw, buf + (size_t)(y0 + r) * m + (size_t)(x0 / 8), tw);
            if (!create_tilebitmap(t)) {
                free(t->bits);
                free(t);
                plan_report(fn, "Could not create bitmap.");
                free_plantiles(plan);
                return 0;
            }
            *tail = t;
            tail = &t->next;
        }
    }
    return 1;
}

int finish_planimage(PLANIMAGE *plan, const uint8_t *buf, int width, int height, const char *path, const char *fn)
{
    if (!make_plantiles(plan, buf, width, height, fn)) return 0;
    plan->loaded = 1;
    plan->width = width;
    plan->height = height;
    snprintf(plan->name, sizeof plan->name, "%s", path);
    plan->rotation = 0;
    plan->scalefactor = import_scale;
    return 1;
}
