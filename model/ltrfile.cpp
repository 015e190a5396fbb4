/*
 * Keeps one letter-scheme file open and moves its header and panel records between file bytes and
 * structs. Each record's field list is written once as a template, from which FIELD_CODEC makes
 * the encoder and the decoder. l_opn or l_crt sets the shared descriptor, the l_get and l_put
 * functions work through it and return 0 without it, and l_cls clears it. Panels have fixed places
 * after the header, so a walk from l_first_rec through l_next_rec goes by position until a read
 * fails.
 */
#include "model/ltrfile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "model/fieldio.h"
#include "model/recfile.h"
#include "platform/files.h"
#include "services/msgbox.h"
#include "services/progdir.h"

// The door takes a scheme full to its last panel.
static_assert(LTRINFO_SIZE + (int64_t)LTRPANEL_SIZE * LTR_MAXPANELS <= PL_MAX_RECORDS.bytes, "a letter scheme");

namespace {

// -1 while no scheme is open; l_opn and l_crt close the previous one before they set it.
int ltr_fd = -1;

// The order of the calls is the file layout, so a moved or resized field makes existing files
// unreadable. The bytes add up to LTRZONE_SIZE: 4 + 4 + 256 + 2 + 2 + 4 + 4 = 276.
template <class IO, class Z> void zone_fields(IO &io, Z *z)
{
    io.f32(z->tmin);
    io.f32(z->tmax);
    io.name(z->scheme, LTR_NAMELEN);
    io.i16(z->nflat);
    io.pad(2);
    io.f32(z->width);
    io.f32(z->length);
}

// The fields before the zones take 88 bytes, pads included, and 32 zones of 276 take 8832, which
// together make the 8920 of LTRINFO_SIZE.
template <class IO, class R> void info_fields(IO &io, R *r)
{
    io.i16(r->type);
    io.name(r->desc, 26);
    io.f32(r->width);
    io.f32(r->length);
    io.f32(r->tmin);
    io.f32(r->tmax);
    io.f32(r->slope);
    io.i16(r->maxrep);
    io.i16(r->repname);
    io.i16(r->separator);
    io.ch(r->valley);
    io.ch(r->hip);
    io.i16(r->seqtype);
    io.ch(r->minletter);
    io.pad(1);
    io.i32(r->dblletters);
    io.i16(r->nspecial);
    io.ch(r->specialletter);
    io.pad(1);
    io.i32(r->dblspecial);
    io.i32(r->repspecial);
    io.i32(r->useconst);
    io.i32(r->skipio);
    io.ch(r->constletter);
    io.pad(1);
    io.i16(r->nzones);
    for (int i = 0; i < LTR_MAXZONES; i++) zone_fields(io, &r->zones[i]);
}

// 2 + 8 + 10 + four floats of 4 make the 36 bytes of LTRPANEL_SIZE.
template <class IO, class R> void panel_fields(IO &io, R *r)
{
    io.i16(r->index);
    io.name(r->name, 8);
    io.name(r->suffix, 10);
    io.f32(r->tmin);
    io.f32(r->tmax);
    io.f32(r->fill);
    io.f32(r->slope);
}

// Kept inside this file because info_decode leaves the zone count as stored; callers go through
// ltrinfo_decode, which limits it.
FIELD_CODEC(info_encode, info_decode, LTRINFO, info_fields)

}  // namespace

int l_filepath(const char *file_name, std::string *path)
{
    // Four characters are no more than the extension, so A.L80 is the shortest length that passes.
    if (!progfile_name_ok(file_name, "") || strlen(file_name) <= 4) return 0;
    std::string upper = file_name;
    for (char &c : upper) c = (char)toupper((unsigned char)c);
    std::string found;
    if (pl_find_path(std::string(prog_dir) + file_name, &found)) {
        *path = found;
        return 1;
    }
    *path = std::string(prog_dir) + upper;
    return 1;
}

FIELD_CODEC(ltrpanel_encode, ltrpanel_decode, LTRPANEL, panel_fields)

void ltrinfo_encode(const LTRINFO *rec, unsigned char *out) { info_encode(rec, out); }

void ltrinfo_decode(const unsigned char *in, LTRINFO *rec)
{
    info_decode(in, rec);
    // A damaged or foreign file must not reach past the zone table.
    rec->nzones = (int16_t)ltr_zonecount(rec->nzones);
}

void ltrinfo_defaults(LTRINFO *info)
{
    // Clears the zones, the text tails and the fields not set below, which l_crt would otherwise
    // write to the file as leftover memory.
    memset(info, 0, sizeof *info);
    info->type = 0;
    snprintf(info->desc, sizeof info->desc, "New Letter Scheme");
    info->width = 4.0f;
    info->length = 4.0f;
    info->tmin = 0.0f;
    info->tmax = 2.0f;
    info->slope = 0.125f;
    info->maxrep = 10;
    info->repname = 1;
    info->separator = 0;
    info->valley = 'V';
    info->hip = 'H';
    info->seqtype = 0;
    info->minletter = 'A';
    info->specialletter = 'S';
    info->constletter = 'C';
    info->nzones = 0;
}

int l_opn(const char *file_name, int create)
{
    // The old scheme is closed before the new name is checked, so a failed open leaves none open.
    if (ltr_fd >= 0) l_cls();
    std::string path;
    if (!file_name || !l_filepath(file_name, &path)) return -1;
    int fd = rec_open(path.c_str());
    // A scheme that may only be read is still read; it is never truncated.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = pl_open_plain(path, O_RDONLY);
    if (fd >= 0) {
        ltr_fd = fd;
        return fd;
    }
    // Only a missing file may be created. Any other error returns here, or l_crt would replace an
    // existing scheme with the defaults.
    if (errno != ENOENT || create != 1) return -1;
    return l_crt(file_name);
}

int l_crt(const char *file_name)
{
    if (ltr_fd >= 0) l_cls();
    std::string path;
    // Stays -1 for a null or refused name, a failed write or a failed reopen, so all of them end
    // in the one message below.
    int fd = -1;
    LTRINFO info;
    ltrinfo_defaults(&info);
    unsigned char buf[LTRINFO_SIZE];
    ltrinfo_encode(&info, buf);
    // Made whole beside its place and renamed in: never a scheme cut short.
    if (file_name && l_filepath(file_name, &path) && pl_replace_file(path, buf, LTRINFO_SIZE))
        fd = rec_open(path.c_str());
    if (fd >= 0) {
        ltr_fd = fd;
        return fd;
    }
    char text[LTR_NAMELEN + 64];
    snprintf(text, sizeof text, "ERROR(l_crt): Could not create %s.", file_name ? file_name : "");
    error_box(text);
    return -1;
}

int l_cls()
{
    if (ltr_fd < 0) return 0;
    int ok = rec_close(ltr_fd);
    // Forgotten even when the close failed, so the descriptor is not used or closed again.
    ltr_fd = -1;
    if (ok) return 0;
    error_box("ERROR(l_cls): Could not close Letter Scheme file.");
    return -1;
}

int l_get_info(LTRINFO *out)
{
    unsigned char buf[LTRINFO_SIZE];
    // A short read counts as a failure and leaves out untouched.
    if (ltr_fd < 0 || rec_read_at(ltr_fd, 0, buf, LTRINFO_SIZE) != LTRINFO_SIZE) return 0;
    ltrinfo_decode(buf, out);
    return 1;
}

// A null header writes the defaults.
int l_put_info(const LTRINFO *in)
{
    LTRINFO defaults;
    if (!in) {
        ltrinfo_defaults(&defaults);
        in = &defaults;
    }
    unsigned char buf[LTRINFO_SIZE];
    ltrinfo_encode(in, buf);
    return ltr_fd >= 0 && rec_write_at(ltr_fd, 0, buf, LTRINFO_SIZE);
}

int l_get_rec(int n, LTRPANEL *out)
{
    if (n < 0 || n > LTR_MAXPANELS - 1 || ltr_fd < 0) return 0;
    unsigned char buf[LTRPANEL_SIZE];
    // Panel 2, for example, starts at 8920 + 2 * 36 = 8992.
    if (rec_read_at(ltr_fd, LTRINFO_SIZE + (long)LTRPANEL_SIZE * n, buf, LTRPANEL_SIZE) != LTRPANEL_SIZE) return 0;
    ltrpanel_decode(buf, out);
    // The walk goes by position: a damaged index in the file cannot loop it.
    out->index = (int16_t)n;
    return 1;
}

// The record is written at the place its own index names, so the caller must set index first.
int l_put_rec(const LTRPANEL *rec)
{
    if (ltr_fd < 0 || rec->index < 0) return 0;
    unsigned char buf[LTRPANEL_SIZE];
    ltrpanel_encode(rec, buf);
    return rec_write_at(ltr_fd, LTRINFO_SIZE + (long)LTRPANEL_SIZE * rec->index, buf, LTRPANEL_SIZE);
}

int l_first_rec(LTRPANEL *rec) { return l_get_rec(0, rec); }

// rec is both cursor and result: its index must still be that of the last record read. At the end
// it keeps that record, since l_get_rec decodes only after a whole read.
int l_next_rec(LTRPANEL *rec) { return l_get_rec(rec->index + 1, rec); }

int l_panelsize(float *width, float *length)
{
    LTRINFO info;
    if (!l_get_info(&info)) return 0;
    *width = info.width;
    *length = info.length;
    return 1;
}
