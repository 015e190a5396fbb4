// CCITT fax decoding (modified Huffman and Group 4) into a one-bit image buffer.
#pragma once
#include <cstddef>
#include <cstdint>

// Node of a decode tree. kind: 0 inner, 1 terminating run (0..63), 2 make-up
// run (64..2560), 3 end of line, 4 pass, 5 horizontal, 6 vertical (value =
// a1 - b1), 7 end of facsimile block.
struct HUFFNODE {
    int32_t kind;
    int32_t value;
    HUFFNODE *zero;
    HUFFNODE *one;
};

enum {
    HUFF_INNER = 0, HUFF_TERM = 1, HUFF_MAKEUP = 2, HUFF_EOL = 3,
    HUFF_PASS = 4, HUFF_HORIZ = 5, HUFF_VERT = 6, HUFF_EOFB = 7,
};

extern HUFFNODE *mode_tree;
extern HUFFNODE *white_tree;
extern HUFFNODE *black_tree;

// Frees any trees and builds all three anew; 1 on success, 0 after a message.
int generate_huffmantree();
void free_huffmantree(HUFFNODE *node);
// How many times the decoders' lookup tables were made from the trees: once
// per build, at its first decode.
int fax_tables_made();
// Inserts one code ("0"/"1" text); tree 0 white, 1 black, other mode.
int add_huffmancode(HUFFNODE *node, int is_root, const char *code, int tree, int kind, int value);

// Which colour a decoder writes as 0 bits; the other colour stays 1.
enum { PAINT_BLACK = 0, PAINT_WHITE = 1, PAINT_NONE = 2 };

// Decoder results.
enum { FAX_OK = 0, FAX_BADCODE = 1, FAX_TOOLONG = 2 };

// Where a decoder puts the picture: the bytes of row `row` inside the
// 512-pixel column tx (pixel tx * 512 is the top bit of byte 0), one bit for
// each of the column's pixels. Asked only for rows that get ink, and never
// null. A decoder may read and write back bytes next to a run's own, among
// the column's, unchanged.
typedef uint8_t *(*FAXROWAT)(void *ctx, int tx, int row);

// Decoder state, set up by the reader and carried from one call to the next.
struct FAXSTATE {
    FAXROWAT rowat;
    void *ctx;
    int width, height;
    int paint;
    int ink;            // colour written as 0 bits, -1 none (from paint)
    int row;            // current output row
    int endrow;         // rows from here on are not written: the block or strip ends
    int newblock;       // Group 4: 1 starts a block at the next call
    // Group 4 changing elements, width + 3 entries each
    int32_t *refline, *codeline;
    int refcount, codecount;
    // running state
    const HUFFNODE *node;   // position of the walk
    int colour;             // 0 white, 1 black
    int a0;
    int pending;
    int j;
    int prevcolour;
    int half;
    int done;               // end of block seen, or every row written
    // the bytes last given by rowat
    uint8_t *out;
    int outrow, outtx;
};

// Prepares a state writing through rowat; row 0, rows up to height.
void fax_init(FAXSTATE *st, FAXROWAT rowat, void *ctx, int width, int height, int paint,
              int32_t *refline, int32_t *codeline);
// Writes a run at the current pixel of the current row by the paint rule.
void paint_run(FAXSTATE *st, int run, int colour);
// Decode count bytes; FAX_OK, FAX_BADCODE or FAX_TOOLONG. Decoding stops
// where the data ends: rows it did not reach get no ink.
int decode_mh_strip(const uint8_t *data, size_t count, FAXSTATE *st);
int decode_g4_strip(const uint8_t *data, size_t count, FAXSTATE *st);
