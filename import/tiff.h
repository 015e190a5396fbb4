// Bilevel TIFF plan images: the first image of a file into the plan image.
#pragma once
#include <cstdint>

#include "import/planimage.h"

// One directory entry; values in the machine's byte order: BYTE as bytes,
// ASCII as count bytes and a NUL, SHORT as uint16, LONG as uint32, RATIONAL
// as double.
struct IFDENTRY {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    void *values;
    IFDENTRY *next;
};

struct IFD {
    IFDENTRY *entries;
    IFD *next;
};

enum { IFD_BYTE = 1, IFD_ASCII = 2, IFD_SHORT = 3, IFD_LONG = 4, IFD_RATIONAL = 5 };

extern IFD *ifd_list;
extern int tiff_byteorder;  // 1 "II", 0 "MM"

// 1 when loaded, 0 after a message.
int load_tiff(const char *path, PLANIMAGE *plan);

// First value of a tag; 1 found or defaulted, 0 missing without default.
int ifd_getint(IFD *ifd, int tag, int64_t *out, int has_default, int64_t def);
int ifd_getreal(IFD *ifd, int tag, double *out, int has_default, double def);
// Values of a tag with their type and count, or null.
const void *ifd_getarray(IFD *ifd, int tag, int16_t *type, uint32_t *count);
// The i-th value of an entry's array as an unsigned number.
uint32_t ifd_value(const void *values, int type, uint32_t i);
void free_ifdlist();

int tiff_swap16(uint16_t *v);
int tiff_swap32(uint32_t *v);
