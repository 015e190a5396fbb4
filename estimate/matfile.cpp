/*
 * Keeps the material file behind one shared descriptor and moves records between their fixed byte
 * layout and MATREC. An open call must come before reading or writing records, and m_cls ends the
 * session; opening again closes the earlier descriptor first. Records are addressed by position,
 * with last_read linking m_first_rec to the m_next_rec calls that follow. When the file is
 * missing, opening it writes one with the default material and then opens that.
 */
#include "estimate/matfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "estimate/materials.h"
#include "model/fieldio.h"
#include "platform/files.h"
#include "platform/writegate.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/sschoice.h"

// A record's own index is 16-bit: the door takes the file full to it.
static_assert((int64_t)MATREC_SIZE * (INT16_MAX + 1) <= PL_MAX_RECORDS.bytes, "the material file");

namespace {

int mat_fd = -1;
int last_read = -1;  // position of the record read last

// The order of these calls is the layout on disk: 8 + 1 + 3 + 16 + 2 + 18 = 48 bytes, which is
// MATENTRY_SIZE. Moving or resizing a field makes existing files unreadable.
template <typename IO, typename E>
void entry_fields(IO &io, E *e)
{
    io.name(e->name, 8);
    io.ch(e->type);
    io.pad(3);
    io.f32(e->slope);
    io.f32(e->real2);
    io.f32(e->real3);
    io.f32(e->real4);
    io.i16(e->bundle);
    io.name(e->desc, 18);
}

// 48 bytes of header fields, then 100 entries of 48 bytes, give the 4848 of MATREC_SIZE. Unused
// entries are written too, which keeps record n at n * 4848.
template <typename IO, typename R>
void matrec_fields(IO &io, R *rec)
{
    io.i16(rec->index);
    io.i16(rec->number);
    io.name(rec->name, 26);
    io.ch(rec->subtype);
    io.ch(rec->unit);
    io.f32(rec->real1);
    io.f32(rec->real2);
    io.f32(rec->real3);
    io.i16(rec->bundle);
    io.i16(rec->count);
    for (int i = 0; i < MAT_ENTRIES; i++) entry_fields(io, &rec->entry[i]);
}

int open_file(int flags)
{
    std::string path = matfile_path();
    struct stat st;
    // Only a file that is really absent is created; any other stat failure goes on to the open
    // call, so an existing file is not replaced by the default. The 2 tells open_as that nothing
    // is open yet.
    if (pl_stat(path.c_str(), &st) != 0 && errno == ENOENT) return m_crt() ? (m_cls(), 2) : 0;
    mat_fd = pl_open_chosen(path, flags, PL_MAX_RECORDS);
    if (mat_fd < 0) {
        error_box("ERROR(m_open): Can't open Material File.");
        return 0;
    }
    return 1;
}

int open_as(int flags)
{
    if (mat_fd >= 0) m_cls();
    int r = open_file(flags);
    if (r == 2) r = open_file(flags);  // created: opened again as asked
    return r == 1;
}

}  // namespace

FIELD_CODEC(encode_matrec, decode_matrec_fields, MATREC, matrec_fields)

void decode_matrec(const unsigned char *in, MATREC *rec)
{
    decode_matrec_fields(in, rec);
    // Callers loop up to count over entry[], so a damaged count must not reach them: -3 becomes 0
    // and 150 becomes 100.
    if (rec->count < 0) rec->count = 0;
    if (rec->count > MAT_ENTRIES) rec->count = MAT_ENTRIES;
}

void default_matrec(MATREC *rec)
{
    std::memset(rec, 0, sizeof *rec);
    std::strcpy(rec->name, "Default Material");
    rec->subtype = 'T';
    rec->unit = 'B';
    rec->real1 = 1.0f;
    rec->bundle = 1;
}

std::string matfile_path()
{
    std::string found;
    pl_find_path(std::string(prog_dir) + "MATERIAL.M80", &found);
    return found;
}

int m_open() { return open_as(O_RDWR); }

int m_open_read() { return open_as(O_RDONLY); }

// The spreadsheet's material choice lists the materials through these; set
// beside the file they read, so whatever reads materials links them too.
const bool ss_material_hooked =
    (ss_fillmaterials_hook = fill_materialcombo, ss_selectmaterial_hook = select_materialcombo, true);

int m_crt()
{
    error_box("WARNING: Material File doesn't exist; creating default.");
    MATREC rec;
    default_matrec(&rec);
    unsigned char bytes[MATREC_SIZE];
    encode_matrec(&rec, bytes);
    if (!pl_replace_file(matfile_path(), bytes, sizeof bytes)) {
        error_box("ERROR(m_crt): Can't create Material File.");
        return 0;
    }
    return 1;
}

void m_cls()
{
    if (mat_fd < 0) return;
    if (close(mat_fd) != 0) error_box("ERROR(m_cls): Can't close Material File.");
    // Forgotten even when close fails, so that a later call does not close the same number again.
    mat_fd = -1;
}

int m_get_rec(int n, MATREC *rec)
{
    if (n < 0 || mat_fd < 0) return 0;
    unsigned char bytes[MATREC_SIZE];
    // A short read counts as the end, so a partial record at the tail is not delivered. On this
    // path rec and last_read keep their values.
    if (pread(mat_fd, bytes, sizeof bytes, (off_t)n * MATREC_SIZE) != (ssize_t)sizeof bytes) return 0;
    decode_matrec(bytes, rec);
    last_read = n;
    return 1;
}

int m_put_rec(const MATREC *rec)
{
    if (rec->index < 0) return 0;
    unsigned char bytes[MATREC_SIZE];
    encode_matrec(rec, bytes);
    if (mat_fd < 0 ||
        pl_gated_pwrite(mat_fd, bytes, sizeof bytes, (off_t)rec->index * MATREC_SIZE) != (ssize_t)sizeof bytes) {
        error_box("ERROR(m_put_rec): Can't write Material File.");
        return 0;
    }
    return 1;
}

int m_first_rec(MATREC *rec)
{
    // If record 0 can't be read, last_read stays -1 and m_next_rec returns 0 instead of going on
    // from an earlier walk.
    last_read = -1;
    return m_get_rec(0, rec);
}

// By position: an index field the file got wrong must not walk in circles.
int m_next_rec(MATREC *rec) { return last_read >= 0 ? m_get_rec(last_read + 1, rec) : 0; }
