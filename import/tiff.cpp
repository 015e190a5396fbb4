/*
 * Loads the first image of a bilevel TIFF file into a plan image. load_tiff checks the header,
 * builds the directory as a list of entries in ifd_list, looks up tags through the ifd_ functions
 * and then goes through the strips, passing rows to the plan store as plain bytes, as unpacked
 * PackBits data or through the fax decoder. tiff_byteorder must be set before a word is read,
 * since the readers go by it. Once the file is open, a failure leaves through one common cleanup
 * that frees the directory, the buffers and a half-made image.
 */
#include "import/tiff.h"
#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

#include "import/ccitt.h"

// read_ifd links a directory in before filling it, so free_ifdlist also frees one that failed
// halfway. load_tiff takes the head of the list as its image, so the list has to be empty when a
// load starts; the free at the end of a load sees to that.
IFD *ifd_list = nullptr;
int tiff_byteorder = 1;

namespace {

const char *const FN = "load_tiff";

void report(const char *text) { plan_report(FN, text); }

// Entry 1 is 0x80 once the table is made and 0 before, which is how load_tiff tells whether to
// fill it.
uint8_t bitrev[256];

void init_bitrev()
{
    for (int i = 0; i < 256; i++) {
        int r = 0;
        // Bit b from the bottom becomes bit b from the top: 0x0D (00001101) gives 0x80 | 0x20 |
        // 0x10 = 0xB0.
        for (int b = 0; b < 8; b++)
            if (i & (1 << b)) r |= 0x80 >> b;
        bitrev[i] = (uint8_t)r;
    }
}

void reverse_bytes(uint8_t *p, size_t n)
{
    for (size_t i = 0; i < n; i++) p[i] = bitrev[p[i]];
}

// Builds the word by shifts, so the result does not depend on the machine's own byte order: bytes
// 01 02 give 0x0201 for II and 0x0102 for MM. The sum is worked out before *v is written, which
// lets the bytes be read from v itself.
int read_u16(FILE *f, uint16_t *v)
{
    if (fread(v, 2, 1, f) != 1) return 0;
    if (tiff_byteorder) {
        const uint8_t *b = (const uint8_t *)v;
        *v = (uint16_t)(b[0] | b[1] << 8);
    } else {
        const uint8_t *b = (const uint8_t *)v;
        *v = (uint16_t)(b[0] << 8 | b[1]);
    }
    return 1;
}

// The bytes are widened to 32 bits before shifting, because a byte shifted by 24 as an int could
// run into the sign bit.
int read_u32(FILE *f, uint32_t *v)
{
    uint8_t b[4];
    if (fread(b, 4, 1, f) != 1) return 0;
    if (tiff_byteorder)
        *v = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
    else
        *v = (uint32_t)b[3] | (uint32_t)b[2] << 8 | (uint32_t)b[1] << 16 | (uint32_t)b[0] << 24;
    return 1;
}

// Passes over entries without values, so a caller may take value 0 without looking at the count. A
// tag given twice yields its first usable entry.
IFDENTRY *find_entry(IFD *ifd, int tag)
{
    for (IFDENTRY *e = ifd ? ifd->entries : nullptr; e; e = e->next)
        if (e->tag == tag && e->count > 0 && e->values) return e;
    return nullptr;
}

// Memory for an entry's values (at least a byte), kept as its values; null
// after the message naming the kind.
void *entry_memory(IFDENTRY *e, size_t bytes, const char *kind)
{
    void *v = plan_malloc(bytes ? bytes : 1);
    if (!v) {
        char text[64];
        snprintf(text, sizeof text, "Could not allocate memory for IFD %s data.", kind);
        report(text);
        return nullptr;
    }
    e->values = v;
    return v;
}

// An entry's shorts or longs (kind), each in the file's byte order.
template <class T> int read_words(FILE *f, IFDENTRY *e, const char *kind, int (*read)(FILE *, T *))
{
    T *v = (T *)entry_memory(e, (size_t)e->count * sizeof(T), kind);
    if (!v) return 0;
    for (uint32_t i = 0; i < e->count; i++) {
        if (read(f, &v[i])) continue;
        char text[64];
        snprintf(text, sizeof text, "Could not read %s value.", kind);
        return report(text), 0;
    }
    return 1;
}

// Reads the values of one entry at the file's current position; 1, or 0
// after a message. Counts were checked against the file's length.
int read_values(FILE *f, IFDENTRY *e)
{
    uint32_t n = e->count;
    switch (e->type) {
    case IFD_BYTE: {
        uint8_t *v = (uint8_t *)entry_memory(e, n, "byte");
        if (!v) return 0;
        if (n && fread(v, 1, n, f) != n) return report("Could not read byte value."), 0;
        return 1;
    }
    case IFD_ASCII: {
        char *v = (char *)entry_memory(e, (size_t)n + 1, "ascii");
        if (!v) return 0;
        if (n && fread(v, 1, n, f) != n) return report("Could not read ascii value."), 0;
        v[n] = 0;
        return 1;
    }
    case IFD_SHORT: return read_words(f, e, "short", read_u16);
    case IFD_LONG: return read_words(f, e, "long", read_u32);
    // Only RATIONAL is left, as read_ifd lets just types 1 to 5 through. A value is two longs,
    // numerator first, kept as one double: 3000 and 10 give 300.0.
    default: {
        double *v = (double *)entry_memory(e, (size_t)n * sizeof(double), "rational");
        if (!v) return 0;
        for (uint32_t i = 0; i < n; i++) {
            uint32_t num, den;
            if (!read_u32(f, &num)) return report("Could not read rational numerator value."), 0;
            if (!read_u32(f, &den)) return report("Could not read rational denominator value."), 0;
            if (den == 0) return report("Rational value with 0 denominator."), 0;
            v[i] = (double)num / (double)den;
        }
        return 1;
    }
    }
}

// The message read_values would give for data cut off by the file's end. With it read_ifd can
// refuse an entry with a huge count before memory is asked for.
const char *short_read_message(int type)
{
    switch (type) {
    case IFD_BYTE: return "Could not read byte value.";
    case IFD_ASCII: return "Could not read ascii value.";
    case IFD_SHORT: return "Could not read short value.";
    case IFD_LONG: return "Could not read long value.";
    default: return "Could not read rational numerator value.";
    }
}

// Reads the IFD at off into ifd_list; 1, or 0 after a message.
int read_ifd(FILE *f, uint64_t filelen, uint32_t off, uint32_t *nextoff)
{
    IFD *ifd = (IFD *)plan_malloc(sizeof(IFD));
    if (!ifd) return report("Could not allocate memory for IFD."), 0;
    memset(ifd, 0, sizeof *ifd);
    IFD **tail = &ifd_list;
    while (*tail) tail = &(*tail)->next;
    *tail = ifd;

    if (off > filelen || fseeko(f, (off_t)off, SEEK_SET) != 0) return report("Could not offset to IFD."), 0;
    uint16_t n;
    if (!read_u16(f, &n)) return report("Could not read number of IFD entries."), 0;
    // The entry count and n entries of 12 bytes must fit in the file: 10 entries at offset 8 need
    // 8 + 2 + 120 = 130 bytes. The sum is in 64 bits so that a large offset cannot wrap.
    if ((uint64_t)off + 2 + 12ull * n > filelen) return report("Could not read IFD tag number."), 0;

    IFDENTRY **etail = &ifd->entries;
    for (int i = 0; i < n; i++) {
        uint16_t tag, type;
        uint32_t count;
        if (!read_u16(f, &tag)) return report("Could not read IFD tag number."), 0;
        if (!read_u16(f, &type)) return report("Could not read IFD data type."), 0;
        if (type == 0 || type > 5) return report("Invalid (or unsupported) data type."), 0;
        if (!read_u32(f, &count)) return report("Could not read IFD count."), 0;

        IFDENTRY *e = (IFDENTRY *)plan_malloc(sizeof(IFDENTRY));
        if (!e) return report("Could not allocate memory for IFD info."), 0;
        // Zeroed and linked in before its values are read, so an entry whose reading fails is
        // still freed with the list.
        memset(e, 0, sizeof *e);
        e->tag = tag;
        e->type = type;
        e->count = count;
        *etail = e;
        etail = &e->next;

        static const int size[6] = {0, 1, 1, 2, 4, 8};
        uint64_t bytes = (uint64_t)count * (uint64_t)size[type];
        off_t here = ftello(f);
        if (here < 0) return report("Could not get current file position."), 0;
        // The last field of an entry takes 4 bytes and holds either the values or their offset.
        // Two shorts fit and are read on the spot; three (6 bytes) lie elsewhere. Going back to
        // this position keeps the walk in step in both cases, also when a single byte value leaves
        // 3 bytes unread.
        off_t after = here + 4;
        if (bytes > 4 || type == IFD_RATIONAL) {
            uint32_t voff;
            if (!read_u32(f, &voff)) return report("Could not read IFD offset."), 0;
            if (voff > filelen) return report("Could not go to offset."), 0;
            if ((uint64_t)voff + bytes > filelen) return report(short_read_message(type)), 0;
            if (fseeko(f, (off_t)voff, SEEK_SET) != 0) return report("Could not go to offset."), 0;
        }
        if (!read_values(f, e)) return 0;
        if (fseeko(f, after, SEEK_SET) != 0) return report("Could not go back to after value/offset."), 0;
    }
    if (!read_u32(f, nextoff)) return report("Could not read IFD offset."), 0;
    return 1;
}

// The PackBits decoder moves whole 16-byte blocks: a run may write up to
// this many bytes past itself, so its row buffer has them spare.
const size_t BLOCK = 16;

// A 16-byte block from s to d, its bits xor x.
inline void move_block(uint8_t *d, const uint8_t *s, uint64_t x)
{
    uint64_t a, b;
    memcpy(&a, s, 8);
    memcpy(&b, s + 8, 8);
    a ^= x, b ^= x;
    memcpy(d, &a, 8);
    memcpy(d + 8, &b, 8);
}

// One row of PackBits data from data[*p, len) into out (rowbytes long,
// BLOCK more writable), each byte xor flip; the bytes made, fewer when the
// data ends first. A run reaching past the row's end is cut there.
size_t unpack_row(const uint8_t *data, size_t len, size_t *pos, uint8_t *out, size_t rowbytes, uint8_t flip)
{
    const uint64_t x = flip * 0x0101010101010101ull;
    size_t p = *pos, made = 0;
    while (p < len && made < rowbytes) {
        // The signed header byte chooses: 2 copies the next 3 bytes, 0xFE (-2) repeats the next
        // byte 3 times, and -128 does nothing.
        int c = (int8_t)data[p++];
        if (c >= 0) {
            size_t n = (size_t)c + 1;
            // Block moves read past the run as well as write past it: n = 20 moves 32 bytes, 12
            // too many. So BLOCK bytes must remain in the input behind the run; near the end of
            // the data the byte loop below takes over.
            if (n <= rowbytes - made && n + BLOCK <= len - p) {  // whole blocks stay inside both
                for (size_t k = 0; k < n; k += BLOCK) move_block(out + made + k, data + p + k, x);
                made += n;
                p += n;
            } else {
                size_t avail = len - p < n ? len - p : n;
                size_t take = avail < rowbytes - made ? avail : rowbytes - made;
                for (size_t k = 0; k < take; k++) out[made + k] = data[p + k] ^ flip;
                made += take;
                // The input moves on by the whole run even if the row took less, so that the next
                // row starts at a header byte: with room for 5, a run of 8 keeps 5 and drops 3.
                p += avail;
            }
        } else if (c != -128) {
            if (p >= len) break;
            uint8_t b = data[p++] ^ flip;
            size_t n = (size_t)(1 - c);
            if (n <= rowbytes - made) {
                uint64_t v = b * 0x0101010101010101ull;
                // Surplus bytes written past the run are overwritten by the next run or lie beyond
                // the count returned.
                for (size_t k = 0; k < n; k += BLOCK) {
                    memcpy(out + made + k, &v, 8);
                    memcpy(out + made + k + 8, &v, 8);
                }
                made += n;
            } else {
                memset(out + made, b, rowbytes - made);
                made = rowbytes;
            }
        }
    }
    *pos = p;
    return made;
}

// Whole strip data, clipped to the file's end; 1, or 0 after a message.
int read_strip(FILE *f, uint64_t filelen, uint32_t off, uint32_t count, uint8_t **data, size_t *cap, size_t *len)
{
    if (off > filelen || fseeko(f, (off_t)off, SEEK_SET) != 0) return report("Could not go to offset."), 0;
    uint64_t n = count;
    if (n > filelen - off) n = filelen - off;
    // The buffer only grows and serves all strips of a load. If it cannot grow, *data keeps its
    // old pointer for load_tiff to free.
    if (n > *cap) {
        uint8_t *p = (uint8_t *)plan_realloc(*data, n ? (size_t)n : 1);
        if (!p) return report("Could not allocate memory for data."), 0;
        *data = p;
        *cap = (size_t)n;
    }
    *len = fread(*data, 1, (size_t)n, f);
    return 1;
}

}  // namespace

int tiff_swap16(uint16_t *v)
{
    if (tiff_byteorder == 0) *v = (uint16_t)(*v >> 8 | *v << 8);
    return 1;
}

int tiff_swap32(uint32_t *v)
{
    if (tiff_byteorder == 0)
        *v = (*v >> 24) | ((*v >> 8) & 0xFF00) | ((*v << 8) & 0xFF0000) | (*v << 24);
    return 1;
}

// i is not checked here: the caller keeps it below the entry's count, as load_tiff does by
// comparing the number of strips with both arrays first.
uint32_t ifd_value(const void *values, int type, uint32_t i)
{
    switch (type) {
    case IFD_BYTE:
    case IFD_ASCII: return ((const uint8_t *)values)[i];
    case IFD_SHORT: return ((const uint16_t *)values)[i];
    case IFD_LONG: return ((const uint32_t *)values)[i];
    default: {
        double d = ((const double *)values)[i];
        // Capped before the cast, because converting a double beyond the range of uint32_t is
        // undefined. Fractions are cut: 7/2 gives 3.
        return d >= 4294967295.0 ? 4294967295u : (uint32_t)d;
    }
    }
}

// Without the tag and without a default *out stays untouched, so the result must be checked before
// *out is used.
int ifd_getint(IFD *ifd, int tag, int64_t *out, int has_default, int64_t def)
{
    IFDENTRY *e = find_entry(ifd, tag);
    if (e) *out = ifd_value(e->values, e->type, 0);
    else if (has_default) *out = def;
    return e || has_default;
}

int ifd_getreal(IFD *ifd, int tag, double *out, int has_default, double def)
{
    IFDENTRY *e = find_entry(ifd, tag);
    if (e) *out = e->type == IFD_RATIONAL ? ((const double *)e->values)[0] : (double)ifd_value(e->values, e->type, 0);
    else if (has_default) *out = def;
    return e || has_default;
}

// The array still belongs to the entry and is good only until free_ifdlist. Its type has to go
// along to ifd_value, which reads the elements by it.
const void *ifd_getarray(IFD *ifd, int tag, int16_t *type, uint32_t *count)
{
    IFDENTRY *e = find_entry(ifd, tag);
    if (!e) return nullptr;
    *type = (int16_t)e->type;
    *count = e->count;
    return e->values;
}

void free_ifdlist()
{
    while (ifd_list) {
        IFD *next = ifd_list->next;
        IFDENTRY *e = ifd_list->entries;
        while (e) {
            IFDENTRY *en = e->next;
            plan_free(e->values);
            plan_free(e);
            e = en;
        }
        plan_free(ifd_list);
        ifd_list = next;
    }
}

int load_tiff(const char *path, PLANIMAGE *plan)
{
    reset_planimage(plan);
    if (!bitrev[1]) init_bitrev();

    FILE *f = pl_fopen_read(path, PL_MAX_CHOSEN, PL_LINK::FOLLOW);
    if (!f) {
        char msg[400];
        snprintf(msg, sizeof msg, "The following file could not be opened:\n%s", pl_shown_name(path).c_str());
        report(msg);
        return 0;
    }
    PLANSTORE store;
    // 1 while a begun store is still to be finished or aborted; the cleanup aborts it only then.
    int storing = 0;
    uint8_t *data = nullptr, *rowbuf = nullptr;
    size_t datacap = 0;
    int32_t *refline = nullptr, *codeline = nullptr;
    int ok = 0;

    // A loop run once, for its break: a check that fails at this level jumps to the cleanup.
    // Inside the strip loops a break leaves only that loop, which is why they set failed as well.
    do {
        // Stays 0 if the length cannot be found, and then the directory offset is refused as past
        // the end.
        uint64_t filelen = 0;
        if (fseeko(f, 0, SEEK_END) == 0) {
            off_t end = ftello(f);
            if (end > 0) filelen = (uint64_t)end;
        }
        rewind(f);

        char order[2];
        if (fread(order, 1, 2, f) != 2) { report("Could not read byte order."); break; }
        if (order[0] == 'I' && order[1] == 'I')
            tiff_byteorder = 1;
        else if (order[0] == 'M' && order[1] == 'M')
            tiff_byteorder = 0;
        else { report("Invalid byte order."); break; }
        uint16_t magic;
        if (!read_u16(f, &magic)) { report("Could not read constant."); break; }
        if (magic != 42) { report("Invalid constant."); break; }
        uint32_t ifdoff;
        if (!read_u32(f, &ifdoff)) { report("Could not read IFD offset."); break; }
        if (ifdoff == 0) { report("No IFD found."); break; }

        uint32_t nextoff = 0;
        if (!read_ifd(f, filelen, ifdoff, &nextoff)) break;
        // Only noted for the caller; the directories after the first are not read.
        if (nextoff != 0) plan->extra_images = 1;
        IFD *ifd = ifd_list;

        int64_t width, height, compression, photometric, fillorder, orientation, rps, resunit;
        double xres, yres;
        if (!ifd_getint(ifd, 256, &width, 0, 0)) { report("Could not find ImageWidth."); break; }
        if (!ifd_getint(ifd, 257, &height, 0, 0)) { report("Could not find ImageLength."); break; }
        ifd_getint(ifd, 259, &compression, 1, 1);
        if (!ifd_getint(ifd, 262, &photometric, 0, 0)) { report("Could not find PhotometricInterpretation."); break; }
        if (photometric != 0 && photometric != 1) { report("Unsupported PhotometricInterpretation."); break; }
        ifd_getint(ifd, 266, &fillorder, 1, 1);
        ifd_getint(ifd, 274, &orientation, 1, 1);
        ifd_getint(ifd, 278, &rps, 1, height);
        if (rps <= 0) { report("Invalid RowsPerStrip."); break; }
        ifd_getint(ifd, 296, &resunit, 1, 2);
        if (resunit != 2 && resunit != 3) { report("Invalid ResolutionUnit."); break; }
        if (!ifd_getreal(ifd, 282, &xres, 0, 0) || xres == 0) { report("Could not find XResolution."); break; }
        if (!ifd_getreal(ifd, 283, &yres, 0, 0) || yres == 0) { report("Could not find YResolution."); break; }
        int16_t offtype, cnttype;
        uint32_t offcount, cntcount;
        const void *offsets = ifd_getarray(ifd, 273, &offtype, &offcount);
        if (!offsets) { report("Could not find StripOffsets."); break; }
        const void *counts = ifd_getarray(ifd, 279, &cnttype, &cntcount);
        if (!counts) { report("Could not find StripByteCounts."); break; }

        if (width <= 0 || height <= 0) { report("Invalid image size."); break; }
        // The width is capped for this call alone, so that the cast to int cannot overflow; the
        // next line judges the image by its real width.
        uint64_t m = plan_rowbytes(width > PLAN_MAXWIDTH ? PLAN_MAXWIDTH : (int)width);
        if (width > PLAN_MAXWIDTH || m * (uint64_t)height > PLAN_MAXBYTES) { report("Image is too large."); break; }
        // Rounded up: 100 rows at 32 a strip give (100 + 31) / 32 = 4 strips, the last with 4
        // rows. Both arrays must have that many values, as the loops below index them without a
        // check; extra ones are ignored.
        uint64_t strips = ((uint64_t)height + (uint64_t)rps - 1) / (uint64_t)rps;
        if (offcount < strips) { report("Too few StripOffsets."); break; }
        if (cntcount < strips) { report("Too few StripByteCounts."); break; }

        int w = (int)width, h = (int)height;
        if (compression == 3) { report("CCITT Group 3 (2d) Fax compression not supported."); break; }
        if (compression == 5) { report("LZW compression not supported."); break; }
        if (compression == 6) { report("JPEG compression not supported."); break; }
        if (compression != 1 && compression != 2 && compression != 4 && compression != 32773) {
            report("Unknown compression not supported.");
            break;
        }
        // With order 2 the bits of a byte run from the lowest up. reverse_bytes puts that right
        // for plain and fax data; for PackBits it is refused.
        if (fillorder != 1 && (fillorder != 2 || compression == 32773)) { report("Invalid FillOrder."); break; }
        if (compression == 1 || compression == 32773) {
            int64_t bits = 1;
            ifd_getint(ifd, 258, &bits, 1, 1);
            if (bits != 1) {
                report(compression == 1 ? "Uncompressed non-Bilevel not supported."
                                        : "PackBits non-Bilevel compression not supported.");
                break;
            }
        }
        if (!plan_store_begin(&store, plan, w, h, FN)) break;
        storing = 1;

        // Rows are written as the data gives them; rows it does not reach stay white.
        size_t databytes = (size_t)(w + 7) / 8;  // data bytes of a row
        int failed = 0;
        // Strip s into data, its bits in file order; false after a message.
        auto strip = [&](uint64_t s, size_t *len) {
            if (!read_strip(f, filelen, ifd_value(offsets, offtype, (uint32_t)s),
                            ifd_value(counts, cnttype, (uint32_t)s), &data, &datacap, len))
                return false;
            if (fillorder == 2) reverse_bytes(data, *len);
            return true;
        };
        // The rows strip s fills, from its first up to end: its own and no
        // others, so that one cut short or running long moves none of the
        // next strip's.
        auto strip_end = [&](uint64_t s) {
            uint64_t end = (s + 1) * (uint64_t)rps;
            return end < (uint64_t)h ? (int)end : h;
        };
        if (compression == 1 || compression == 32773) {
            if (compression == 32773) {
                // The spare BLOCK is for the bytes unpack_row writes past its runs. Plain rows
                // need no buffer, as they are passed on straight from data.
                rowbuf = (uint8_t *)plan_malloc(databytes + BLOCK);
                if (!rowbuf) { report("Could not allocate memory for data."); break; }
            }
            for (uint64_t s = 0; s < strips && s * (uint64_t)rps < (uint64_t)h; s++) {
                size_t len;
                if (!strip(s, &len)) {
                    failed = 1;
                    break;
                }
                int row = (int)(s * (uint64_t)rps), endrow = strip_end(s);
                size_t p = 0;
                // Ends when the strip's data or its rows give out, whichever is first. For 17
                // pixels databytes is 3, and a strip ending 2 bytes into a row still hands over
                // those 2.
                while (p < len && row < endrow) {
                    uint8_t *out;
                    size_t made;
                    if (compression == 1) {
                        out = data + p;
                        made = len - p < databytes ? len - p : databytes;
                        p += made;
                        // With photometric 0 a zero bit is white, so the bits are inverted to make
                        // 1 white, as in the other case. This can be done in the strip buffer
                        // itself because p has already moved past these bytes and they are not
                        // read again.
                        if (photometric == 0)
                            for (size_t i = 0; i < made; i++) out[i] = (uint8_t)~out[i];
                    } else {
                        out = rowbuf;
                        made = unpack_row(data, len, &p, out, databytes, photometric == 0 ? 0xFF : 0);
                    }
                    plan_store_putrow(&store, row, out, made);
                    row++;
                }
            }
        } else {
            FAXSTATE st;
            // Compression 4 codes a row against the one before it and so needs two line buffers;
            // for compression 2 both pointers stay null.
            if (compression == 4) {
                refline = (int32_t *)plan_malloc(((size_t)w + 3) * sizeof(int32_t));
                if (!refline) { report("Could not allocate memory for reference line."); break; }
                codeline = (int32_t *)plan_malloc(((size_t)w + 3) * sizeof(int32_t));
                if (!codeline) { report("Could not allocate memory for code line."); break; }
            }
            // Fax data comes as runs, not bits, so the colour sense is set by the paint mode
            // instead of by inverting bytes.
            fax_init(&st, plan_store_rowat, &store, w, h, photometric == 0 ? PAINT_BLACK : PAINT_WHITE, refline,
                     codeline);
            for (uint64_t s = 0; s < strips && !failed; s++) {
                // Compression 2 carries its row on from strip to strip in st, so the image may be
                // full before the strips run out.
                if (compression == 2 && st.row >= h) break;
                size_t len;
                if (!strip(s, &len)) {
                    failed = 1;
                    break;
                }
                int r;
                if (compression == 2) {
                    r = decode_mh_strip(data, len, &st);
                } else {
                    // A compression 4 strip starts at its own first row, whatever row the one
                    // before it reached: at 32 rows a strip, strip 2 starts at row 64.
                    st.row = (int)(s * (uint64_t)rps);
                    st.endrow = strip_end(s);
                    st.newblock = 1;
                    r = decode_g4_strip(data, len, &st);
                }
                if (r == FAX_BADCODE) {
                    report("Unrecognized huffman code.");
                    failed = 1;
                } else if (r == FAX_TOOLONG) {
                    report("Run length is greater than ImageWidth.");
                    failed = 1;
                }
            }
        }
        if (failed) break;
        // The loops do not look at the outcome of single row writes, so trouble in them is caught
        // here, once for the whole image.
        if (store.failed) { report("Could not allocate bitmap memory."); break; }

        // Cleared before the finish, so that a failed finish is not followed by an abort.
        storing = 0;
        if (!plan_store_finish(&store, path, FN)) break;
        plan->orientation_ok = orientation == 1;
        // Unit 3 means dots per centimetre, turned here into dots per inch: 100 becomes
        // 254.0005083.
        double unit = resunit == 3 ? 2.540005083 : 1.0;
        plan->xres = xres * unit;
        plan->yres = yres * unit;
        ok = 1;
    } while (0);

    if (storing) plan_store_abort(&store);
    plan_free(data);
    plan_free(rowbuf);
    plan_free(refline);
    plan_free(codeline);
    fclose(f);
    free_ifdlist();
    if (!ok) free_plantiles(plan);
    return ok;
}
