/*
 * Keeps the roof property records of the open project in memory and carries changes through to
 * FILE00.I80. A new project's file gets one record from a template and is then loaded like an
 * existing one; later reads are served from memory, while writes go to memory and file. The linked
 * list, its tail, the count and the index vector describe the same nodes and must change together.
 * Record 0 also holds the project scale, from which the drawing factors are derived.
 */
#include "model/secinfo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/recfile.h"
#include "platform/files.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/scale.h"

// Head of the list, which owns its malloc'd nodes. Code that relinks nodes through it must call
// inf_reindex afterwards, or the tail, count and index go stale.
INF_LIST *inf_list = nullptr;
// The template a new project starts from ("<name>.I80" in the program
// folder); the template pages of estimate/ choose it.
char cur_template[256] = "DEFAULT";

namespace {

INF_LIST *inf_tail = nullptr;
int inf_n = 0;
std::vector<INF_LIST *> inf_nodes; // the nodes by index
HELDFILE inf_held = {-1, "", {}};

// Gives null for an index outside the list, -1 included, so callers need no range check of their
// own.
INF_LIST *inf_node(int index)
{
    if (index < 0 || index >= inf_n || index >= (int)inf_nodes.size()) return nullptr;
    return inf_nodes[index];
}

}  // namespace

int inf_count() { return inf_n; }

// Appends a copy of the record and returns its index, or -1 at the cap or without memory. The cap
// of 32767 keeps the highest index, 32766, within int16.
int addto_inflist(const INFREC *rec)
{
    if (inf_n >= MAX_STORE_RECORDS) return -1;
    INF_LIST *n = (INF_LIST *)malloc(sizeof(INF_LIST));
    if (!n) return -1;
    n->rec = *rec;
    n->next = nullptr;
    if (inf_tail) inf_tail->next = n;
    else inf_list = n;
    inf_tail = n;
    inf_nodes.push_back(n);
    return inf_n++;
}

// Rebuilds tail, count and index from the links alone; it frees nothing, so nodes already unlinked
// are the caller's to free.
void inf_reindex()
{
    inf_nodes.clear();
    inf_n = 0;
    inf_tail = nullptr;
    for (INF_LIST *n = inf_list; n; n = n->next) {
        inf_nodes.push_back(n);
        inf_tail = n;
        inf_n++;
    }
}

void inf_droplast()
{
    if (!inf_list) return;
    // Popped first, so that back() below is the new last node: with A, B, C the index is left as
    // A, B, and B becomes the tail. The file is not touched.
    if (!inf_nodes.empty()) inf_nodes.pop_back();
    if (inf_list == inf_tail) {
        free(inf_list);
        inf_list = inf_tail = nullptr;
        inf_n = 0;
        return;
    }
    INF_LIST *n = inf_nodes.empty() ? inf_list : inf_nodes.back();
    free(inf_tail);
    n->next = nullptr;
    inf_tail = n;
    inf_n--;
}

void free_inflist()
{
    // The list is read again or made anew: its file with it.
    held_drop(&inf_held);
    INF_LIST *n = inf_list;
    while (n) {
        INF_LIST *nx = n->next;
        free(n);
        n = nx;
    }
    inf_list = inf_tail = nullptr;
    inf_n = 0;
    inf_nodes.clear();
}

// Returns the new template open, for the caller to close, or -1 after a message.
int crt_defaultinf(const char *name)
{
    char file[300], path[STORE_PATHLEN], text[400];
    snprintf(file, sizeof file, "%.255s.I80", name);
    INFREC rec;
    infrec_default(&rec);
    unsigned char buf[INFREC_SIZE];
    infrec_encode(&rec, buf);
    // Made whole beside its place and renamed in: never a file cut short.
    int fd = prog_filepath(file, path, sizeof path) && pl_replace_file(path, buf, INFREC_SIZE) ? rec_open(path) : -1;
    // Leaves the position just past the record; i_crt passes its own offset when it reads.
    if (fd >= 0 && lseek(fd, INFREC_SIZE, SEEK_SET) != INFREC_SIZE) {
        rec_close(fd);
        fd = -1;
    }
    if (fd < 0) {
        snprintf(text, sizeof text, "ERROR(crt_defaultinf): Can't create %.255s.I80.", name);
        error_box(text);
        return -1;
    }
    return fd;
}

int i_open()
{
    char path[STORE_PATHLEN];
    if (!proj_filepath("FILE00.I80", path, sizeof path)) return -1;
    return rec_open(path);
}

namespace {
// A template file found whatever the case of its name; -1 with errno set.
int open_template_file(const char *file, char *path, size_t size)
{
    // The error code matters: i_crt makes a new default template on ENOENT, so a path that does
    // not fit must report something else.
    if (!prog_filepath(file, path, size)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::string found;
    if (!pl_find_path(path, &found)) {
        errno = ENOENT;
        return -1;
    }
    return rec_open(found.c_str());
}
}  // namespace

int i_crt()
{
    // Also lets go of the held file before FILE00.I80 is created anew.
    free_inflist();
    char path[STORE_PATHLEN], file[300], tpath[STORE_PATHLEN];
    int fd = proj_filepath("FILE00.I80", path, sizeof path) ? rec_create(path) : -1;
    if (fd < 0) {
        error_box("ERROR(i_crt): Could not create INF file.");
        return 0;
    }
    snprintf(file, sizeof file, "%.255s.I80", cur_template);
    int tfd = progfile_name_ok(cur_template, ".I80") ? open_template_file(file, tpath, sizeof tpath) : -1;
    // The default template is made only when missing: an edited one is kept.
    if (tfd < 0) tfd = open_template_file("DEFAULT.I80", tpath, sizeof tpath);
    // Tests the errno left by the call just above, so nothing that may change it can go between
    // them.
    if (tfd < 0 && errno == ENOENT) tfd = crt_defaultinf("DEFAULT");
    INFREC rec;
    unsigned char buf[INFREC_SIZE];
    // A template too short to hold a whole record gives the built-in defaults.
    if (tfd >= 0 && rec_read_at(tfd, 0, buf, INFREC_SIZE) == INFREC_SIZE) infrec_decode(buf, &rec);
    else infrec_default(&rec);
    if (tfd >= 0) rec_close(tfd);
    infrec_encode(&rec, buf);
    int ok = rec_write_at(fd, 0, buf, INFREC_SIZE);
    // Loads the list from the file just written, so memory and disk start out equal; readin_inf
    // leaves fd open for the close below.
    if (ok) ok = readin_inf(fd);
    if (!rec_close(fd)) ok = 0;
    if (!ok) {
        error_box("ERROR(i_crt): Could not create INF file.");
        return 0;
    }
    return 1;
}

// Replaces the list with the file's records. A damaged file still returns 1 after a message, with
// the whole records before the damage kept; 0 means a bad descriptor or no memory.
int readin_inf(int fd)
{
    free_inflist();
    if (fd < 0) return 0;
    RECFILE file = {RECFILE_CLOSED, nullptr, 0, 0};
    if (!rf_load(&file, fd)) {
        error_box("ERROR(readin_inf): INF file is damaged.");
        return 1;
    }
    unsigned char buf[INFREC_SIZE];
    int damaged = 0;
    for (long i = 0;; i++) {
        int got = rf_read(&file, i * INFREC_SIZE, buf, INFREC_SIZE);
        if (got != INFREC_SIZE) {
            // Zero bytes is the regular end. A file of 2000 bytes gives two records, then comes up
            // short at offset 1888 and counts as damaged.
            if (got != 0) damaged = 1;
            break;
        }
        // Tested after the read, so a file of exactly 32767 records ends normally. It also means a
        // failure of addto_inflist below can be reported as lack of memory.
        if (i >= MAX_STORE_RECORDS) {
            damaged = 1;
            break;
        }
        INFREC rec;
        infrec_decode(buf, &rec);
        if (addto_inflist(&rec) < 0) {
            rf_release(&file);
            error_box("ERROR(readin_inf): Could not allocate memory!");
            return 0;
        }
    }
    rf_release(&file);
    if (damaged) error_box("ERROR(readin_inf): INF file is damaged.");
    return 1;
}

// Hands out a copy, so changes to it take effect through i_put_rec; on -1 the output is left as it
// was.
int i_get_rec(int index, INFREC *out)
{
    INF_LIST *n = inf_node(index);
    if (!n) return -1;
    *out = n->rec;
    return INFREC_SIZE;
}

int i_put_rec(int index, const INFREC *rec)
{
    // An index of -1 means no record and fails without a message, unlike other bad indexes.
    if (index == -1) return -1;
    INF_LIST *n = inf_node(index);
    if (!n) {
        char text[128];
        snprintf(text, sizeof text, "ERROR(i_put_rec): Record %d is outside the INF file.", index);
        error_box(text);
        return -1;
    }
    // Memory is updated before the file, so after a failed write the list already holds the new
    // values.
    n->rec = *rec;
    char path[STORE_PATHLEN];
    unsigned char buf[INFREC_SIZE];
    infrec_encode(rec, buf);
    int ok = proj_filepath("FILE00.I80", path, sizeof path)
                 ? held_write(&inf_held, path, (long)index * INFREC_SIZE, buf, INFREC_SIZE)
                 : -1;
    // Three outcomes: negative when the file could not be opened, 0 when the write failed,
    // otherwise written.
    if (ok < 0) {
        error_box("ERROR(i_put_rec): Could not open INF file.");
        return -1;
    }
    if (!ok) {
        error_box("ERROR(i_put_rec): Could not write INF file.");
        return -1;
    }
    return INFREC_SIZE;
}

// Without a record 0, or with a zero scale, both factors keep their former values.
void set_dpsqr()
{
    INFREC rec;
    if (i_get_rec(0, &rec) < 0) return;
    if (rec.scale == 0.0f) {
        error_box("ERROR(set_dpsqr): Divide By Zero.");
        return;
    }
    // At the default scale of 8 this gives dpsqr 12.5 and pick_tol 1.0; their ratio is 0.08 at any
    // scale.
    dpsqr = 100.0 / rec.scale;
    pick_tol = 8.0 / rec.scale;
}
