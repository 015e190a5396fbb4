#include "model/shapefile.h"
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>
#include <map>
#include <unordered_map>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/commitmark.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/textcopy.h"
#include "model/viewstate.h"
#include "platform/writegate.h"
#include "services/debugmode.h"
#include "services/msgbox.h"

int shp_fd = -1;
namespace {
RECFILE shp_file = {RECFILE_CLOSED, nullptr, 0, 0}; // the open file, held whole
}
int shp_count = 0;
int list_cursor[SHP_NLISTS][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
int newroot_flag = 0;
int shp_create_missing = 0;

namespace {

unsigned long generation = 1; // of the open file's contents, never repeated

char shp_name[64];     // file name of the open shape file
char shp_path[STORE_PATHLEN];
int shp_dirty = 0;     // the header's count lags the records appended (its write failed)
int list_steps[SHP_NLISTS]; // steps walked since the last f_get_rec of each list

// Files set aside by enter_sect while another section is visited, by
// stack position: leaving takes them back without reading them again.
struct PARKED {
    RECFILE file;
    int count, dirty;
    int stale; // the same file was written through another descriptor since
    struct stat id; // of a file parked without its descriptor
    char name[64];
    char path[STORE_PATHLEN];
};
PARKED parked[SHP_PARKSLOTS];
struct PARKINIT {
    PARKINIT()
    {
        for (PARKED &p : parked) p.file = {RECFILE_CLOSED, nullptr, 0, 0};
    }
} park_init;

// Copies of files closed while keep_closed is on, with the identity of the
// file they were read from: a drawing that passes over every section twice
// reads each file once, and the next drawing, with nothing written
// between, reads none. Reading every section's file was most of what a
// full redraw of a detail view cost.
struct KEPT {
    unsigned char *data;
    long size;
    struct stat id;
    // The drawing that matched id against the name's status (0 none): a
    // drawing passing over the file again within it need not ask again.
    unsigned seen_in;
};
int keep_closed = 0;
std::unordered_map<std::string, KEPT> kept;
long kept_bytes = 0;
// The entry the open file's bytes were taken from, left in the map empty
// (no data): closing refills it without looking its long path up again.
std::unordered_map<std::string, KEPT>::value_type *shp_lent = nullptr;
// Past this the copies are not added to: a project this large is read
// from its files as before.
const long KEPT_MAX_BYTES = 256L * 1024 * 1024;
// The copies go with the program, before the map holding them.
struct KEPTEND {
    ~KEPTEND() { f_forget_kept(); }
} kept_end;

// The open file's identity as a copy matched it, while it is not written:
// closing it keeps the copy without asking again.
struct stat shp_id;
bool shp_id_known = false;

// Counts the drawings (see KEPT's seen_in); the open file's identity was
// matched by its name in drawing shp_seen_in (0 not).
unsigned drawing_serial = 0, shp_seen_in = 0;

// A file taken from its copy while a drawing runs, after a look at its
// name's status, has no descriptor yet (in shp_fd and shp_file.fd): it is
// opened when first written or synced. A drawing only reads the files it
// visits, and opening and closing them was most of what it cost.
const int SHP_UNOPENED = INT_MAX;

// The project folder, held while a drawing runs: a file's status is then
// asked by its name in the folder, not walked to down the whole path again
// for every section. -1 outside a drawing.
int drawing_dir = -1;

// The status of what path names (name: the same file in the project
// folder), a link not followed; 0 when there is no plain file.
bool plain_status(const char *path, const char *name, struct stat *st)
{
    bool here = drawing_dir >= 0 && name[0] && !strchr(name, '/');
    return fstatat(here ? drawing_dir : AT_FDCWD, here ? name : path, st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st->st_mode);
}

void forget_kept(const std::string &path)
{
    auto it = kept.find(path);
    if (it == kept.end()) return;
    if (&*it == shp_lent) shp_lent = nullptr;
    free(it->second.data);
    kept_bytes -= it->second.size;
    kept.erase(it);
}

}  // namespace

// A file the store writes, makes or removes is not its copy any longer:
// the store names it by the path it was opened by, as the copies are.
void shp_forget_written(const char *path)
{
    if (!kept.empty()) forget_kept(path);
}

namespace {

// An entry lent and not refilled holds nothing to keep. (forget_kept reads
// the name it is given only before erasing it.)
void drop_lent()
{
    if (shp_lent) forget_kept(shp_lent->first);
}

bool same_file(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The open file was made new while a command holds its writes, inside a
// change that has it as not there before: its bytes are kept in the copy
// and written whole once (closed, set aside, synced or the hold's end).
// A kill before then leaves a file the change's recovery removes.
int shp_kept_back = 0;

int give_descriptor();

// Every write to the open shape file goes through here.
int shp_write(long off, const unsigned char *buf, int len)
{
    if (!give_descriptor()) return 0;
    generation++;
    shp_id_known = false;
    if (!(shp_kept_back ? rf_keep(&shp_file, off, buf, len) : rf_write(&shp_file, off, buf, len))) return 0;
    if (!kept.empty()) forget_kept(shp_path);
    for (PARKED &p : parked)
        if (p.file.fd >= 0 && !p.stale && strcmp(p.path, shp_path) == 0) p.stale = 1;
    return 1;
}

long rec_offset(int index) { return (long)SHPHDR_SIZE + (long)SHPREC_SIZE * index; }

void report_damage(const char *func, const char *what)
{
    char key[STORE_PATHLEN + 64], text[256];
    snprintf(key, sizeof key, "%s|%s|%s", func, what, shp_path);
    snprintf(text, sizeof text, "ERROR(%s): %s of shape file %s is damaged.", func, what, shp_name);
    store_report_once(key, text);
}

void write_failed(const char *func)
{
    char text[256];
    snprintf(text, sizeof text, "ERROR(%s): Could not write %s.", func, shp_name);
    error_box(text);
}

}  // namespace

// The bytes kept back written to the file. After a failed write of the
// change they stay back: the change is put back, the file removed.
int shp_write_kept_back()
{
    if (!shp_kept_back || shp_fd < 0) return 1;
    shp_kept_back = 0;
    if (!commit_ok()) return 1;
    if (rec_write_at(shp_fd, 0, shp_file.data, (int)shp_file.size)) return 1;
    write_failed("f_cls");
    return 0;
}

namespace {

int need_open(const char *func)
{
    if (shp_fd >= 0) return 1;
    char text[128];
    snprintf(text, sizeof text, "ERROR(%s): No shape file is open.", func);
    error_box(text);
    return 0;
}

// Reads record index without touching the walk counters.
int read_rec(int list, int index, SHPREC *rec)
{
    if (index < 0) return -1;
    if (index >= shp_count) {
        report_damage("f_get_rec", "A record link");
        return -1;
    }
    const unsigned char *at = rf_at(&shp_file, rec_offset(index), SHPREC_SIZE);
    if (!at) return -1;
    shprec_decode(at, rec);
    if (rec->index != index) {
        // The own index decides where callers write the record back.
        report_damage("f_get_rec", "A record index");
        rec->index = (int16_t)index;
    }
    if (list >= 0 && list < SHP_NLISTS) {
        list_cursor[list][0] = rec->next;
        list_cursor[list][1] = rec->prev;
    }
    return index;
}

// One step of a walk along the cursor; a damaged list with a loop ends
// once the walk has met as many records as the file holds.
int step_rec(int list, int which, SHPREC *rec)
{
    if (list < 0 || list >= SHP_NLISTS || shp_fd < 0) return -1;
    int index = list_cursor[list][which];
    if (index < 0) return -1;
    if (++list_steps[list] >= shp_count) {
        report_damage(which == 0 ? "f_next_rec" : "f_prev_rec", "A list");
        return -1;
    }
    return read_rec(list, index, rec);
}

}  // namespace

const char *f_curname() { return shp_name; }

unsigned long f_generation() { return generation; }

namespace {

using KEPTAT = std::unordered_map<std::string, KEPT>::iterator;

// Takes fd as the open shape file: from its copy it (kept's own entry for
// path, or its end) when the file's identity matches, else read whole, or,
// for a file just made that holds only the len bytes of made, taken from
// there; -1 after a message when the read failed.
int adopt(int fd, const char *fname, const char *path, KEPTAT it, const unsigned char *made = nullptr, int len = 0,
          const struct stat *opened = nullptr)
{
    struct stat id;
    bool known = false;
    if (opened) id = *opened;
    if (made) {
        forget_kept(path);
        unsigned char *data = (unsigned char *)malloc((size_t)len);
        if (!data) {
            rec_close(fd);
            error_box("ERROR(f_crt): Couldn't allocate memory!");
            return -1;
        }
        memcpy(data, made, (size_t)len);
        shp_file = {fd, data, len, len};
    } else if (it != kept.end() && it->second.data && (opened || fstat(fd, &id) == 0) &&
               same_file(id, it->second.id)) {
        shp_file = {fd, it->second.data, it->second.size, it->second.size};
        kept_bytes -= it->second.size;
        it->second.data = nullptr;
        it->second.size = 0;
        shp_lent = &*it;
        shp_id = id;
        known = true;
    } else if (!rf_load(&shp_file, fd)) {
        rec_close(fd);
        char text[STORE_PATHLEN + 64];
        snprintf(text, sizeof text, "ERROR(f_open): Could not read %s.", fname);
        error_box(text);
        return -1;
    }
    shp_fd = fd;
    shp_dirty = 0;
    shp_kept_back = 0;
    shp_id_known = known;
    generation++;
    strcpy_max(fname, shp_name, (int)sizeof shp_name - 1);
    strcpy_max(path, shp_path, (int)sizeof shp_path - 1);
    memset(list_steps, 0, sizeof list_steps);
    shp_seen_in = 0;
    return fd;
}

// A copy left by a descriptor dropped without closing (a simulated crash)
// is forgotten with it.
void forget_lost()
{
    if (shp_fd < 0 && shp_file.fd >= 0) {
        drop_lent();
        shp_kept_back = 0;
        free(shp_file.data);
        shp_file = {RECFILE_CLOSED, nullptr, 0, 0};
        generation++;
    }
}

// The records the file holds, as far as the store goes.
int held_records(long size)
{
    long held = size < SHPHDR_SIZE ? 0 : (size - SHPHDR_SIZE) / SHPREC_SIZE;
    return (int)(held > (long)MAX_STORE_RECORDS ? (long)MAX_STORE_RECORDS : held);
}

// The open file taken without its descriptor gets one; read again when
// it was changed since its copy was taken. 0 after the message when it
// cannot be opened or read: the file is then no longer open.
int give_descriptor()
{
    if (shp_fd != SHP_UNOPENED) return 1;
    struct stat st;
    int fd = rec_open(shp_path, &st);
    if (fd >= 0 && !same_file(st, shp_id)) {
        free(shp_file.data);
        shp_file = {RECFILE_CLOSED, nullptr, 0, 0};
        if (rf_load(&shp_file, fd)) {
            shp_count = held_records(shp_file.size);
            generation++;
        } else {
            rec_close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        char text[STORE_PATHLEN + 64];
        snprintf(text, sizeof text, "ERROR(f_open): Could not open %s (%s).", shp_name, write_cause(errno));
        error_box(text);
        free(shp_file.data);
        shp_file = {RECFILE_CLOSED, nullptr, 0, 0};
        shp_fd = -1;
        shp_id_known = false;
        generation++;
        return 0;
    }
    shp_file.fd = shp_fd = fd;
    return 1;
}

}  // namespace

namespace {
int crt_at(const char *fname, int cmode, const char *path, int only_new);
}

namespace {
// The root's file is made with its project, before the section list: one
// missing beside a section list was removed by another program, and is
// said missing rather than made anew empty.
bool root_was_made()
{
    char path[STORE_PATHLEN];
    struct stat st;
    return proj_filepath("FILE00.S80", path, sizeof path) && pl_lstat(path, &st) == 0;
}
}  // namespace

int f_open(const char *fname, int cmode)
{
    newroot_flag = 0;
    if (shp_fd >= 0) f_cls();
    forget_lost();
    char path[STORE_PATHLEN];
    if (!proj_filepath(fname, path, sizeof path)) {
        char text[STORE_PATHLEN + 64];
        snprintf(text, sizeof text, "ERROR(f_open): Path too long for %s.", fname);
        error_box(text);
        return -1;
    }
    debug_message("About to open file:", path);
    // A section being created gets its file in one create, kept open; one
    // that is there after all is opened as it is.
    if (shp_create_missing) {
        int fd = crt_at(fname, cmode, path, 1);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    struct stat opened;
    // Looked up through one string kept for it: a path is longer than a
    // string holds without taking memory, and every section opens one.
    static std::string key;
    key.assign(path);
    KEPTAT it = kept.find(key);
    // While a drawing runs, a copy whose name still names its file is taken
    // without opening it; the name is asked once per drawing.
    bool copy_holds = keep_closed && it != kept.end() && it->second.data &&
                      (it->second.seen_in == drawing_serial
                           ? (opened = it->second.id, true)
                           : plain_status(path, fname, &opened) && same_file(opened, it->second.id));
    int fd = copy_holds ? SHP_UNOPENED : rec_open(path, &opened);
    if (fd < 0) {
        int err = errno;
        // Only a new project's root and a section being created get a new
        // file: one that went missing is not silently replaced by an empty one.
        if (err == ENOENT && ((cmode == 1 && !root_was_made()) || shp_create_missing)) return f_crt(fname, cmode);
        char key[STORE_PATHLEN + 16], text[STORE_PATHLEN + 96];
        snprintf(key, sizeof key, "f_open|%s", path);
        if (err == ENOENT) snprintf(text, sizeof text, "ERROR(f_open): Shape file %s is missing.", fname);
        else snprintf(text, sizeof text, "ERROR(f_open): Could not open %s (%s).", fname, write_cause(err));
        store_report_once(key, text);
        return -1;
    }
    if (adopt(fd, fname, path, it, nullptr, 0, &opened) < 0) return -1;
    if (fd == SHP_UNOPENED) shp_seen_in = drawing_serial;

    // The count is what the file holds; a header word beyond that is damage
    // and a word below it is an append that did not reach its count.
    long size = shp_file.size;
    int held = held_records(size);
    unsigned char word[2];
    int word_count = -1;
    if (rf_read(&shp_file, 0, word, 2) == 2) word_count = (int16_t)(uint16_t)(word[0] | (word[1] << 8));
    if (size < SHPHDR_SIZE || word_count < 0 || word_count > held) report_damage("f_open", "The header");
    shp_count = held;
    return fd;
}

namespace {
// A new file: count 0, every list empty, the current view, written
// through the descriptor returned (-1 after the message, or quietly with
// errno EEXIST when only_new and the file is there).
int create_shape(const char *fname, const char *path, int only_new, unsigned char buf[SHPHDR_SIZE], int keep_back = 0)
{
    char text[STORE_PATHLEN + 64];
    int fd = only_new ? rec_create_new(path) : rec_create(path);
    if (fd < 0 && only_new && errno == EEXIST) return -1;
    SHPHDR hdr;
    memset(&hdr, 0, sizeof hdr);
    hdr.count = 0;
    for (int i = 0; i < SHP_NLISTS; i++) hdr.head[i] = -1;
    hdr.view[0][0] = view_xmax;
    hdr.view[0][1] = view_ymax;
    hdr.view[1][0] = view_xmin;
    hdr.view[1][1] = view_ymin;
    shphdr_encode(&hdr, buf);
    if (fd < 0 || (!keep_back && !rec_write_at(fd, 0, buf, SHPHDR_SIZE))) {
        int err = fd < 0 ? errno : pl_write_last_error();
        if (fd >= 0) rec_close(fd);
        snprintf(text, sizeof text, "ERROR(f_crt): Could not create %s (%s).", fname, write_cause(err));
        error_box(text);
        errno = err;
        return -1;
    }
    return fd;
}

int shape_path_of(const char *fname, char *path, size_t pathlen)
{
    if (proj_filepath(fname, path, pathlen)) return 1;
    char text[STORE_PATHLEN + 64];
    snprintf(text, sizeof text, "ERROR(f_crt): Could not create %s (%s).", fname, write_cause(ENAMETOOLONG));
    error_box(text);
    return 0;
}
// The new file made the open shape file.
int crt_at(const char *fname, int cmode, const char *path, int only_new)
{
    shp_fd = -1;
    forget_lost();
    unsigned char hdr[SHPHDR_SIZE];
    int keep_back = only_new && store_holding() && commit_watching();
    int fd = create_shape(fname, path, only_new, hdr, keep_back);
    // What was written is all the file holds: nothing to read back.
    if (fd < 0 || adopt(fd, fname, path, kept.end(), hdr, SHPHDR_SIZE) < 0) return -1;
    shp_kept_back = keep_back;
    shp_count = 0;
    if (cmode == 1) newroot_flag = 1;
    return fd;
}
}  // namespace

int f_crt(const char *fname, int cmode)
{
    char path[STORE_PATHLEN];
    if (!shape_path_of(fname, path, sizeof path)) {
        shp_fd = -1;
        forget_lost();
        return -1;
    }
    return crt_at(fname, cmode, path, 0);
}

int f_crt_empty(const char *fname)
{
    char path[STORE_PATHLEN];
    unsigned char hdr[SHPHDR_SIZE];
    int fd = shape_path_of(fname, path, sizeof path) ? create_shape(fname, path, 0, hdr) : -1;
    if (fd < 0) return 0;
    int ok = rec_sync(fd);
    return rec_close(fd) && ok;
}

void f_cls()
{
    forget_lost();
    if (shp_fd < 0) return;
    // Closing writes only a file written meanwhile: the identity still holds.
    bool known = shp_id_known && !shp_dirty && !shp_kept_back;
    shp_id_known = false;
    shp_write_kept_back();
    char text[256];
    // Only a file whose count could not be written as it grew has one to
    // write: closing any other leaves it as it was.
    if (shp_dirty && !f_put_count(shp_fd, (int16_t)shp_count)) {
        snprintf(text, sizeof text, "ERROR(f_cls): %s", strerror(errno ? errno : EIO));
        error_box(text);
    }
    shp_dirty = 0;
    shp_fd = -1;
    generation++;
    struct stat id = shp_id;
    if (keep_closed && (known || (shp_file.fd != SHP_UNOPENED && fstat(shp_file.fd, &id) == 0))) {
        if (!shp_lent) forget_kept(shp_path);
        if (kept_bytes + shp_file.size <= KEPT_MAX_BYTES) {
            (shp_lent ? shp_lent->second : kept[shp_path]) = {shp_file.data, shp_file.size, id,
                                                              known ? shp_seen_in : 0};
            kept_bytes += shp_file.size;
            shp_file.data = nullptr;
            shp_lent = nullptr;
        }
    }
    drop_lent();
    int fd = rf_release(&shp_file);
    if (fd != SHP_UNOPENED && !rec_close(fd)) {
        snprintf(text, sizeof text, "ERROR(f_cls): %s", strerror(errno));
        error_box(text);
    }
}

int f_park(int slot)
{
    forget_lost();
    shp_write_kept_back();
    if (slot < 0 || slot >= SHP_PARKSLOTS) {
        f_cls();
        return 0;
    }
    f_unpark(slot, 0);
    if (shp_fd < 0) return 0;
    drop_lent();
    PARKED &p = parked[slot];
    p.file = shp_file;
    p.count = shp_count;
    p.dirty = shp_dirty;
    p.stale = 0;
    p.id = shp_id;
    strcpy_max(shp_name, p.name, (int)sizeof p.name - 1);
    strcpy_max(shp_path, p.path, (int)sizeof p.path - 1);
    shp_file = {RECFILE_CLOSED, nullptr, 0, 0};
    shp_fd = -1;
    shp_dirty = 0;
    shp_id_known = false;
    generation++;
    return 1;
}

int f_unpark(int slot, int use)
{
    if (slot < 0 || slot >= SHP_PARKSLOTS || parked[slot].file.fd < 0) return -1;
    PARKED &p = parked[slot];
    RECFILE file = p.file;
    p.file = {RECFILE_CLOSED, nullptr, 0, 0};
    // A parked file the path no longer names (replaced whole meanwhile) is
    // opened again by name; one parked without its descriptor is taken
    // back only while its name's status is as it was.
    bool unopened = file.fd == SHP_UNOPENED;
    struct stat a, b;
    bool same = unopened ? plain_status(p.path, p.name, &b) && same_file(b, p.id)
                         : fstat(file.fd, &a) == 0 && pl_stat(p.path, &b) == 0 && a.st_dev == b.st_dev &&
                               a.st_ino == b.st_ino;
    if (!use || !same) {
        if (p.dirty && !unopened) f_put_count(file.fd, (int16_t)p.count);
        int fd = rf_release(&file);
        if (!unopened) rec_close(fd);
        return -1;
    }
    f_cls();
    forget_lost();
    newroot_flag = 0;
    shp_file = file;
    shp_fd = file.fd;
    shp_id = p.id;
    shp_id_known = unopened;
    shp_seen_in = 0;
    shp_count = p.count;
    shp_dirty = p.dirty;
    generation++;
    strcpy_max(p.name, shp_name, (int)sizeof shp_name - 1);
    strcpy_max(p.path, shp_path, (int)sizeof shp_path - 1);
    memset(list_steps, 0, sizeof list_steps);
    if (p.stale) {
        // Written meanwhile through the file opened a second time.
        int fd = rf_release(&shp_file);
        shp_fd = -1;
        if (unopened) fd = rec_open(p.path);
        if (fd < 0) return -1;
        if (adopt(fd, p.name, p.path, kept.find(p.path)) < 0) return -1;
        shp_dirty = p.dirty;
        shp_count = held_records(shp_file.size);
    }
    return shp_fd;
}

namespace {
void let_go_of_folder()
{
    if (drawing_dir >= 0) close(drawing_dir);
    drawing_dir = -1;
}
}  // namespace

void f_keep_closed(int on)
{
    keep_closed = on;
    if (on && ++drawing_serial == 0) drawing_serial = 1;
    let_go_of_folder();
    char dir[STORE_PATHLEN];
    if (on && proj_open && proj_filepath("", dir, sizeof dir)) drawing_dir = open_folder(dir);
}

void f_forget_kept_of(const char *name)
{
    const char *base = strrchr(name, '/');
    base = base ? base + 1 : name;
    for (auto it = kept.begin(); it != kept.end();) {
        auto next = std::next(it);
        const char *k = strrchr(it->first.c_str(), '/');
        if (strcasecmp(k ? k + 1 : it->first.c_str(), base) == 0) forget_kept(it->first);
        it = next;
    }
}

void f_forget_kept()
{
    // What the folder held may change now (a commit, another project).
    let_go_of_folder();
    for (auto &k : kept) free(k.second.data);
    kept.clear();
    shp_lent = nullptr;
    kept_bytes = 0;
}

int f_get_view(int i, double out[2])
{
    if (i < 0 || i > 1 || shp_fd < 0) return 0;
    unsigned char hdr[SHPHDR_SIZE] = {};
    if (rf_read(&shp_file, 256 + 16 * i, hdr + 256 + 16 * i, 16) != 16) return 0;
    SHPHDR h;
    shphdr_decode(hdr, &h);
    out[0] = h.view[i][0];
    out[1] = h.view[i][1];
    return 1;
}

int f_put_view(int i, double x, double y)
{
    if (i < 0 || i > 1 || !need_open("f_put_view")) return 0;
    SHPHDR h;
    memset(&h, 0, sizeof h);
    h.view[i][0] = x;
    h.view[i][1] = y;
    unsigned char hdr[SHPHDR_SIZE];
    shphdr_encode(&h, hdr);
    if (!shp_write(256 + 16 * i, hdr + 256 + 16 * i, 16)) {
        write_failed("f_put_view");
        return 0;
    }
    return 1;
}

int f_get_rec(int list, int index, SHPREC *rec)
{
    if (index < 0 || shp_fd < 0) return -1;
    if (list >= 0 && list < SHP_NLISTS) list_steps[list] = 0;
    return read_rec(list, index, rec);
}

int f_next_rec(int list, SHPREC *rec) { return step_rec(list, 0, rec); }

int f_prev_rec(int list, SHPREC *rec) { return step_rec(list, 1, rec); }

int f_put_rec(int, int index, const SHPREC *rec)
{
    if (!need_open("f_put_rec")) return 0;
    if (index < 0 || index >= shp_count) {
        char text[128];
        snprintf(text, sizeof text, "ERROR(f_put_rec): Record %d is outside %s.", index, shp_name);
        error_box(text);
        return 0;
    }
    unsigned char buf[SHPREC_SIZE];
    shprec_encode(rec, buf);
    if (!shp_write(rec_offset(index), buf, SHPREC_SIZE)) {
        write_failed("f_put_rec");
        return 0;
    }
    return 1;
}

int f_get_heads(int16_t heads[SHP_NLISTS])
{
    unsigned char buf[SHPHDR_SIZE] = {};
    for (int i = 0; i < SHP_NLISTS; i++) heads[i] = -1;
    if (shp_fd < 0 || rf_read(&shp_file, 2, buf + 2, 2 * SHP_NLISTS) != 2 * SHP_NLISTS) return 0;
    SHPHDR h;
    shphdr_decode(buf, &h);
    for (int i = 0; i < SHP_NLISTS; i++) heads[i] = h.head[i] < 0 ? -1 : h.head[i];
    return 1;
}

int f_ret_head(int list)
{
    int16_t heads[SHP_NLISTS];
    f_get_heads(heads);
    if (list < 0 || list > 3) list = 4;
    return heads[list];
}

int f_put_heads(const int16_t heads[SHP_NLISTS])
{
    if (!need_open("f_put_heads")) return 0;
    SHPHDR h;
    memset(&h, 0, sizeof h);
    for (int i = 0; i < SHP_NLISTS; i++) h.head[i] = heads[i];
    unsigned char buf[SHPHDR_SIZE];
    shphdr_encode(&h, buf);
    if (!shp_write(2, buf + 2, 2 * SHP_NLISTS)) {
        write_failed("f_put_heads");
        return 0;
    }
    return 1;
}

int f_put_count(int fd, int16_t value)
{
    unsigned char buf[2] = {(unsigned char)((uint16_t)value & 0xFF), (unsigned char)((uint16_t)value >> 8)};
    // The open shape file's copy follows its file.
    if (fd >= 0 && fd == shp_fd) return shp_write(0, buf, 2);
    return rec_write_at(fd, 0, buf, 2);
}

int f_append_rec(SHPREC *rec)
{
    if (!need_open("f_append_rec")) return -1;
    if (shp_count >= MAX_STORE_RECORDS) {
        char text[128];
        snprintf(text, sizeof text, "ERROR(f_append_rec): %s is full.", shp_name);
        error_box(text);
        return -1;
    }
    int n = shp_count;
    rec->index = (int16_t)n;
    unsigned char buf[SHPREC_SIZE];
    shprec_encode(rec, buf);
    if (!shp_write(rec_offset(n), buf, SHPREC_SIZE)) {
        write_failed("f_append_rec");
        return -1;
    }
    // The header carries the true count at once, so a crash after this
    // point cannot let a later append overwrite the record.
    shp_count = n + 1;
    shp_dirty = 1;
    if (!f_put_count(shp_fd, (int16_t)shp_count)) {
        write_failed("f_append_rec");
        return -1;
    }
    // Written: closing the file has no count left to write.
    shp_dirty = 0;
    return n;
}

int f_commit()
{
    if (shp_fd < 0) return 0;
    if (!give_descriptor()) return 0;
    if (!shp_write_kept_back()) return 0;
    if (!rec_sync(shp_fd)) {
        write_failed("f_commit");
        return 0;
    }
    return 1;
}

void grow_sectbox(SECREC *rec, double x, double y)
{
    if (x < rec->xmin) rec->xmin = x;
    if (x > rec->xmax) rec->xmax = x;
    if (y < rec->ymin) rec->ymin = y;
    if (y > rec->ymax) rec->ymax = y;
}
