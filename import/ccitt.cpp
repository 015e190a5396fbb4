#include "import/ccitt.h"

#include <cstdlib>
#include <cstring>

#include "import/t4codes.h"
#include "services/msgbox.h"

HUFFNODE *mode_tree = nullptr;
HUFFNODE *white_tree = nullptr;
HUFFNODE *black_tree = nullptr;

#define HOT inline __attribute__((always_inline))

namespace {

// Lookup tables derived from the trees: the next TAB_BITS bits of the data
// give the code that the bit-by-bit walk from the root would reach.
enum { TAB_FAIL = 100, TAB_SLOW = 101 };
struct TABENTRY {
    int16_t value;
    uint8_t kind;
    uint8_t len;
};
const int MODE_BITS = 7;
const int RUN_BITS = 13;
TABENTRY mode_tab[1 << MODE_BITS];
TABENTRY white_tab[1 << RUN_BITS];
TABENTRY black_tab[1 << RUN_BITS];
// The tables are made by the first decode after the trees were built: every
// start builds the trees, few read a plan image.
bool tables_current = false;
int tables_made = 0;

void build_table(const HUFFNODE *root, TABENTRY *tab, int bits)
{
    for (int i = 0; i < (1 << bits); i++) {
        const HUFFNODE *node = root;
        TABENTRY e = {0, TAB_SLOW, 0};
        for (int d = 1; d <= bits; d++) {
            int bit = (i >> (bits - d)) & 1;
            node = bit ? node->one : node->zero;
            if (!node) {
                e.kind = TAB_FAIL;
                break;
            }
            // inner nodes and end-of-line leaves only continue the walk
            if (node->kind != HUFF_INNER && node->kind != HUFF_EOL) {
                e.kind = (uint8_t)node->kind;
                e.value = (int16_t)node->value;
                e.len = (uint8_t)d;
                break;
            }
        }
        tab[i] = e;
    }
}

void make_tables()
{
    if (tables_current) return;
    build_table(mode_tree, mode_tab, MODE_BITS);
    build_table(white_tree, white_tab, RUN_BITS);
    build_table(black_tree, black_tab, RUN_BITS);
    tables_current = true;
    tables_made++;
}

int add_codes(const char *const *codes, int n, int tree, int kind, int first, int step)
{
    int ok = 1;
    for (int i = 0; i < n; i++) {
        HUFFNODE *root = tree == 0 ? white_tree : tree == 1 ? black_tree : mode_tree;
        ok &= add_huffmancode(root, 1, codes[i], tree, kind, first + i * step);
    }
    return ok;
}

// Make-up lengths add up without bound on hostile data; any value past the
// widest image fails the same way at the terminating code.
HOT int add_pending(int pending, int value)
{
    pending += value;
    return pending > (1 << 20) ? (1 << 20) : pending;
}

HOT void clear_bits(uint8_t *row, int start, int n)
{
    uint8_t *p = row + (start >> 3);
    int b = start & 7;
    if (b + n <= 8) {
        *p &= (uint8_t) ~((0xFFu >> b) & (0xFFu << (8 - b - n)));
        return;
    }
    *p++ &= (uint8_t) ~(0xFFu >> b);
    n -= 8 - b;
    int whole = n >> 3;
    if (whole >= 8) {
        memset(p, 0, (size_t)whole);
        p += whole;
    } else {
        while (whole--) *p++ = 0;
    }
    n &= 7;
    if (n) *p &= (uint8_t)(0xFFu >> n);
}

// MSB-first bit reader over one call's data.
struct BITREADER {
    const uint8_t *p, *end;
    uint64_t acc;   // valid bits left-aligned
    int nbits;
};

HOT void br_refill(BITREADER *br)
{
    if (br->end - br->p >= 8) {
        // eight bytes at once; bits past the whole bytes counted are the
        // same data and are or-ed in again next time
        uint64_t v;
        memcpy(&v, br->p, 8);
        v = __builtin_bswap64(v);
        br->acc |= v >> br->nbits;
        int take = (63 - br->nbits) >> 3;
        br->p += take;
        br->nbits += take * 8;
        return;
    }
    while (br->nbits <= 56 && br->p < br->end) {
        br->acc |= (uint64_t)*br->p++ << (56 - br->nbits);
        br->nbits += 8;
    }
}

HOT void br_consume(BITREADER *br, int n)
{
    br->acc <<= n;
    br->nbits -= n;
}

// The next bit, taken; the caller saw that one is left.
HOT int br_takebit(BITREADER *br)
{
    int bit = (int)(br->acc >> 63);
    br_consume(br, 1);
    return bit;
}

// A code found whole in a table: its bits taken, its kind and value out.
HOT void take_entry(BITREADER *br, const TABENTRY &e, int *kind, int *value)
{
    br_consume(br, e.len);
    *kind = e.kind;
    *value = e.value;
}

// The roots, copied into the decoder so that they stay in registers.
struct ROOTS {
    const HUFFNODE *mode, *white, *black;
};

HOT const HUFFNODE *colour_tree(const ROOTS &r, int colour) { return colour ? r.black : r.white; }

HOT const TABENTRY *table_for(const ROOTS &r, const HUFFNODE *node, int *bits)
{
    if (node == r.mode) {
        *bits = MODE_BITS;
        return mode_tab;
    }
    *bits = RUN_BITS;
    if (node == r.white) return white_tab;
    if (node == r.black) return black_tab;
    return nullptr;
}

// Ink on pixels x .. end - 1 of a row, cut where the run crosses from one
// 512-pixel column into the next; out, outtx and outrow keep the bytes last
// given by rowat.
__attribute__((noinline)) void ink_columns(FAXSTATE *st, int row, int x, int end)
{
    do {
        int tx = x >> 9;
        int stop = (tx + 1) << 9;
        if (stop > end) stop = end;
        if (tx != st->outtx || row != st->outrow) {
            st->out = st->rowat(st->ctx, tx, row);
            st->outtx = tx;
            st->outrow = row;
        }
        clear_bits(st->out, x & 511, stop - x);
        x = stop;
    } while (x < end);
}

// The same; a short run in the bytes last given, most of a drawing's ink,
// kept apart from the calls so that the decoder's state stays in registers.
// Away from the column's end it is cleared in one 64-bit step that stays
// inside the column's bytes.
HOT void ink_span(FAXSTATE *st, int row, int x, int end)
{
    int b = x & 511, n = end - x;
    if (__builtin_expect(row == st->outrow && (x >> 9) == st->outtx && n <= 56 && b + n <= 512, 1)) {
        uint8_t *p = st->out + (b >> 3);
        if (__builtin_expect(b < 456 && x + 64 <= st->width, 1)) {
            b &= 7;
            uint64_t v;
            memcpy(&v, p, 8);
            v &= __builtin_bswap64(~((~0ull >> b) & ~(~0ull >> (b + n))));
            memcpy(p, &v, 8);
        } else {
            clear_bits(p, b & 7, n);
        }
        return;
    }
    ink_columns(st, row, x, end);
}

// A run of a row at a0 by the paint rule; a0 moves past it. The decoders
// call this only with row < height and a0 + run <= width.
HOT void put_run(FAXSTATE *st, int row, int &a0, int run, int ink)
{
    if (run > 0 && ink) ink_span(st, row, a0, a0 + run);
    a0 += run;
}

HOT void paint(FAXSTATE *st, int run, int colour) { put_run(st, st->row, st->a0, run, colour == st->ink); }

}  // namespace

void free_huffmantree(HUFFNODE *node)
{
    if (!node) return;
    free_huffmantree(node->zero);
    free_huffmantree(node->one);
    free(node);
}

int add_huffmancode(HUFFNODE *node, int is_root, const char *code, int tree, int kind, int value)
{
    if (!code || !*code) return 0;
    if (is_root && !node) {
        node = (HUFFNODE *)calloc(1, sizeof(HUFFNODE));
        if (!node) return 0;
        if (tree == 0)
            white_tree = node;
        else if (tree == 1)
            black_tree = node;
        else
            mode_tree = node;
    }
    if (!node) return 0;
    for (const char *c = code; *c; c++) {
        HUFFNODE **branch = *c == '1' ? &node->one : &node->zero;
        if (!*branch) {
            *branch = (HUFFNODE *)calloc(1, sizeof(HUFFNODE));
            if (!*branch) return 0;
        }
        node = *branch;
    }
    node->kind = kind;
    node->value = value;
    return 1;
}

int generate_huffmantree()
{
    free_huffmantree(mode_tree);
    free_huffmantree(white_tree);
    free_huffmantree(black_tree);
    mode_tree = white_tree = black_tree = nullptr;
    tables_current = false;

    int ok = 1;
    ok &= add_huffmancode(mode_tree, 1, "0001", 2, HUFF_PASS, 0);
    ok &= add_huffmancode(mode_tree, 1, "001", 2, HUFF_HORIZ, 0);
    ok &= add_huffmancode(mode_tree, 1, "1", 2, HUFF_VERT, 0);
    ok &= add_huffmancode(mode_tree, 1, "011", 2, HUFF_VERT, 1);
    ok &= add_huffmancode(mode_tree, 1, "000011", 2, HUFF_VERT, 2);
    ok &= add_huffmancode(mode_tree, 1, "0000011", 2, HUFF_VERT, 3);
    ok &= add_huffmancode(mode_tree, 1, "010", 2, HUFF_VERT, -1);
    ok &= add_huffmancode(mode_tree, 1, "000010", 2, HUFF_VERT, -2);
    ok &= add_huffmancode(mode_tree, 1, "0000010", 2, HUFF_VERT, -3);
    ok &= add_huffmancode(mode_tree, 1, "000000000001000000000001", 2, HUFF_EOFB, 0);

    ok &= add_codes(t4_white_term, 64, 0, HUFF_TERM, 0, 1);
    ok &= add_codes(t4_white_makeup, 27, 0, HUFF_MAKEUP, 64, 64);
    ok &= add_huffmancode(white_tree, 1, "000000000001", 0, HUFF_EOL, 0);

    ok &= add_codes(t4_black_term, 64, 1, HUFF_TERM, 0, 1);
    ok &= add_codes(t4_black_makeup, 27, 1, HUFF_MAKEUP, 64, 64);
    ok &= add_huffmancode(black_tree, 1, "00000000000", 1, HUFF_EOL, 0);

    ok &= add_codes(t4_ext_makeup, 13, 0, HUFF_MAKEUP, 1792, 64);
    ok &= add_codes(t4_ext_makeup, 13, 1, HUFF_MAKEUP, 1792, 64);

    if (!ok || !mode_tree || !white_tree || !black_tree) {
        free_huffmantree(mode_tree);
        free_huffmantree(white_tree);
        free_huffmantree(black_tree);
        mode_tree = white_tree = black_tree = nullptr;
        error_box("ERROR(generate_huffmantree): Could not generate huffman tree.");
        return 0;
    }
    return 1;
}

int fax_tables_made() { return tables_made; }

void fax_init(FAXSTATE *st, FAXROWAT rowat, void *ctx, int width, int height, int paint,
              int32_t *refline, int32_t *codeline)
{
    memset(st, 0, sizeof *st);
    st->rowat = rowat;
    st->ctx = ctx;
    st->width = width;
    st->height = height;
    st->endrow = height;
    st->paint = paint;
    st->ink = paint == PAINT_BLACK ? 1 : paint == PAINT_WHITE ? 0 : -1;
    st->refline = refline;
    st->codeline = codeline;
    st->newblock = 1;
    st->node = white_tree;
    st->outrow = -1;
}

void paint_run(FAXSTATE *st, int run, int colour)
{
    if (run <= 0) return;
    if (st->row >= 0 && st->row < st->height && st->a0 >= 0 && st->a0 + run <= st->width)
        paint(st, run, colour);
    else
        st->a0 += run;
}

namespace {

HOT int mh_run(FAXSTATE *st, const uint8_t *data, size_t count)
{
    const ROOTS roots = {mode_tree, white_tree, black_tree};
    st->colour = 0;
    st->node = roots.white;
    st->a0 = 0;
    st->pending = 0;
    if (st->row >= st->endrow) return FAX_OK;

    BITREADER br = {data, data + count, 0, 0};
    for (;;) {
        if (br.nbits < 32) br_refill(&br);
        const HUFFNODE *node = st->node;
        int kind, value;
        int bits;
        const TABENTRY *tab = table_for(roots, node, &bits);
        if (tab && br.nbits >= bits) {
            const TABENTRY &e = tab[br.acc >> (64 - bits)];
            if (e.kind == TAB_FAIL) return FAX_BADCODE;
            if (e.kind == TAB_SLOW) goto slow;
            take_entry(&br, e, &kind, &value);
        } else {
        slow:
            if (br.nbits == 0) return FAX_OK;
            node = br_takebit(&br) ? node->one : node->zero;
            if (!node) return FAX_BADCODE;
            st->node = node;
            if (node->kind == HUFF_INNER || node->kind == HUFF_EOL) continue;
            kind = node->kind;
            value = node->value;
        }

        if (kind == HUFF_TERM) {
            int run = value + st->pending;
            if (run > st->width - st->a0) return FAX_TOOLONG;
            paint(st, run, st->colour);
            st->colour ^= 1;
            st->pending = 0;
            if (st->a0 == st->width) {
                st->colour = 0;
                st->a0 = 0;
                br_consume(&br, br.nbits & 7);  // every coded row starts on a byte
                if (++st->row >= st->endrow) return FAX_OK;
            }
        } else if (kind == HUFF_MAKEUP) {
            st->pending = add_pending(st->pending, value);
        } else {
            return FAX_BADCODE;  // no such code in the run trees
        }
        st->node = colour_tree(roots, st->colour);
    }
}

}  // namespace

// The state is worked on in a local copy: writes into the image buffer could
// otherwise alias it and force every field back to memory.
int decode_mh_strip(const uint8_t *data, size_t count, FAXSTATE *st)
{
    if (!white_tree || !black_tree) return FAX_BADCODE;
    make_tables();
    FAXSTATE s = *st;
    int r = mh_run(&s, data, count);
    *st = s;
    return r;
}

namespace {

// The walk's place in a block, kept in registers while a call runs: taken
// from the state as it starts and put back as it returns.
struct G4WALK {
    int a0, colour, j, prev, row;
    int codecount, refcount;
    int32_t *ref, *code;
    int width, endrow, ink;
};

HOT void walk_load(const FAXSTATE *st, G4WALK *w)
{
    w->a0 = st->a0;
    w->colour = st->colour;
    w->j = st->j;
    w->prev = st->prevcolour;
    w->row = st->row;
    w->codecount = st->codecount;
    w->refcount = st->refcount;
    w->ref = st->refline;
    w->code = st->codeline;
    w->width = st->width;
    w->endrow = st->endrow;
    w->ink = st->ink;
}

HOT void walk_store(FAXSTATE *st, const G4WALK &w)
{
    st->a0 = w.a0;
    st->colour = w.colour;
    st->j = w.j;
    st->prevcolour = w.prev;
    st->row = w.row;
    st->codecount = w.codecount;
    st->refcount = w.refcount;
    st->refline = w.ref;
    st->codeline = w.code;
}

// A row's first run is always white and stores 0 as the line's first entry;
// that entry is put in place when the row starts (see g4_newline).
HOT void g4_record(G4WALK &w, int run)
{
    if (w.colour != w.prev && run > 0 && w.codecount < w.width + 1) w.code[w.codecount++] = w.a0 + 1;
    w.prev = w.colour;
}

HOT void g4_newline(G4WALK &w)
{
    w.code[0] = 0;
    w.codecount = 1;
    w.prev = 0;
}

void g4_startblock(FAXSTATE *st)
{
    G4WALK w;
    walk_load(st, &w);
    w.ref[0] = 0;
    w.ref[1] = w.width + 1;
    w.ref[2] = w.width + 1;
    w.refcount = 3;
    g4_newline(w);
    w.colour = 0;
    w.a0 = 0;
    w.j = 0;
    walk_store(st, w);
    st->pending = 0;
    st->half = 0;
    st->node = mode_tree;
    st->done = st->row >= st->endrow || st->row < 0;
    st->newblock = 0;
}

HOT int g4_ref(const G4WALK &w, int i) { return i < w.refcount ? w.ref[i] : w.width + 1; }

HOT void g4_findb1(G4WALK &w, int *b1, int *b2)
{
    int j = w.j == 0 ? 1 : w.j - 1;
    int lim = w.a0 == 0 ? 0 : w.a0 + 1;
    // the line ends in two entries of width + 1, above any lim (a0 < width):
    // the walk stops at one of the line's entries
    while (w.ref[j] <= lim) j += 2;
    w.j = j;
    *b1 = w.ref[j];
    *b2 = g4_ref(w, j + 1);
}

// After a row-ending code: a0 = width closes the row. 1 when every row is
// written.
HOT int g4_rowend(FAXSTATE *st, G4WALK &w)
{
    if (w.a0 != w.width) return 0;
    w.code[w.codecount++] = w.width + 1;
    w.code[w.codecount++] = w.width + 1;
    int32_t *t = w.ref;
    w.ref = w.code;
    w.code = t;
    w.refcount = w.codecount;
    g4_newline(w);
    w.j = 0;
    w.colour = 0;
    w.a0 = 0;
    if (++w.row < w.endrow) return 0;
    st->done = 1;
    return 1;
}

enum { G4_MORE = -1 };

// A vertical code: a1 at b1 + value. G4_MORE, FAX_OK when every row is
// written, or the failure.
HOT int g4_vertical(FAXSTATE *st, G4WALK &w, int value)
{
    int b1, b2;
    g4_findb1(w, &b1, &b2);
    int run = b1 - 1 + value - w.a0;
    // a1 left of a0, or past the width
    if (__builtin_expect((unsigned)run > (unsigned)(w.width - w.a0), 0)) return run < 0 ? FAX_BADCODE : FAX_TOOLONG;
    g4_record(w, run);
    put_run(st, w.row, w.a0, run, w.colour == w.ink);
    w.colour ^= 1;
    return g4_rowend(st, w) ? (int)FAX_OK : (int)G4_MORE;
}

// Vertical codes one after another, nearly every code of a drawing, taken
// whole from the table while the data holds them; a copy of the walk of
// their own keeps this loop's state in registers. G4_MORE at any other code.
HOT int g4_verticals(FAXSTATE *st, G4WALK &walk, BITREADER *brp)
{
    G4WALK w = walk;
    BITREADER br = *brp;
    int r = G4_MORE;
    for (;;) {
        if (br.nbits < 32) {
            br_refill(&br);
            if (br.nbits < MODE_BITS) break;
        }
        const TABENTRY &e = mode_tab[br.acc >> (64 - MODE_BITS)];
        if (e.kind != HUFF_VERT) break;
        br_consume(&br, e.len);
        r = g4_vertical(st, w, e.value);
        if (r != G4_MORE) break;
    }
    walk = w;
    *brp = br;
    return r;
}

HOT int g4_walk(FAXSTATE *st, G4WALK &w, const uint8_t *data, size_t count)
{
    const ROOTS roots = {mode_tree, white_tree, black_tree};

    // the walk's position, with the table of its tree while it is at a root
    int bits;
    const TABENTRY *tab = table_for(roots, st->node, &bits);
#define TO_MODE() (st->node = roots.mode, tab = mode_tab, bits = MODE_BITS)
#define TO_RUNS() (st->node = colour_tree(roots, w.colour), tab = w.colour ? black_tab : white_tab, bits = RUN_BITS)

    BITREADER br = {data, data + count, 0, 0};
    for (;;) {
        if (tab == mode_tab) {
            int r = g4_verticals(st, w, &br);
            if (r != G4_MORE) return r;
        }
        if (br.nbits < 32) br_refill(&br);
        int kind, value;
        if (tab && br.nbits >= bits) {
            const TABENTRY &e = tab[br.acc >> (64 - bits)];
            if (__builtin_expect(e.kind >= TAB_FAIL, 0)) {
                if (e.kind == TAB_FAIL) return FAX_BADCODE;
                goto slow;
            }
            take_entry(&br, e, &kind, &value);
        } else {
        slow:
            if (br.nbits == 0) return FAX_OK;
            const HUFFNODE *node = br_takebit(&br) ? st->node->one : st->node->zero;
            if (!node) return FAX_BADCODE;
            st->node = node;
            tab = nullptr;
            if (node->kind == HUFF_INNER || node->kind == HUFF_EOL) continue;
            kind = node->kind;
            value = node->value;
        }

        switch (kind) {
        case HUFF_PASS: {
            int b1, b2;
            g4_findb1(w, &b1, &b2);
            int run = b2 - 1 - w.a0;
            if (__builtin_expect((unsigned)run > (unsigned)(w.width - w.a0), 0))
                return run < 0 ? FAX_BADCODE : FAX_TOOLONG;
            g4_record(w, run);
            put_run(st, w.row, w.a0, run, w.colour == w.ink);
            w.j--;
            TO_MODE();
            if (g4_rowend(st, w)) return FAX_OK;
            break;
        }
        case HUFF_VERT: {
            int r = g4_vertical(st, w, value);
            if (r == FAX_BADCODE || r == FAX_TOOLONG) return r;
            TO_MODE();
            if (r == FAX_OK) return FAX_OK;
            break;
        }
        case HUFF_HORIZ:
            st->half = 0;
            st->pending = 0;
            TO_RUNS();
            break;
        case HUFF_EOFB:
            st->done = 1;
            return FAX_OK;
        case HUFF_TERM: {
            int run = value + st->pending;
            if (run > w.width - w.a0) return FAX_TOOLONG;
            g4_record(w, run);
            put_run(st, w.row, w.a0, run, w.colour == w.ink);
            w.colour ^= 1;
            st->pending = 0;
            if (st->half == 0) {
                st->half = 1;
                TO_RUNS();
            } else {
                st->half = 0;
                TO_MODE();
                if (g4_rowend(st, w)) return FAX_OK;
            }
            break;
        }
        case HUFF_MAKEUP:
            st->pending = add_pending(st->pending, value);
            TO_RUNS();
            break;
        default:
            return FAX_BADCODE;
        }
    }
}
#undef TO_MODE
#undef TO_RUNS

}  // namespace

int decode_g4_strip(const uint8_t *data, size_t count, FAXSTATE *st)
{
    if (!mode_tree || !white_tree || !black_tree) return FAX_BADCODE;
    make_tables();
    if (st->newblock) g4_startblock(st);
    if (st->done) return FAX_OK;
    FAXSTATE s = *st;
    G4WALK w;
    walk_load(&s, &w);
    int r = g4_walk(&s, w, data, count);
    walk_store(&s, w);
    *st = s;
    return r;
}
