// Byte layouts of the "PLNR.MAT" records and of the whole file, little-endian
// and packed, independent of the host's struct layout.
#pragma once
#include <cstddef>
#include <cstdint>

#include "estimate/setuptables.h"

enum {
    ITEMDEF_SIZE = 112,
    EDGETYPEDEF_SIZE = 108,
    EDGEPROPDEF_SIZE = 54,
    MATDEF_SIZE = 54,
    PLNRMAT_VERSION = 1,
};

// Decoding forces a terminator at the end of every char field and leaves
// `next` null; the two padding bytes of an item are ignored and written 0.
void decode_itemdef(const unsigned char *p, ITEMDEF *out);
void encode_itemdef(const ITEMDEF *in, unsigned char *p);
void decode_edgetypedef(const unsigned char *p, EDGETYPEDEF *out);
void encode_edgetypedef(const EDGETYPEDEF *in, unsigned char *p);
void decode_edgepropdef(const unsigned char *p, EDGEPROPDEF *out);
void encode_edgepropdef(const EDGEPROPDEF *in, unsigned char *p);
void decode_matdef(const unsigned char *p, MATDEF *out);
void encode_matdef(const MATDEF *in, unsigned char *p);

// What decoding a file image found.
struct PLNRMAT_READ {
    int damaged;    // cut short, a count that is negative or larger than the bytes left, or records dropped
    int nomemory;   // a record could not be allocated and was left out
    int dropped;    // records not kept: invalid, a repeated id, or framed by an untrusted count
};

// Appends the records of a file image to the tables (which the caller has
// emptied). Every valid record read whole under a trusted count is kept
// (ids unique per table, user-defined item ids from 1000, geometry kinds
// 0-3, colours 0-15); reading stops at the first count that is negative or
// larger than the bytes left.
void plnrmat_decode(const unsigned char *data, size_t size, PLNRMAT_READ *res);
// Bytes the tables take in the file, and the file image itself.
size_t plnrmat_size();
void plnrmat_encode(unsigned char *buf);
// Puts the default records into every empty edge-type, edge-property and
// material table; 1 when it added any. *nomemory is set when a record
// could not be allocated.
int plnrmat_add_defaults(int *nomemory);
