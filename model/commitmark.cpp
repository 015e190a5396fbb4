#include "model/commitmark.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/folderlist.h"
#include "model/lebytes.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/files.h"
#include "platform/writegate.h"
#include "shell/giline.h"
#include "shell/msgbox.h"

const char commit_marker_name[] = "COMMIT.MRK";

namespace {

// What a file was before the change.
enum { WAS_ABSENT = 0, WAS_WHOLE = 1, WAS_LONG = 2 };

struct KEPT {
    std::string name;
    int was;
    long long size;
    std::string bytes;  // WAS_WHOLE only
};

const char MAGIC[8] = {'P', 'L', 'N', 'R', 'C', 'M', 'T', '1'};
const char END[4] = {'E', 'N', 'D', '.'};

struct RUNNING {
    int active = 0;
    std::string what;
    std::vector<KEPT> kept;
    unsigned long failures = 0;
    char section[SEC_NAMELEN + 1] = "";
    int stack_top = -1;
} run;

std::string folder_path()
{
    char path[STORE_PATHLEN];
    if (!proj_filepath("", path, sizeof path)) return std::string();
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string file_path(const std::string &name) { return folder_path() + "/" + name; }

void put32(std::string *s, int32_t v)
{
    unsigned char b[4];
    le_put32(b, v);
    s->append((const char *)b, 4);
}

std::string encode(const std::vector<KEPT> &kept)
{
    std::string s(MAGIC, sizeof MAGIC);
    put32(&s, (int32_t)kept.size());
    for (const KEPT &k : kept) {
        put32(&s, k.was);
        put32(&s, (int32_t)k.name.size());
        s += k.name;
        put32(&s, (int32_t)(k.size & 0x7fffffff));
        put32(&s, (int32_t)(k.size >> 31));
        if (k.was == WAS_WHOLE) s += k.bytes;
    }
    s.append(END, sizeof END);
    return s;
}

// 0 when the marker is not one this program wrote whole.
int decode(const std::string &s, std::vector<KEPT> *kept)
{
    const unsigned char *p = (const unsigned char *)s.data();
    size_t at = 0, len = s.size();
    auto get32 = [&](int32_t *v) {
        if (at + 4 > len) return false;
        *v = le_get32(p + at);
        at += 4;
        return true;
    };
    if (len < sizeof MAGIC + sizeof END || memcmp(p, MAGIC, sizeof MAGIC) != 0) return 0;
    at = sizeof MAGIC;
    int32_t n;
    if (!get32(&n) || n < 0 || n > 10000) return 0;
    for (int32_t i = 0; i < n; i++) {
        KEPT k;
        int32_t was, namelen, lo, hi;
        if (!get32(&was) || !get32(&namelen) || was < WAS_ABSENT || was > WAS_LONG || namelen <= 0 ||
            namelen > 64 || at + (size_t)namelen > len)
            return 0;
        k.was = was;
        k.name.assign((const char *)p + at, (size_t)namelen);
        at += (size_t)namelen;
        // A name is a plain file of the project folder.
        if (k.name.find('/') != std::string::npos || k.name == "." || k.name == "..") return 0;
        if (!get32(&lo) || !get32(&hi) || lo < 0 || hi < 0) return 0;
        k.size = (long long)lo | ((long long)hi << 31);
        if (k.was == WAS_WHOLE) {
            if (at + (size_t)k.size > len) return 0;
            k.bytes.assign((const char *)p + at, (size_t)k.size);
            at += (size_t)k.size;
        }
        kept->push_back(k);
    }
    return at + sizeof END == len && memcmp(p + at, END, sizeof END) == 0;
}

// Puts one file back in place: the bytes written over it and the length
// cut, so that a full disk does not stop the restore.
int restore(const KEPT &k)
{
    std::string path = file_path(k.name);
    struct stat st;
    int exists = stat(path.c_str(), &st) == 0;
    if (k.was == WAS_ABSENT) {
        if (!exists) return 1;
        return pl_write_point() && (unlink(path.c_str()) == 0 || errno == ENOENT);
    }
    if (k.was == WAS_LONG) {
        if (!exists || st.st_size <= k.size) return 1;
        return pl_write_point() && truncate(path.c_str(), (off_t)k.size) == 0;
    }
    // A file the change never reached is left alone: it may be one that
    // cannot be written at all (read-only), which is why the change failed.
    std::string now;
    if (exists && (long long)st.st_size == k.size && pl_read_file(path, &now) && now == k.bytes) return 1;
    if (!exists && !pl_write_point()) return 0;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return 0;
    int ok = (k.bytes.empty() || rec_write_at(fd, 0, (const unsigned char *)k.bytes.data(), (int)k.bytes.size())) &&
             pl_write_point() && ftruncate(fd, (off_t)k.size) == 0 && fsync(fd) == 0;
    if (close(fd) != 0) ok = 0;
    return ok;
}

// Every kept file back, then the marker gone; the marker stays when a file
// could not be put back, so that the next open tries again.
int restore_all(const std::vector<KEPT> &kept)
{
    int ok = 1;
    for (const KEPT &k : kept)
        if (!restore(k)) ok = 0;
    std::string folder = folder_path();
    pl_flush_path(folder);
    if (!ok) return 0;
    if (!pl_write_point() || (unlink(file_path(commit_marker_name).c_str()) != 0 && errno != ENOENT)) return 0;
    pl_flush_path(folder);
    return 1;
}

// The lists in memory and the current section as the files now stand.
void reload_state()
{
    close_storefile(0);
    int fd = i_open();
    if (fd >= 0) {
        readin_inf(fd);
        rec_close(fd);
    }
    fd = s_open();
    if (fd >= 0) {
        readin_sec(fd);
        rec_close(fd);
    }
    crik_cache_valid = 0;
    sect_stack_top = run.stack_top;
    snprintf(cur_section, sizeof cur_section, "%s", run.section);
    SECREC rec;
    if (!find_sect(cur_section, &rec, 0)) snprintf(cur_section, sizeof cur_section, "FILE00");
    open_storefile(cur_section, 0, 0);
    // The selector bar on that section again.
    if (find_sect(cur_section, &rec, 0)) {
        char name[SEC_NAMELEN + 1];
        snprintf(name, sizeof name, "%s", rec.name);
        trim_blanks(name);
        giline_setsection(name);
    }
    giline_fillsections();
    giline_showcurrent();
}

void roll_back()
{
    // The open shape file may be one of those put back.
    close_storefile(0);
    if (!restore_all(run.kept)) {
        char text[300];
        snprintf(text, sizeof text,
                 "ERROR(commit_end): %.80s could not be undone in full; it will be undone when the project is "
                 "next opened.",
                 run.what.c_str());
        error_box(text);
    }
    reload_state();
    run = RUNNING();
}

}  // namespace

const char *write_cause(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT: return "disk full";
    case EFBIG: return "file too large";
    case EACCES:
    case EPERM: return "no permission";
    case EROFS: return "read-only folder";
    case EIO: return "disk error";
    case 0: return "write refused";
    default: return strerror(err);
    }
}

int commit_begin(const char *what, const COMMITFILE *files, int n)
{
    if (run.active) commit_end();
    RUNNING r;
    r.what = what;
    for (int i = 0; i < n; i++) {
        KEPT k;
        k.name = files[i].name;
        std::string path = file_path(k.name);
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            k.was = WAS_ABSENT;
            k.size = 0;
        } else if (files[i].how == COMMIT_GROWS) {
            k.was = WAS_LONG;
            k.size = (long long)st.st_size;
        } else {
            k.was = WAS_WHOLE;
            if (!pl_read_file(path, &k.bytes)) {
                char text[300];
                snprintf(text, sizeof text, "Sorry, %.80s was not made: %.60s could not be read.", what,
                         k.name.c_str());
                error_box(text);
                return 0;
            }
            k.size = (long long)k.bytes.size();
        }
        r.kept.push_back(k);
    }
    std::string data = encode(r.kept);
    unsigned long before = pl_write_failures();
    std::string why;
    if (!pl_replace_file(file_path(commit_marker_name), data.data(), data.size(), &why)) {
        char text[300];
        snprintf(text, sizeof text, "Sorry, %.80s was not made (%s); the project was left as it was.", what,
                 pl_write_failures() != before ? write_cause(pl_write_last_error()) : why.c_str());
        error_box(text);
        return 0;
    }
    r.active = 1;
    r.failures = pl_write_failures();
    snprintf(r.section, sizeof r.section, "%s", cur_section);
    r.stack_top = sect_stack_top;
    run = r;
    return 1;
}

int commit_ok() { return !run.active || pl_write_failures() == run.failures; }

int commit_end()
{
    if (!run.active) return 1;
    int failed = !commit_ok();
    int err = pl_write_last_error();
    if (!failed && !store_sync_changed()) {
        // The sync has said what failed.
        roll_back();
        return 0;
    }
    if (failed) {
        char text[300];
        snprintf(text, sizeof text, "Sorry, %.80s could not be completed (%s); the project was left as it was.",
                 run.what.c_str(), write_cause(err));
        roll_back();
        error_box(text);
        return 0;
    }
    std::string folder = folder_path();
    if (!pl_write_point() || unlink(file_path(commit_marker_name).c_str()) != 0) {
        char text[300];
        snprintf(text, sizeof text, "ERROR(commit_end): Could not remove %s (%s).", commit_marker_name,
                 write_cause(errno));
        error_box(text);
    }
    pl_flush_path(folder);
    run = RUNNING();
    return 1;
}

void commit_cancel()
{
    if (run.active) roll_back();
}

int commit_recover()
{
    run = RUNNING();
    std::string path = file_path(commit_marker_name);
    std::string data;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    std::vector<KEPT> kept;
    if (!pl_read_file(path, &data) || !decode(data, &kept)) {
        // Nothing can be put back from it; keeping it would only repeat this.
        unlink(path.c_str());
        error_box("ERROR(commit_recover): The record of an interrupted change is damaged; the project is opened as "
                  "it stands.");
        return 0;
    }
    if (!restore_all(kept)) {
        char text[200];
        snprintf(text, sizeof text,
                 "ERROR(commit_recover): The last change to this project was interrupted and could not be undone "
                 "(%s); the project was not opened.",
                 write_cause(errno));
        error_box(text);
        return -1;
    }
    error_box("The last change to this project was interrupted and has been undone.");
    return 1;
}
