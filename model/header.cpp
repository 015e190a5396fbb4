/*
 * Keeps fixed-size records behind a two-byte word holding the index of the last one, in a single
 * open file. h_open, which falls back on h_crt for a missing file, sets the descriptor, path and
 * last index that the other calls share. The record calls work by position through the descriptor,
 * while h_read_whole and h_replace go by the path. h_put_rec leaves hdr_lastindex alone: whoever
 * appends must raise it, and h_cls writes it to the file.
 */
#include "model/header.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "model/lebytes.h"
#include "model/recfile.h"
#include "model/records.h"
#include "platform/files.h"
#include "services/msgbox.h"

// A header word, then records 0 to MAX_STORE_RECORDS: the door takes it
// full.
static_assert(2 + (int64_t)HDRREC_SIZE * (MAX_STORE_RECORDS + 1) <= PL_MAX_RECORDS.bytes, "a header file");

int hdr_fd = -1;
int hdr_lastindex = -1;

namespace {

void put32s(unsigned char *p, const int32_t *v)
{
    for (int i = 0; i < HDR_NSIZES; i++) le_put32(p + 4 * i, v[i]);
}
void get32s(const unsigned char *p, int32_t *v)
{
    for (int i = 0; i < HDR_NSIZES; i++) v[i] = le_get32(p + 4 * i);
}

// Path of the open file, for the calls that work by name; h_cls empties it.
char hdr_path[STORE_PATHLEN];

}  // namespace

// Packs the record into exactly HDRREC_SIZE bytes at fixed offsets, independent of the struct's
// own padding. Each field starts where the one before ends: name at 3 takes 20 bytes, so value
// starts at 23 and, with its 33, ends at 56. hdrrec_decode must use the same offsets.
void hdrrec_encode(const HDRREC *r, unsigned char *o)
{
    memset(o, 0, HDRREC_SIZE);
    le_put16(o, r->index);
    o[2] = (unsigned char)r->cont;
    memcpy(o + 3, r->name, 20);
    memcpy(o + 23, r->value, 33);
    le_put32(o + 56, r->res56);
    le_put32(o + 60, r->res60);
    memcpy(o + 64, r->show, 5);
    memcpy(o + 69, r->flags69, 5);
    memcpy(o + 74, r->flags74, 5);
    o[79] = r->pad79;
    // Each per-size array takes 5 * 4 = 20 bytes, hence the steps of 20 up to the fonts at 240.
    put32s(o + 80, r->namex);
    put32s(o + 100, r->namey);
    put32s(o + 120, r->valx);
    put32s(o + 140, r->valy);
    put32s(o + 160, r->angle);
    put32s(o + 180, r->size);
    put32s(o + 200, r->res200);
    put32s(o + 220, r->res220);
    memcpy(o + 240, r->font, 160);
    memcpy(o + 400, r->res400, 40);
}

void hdrrec_decode(const unsigned char *in, HDRREC *r)
{
    memset(r, 0, sizeof *r);
    r->index = le_get16(in);
    r->cont = (char)in[2];
    le_gettext(in + 3, r->name, 20);
    le_gettext(in + 23, r->value, 33);
    r->res56 = le_get32(in + 56);
    r->res60 = le_get32(in + 60);
    memcpy(r->show, in + 64, 5);
    memcpy(r->flags69, in + 69, 5);
    memcpy(r->flags74, in + 74, 5);
    r->pad79 = in[79];
    get32s(in + 80, r->namex);
    get32s(in + 100, r->namey);
    get32s(in + 120, r->valx);
    get32s(in + 140, r->valy);
    get32s(in + 160, r->angle);
    get32s(in + 180, r->size);
    get32s(in + 200, r->res200);
    get32s(in + 220, r->res220);
    // The fonts are written as one block of 160 bytes but read one size at a time: size C, index
    // 2, starts at 240 + 64 = 304.
    for (int i = 0; i < HDR_NSIZES; i++) le_gettext(in + 240 + 32 * i, r->font[i], 32);
    memcpy(r->res400, in + 400, 40);
}

int h_open(const char *path)
{
    // Closing the earlier file first also stores its last index, which would be lost once the
    // globals are overwritten.
    if (hdr_fd >= 0) h_cls();
    int fd = rec_open(path);
    // Only a missing file is created: one that cannot be opened for writing
    // would lose its records to the truncation.
    if (fd < 0 && errno != ENOENT) {
        char text[STORE_PATHLEN + 64];
        snprintf(text, sizeof text, "ERROR(h_open): Could not open %s.", pl_shown_name(path).c_str());
        error_box(text);
        return -1;
    }
    if (fd < 0) return h_crt(path);
    hdr_fd = fd;
    snprintf(hdr_path, sizeof hdr_path, "%s", path);
    unsigned char w[2];
    // A file too short for its header word is read as holding nothing.
    hdr_lastindex = rec_read_at(fd, 0, w, 2) == 2 ? le_get16(w) : -1;
    return fd;
}

int h_crt(const char *path)
{
    int fd = rec_create(path);
    unsigned char w[2];
    // -1 means no records, so the first append goes to index 0.
    le_put16(w, -1);
    if (fd < 0 || !rec_write_at(fd, 0, w, 2) || !rec_close(fd)) {
        if (fd >= 0) pl_unlink(path);
        char text[STORE_PATHLEN + 64];
        snprintf(text, sizeof text, "ERROR(h_crt): Could not create %s.", pl_shown_name(path).c_str());
        error_box(text);
        hdr_fd = -1;
        return -1;
    }
    // The new file was closed above and is opened again the way h_open opens an existing one.
    fd = rec_open(path);
    if (fd < 0) return -1;
    hdr_fd = fd;
    snprintf(hdr_path, sizeof hdr_path, "%s", path);
    hdr_lastindex = -1;
    return fd;
}

void h_cls()
{
    if (hdr_fd < 0) return;
    unsigned char w[2];
    le_put16(w, (int16_t)hdr_lastindex);
    int ok = rec_write_at(hdr_fd, 0, w, 2);
    // rec_close comes first in the test so that the descriptor is closed even when the word could
    // not be written; either failure gives the one message.
    if (!rec_close(hdr_fd) || !ok) error_box("ERROR(h_cls): Could not close header file.");
    hdr_fd = -1;
    hdr_path[0] = '\0';
}

// Returns HDRREC_SIZE, or -1 with out untouched. The end of the file is found by a short read, not
// by hdr_lastindex. Record 0 starts at byte 2 and record 3 at 2 + 3 * 440 = 1322.
int h_get_rec(int index, HDRREC *out)
{
    if (index < 0 || hdr_fd < 0) return -1;
    unsigned char buf[HDRREC_SIZE];
    if (rec_read_at(hdr_fd, 2L + (long)HDRREC_SIZE * index, buf, HDRREC_SIZE) != HDRREC_SIZE) return -1;
    hdrrec_decode(buf, out);
    return HDRREC_SIZE;
}

int h_put_rec(int index, const HDRREC *rec)
{
    if (hdr_fd < 0 || index < 0) return -1;
    long off = 2L + (long)HDRREC_SIZE * index;
    // A write after a failed seek would land at some other record.
    if (lseek(hdr_fd, off, SEEK_SET) != off) {
        error_box("ERROR(h_put_rec): _lseek error.");
        return -1;
    }
    unsigned char buf[HDRREC_SIZE];
    hdrrec_encode(rec, buf);
    return rec_write_at(hdr_fd, off, buf, HDRREC_SIZE) ? HDRREC_SIZE : -1;
}

// Reads from disk, so the header word in out can lag behind hdr_lastindex.
int h_read_whole(std::string *out)
{
    return hdr_fd >= 0 && pl_read_file(hdr_path, out);
}

// Index must not be negative. Record 2 put into an empty string grows it to 2 + 3 * 440 = 1322
// bytes; the gap is zeros, which the walk takes for live records because their cont is not '1'.
// The header word is left for the caller to set.
void h_put_bytes(std::string *bytes, int index, const HDRREC *rec)
{
    size_t off = 2 + (size_t)HDRREC_SIZE * (size_t)index;
    if (bytes->size() < off + HDRREC_SIZE) bytes->resize(off + HDRREC_SIZE, '\0');
    hdrrec_encode(rec, (unsigned char *)&(*bytes)[off]);
}

int h_replace(const std::string &bytes)
{
    if (hdr_fd < 0 || bytes.size() < 2) return 0;
    std::string path = hdr_path;
    if (!pl_replace_file(path, bytes.data(), bytes.size())) return 0;
    // The descriptor still reads the file that was replaced.
    rec_close(hdr_fd);
    hdr_fd = rec_open(path.c_str());
    if (hdr_fd < 0) {
        hdr_path[0] = '\0';
        return 0;
    }
    // The last index now comes from the new bytes, replacing whatever was held in memory.
    hdr_lastindex = le_get16((const unsigned char *)bytes.data());
    return 1;
}

int h_first_rec(HDRREC *out)
{
    if (h_get_rec(0, out) != HDRREC_SIZE) return -1;
    if (out->cont != '1') return 0;
    // Record 0 is skipped, and the walk goes on from its position, whatever index it stores.
    out->index = 0;
    return h_next_rec(out);
}

// Returns 0 with the next live record, or -1 at the end. From index 3, with record 4 marked '1'
// and 5 live, it gives 5. rec is also the read buffer, so after -1 it may hold a skipped record.
int h_next_rec(HDRREC *rec)
{
    // The walk goes by position: a damaged own index cannot loop it.
    for (int i = rec->index + 1; i >= 1 && i <= MAX_STORE_RECORDS; i++) {
        if (h_get_rec(i, rec) != HDRREC_SIZE) return -1;
        rec->index = (int16_t)i;
        if (rec->cont != '1') return 0;
    }
    return -1;
}
