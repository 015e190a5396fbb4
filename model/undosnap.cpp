// Snapshots of project files into the undo folder and their restores. A
// snapshot is checked against its source before anyone may name it; a
// restore replaces the project file whole or leaves it as it was.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/commitmark.h"
#include "model/fieldio.h"
#include "model/lebytes.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/undo.h"
#include "model/hlplist.h"
#include "platform/files.h"
#include "platform/writegate.h"
#include "services/msgbox.h"

namespace {

// A snapshot of the help lines: their count, then each line's id and ends.
const size_t HLPSNAP_SIZE = 36;

template <class IO, class R>
void hlpsnap_fields(IO &io, R *h)
{
    io.i32(h->id);
    io.f64(h->p1.x);
    io.f64(h->p1.y);
    io.f64(h->p2.x);
    io.f64(h->p2.y);
}

FIELD_CODEC(hlpsnap_encode, hlpsnap_decode, HLPNODE, hlpsnap_fields)

void report(const char *who, const char *what)
{
    char text[400];
    snprintf(text, sizeof text, "ERROR(%.40s): %.340s", who, what);
    error_box(text);
}

// Shape-file name of a section, as the store creates it.
int shape_path(const char *file, char *out, size_t outlen)
{
    if (!file[0] || strpbrk(file, "/\\")) return 0;
    char fname[64];
    snprintf(fname, sizeof fname, "%.20s.R80", file);
    for (char *c = fname; *c; c++) *c = (char)toupper((unsigned char)*c);
    return proj_filepath(fname, out, outlen);
}

std::string undo_path(const char *name) { return std::string(undo_dir) + "/" + name; }

// A snapshot that failed (after its message) refuses the change it was
// taken for, whole: a change whose undo cannot be recorded is not made.
int refuse_change(int err)
{
    commit_refuse(err ? err : EIO);
    return 0;
}

int plain_name(const char *name) { return name && name[0] && !strpbrk(name, "/\\") && strcmp(name, "..") && strcmp(name, "."); }

// Copies src into a new snapshot file with the prefix and writes its name.
// A missing source is an empty snapshot when may_be_missing, else a failure.
int snap_copy(const char *who, const char *prefix, const char *src, int may_be_missing, char *name)
{
    std::string tmp;
    if (!undo_dir[0] || !pl_temp_file(undo_dir, prefix, &tmp) || tmp.size() >= UNDO_NAMELEN) {
        int err = undo_dir[0] && tmp.empty() ? errno : ENAMETOOLONG;
        if (!tmp.empty()) pl_unlink(undo_path(tmp.c_str()).c_str());
        name[0] = 0;
        report(who, "Could not make a snapshot file in the undo folder.");
        return refuse_change(err);
    }
    int ok = 0;
    unsigned long failures = pl_write_failures();
    int in = pl_open_plain(src, O_RDONLY);
    int out = pl_open_plain(undo_path(tmp.c_str()), O_RDWR);
    // Made empty just now: truncating it again would only have its close
    // write it out at once, which a snapshot does not need.
    if (out >= 0 && rec_filesize(out) != 0 && ftruncate(out, 0) != 0) {
        close(out);
        out = -1;
    }
    // A snapshot lives as long as this program runs (the undo folder is
    // emptied at every start): it is read back from the cache, never after
    // a crash, so it is not synced.
    if (out >= 0 && in < 0 && errno == ENOENT && may_be_missing) {
        ok = 1;
    } else if (in >= 0 && out >= 0 && pl_copy_fd(in, out)) {
        // A short copy (a full disk, a size limit) must not pass as a snapshot.
        ok = rec_filesize(in) == rec_filesize(out) && rec_filesize(in) >= 0;
    }
    int err = pl_write_failures() != failures ? pl_write_last_error() : errno;
    if (in >= 0) close(in);
    if (out >= 0 && close(out) != 0) ok = 0;
    if (!ok) {
        pl_unlink(undo_path(tmp.c_str()).c_str());
        name[0] = 0;
        char text[STORE_PATHLEN + 80];
        const char *base = strrchr(src, '/');
        snprintf(text, sizeof text, "Could not copy %s to the undo folder (%s).",
                 pl_shown_name(base ? base + 1 : src).c_str(),
                 write_cause(err));
        report(who, text);
        return refuse_change(err);
    }
    snprintf(name, UNDO_NAMELEN, "%s", tmp.c_str());
    return 1;
}

// Reads a whole snapshot; 0 when it is missing or unreadable.
int read_snapshot(const char *name, std::string *data)
{
    if (!plain_name(name) || !undo_dir[0]) return 0;
    return pl_read_file(undo_path(name), data);
}

// Puts the chosen snapshot in place of target, whole or not at all; a
// failure is reported unless who is null.
int restore_file(const char *who, const char *target, const char *before, const char *after, int undo)
{
    const char *snap = undo == 1 ? before : after;
    const char *cut = strrchr(target, '/');
    std::string shown = pl_shown_name(cut ? cut + 1 : target);
    const char *base = shown.c_str();
    char text[STORE_PATHLEN + 80];
    std::string data;
    if (!read_snapshot(snap, &data)) {
        snprintf(text, sizeof text, "The snapshot of %s is missing; %s was not changed.", base, base);
        if (who) report(who, text);
        return 0;
    }
    std::string why;
    if (!pl_replace_file(target, data.data(), data.size(), &why, PL_REPLACE_PRIVATE)) {
        snprintf(text, sizeof text, "Could not restore %s (%s); it was not changed.", base, why.c_str());
        if (who) report(who, text);
        return 0;
    }
    return 1;
}

}  // namespace

int snap_shpfile(char *name) { return snap_sectshape(cur_section, name); }

int snap_sectshape(const char *file, char *name)
{
    if (!undo_enabled) return 0;
    char path[STORE_PATHLEN];
    // Closing writes the record count, so the copy is the whole file.
    int current = strcasecmp(file, cur_section) == 0;
    if (current) close_storefile(0);
    int ok = 0;
    if (shape_path(file, path, sizeof path)) ok = snap_copy("snap_shpfile", "SHP", path, 0, name);
    else {
        name[0] = 0;
        report("snap_shpfile", "Could not name the section's shape file.");
        refuse_change(EINVAL);
    }
    // The section left closed (its file gone or swapped for a link since
    // it was opened, which the open said) cannot take the change.
    if (current && open_storefile(cur_section, 0, 1) < 0 && ok) {
        struct stat st;
        int err = pl_lstat(path, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? ELOOP : EIO;
        pl_unlink(undo_path(name).c_str());
        name[0] = 0;
        ok = refuse_change(err);
    }
    return ok;
}

int snap_dimenfile(char *name)
{
    if (!undo_enabled) return 0;
    char path[STORE_PATHLEN];
    if (!proj_filepath("DIMEN.D80", path, sizeof path)) {
        name[0] = 0;
        report("snap_dimenfile", "Could not name DIMEN.D80.");
        return refuse_change(EINVAL);
    }
    // A project without annotations has no file yet: its snapshot is empty.
    return snap_copy("snap_dimenfile", "DIM", path, 1, name);
}

int snap_secfile(char *name)
{
    if (!undo_enabled) return 0;
    char path[STORE_PATHLEN];
    if (!proj_filepath("FILE00.S80", path, sizeof path)) {
        name[0] = 0;
        report("snap_secfile", "Could not name FILE00.S80.");
        return refuse_change(EINVAL);
    }
    s_write_held();
    return snap_copy("snap_secfile", "SEC", path, 0, name);
}

int snap_helplines(char *name)
{
    if (!undo_enabled) return 0;
    int32_t n = 0;
    for (HLPNODE *h = helpline_list; h; h = h->next) n++;
    std::string data(4 + (size_t)n * HLPSNAP_SIZE, '\0');
    unsigned char *out = (unsigned char *)&data[0];
    le_put32(out, n);
    out += 4;
    for (HLPNODE *h = helpline_list; h; h = h->next, out += HLPSNAP_SIZE) hlpsnap_encode(h, out);
    std::string tmp;
    unsigned long failures = pl_write_failures();
    int ok = undo_dir[0] && pl_temp_file(undo_dir, "HLP", &tmp) && tmp.size() < UNDO_NAMELEN;
    if (ok) {
        int fd = pl_open_plain(undo_path(tmp.c_str()), O_RDWR | O_TRUNC);
        ok = fd >= 0 && pl_write_all(fd, data.data(), data.size()) && pl_flush_fd(fd);
        if (fd >= 0 && close(fd) != 0) ok = 0;
    }
    if (!ok) {
        int err = pl_write_failures() != failures ? pl_write_last_error() : errno;
        if (!tmp.empty()) pl_unlink(undo_path(tmp.c_str()).c_str());
        name[0] = 0;
        report("snap_helplines", "Could not write the help lines to the undo folder.");
        return refuse_change(err);
    }
    snprintf(name, UNDO_NAMELEN, "%s", tmp.c_str());
    return 1;
}

namespace {
int restore_shpfile(const char *who, const char *file, const char *before, const char *after, int undo)
{
    char path[STORE_PATHLEN];
    if (!shape_path(file, path, sizeof path)) {
        if (who) report(who, "Bad section file name.");
        return 0;
    }
    int current = strcasecmp(file, cur_section) == 0;
    if (current) close_storefile(0);
    int ok = restore_file(who, path, before, after, undo);
    if (current) open_storefile(cur_section, 0, 1);
    return ok;
}
}  // namespace

int undoredo_shpfile(const char *file, const char *before, const char *after, int undo)
{
    return restore_shpfile("undoredo_shpfile", file, before, after, undo);
}

int undoredo_shpfile_quiet(const char *file, const char *before, const char *after, int undo)
{
    return restore_shpfile(nullptr, file, before, after, undo);
}

int undoredo_dimenfile(const char *before, const char *after, int undo)
{
    char path[STORE_PATHLEN];
    if (!proj_filepath("DIMEN.D80", path, sizeof path)) return 0;
    return restore_file("undoredo_dimenfile", path, before, after, undo);
}

int undoredo_secfile(const char *before, const char *after, int undo)
{
    char path[STORE_PATHLEN];
    if (!proj_filepath("FILE00.S80", path, sizeof path)) return 0;
    if (!restore_file("undoredo_secfile", path, before, after, undo)) return 0;
    // The list in memory mirrors the restored file.
    int fd = s_open();
    if (fd < 0) {
        report("undoredo_secfile", "Could not open FILE00.S80.");
        return 0;
    }
    readin_sec(fd);
    rec_close(fd);
    return 1;
}

int undoredo_helplinesfile(const char *before, const char *after, int undo)
{
    const char *snap = undo == 1 ? before : after;
    std::string data;
    if (!read_snapshot(snap, &data)) {
        report("undoredo_helplinesfile", "The snapshot of the help lines is missing; they were not changed.");
        return 0;
    }
    free_helplines();
    const unsigned char *bytes = (const unsigned char *)data.data();
    if (data.size() < 4) return 1;
    int32_t n = le_get32(bytes);
    HLPNODE *tail = nullptr;
    for (int32_t k = 0; k < n && 4 + (size_t)(k + 1) * HLPSNAP_SIZE <= data.size(); k++) {
        HLPNODE *h = new (std::nothrow) HLPNODE;
        if (!h) {
            error_box("ERROR(undoredo_helplinesfile): Couldn't allocate memory!");
            continue;
        }
        hlpsnap_decode(bytes + 4 + (size_t)k * HLPSNAP_SIZE, h);
        h->next = nullptr;
        if (tail) tail->next = h;
        else helpline_list = h;
        tail = h;
    }
    return 1;
}

int undo_getextents(double *xmin, double *ymin, double *xmax, double *ymax)
{
    if (!undo_enabled) return 0;
    SECREC rec;
    if (!find_sect(cur_section, &rec, 0)) return 1;
    *xmin = rec.xmin;
    *ymin = rec.ymin;
    *xmax = rec.xmax;
    *ymax = rec.ymax;
    return 1;
}

void undo_setextents(const char *file, double xmin, double ymin, double xmax, double ymax)
{
    SECREC rec;
    if (!find_sect(file, &rec, 1)) return;
    rec.xmin = xmin;
    rec.ymin = ymin;
    rec.xmax = xmax;
    rec.ymax = ymax;
    s_put_rec(rec.index, &rec);
}

namespace {
// Runs fn with file standing as the current section's name; the open shape
// file stays the one it was.
template <typename F> void as_current(const char *file, F fn)
{
    char saved[SEC_NAMELEN + 1];
    snprintf(saved, sizeof saved, "%s", cur_section);
    snprintf(cur_section, sizeof cur_section, "%.20s", file);
    fn();
    snprintf(cur_section, sizeof cur_section, "%s", saved);
}
}  // namespace

void mark_named_sect_changed(const char *file)
{
    as_current(file, [] { mark_sect_changed(1); });
}

void mark_named_parent_changed(const char *file)
{
    as_current(file, [] { mark_parent_changed(); });
}
