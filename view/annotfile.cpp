// "DIMEN.D80": four reserved bytes, then one 64-byte record per slot; no
// count, the list ends where the file ends. Records are never removed.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/commitmark.h"
#include "model/fieldio.h"
#include "model/recfile.h"
#include "platform/files.h"
#include "services/msgbox.h"
#include "view/annot.h"

// Slots 0 to 0x7FFF, d_put_rec's last: the door takes the file full.
static_assert(DIMFILE_HEAD + (int64_t)DIMREC_SIZE * (0x7FFF + 1) <= PL_MAX_RECORDS.bytes, "the annotation file");

namespace {

int dim_fd = -1;
// Opens not yet closed: a full redraw inside a command that holds the
// file open shares its descriptor instead of closing it under the command.
int dim_opens = 0;

template <class IO, class R>
void dimrec_fields(IO &io, R *rec)
{
    io.i16(rec->kind);
    io.i16(rec->state);
    io.i16(rec->index);
    io.pad(2);
    io.f64(rec->x1);
    io.f64(rec->y1);
    io.f64(rec->x2);
    io.f64(rec->y2);
    io.name(rec->text, DIM_TEXTLEN);
}

long slot_offset(int slot) { return DIMFILE_HEAD + (long)DIMREC_SIZE * slot; }

// Shown once until the store forgets its reports: the three redraw passes
// meet the same broken file at every redraw.
void report_path(const char *who, const char *path, int err)
{
    char text[STORE_PATHLEN + 128];
    // What stands under the name says more than the open's own cause.
    const char *cause = err == ELOOP || err == EFBIG ? write_cause(err) : strerror(err);
    snprintf(text, sizeof text, "ERROR(%s): %s > %s", who, pl_shown_name(path).c_str(), cause);
    store_report_once(text, text);
}

// Reads on from slot until a live record of the kind.
int walk_from(int slot, DIMREC *rec, int kind)
{
    DIMREC r;
    // Slots are int16 in the record: the walk ends at the last one.
    for (; slot <= 0x7FFF && d_get_rec(slot, &r) == DIMREC_SIZE; slot++)
        if (r.state == DIM_LIVE && r.kind == kind) {
            *rec = r;
            return 0;
        }
    return -1;
}

}  // namespace

FIELD_CODEC(dimrec_encode, dimrec_decode, DIMREC, dimrec_fields)

int d_open()
{
    if (dim_fd >= 0) {
        dim_opens++;
        return dim_fd;
    }
    dim_opens = 1;
    char path[STORE_PATHLEN];
    if (!proj_filepath("DIMEN.D80", path, sizeof path)) {
        store_report_once("d_open", "ERROR(d_open): The project path is too long.");
        return dim_fd = -1;
    }
    dim_fd = rec_open(path);
    if (dim_fd >= 0) return dim_fd;
    // Only a missing file is created: any other failure must not truncate
    // the annotations there.
    if (errno == ENOENT) return d_crt(path);
    report_path("d_open", path, errno);
    return -1;
}

int d_crt(const char *path)
{
    dim_fd = -1;
    int fd = rec_create(path);
    if (fd < 0) {
        report_path("d_crt", path, errno);
        return -1;
    }
    rec_close(fd);
    dim_fd = rec_open(path);
    if (dim_fd < 0) report_path("d_crt", path, errno);
    return dim_fd;
}

void d_cls()
{
    if (dim_fd < 0 || --dim_opens > 0) return;
    int fd = dim_fd;
    dim_fd = -1;
    if (!rec_close(fd)) {
        char text[160];
        snprintf(text, sizeof text, "ERROR(d_cls): %s", strerror(errno));
        error_box(text);
    }
}

int d_get_rec(int slot, DIMREC *out)
{
    if (slot < 0 || dim_fd < 0) return -1;
    unsigned char buf[DIMREC_SIZE];
    if (rec_read_at(dim_fd, slot_offset(slot), buf, DIMREC_SIZE) != DIMREC_SIZE) return -1;
    dimrec_decode(buf, out);
    // The slot read, whatever the file says: walks and writes follow it.
    out->index = (int16_t)slot;
    return DIMREC_SIZE;
}

int d_first_rec(DIMREC *rec, int kind) { return walk_from(0, rec, kind); }

int d_next_rec(DIMREC *rec, int kind)
{
    if (rec->index < 0) return -1;
    return walk_from(rec->index + 1, rec, kind);
}

int d_put_rec(int slot, DIMREC *rec)
{
    if (slot < 0 || slot > 0x7FFF) return -1;
    rec->index = (int16_t)slot;
    unsigned char buf[DIMREC_SIZE];
    dimrec_encode(rec, buf);
    if (dim_fd < 0 || !rec_write_at(dim_fd, slot_offset(slot), buf, DIMREC_SIZE)) {
        char text[160];
        snprintf(text, sizeof text, "ERROR(d_put_rec): %s", strerror(dim_fd < 0 ? EBADF : errno));
        error_box(text);
        return -1;
    }
    return 0;
}

int d_free_slot()
{
    int slot = 0;
    DIMREC r;
    while (slot < 0x7FFF && d_get_rec(slot, &r) == DIMREC_SIZE && r.state == DIM_LIVE) slot++;
    return slot;
}
