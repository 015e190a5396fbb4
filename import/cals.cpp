/*
 * Loads a CALS type 1 raster into a PLANIMAGE. load_cals takes type, pixel count and density from
 * the text header, then feeds the Group 4 data behind it to decode_g4_strip, which paints its rows
 * through plan_store_rowat into a PLANSTORE. A file without those three records gives -2 with no
 * message; later failures break out of the do block to one shared cleanup and give -1.
 * generate_huffmantree must have run before, as the decoder answers FAX_BADCODE without its trees.
 */
#include "import/cals.h"
#include "platform/files.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "import/ccitt.h"

namespace {

const char *const FN = "load_cals";

void report(const char *text) { plan_report(FN, text); }

// Decimal number at s after blanks; 1 when digits were found.
int parse_number(const char *s, const char **end, long *out)
{
    while (*s == ' ' || *s == '\t') s++;
    int neg = 0;
    if (*s == '-' || *s == '+') neg = *s++ == '-';
    // Without a digit *out stays unset, so callers must test the result before using it.
    if (!isdigit((unsigned char)*s)) return 0;
    long v = 0;
    while (isdigit((unsigned char)*s)) {
        // Digits past the cap are skipped but still consumed: the largest result is 99999999 * 10
        // + 9 = 999999999, which fits a 32-bit long.
        if (v < 100000000) v = v * 10 + (*s - '0');
        s++;
    }
    *out = neg ? -v : v;
    if (end) *end = s;
    return 1;
}

}  // namespace

int load_cals(const char *path, PLANIMAGE *plan)
{
    reset_planimage(plan);
    FILE *f = pl_fopen_read(path, PL_MAX_CHOSEN, PL_LINK::FOLLOW);
    if (!f) return -2;
    char header[2048];
    if (fread(header, 1, sizeof header, f) != sizeof header) {
        fclose(f);
        return -2;
    }

    long type = 0, width = 0, height = 0, density = 0;
    int have_type = 0, have_count = 0, have_density = 0;
    for (int r = 0; r < 16; r++) {
        // The records carry no terminator of their own, and strchr needs one.
        char rec[129];
        memcpy(rec, header + r * 128, 128);
        rec[128] = 0;
        char *p = rec;
        while (*p == ':') p++;
        // "rpelcnt: 2550,3300" splits into the name "rpelcnt" and the value " 2550,3300".
        char *colon = strchr(p, ':');
        if (!colon) continue;
        *colon = 0;
        char *value = colon + 1;
        while (*value == ':') value++;
        char *vend = strchr(value, ':');
        if (vend) *vend = 0;
        long v;
        if (!strcasecmp(p, "rtype") || !strcasecmp(p, "dtype")) {
            // An unreadable number still counts as a record found; its 0 is refused below with a
            // message.
            type = parse_number(value, nullptr, &v) ? v : 0;
            have_type = 1;
        } else if (!strcasecmp(p, "rpelcnt")) {
            const char *e;
            long w2, h2;
            // The last pixel count record decides: a malformed one cancels an earlier good one.
            have_count = 0;
            if (parse_number(value, &e, &w2)) {
                while (*e == ' ' || *e == '\t') e++;
                if (*e == ',' && parse_number(e + 1, nullptr, &h2)) {
                    width = w2;
                    height = h2;
                    have_count = 1;
                }
            }
        } else if (!strcasecmp(p, "rdensty") || !strcasecmp(p, "rdensity")) {
            density = parse_number(value, nullptr, &v) ? v : 0;
            have_density = 1;
        }
    }
    if (!have_type || !have_count || !have_density) {
        fclose(f);
        return -2;
    }

    PLANSTORE store;
    int storing = 0;
    uint8_t *data = nullptr;
    int32_t *refline = nullptr, *codeline = nullptr;
    int ok = 0;
    do {
        if (type == 2 || type == 3 || type == 4) {
            char msg[64];
            snprintf(msg, sizeof msg, "Type %ld CALS not supported.", type);
            report(msg);
            break;
        }
        if (type != 1) { report("Unknown CALS not supported."); break; }
        if (width <= 0 || height <= 0) { report("Invalid pixel count."); break; }
        // the placement divides by it
        if (density <= 0) { report("Invalid density."); break; }
        // The width is clamped before the cast to int; the 64-bit product then cannot wrap.
        uint64_t m = plan_rowbytes(width > PLAN_MAXWIDTH ? PLAN_MAXWIDTH : (int)width);
        if (width > PLAN_MAXWIDTH || m * (uint64_t)height > PLAN_MAXBYTES) { report("Image is too large."); break; }
        int w = (int)width, h = (int)height;
        if (!plan_store_begin(&store, plan, w, h, FN)) break;
        storing = 1;
        // A line holds at most w + 1 entries plus the two end marks of w + 1 that g4_rowend
        // appends. Both lines need this size because the decoder swaps them after each row.
        refline = (int32_t *)plan_malloc(((size_t)w + 3) * sizeof(int32_t));
        if (!refline) { report("Could not allocate memory for reference line."); break; }
        codeline = (int32_t *)plan_malloc(((size_t)w + 3) * sizeof(int32_t));
        if (!codeline) { report("Could not allocate memory for code line."); break; }
        if (fseek(f, 2048, SEEK_SET) != 0) { report("Could not go to offset."); break; }

        // One block, fed in pieces: the decoder carries its state across calls.
        // Rows the data does not reach stay white.
        const size_t CHUNK = 1 << 18;
        data = (uint8_t *)plan_malloc(CHUNK);
        if (!data) { report("Could not allocate memory for data."); break; }
        FAXSTATE st;
        fax_init(&st, plan_store_rowat, &store, w, h, PAINT_BLACK, refline, codeline);
        int r = FAX_OK;
        size_t n;
        // Ends at the end of the data, on a decoding failure, or once the end code or the last row
        // sets done.
        while (r == FAX_OK && !st.done && (n = fread(data, 1, CHUNK, f)) > 0)
            r = decode_g4_strip(data, n, &st);
        if (r == FAX_BADCODE) { report("Unrecognized huffman code."); break; }
        if (r == FAX_TOOLONG) { report("Run length is greater than ImageWidth."); break; }
        if (store.failed) { report("Could not allocate bitmap memory."); break; }

        // Cleared before the finish, so a store whose finish fails is not aborted as well.
        storing = 0;
        if (!plan_store_finish(&store, path, FN)) break;
        plan->orientation_ok = 1;
        plan->xres = plan->yres = (double)density;
        ok = 1;
    } while (0);

    if (storing) plan_store_abort(&store);
    plan_free(data);
    plan_free(refline);
    plan_free(codeline);
    fclose(f);
    if (!ok) {
        free_plantiles(plan);
        return -1;
    }
    return 0;
}
