#include "estimate/setuptables_codec.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/lebytes.h"
#include "platform/files.h"

// The version, then each table's count and records; ids are 16-bit and
// unique in a table, so a table holds at most 65536. The door takes the
// file with every table full.
static_assert(4 + 4 * (3 + MATLIST_COUNT) +
                      (int64_t)(UINT16_MAX + 1) *
                          (ITEMDEF_SIZE + EDGETYPEDEF_SIZE + EDGEPROPDEF_SIZE + MATLIST_COUNT * MATDEF_SIZE) <=
                  PL_MAX_RECORDS.bytes,
              "the setup tables");

namespace {

// A char field is copied whole, bytes after the terminator included, so a
// file read and written again keeps them; its last byte is always 0.
void get_chars(char *dst, const unsigned char *p, size_t n)
{
    std::memcpy(dst, p, n);
    dst[n - 1] = '\0';
}

void put_chars(unsigned char *p, const char *src, size_t n)
{
    std::memcpy(p, src, n);
    p[n - 1] = 0;
}

template <typename T>
size_t count_list(const T *p)
{
    size_t n = 0;
    for (; p; p = p->next) n++;
    return n;
}

bool colour_ok(int32_t c) { return c >= 0 && c <= 15; }

// What a record must be to be kept: its id in its table's range and its
// kind and colour in theirs. Uniqueness is checked by the reader.
bool record_ok(const ITEMDEF *r)
{
    return r->id >= USERITEM_FIRST && r->geom >= ITEMGEOM_POINT && r->geom <= ITEMGEOM_POLYGON_KEEP &&
           colour_ok(r->color);
}
bool record_ok(const EDGETYPEDEF *r) { return r->id >= 0 && colour_ok(r->color); }
bool record_ok(const EDGEPROPDEF *r) { return r->id >= 0; }
bool record_ok(const MATDEF *r) { return r->id >= 0; }

// Reads a table: its count, then that many whole records, keeping those
// that are valid and whose id is not yet in the table. A count that is
// negative or larger than the bytes left cannot be trusted to frame the
// records after it: the table is not read and false is returned. The
// records not kept are counted in res->dropped (for an untrusted count,
// the whole records left in the file).
template <typename T>
bool decode_table(const unsigned char *data, size_t size, size_t *pos, size_t recsize,
                  void (*decode)(const unsigned char *, T *), T **list, PLNRMAT_READ *res)
{
    if (size - *pos < 4) {
        *pos = size;
        return false;
    }
    int32_t count = le_get32(data + *pos);
    *pos += 4;
    size_t fit = (size - *pos) / recsize;
    if (count < 0 || (size_t)count > fit) {
        res->dropped += count < 0 ? 0 : (int)fit;
        *pos = size;
        return false;
    }
    std::vector<bool> taken(65536);
    T **tail = list;
    for (; *tail; tail = &(*tail)->next) taken[(uint16_t)(*tail)->id] = true;
    for (int32_t i = 0; i < count; i++, *pos += recsize) {
        T probe;
        decode(data + *pos, &probe);
        if (!record_ok(&probe) || taken[(uint16_t)probe.id]) {
            res->dropped++;
            continue;
        }
        T *rec = (T *)std::malloc(sizeof(T));
        if (!rec) {
            res->nomemory = 1;
            continue;
        }
        *rec = probe;
        taken[(uint16_t)rec->id] = true;
        *tail = rec;
        tail = &rec->next;
    }
    return true;
}

template <typename T>
unsigned char *encode_table(unsigned char *p, const T *list, size_t recsize,
                            void (*encode)(const T *, unsigned char *))
{
    le_put32(p, (int32_t)count_list(list));
    p += 4;
    for (; list; list = list->next, p += recsize) encode(list, p);
    return p;
}

}  // namespace

void decode_itemdef(const unsigned char *p, ITEMDEF *out)
{
    out->id = le_get16(p);
    get_chars(out->name, p + 2, sizeof out->name);
    get_chars(out->abbrev, p + 53, sizeof out->abbrev);
    out->geom = le_get16(p + 104);
    out->color = le_get32(p + 108);
    out->next = nullptr;
}

void encode_itemdef(const ITEMDEF *in, unsigned char *p)
{
    le_put16(p, in->id);
    put_chars(p + 2, in->name, sizeof in->name);
    put_chars(p + 53, in->abbrev, sizeof in->abbrev);
    le_put16(p + 104, in->geom);
    p[106] = p[107] = 0;
    le_put32(p + 108, in->color);
}

void decode_edgetypedef(const unsigned char *p, EDGETYPEDEF *out)
{
    out->id = le_get16(p);
    get_chars(out->name, p + 2, sizeof out->name);
    get_chars(out->abbrev, p + 53, sizeof out->abbrev);
    out->color = le_get32(p + 104);
    out->next = nullptr;
}

void encode_edgetypedef(const EDGETYPEDEF *in, unsigned char *p)
{
    le_put16(p, in->id);
    put_chars(p + 2, in->name, sizeof in->name);
    put_chars(p + 53, in->abbrev, sizeof in->abbrev);
    le_put32(p + 104, in->color);
}

void decode_edgepropdef(const unsigned char *p, EDGEPROPDEF *out)
{
    out->id = le_get16(p);
    get_chars(out->name, p + 2, sizeof out->name);
    out->next = nullptr;
}

void encode_edgepropdef(const EDGEPROPDEF *in, unsigned char *p)
{
    le_put16(p, in->id);
    put_chars(p + 2, in->name, sizeof in->name);
}

void decode_matdef(const unsigned char *p, MATDEF *out)
{
    out->id = le_get16(p);
    get_chars(out->name, p + 2, sizeof out->name);
    out->next = nullptr;
}

void encode_matdef(const MATDEF *in, unsigned char *p)
{
    le_put16(p, in->id);
    put_chars(p + 2, in->name, sizeof in->name);
}

void plnrmat_decode(const unsigned char *data, size_t size, PLNRMAT_READ *res)
{
    res->damaged = 0;
    res->nomemory = 0;
    res->dropped = 0;
    // The version word is read and ignored, but a file too short for it
    // is cut.
    if (size < 4) {
        res->damaged = 1;
        return;
    }
    size_t pos = 4;
    bool ok = decode_table(data, size, &pos, ITEMDEF_SIZE, decode_itemdef, &userdefitem_list, res) &&
              decode_table(data, size, &pos, EDGETYPEDEF_SIZE, decode_edgetypedef, &edgetype_list, res) &&
              decode_table(data, size, &pos, EDGEPROPDEF_SIZE, decode_edgepropdef, &edgeprop_list, res);
    for (int k = 0; ok && k < MATLIST_COUNT; k++)
        ok = decode_table(data, size, &pos, MATDEF_SIZE, decode_matdef, &matdef_lists[k], res);
    if (!ok || res->dropped > 0) res->damaged = 1;
}

size_t plnrmat_size()
{
    size_t n = 4 + 4 + count_list(userdefitem_list) * ITEMDEF_SIZE;
    n += 4 + count_list(edgetype_list) * EDGETYPEDEF_SIZE;
    n += 4 + count_list(edgeprop_list) * EDGEPROPDEF_SIZE;
    for (int k = 0; k < MATLIST_COUNT; k++) n += 4 + count_list(matdef_lists[k]) * MATDEF_SIZE;
    return n;
}

void plnrmat_encode(unsigned char *buf)
{
    le_put32(buf, PLNRMAT_VERSION);
    unsigned char *p = buf + 4;
    p = encode_table(p, userdefitem_list, ITEMDEF_SIZE, encode_itemdef);
    p = encode_table(p, edgetype_list, EDGETYPEDEF_SIZE, encode_edgetypedef);
    p = encode_table(p, edgeprop_list, EDGEPROPDEF_SIZE, encode_edgepropdef);
    for (int k = 0; k < MATLIST_COUNT; k++) p = encode_table(p, matdef_lists[k], MATDEF_SIZE, encode_matdef);
}
