#include "model/commitmark.h"

#include <cerrno>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <fcntl.h>
#include <map>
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
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/files.h"
#include "platform/writegate.h"
#include "services/msgbox.h"

const char commit_marker_name[] = "COMMIT.MRK";
const char lock_inside_name[] = "PROJECT.LOK";

namespace {

// The end of a refusal: a new project refused made no project at all.
const char *refused_tail(const char *what)
{
    return strcmp(what, COMMIT_NEWPROJECT) == 0 ? "no project was made" : "the project was left as it was";
}

// What a file was before the change: absent, its bytes, its length, or
// the bytes of one span of it, as they were before that span was first
// overwritten.
enum { WAS_ABSENT = 0, WAS_WHOLE = 1, WAS_LONG = 2, WAS_SPAN = 3 };

struct KEPT {
    std::string name;
    int was;
    long long size;     // WAS_SPAN: where the span starts
    std::string bytes;  // WAS_WHOLE and WAS_SPAN
};

// What the journal holds of one file so far.
struct FILESTATE {
    int whole = 0;        // absent or whole: nothing more to keep
    long long size = 0;   // WAS_LONG: the length it had
    std::map<long long, long long> spans;  // kept spans below it, start -> end
};

// Format 1 holds a count, the entries and an end mark, written once.
// Format 2 is a journal: entries appended one by one, each closed by its
// own check sum and mark, so that an entry torn by a kill is known as one
// (its file was not touched yet) and the entries before it stand. Format 3
// is format 2 with spans: a program that knows only format 2 must not put
// back part of such a journal.
const char MAGIC[8] = {'P', 'L', 'N', 'R', 'C', 'M', 'T', '1'};
const char MAGIC2[8] = {'P', 'L', 'N', 'R', 'C', 'M', 'T', '2'};
const char MAGIC3[8] = {'P', 'L', 'N', 'R', 'C', 'M', 'T', '3'};
// A file overwritten in more places than this is kept whole instead: each
// span costs a sync of the marker before its write.
const int MAX_SPANS = 16;
const char END[4] = {'E', 'N', 'D', '.'};
const char ENTRY_END[4] = {'E', 'N', 'T', '.'};

struct RUNNING {
    int active = 0;
    int scope_owned = 0;  // begun by a dispatched step's first write
    int levels = 0;       // explicit commit_begin calls not yet ended
    std::string what;
    std::string folder;   // the project folder the marker lies in
    std::vector<KEPT> kept;
    // What is kept of each name, folded as strcasecmp compares: every
    // write asks, and a command may name hundreds of files.
    std::map<std::string, FILESTATE> files;
    unsigned long failures = 0;
    unsigned long undo_mark = 0;
    char section[SEC_NAMELEN + 1] = "";
    int stack_top = -1;
} run;

// The dispatched steps running, outermost first.
struct SCOPE {
    int depth = 0;
    COMMIT_NAMER namer = nullptr;
    int arg = 0;
    char section[SEC_NAMELEN + 1] = "";
    int stack_top = -1;
    // The error that kept the step's marker from being made: every later
    // write of the step is refused too, so that none of it lands.
    int refused = 0;
    unsigned long undo_mark = 0;  // undo steps recorded before it began
} scope;

// Explicit levels whose commit was put back under them: their
// commit_end reports the failure.
int orphans = 0;
// Set while the marker itself is written or files are put back.
int busy = 0;

// The store's own error messages raised after a write of the running
// change failed: they are only its echoes. The change is then put back
// and names the cause once; they are shown after all if it is not.
struct HELD {
    int on = 0;
    unsigned long failures = 0;
    int said = 0;  // the change was refused with its cause
    std::vector<std::string> texts;
} held;

int hold_echo(const char *text)
{
    if (!held.on || strncmp(text, "ERROR(", 6) != 0 || pl_write_failures() == held.failures) return 0;
    held.texts.push_back(text);
    return 1;
}

void hold_start()
{
    if (held.on) return;
    held = HELD();
    held.on = 1;
    held.failures = pl_write_failures();
    error_box_hold = hold_echo;
}

void hold_end()
{
    if (!held.on) return;
    HELD was = std::move(held);
    held = HELD();
    error_box_hold = nullptr;
    if (!was.said)
        for (const std::string &t : was.texts) error_box(t.c_str());
}

// What the change itself says is never held.
void say(const char *text)
{
    auto hold = error_box_hold;
    error_box_hold = nullptr;
    error_box(text);
    error_box_hold = hold;
}

// The change refused, its cause said once.
void say_refused(const char *text)
{
    held.said = 1;
    say(text);
}

std::string folder_path()
{
    char path[STORE_PATHLEN];
    if (!proj_filepath("", path, sizeof path)) return std::string();
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string file_path(const std::string &name) { return (run.active ? run.folder : folder_path()) + "/" + name; }

void put32(std::string *s, int32_t v)
{
    unsigned char b[4];
    le_put32(b, v);
    s->append((const char *)b, 4);
}

uint32_t check_sum(const char *p, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; i++) h = (h ^ (unsigned char)p[i]) * 16777619u;
    return h;
}

std::string encode_entry(const KEPT &k)
{
    std::string s;
    put32(&s, k.was);
    put32(&s, (int32_t)k.name.size());
    s += k.name;
    put32(&s, (int32_t)(k.size & 0x7fffffff));
    put32(&s, (int32_t)(k.size >> 31));
    if (k.was == WAS_SPAN) put32(&s, (int32_t)k.bytes.size());
    if (k.was == WAS_WHOLE || k.was == WAS_SPAN) s += k.bytes;
    put32(&s, (int32_t)check_sum(s.data(), s.size()));
    s.append(ENTRY_END, sizeof ENTRY_END);
    return s;
}

// Reads one entry at *at; 1 read, 0 when the bytes there are not a whole
// entry, -1 when they are one that no program of ours wrote.
int decode_entry(const std::string &s, size_t *at, KEPT *k, int format)
{
    const unsigned char *p = (const unsigned char *)s.data();
    size_t len = s.size(), start = *at, i = *at;
    auto get32 = [&](int32_t *v) {
        if (i + 4 > len) return false;
        *v = le_get32(p + i);
        i += 4;
        return true;
    };
    int32_t was, namelen, lo, hi;
    if (!get32(&was) || !get32(&namelen)) return 0;
    if (was < WAS_ABSENT || was > (format == 3 ? WAS_SPAN : WAS_LONG) || namelen <= 0 || namelen > 64) return -1;
    if (i + (size_t)namelen > len) return 0;
    k->was = was;
    k->name.assign((const char *)p + i, (size_t)namelen);
    i += (size_t)namelen;
    // A name is a plain file of the project folder, never the marker or the
    // lock inside, which no change journals.
    if (k->name.find('/') != std::string::npos || k->name.find('\0') != std::string::npos || k->name == "." ||
        k->name == ".." || strcasecmp(k->name.c_str(), commit_marker_name) == 0 ||
        strcasecmp(k->name.c_str(), lock_inside_name) == 0)
        return -1;
    if (!get32(&lo) || !get32(&hi)) return 0;
    if (lo < 0 || hi < 0) return -1;
    k->size = (long long)lo | ((long long)hi << 31);
    if (k->was == WAS_WHOLE) {
        if (k->size > (long long)(len - i)) return 0;
        k->bytes.assign((const char *)p + i, (size_t)k->size);
        i += (size_t)k->size;
    }
    if (k->was == WAS_SPAN) {
        int32_t n;
        if (!get32(&n)) return 0;
        if (n <= 0) return -1;
        if ((size_t)n > len - i) return 0;
        k->bytes.assign((const char *)p + i, (size_t)n);
        i += (size_t)n;
    }
    if (format >= 2) {
        int32_t sum;
        if (!get32(&sum)) return 0;
        if (i + sizeof ENTRY_END > len) return 0;
        if ((uint32_t)sum != check_sum(s.data() + start, i - 4 - start) ||
            memcmp(p + i, ENTRY_END, sizeof ENTRY_END) != 0)
            return -1;
        i += sizeof ENTRY_END;
    }
    *at = i;
    return 1;
}

// 0 when the marker is not one this program wrote. A journal's entries are
// read up to the first that is not whole: that one and what follows were
// being appended when the program died, before their files were touched.
int decode(const std::string &s, std::vector<KEPT> *kept)
{
    const unsigned char *p = (const unsigned char *)s.data();
    size_t len = s.size();
    int journal = len >= sizeof MAGIC2 && memcmp(p, MAGIC2, sizeof MAGIC2) == 0 ? 2
                  : len >= sizeof MAGIC3 && memcmp(p, MAGIC3, sizeof MAGIC3) == 0 ? 3
                                                                                   : 0;
    if (journal) {
        size_t at = sizeof MAGIC2;
        while (at < len) {
            KEPT k;
            if (decode_entry(s, &at, &k, journal) != 1) break;
            kept->push_back(k);
        }
        return !kept->empty() || at == len;
    }
    if (len < sizeof MAGIC + sizeof END || memcmp(p, MAGIC, sizeof MAGIC) != 0) return 0;
    size_t at = sizeof MAGIC;
    if (at + 4 > len) return 0;
    int32_t n = le_get32(p + at);
    at += 4;
    if (n < 0 || n > 10000) return 0;
    for (int32_t i = 0; i < n; i++) {
        KEPT k;
        if (decode_entry(s, &at, &k, 1) != 1) return 0;
        kept->push_back(k);
    }
    return at + sizeof END == len && memcmp(p + at, END, sizeof END) == 0;
}

// A folder entry the journal may name: absent, or a plain file. A link
// would take a put-back out of the project folder, a folder or device is
// no file of ours.
int plain_or_absent(const std::string &path)
{
    struct stat st;
    if (pl_lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

// Puts one file back in place: the bytes written over it and the length
// cut, so that a full disk does not stop the restore.
int restore(const std::string &folder, const KEPT &k)
{
    std::string path = folder + "/" + k.name;
    if (!plain_or_absent(path)) {
        errno = ELOOP;
        return 0;
    }
    struct stat st;
    int exists = pl_lstat(path.c_str(), &st) == 0;
    if (k.was == WAS_ABSENT) {
        if (!exists) return 1;
        return pl_write_point() && (pl_unlink(path.c_str()) == 0 || errno == ENOENT);
    }
    if (k.was == WAS_SPAN) {
        if (!exists && !pl_write_point()) return 0;
        int fd = pl_open_plain(path, O_RDWR | O_CREAT);
        if (fd < 0) return 0;
        std::string now(k.bytes.size(), '\0');
        int got = exists ? rec_read_at(fd, (long)k.size, (unsigned char *)&now[0], (int)now.size()) : 0;
        // A span the change never reached is left alone, as a whole file is.
        int ok = got == (int)now.size() && now == k.bytes;
        if (!ok)
            ok = rec_write_at(fd, (long)k.size, (const unsigned char *)k.bytes.data(), (int)k.bytes.size()) &&
                 fsync(fd) == 0;
        if (close(fd) != 0) ok = 0;
        return ok;
    }
    if (k.was == WAS_LONG) {
        if (!exists || st.st_size <= k.size) return 1;
        if (!pl_write_point()) return 0;
        int fd = pl_open_plain(path, O_WRONLY);
        int ok = fd >= 0 && ftruncate(fd, (off_t)k.size) == 0;
        if (fd >= 0 && close(fd) != 0) ok = 0;
        return ok;
    }
    // A file the change never reached is left alone: it may be one that
    // cannot be written at all (read-only), which is why the change failed.
    std::string now;
    if (exists && (long long)st.st_size == k.size && pl_read_file(path, &now) && now == k.bytes) return 1;
    if (!exists && !pl_write_point()) return 0;
    int fd = pl_open_plain(path, O_RDWR | O_CREAT);
    if (fd < 0) return 0;
    int ok = (k.bytes.empty() || rec_write_at(fd, 0, (const unsigned char *)k.bytes.data(), (int)k.bytes.size())) &&
             pl_write_point() && ftruncate(fd, (off_t)k.size) == 0 && fsync(fd) == 0;
    if (close(fd) != 0) ok = 0;
    return ok;
}

// Every kept file back, newest entry first (a file journaled twice gets
// its oldest bytes last), then the marker gone; the marker stays when a
// file could not be put back, so that the next open tries again.
int restore_all(const std::string &folder, const std::vector<KEPT> &kept)
{
    f_forget_kept();
    busy++;
    int ok = 1;
    for (auto k = kept.rbegin(); k != kept.rend(); ++k)
        if (!restore(folder, *k)) ok = 0;
    pl_flush_path(folder);
    std::string marker = folder + "/" + commit_marker_name;
    if (ok && (!pl_write_point() || (pl_unlink(marker.c_str()) != 0 && errno != ENOENT))) ok = 0;
    if (ok) pl_flush_path(folder);
    busy--;
    return ok;
}

} // namespace

// The lists in memory and the current section as the files now stand:
// every reload after files were put back comes through here.
void commit_reload_lists()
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
}

void (*commit_showsection_hook)() = nullptr;

namespace {

void reload_state()
{
    commit_reload_lists();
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
    if (commit_showsection_hook) commit_showsection_hook();
}

void roll_back()
{
    RUNNING was = run;
    run = RUNNING();
    // The open shape file may be one of those put back.
    close_storefile(0);
    if (!restore_all(was.folder, was.kept)) {
        char text[300];
        snprintf(text, sizeof text,
                 "ERROR(commit_end): %.80s could not be undone in full; it will be undone when the project is "
                 "next opened.",
                 was.what.c_str());
        say(text);
    }
    // The project may have been closed under the change.
    if (proj_open && was.folder == folder_path()) {
        run.stack_top = was.stack_top;
        snprintf(run.section, sizeof run.section, "%s", was.section);
        reload_state();
        run = RUNNING();
    }
    // An undo step recorded for the change would name what is no more.
    if (undo_additions > was.undo_mark) drop_newest_undo((int)(undo_additions - was.undo_mark));
}

// A file that could not be journaled is not touched: the step's write
// fails with the cause (a link under its name, or it could not be read).
int keep_failed()
{
    int err = errno == ELOOP ? ELOOP : EIO;
    pl_write_failed(err);
    errno = err;
    return 0;
}

// What a file is now, for the journal.
int keep_file(const std::string &path, const std::string &name, int how, KEPT *k)
{
    k->name = name;
    struct stat st;
    if (pl_lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return 0;
        k->was = WAS_ABSENT;
        k->size = 0;
        return 1;
    }
    // A link or a folder under a project file's name is not written through.
    if (!S_ISREG(st.st_mode)) {
        errno = ELOOP;
        return 0;
    }
    if (how == COMMIT_GROWS) {
        k->was = WAS_LONG;
        k->size = (long long)st.st_size;
        return 1;
    }
    k->was = WAS_WHOLE;
    if (!pl_read_file(path, &k->bytes)) return 0;
    k->size = (long long)k->bytes.size();
    return 1;
}

// The marker made anew with these entries; 1, or 0 with *why.
int write_marker(const std::string &folder, const std::vector<KEPT> &kept, std::string *why)
{
    std::string data(MAGIC3, sizeof MAGIC3);
    for (const KEPT &k : kept) data += encode_entry(k);
    busy++;
    unsigned long before = pl_write_failures();
    int ok = pl_replace_file(folder + "/" + commit_marker_name, data.data(), data.size(), why, PL_REPLACE_PRIVATE);
    if (!ok && pl_write_failures() != before) *why = write_cause(pl_write_last_error());
    busy--;
    return ok;
}

std::string folded(const std::string &name)
{
    std::string out(name);
    for (char &c : out) c = (char)tolower((unsigned char)c);
    return out;
}

void keep_entry(const KEPT &k)
{
    run.kept.push_back(k);
    FILESTATE &f = run.files[folded(k.name)];
    if (k.was == WAS_ABSENT || k.was == WAS_WHOLE) {
        f.whole = 1;
        f.spans.clear();
    } else if (k.was == WAS_LONG) {
        f.size = k.size;
    } else {
        long long from = k.size, to = k.size + (long long)k.bytes.size();
        // Joined with the spans it meets, so that a record written again
        // is found kept with one look.
        auto it = f.spans.upper_bound(from);
        if (it != f.spans.begin() && std::prev(it)->second >= from) --it;
        while (it != f.spans.end() && it->first <= to) {
            from = std::min(from, it->first);
            to = std::max(to, it->second);
            it = f.spans.erase(it);
        }
        f.spans[from] = to;
    }
}

FILESTATE *kept_named(const std::string &name)
{
    auto it = run.files.find(folded(name));
    return it == run.files.end() ? nullptr : &it->second;
}

// 1 when the bytes from..to of a file are kept already.
int span_kept(const FILESTATE &f, long long from, long long to)
{
    auto it = f.spans.upper_bound(from);
    return it != f.spans.begin() && std::prev(it)->second >= to;
}

// Entries more at the marker's end, on the disk before 1 is returned.
int append_marker(const std::vector<KEPT> &ks)
{
    std::string data;
    for (const KEPT &k : ks) data += encode_entry(k);
    busy++;
    std::string path = run.folder + "/" + commit_marker_name;
    int fd = pl_open_plain(path, O_WRONLY | O_APPEND, PL_NO_BOUND);
    int ok = fd >= 0 && pl_write_all(fd, data.data(), data.size()) && fdatasync(fd) == 0;
    int err = errno;
    if (fd >= 0) close(fd);
    busy--;
    if (!ok) {
        errno = err ? err : EIO;
        return 0;
    }
    for (const KEPT &k : ks) keep_entry(k);
    return 1;
}

void begin_running(const char *what, const std::string &folder, const std::vector<KEPT> &kept)
{
    run = RUNNING();
    run.active = 1;
    run.what = what;
    run.folder = folder;
    for (const KEPT &k : kept) keep_entry(k);
    run.failures = pl_write_failures();
    run.undo_mark = undo_additions;
    snprintf(run.section, sizeof run.section, "%s", cur_section);
    run.stack_top = sect_stack_top;
}

// The change's files synced and the marker removed; 0 when a write had
// failed or the sync did (the files then put back, the user told why).
int finish()
{
    // The files the change wrote, made or removed, every one journaled.
    for (const auto &f : run.files) f_forget_kept_of(f.first.c_str());
    int failed = !commit_ok();
    int err = pl_write_last_error();
    if (!failed && !store_sync_changed()) {
        // The sync has said what failed.
        roll_back();
        if (scope.depth == 0) hold_end();
        return 0;
    }
    if (failed) {
        char text[300];
        snprintf(text, sizeof text, "Sorry, %.80s could not be completed (%s); %s.",
                 run.what.c_str(), write_cause(err), refused_tail(run.what.c_str()));
        roll_back();
        say_refused(text);
        if (scope.depth == 0) hold_end();
        return 0;
    }
    std::string folder = run.folder;
    busy++;
    if (!pl_write_point() || pl_unlink(file_path(commit_marker_name).c_str()) != 0) {
        char text[300];
        snprintf(text, sizeof text, "ERROR(commit_end): Could not remove %s (%s).", commit_marker_name,
                 write_cause(errno));
        say(text);
    }
    busy--;
    pl_flush_path(folder);
    run = RUNNING();
    if (scope.depth == 0) hold_end();
    return 1;
}

// A change's name when the step gives none.
void step_name(char *out, int size)
{
    out[0] = '\0';
    if (scope.namer) scope.namer(out, size, scope.arg);
    if (!out[0]) snprintf(out, (size_t)size, "the change");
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
    case ELOOP: return "not a plain file";
    case 0: return "write refused";
    default: return strerror(err);
    }
}

namespace {
// A file the store alone writes record by record is kept by its length:
// what it overwrites is journaled as it writes.
int begun_as(int how) { return how == COMMIT_RECORDS ? COMMIT_GROWS : how; }

// Replacements and removals outside the store reach the journal here.
int journal_change(const char *path) { return commit_journal(path, COMMIT_WHOLE); }
}  // namespace

int commit_begin(const char *what, const COMMITFILE *files, int n)
{
    // Copies of files kept for drawing hold only while nothing is written
    // to them.
    for (int i = 0; i < n; i++) f_forget_kept_of(files[i].name);
    std::string folder = folder_path();
    // Inside a step that has written already: the step owns the commit,
    // the named files are journaled into it.
    if (run.active && run.scope_owned && run.folder == folder && scope.depth > 0) {
        for (int i = 0; i < n; i++)
            if (!commit_journal((folder + "/" + files[i].name).c_str(), begun_as(files[i].how))) {
                char text[300];
                snprintf(text, sizeof text, "Sorry, %.80s was not made (%s); %s.", what,
                         write_cause(errno), refused_tail(what));
                roll_back();
                say_refused(text);
                return 0;
            }
        run.levels++;
        return 1;
    }
    if (run.active) commit_end();
    orphans = 0;
    if (scope.depth > 0 && scope.refused) {
        pl_write_failed(scope.refused);
        return 0;
    }
    std::vector<KEPT> kept;
    for (int i = 0; i < n; i++) {
        KEPT k;
        if (!keep_file(folder + "/" + files[i].name, files[i].name, begun_as(files[i].how), &k)) {
            // A link or folder under the name is no file of the project's.
            const char *why = errno == ELOOP ? "is not a plain file" : "could not be read";
            char text[300];
            snprintf(text, sizeof text, "Sorry, %.80s was not made: %.60s %s.", what, files[i].name, why);
            say_refused(text);
            return 0;
        }
        kept.push_back(k);
    }
    std::string why;
    if (!write_marker(folder, kept, &why)) {
        char text[300];
        snprintf(text, sizeof text, "Sorry, %.80s was not made (%s); %s.", what,
                 why.c_str(), refused_tail(what));
        say_refused(text);
        return 0;
    }
    if (scope.depth == 0) hold_start();
    begin_running(what, folder, kept);
    pl_change_hook = journal_change;
    run.levels = 1;
    return 1;
}

int commit_ok() { return !run.active || pl_write_failures() == run.failures; }

int commit_end()
{
    if (!run.active) {
        if (orphans > 0) {
            orphans--;
            return 0;
        }
        return 1;
    }
    if (run.levels > 0) run.levels--;
    // An inner level: the owner commits; a failure is put back now all the
    // same, since the command it belongs to has failed.
    if (run.levels > 0 || (run.scope_owned && scope.depth > 0)) {
        if (commit_ok()) return 1;
        int left = run.levels;
        finish();
        orphans = left;
        return 0;
    }
    return finish();
}

void commit_cancel()
{
    if (!run.active) return;
    int left = run.levels > 0 ? run.levels - 1 : 0;
    roll_back();
    orphans = left;
    if (scope.depth == 0) hold_end();
}

void commit_refuse(int err)
{
    if (!run.active && scope.depth == 0) return;
    if (!err) err = EIO;
    // Counted as a failed write: the running change is put back as it
    // ends, and what the store says of it from now on is only its echo.
    pl_write_failed(err);
    if (scope.depth > 0 && !scope.refused) scope.refused = err;
}

namespace {
int journal(const char *path, int how, int fd, long off, long len);
}

int commit_journal(const char *path, int how) { return journal(path, how, -1, 0, 0); }

int commit_journal_write(const char *path, int fd, long off, long len) { return journal(path, -1, fd, off, len); }

namespace {

// n bytes at off through fd, all of them, or 0.
int read_exactly(int fd, long off, std::string *out, long n)
{
    out->assign((size_t)n, '\0');
    for (long got = 0; got < n;) {
        ssize_t r = pread(fd, &(*out)[(size_t)got], (size_t)(n - got), (off_t)(off + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return 0;
        got += r;
    }
    return 1;
}

// The entries that keep what a change about to be made overwrites, given
// what is kept already (had, or nothing): the length of a file first met,
// and, for a write below the length kept, the bytes it overwrites; its
// bytes for a replacement, truncation or removal. 0 when the file could
// not be read.
int entries_for(const char *path, const std::string &name, int how, int fd, long off, long len,
                const FILESTATE *had, std::vector<KEPT> *out)
{
    long long size;
    if (!had) {
        KEPT base;
        if (!keep_file(path, name, how == COMMIT_WHOLE ? COMMIT_WHOLE : COMMIT_GROWS, &base)) return 0;
        out->push_back(base);
        if (how >= 0 || base.was != WAS_LONG) return 1;
        size = base.size;
    } else {
        size = had->size;
    }
    if (how < 0 && off >= size) return 1;
    KEPT k;
    k.name = name;
    k.was = WAS_SPAN;
    k.size = off;
    long end = (long long)off + len < size ? off + len : (long)size;
    if (how < 0 && (!had || had->spans.size() < MAX_SPANS) && read_exactly(fd, off, &k.bytes, end - off)) {
        out->push_back(k);
        return 1;
    }
    // Whole: the bytes up to the length kept are those it had, but for the
    // spans kept already, which are put back after them.
    if (!keep_file(path, name, COMMIT_WHOLE, &k)) return 0;
    if ((long long)k.bytes.size() > size) k.bytes.resize((size_t)size);
    k.size = (long long)k.bytes.size();
    out->push_back(k);
    return 1;
}

// how < 0: a write of len bytes at off through fd.
int journal(const char *path, int how, int fd, long off, long len)
{
    if (busy || !path || !path[0] || !proj_open) return 1;
    if (!run.active && scope.depth == 0) return 1;
    std::string folder = folder_path();
    size_t cut = strlen(path);
    while (cut > 0 && path[cut - 1] != '/') cut--;
    if (cut == 0) return 1;
    std::string dir(path, cut - 1), name(path + cut);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir != folder || name.empty() || strcasecmp(name.c_str(), commit_marker_name) == 0) return 1;
    // A commit of a project closed since is done with first.
    if (run.active && run.folder != folder) {
        run.levels = 0;
        finish();
    }
    if (!run.active && scope.depth == 0) return 1;
    std::vector<KEPT> add;
    FILESTATE *had = run.active ? kept_named(name) : nullptr;
    if (had) {
        // Held whole (or as absent) already, a file needs nothing more.
        if (had->whole || how == COMMIT_GROWS) return 1;
        // A write wholly past the length kept changes nothing a put-back
        // keeps: it cuts the file there. Nor does one over bytes kept.
        if (how < 0 && (off >= had->size || span_kept(*had, off, std::min<long long>(off + len, had->size))))
            return 1;
    }
    if (run.active) {
        if (!entries_for(path, name, how, fd, off, len, had, &add)) return keep_failed();
        if (!append_marker(add)) {
            int err = errno;
            pl_write_failed(err);
            errno = err;
            return 0;
        }
        return 1;
    }
    if (scope.refused) {
        pl_write_failed(scope.refused);
        errno = scope.refused;
        return 0;
    }
    // The step's first write: the marker is made with this file in it. Not
    // kept, the file is not touched, and neither is any other of the step.
    if (!entries_for(path, name, how, fd, off, len, nullptr, &add)) {
        keep_failed();
        scope.refused = errno;
        return 0;
    }
    std::string why;
    unsigned long before = pl_write_failures();
    if (!write_marker(folder, add, &why)) {
        int err = pl_write_failures() != before ? pl_write_last_error() : EIO;
        if (pl_write_failures() == before) pl_write_failed(err);
        scope.refused = err ? err : EIO;
        errno = err;
        return 0;
    }
    char what[120];
    step_name(what, sizeof what);
    begin_running(what, folder, add);
    run.scope_owned = 1;
    snprintf(run.section, sizeof run.section, "%s", scope.section);
    run.stack_top = scope.stack_top;
    return 1;
}

}  // namespace

int commit_watching() { return run.active || scope.depth > 0; }


void commit_scope_enter(COMMIT_NAMER namer, int arg)
{
    if (scope.depth++ > 0) return;
    hold_start();
    pl_change_hook = journal_change;
    scope.namer = namer;
    scope.arg = arg;
    scope.refused = 0;
    scope.undo_mark = undo_additions;
    snprintf(scope.section, sizeof scope.section, "%s", cur_section);
    scope.stack_top = sect_stack_top;
}

int commit_scope_leave()
{
    if (scope.depth <= 0) return 1;
    if (--scope.depth > 0) return 1;
    orphans = 0;
    if (scope.refused) {
        SCOPE was = scope;
        scope = SCOPE();
        // Refused after it wrote: its commit puts it back and says so.
        if (run.active) {
            run.levels = 0;
            finish();
            return 0;
        }
        char what[120], text[300];
        scope.namer = was.namer, scope.arg = was.arg;
        step_name(what, sizeof what);
        scope.namer = nullptr;
        snprintf(text, sizeof text, "Sorry, %.80s could not be made (%s); %s.", what,
                 write_cause(was.refused), refused_tail(what));
        // Nothing of it reached the files; what it changed in memory
        // goes as well, and so does an undo step it recorded.
        if (proj_open) {
            run.stack_top = was.stack_top;
            snprintf(run.section, sizeof run.section, "%s", was.section);
            reload_state();
            run = RUNNING();
        }
        if (undo_additions > was.undo_mark) drop_newest_undo((int)(undo_additions - was.undo_mark));
        say_refused(text);
        hold_end();
        return 0;
    }
    scope.namer = nullptr;
    if (!run.active) {
        hold_end();
        return 1;
    }
    run.levels = 0;
    return finish();
}

namespace {

// A marker nothing can be put back from is set aside once: removed, or, a
// folder with something in it, renamed out of the way.
void set_aside_marker(const std::string &path)
{
    struct stat st;
    if (pl_lstat(path.c_str(), &st) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        pl_unlink(path.c_str());
        return;
    }
    if (rmdir(path.c_str()) == 0) return;
    for (int i = 0; i < 100; i++) {
        std::string aside = path + ".DAMAGED" + (i ? std::to_string(i) : std::string());
        if (pl_lstat(aside.c_str(), &st) != 0 && rename(path.c_str(), aside.c_str()) == 0) return;
    }
}

// 1 when every file the marker names is absent or a plain file.
int names_plain_files(const std::string &folder, const std::vector<KEPT> &kept)
{
    for (const KEPT &k : kept)
        if (!plain_or_absent(folder + "/" + k.name)) return 0;
    return 1;
}

}  // namespace

int commit_recover()
{
    run = RUNNING();
    orphans = 0;
    std::string folder = folder_path();
    std::string path = folder + "/" + commit_marker_name;
    std::string data;
    struct stat st;
    if (pl_lstat(path.c_str(), &st) != 0) return 0;
    std::vector<KEPT> kept;
    if (!S_ISREG(st.st_mode) || !pl_read_file(path, &data) || !decode(data, &kept) ||
        !names_plain_files(folder, kept)) {
        // Nothing can be put back from it; keeping it would only repeat this.
        set_aside_marker(path);
        error_box("ERROR(commit_recover): The record of an interrupted change is damaged; the project is opened as "
                  "it stands.");
        return 0;
    }
    if (!restore_all(folder, kept)) {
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
