#include "services/ini.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/textfile.h"
#include "services/progdir.h"

namespace {

const char SETTINGS[] = "SETTINGS";
int write_failures = 0;

bool read_whole(const char *path, std::string &out)
{
    out.clear();
    FILE *f = pl_fopen_read(path, PL_MAX_TEXT, PL_LINK::FOLLOW);
    if (!f) return false;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string trimmed(const std::string &s, size_t from = 0, size_t to = std::string::npos)
{
    if (to > s.size()) to = s.size();
    while (from < to && is_blank(s[from])) from++;
    while (to > from && is_blank(s[to - 1])) to--;
    return s.substr(from, to - from);
}

// A section header "[name]": true with the name, blanks trimmed.
bool section_line(const std::string &line, std::string &name)
{
    std::string t = trimmed(line);
    if (t.size() < 2 || t[0] != '[') return false;
    size_t close = t.rfind(']');
    if (close == std::string::npos || close == 0) return false;
    name = trimmed(t, 1, close);
    return true;
}

// A key line "key=value": true with the key and the raw value.
bool key_line(const std::string &line, std::string &key, std::string &value)
{
    std::string t = trimmed(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
        key = t;
        value.clear();
    } else {
        key = trimmed(t, 0, eq);
        value = trimmed(t, eq + 1);
    }
    return !key.empty();
}

// A settings file as last read or written, parsed: every read of a key
// would otherwise read and parse the whole file again. The file's identity,
// size and time tell when something else changed it; then it is read anew.
struct IniFile {
    bool known = false;   // stamp and contents below are valid
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime = {};
    std::string text;                // the bytes as in the file
    std::vector<std::string> lines;  // the lines held, changed ones included
    bool dirty = false;              // lines changed and not yet written
    // Where each section's first occurrence lies and where each of its keys
    // is first found (names upper-cased), built on the first look-up after
    // the lines moved: a start reads hundreds of keys.
    bool indexed = false;
    std::unordered_map<std::string, std::pair<int, int>> sections;
    std::unordered_map<std::string, int> keys;
    int looked = 0;  // the hold of writes in which the file was last looked at
};

void append_upper(std::string &to, const char *s)
{
    size_t at = to.size(), n = std::strlen(s);
    to.resize(at + n);
    for (size_t i = 0; i < n; i++) to[at + i] = s[i] >= 'a' && s[i] <= 'z' ? (char)(s[i] - 32) : s[i];
}

std::string upper_name(const std::string &s)
{
    std::string u;
    append_upper(u, s.c_str());
    return u;
}

void build_index(IniFile &f)
{
    f.sections.clear();
    f.keys.clear();
    int n = (int)f.lines.size();
    std::string name, k, v, sect;
    bool first_time = false;
    for (int i = 0; i < n; i++) {
        if (section_line(f.lines[i], name)) {
            sect = upper_name(name);
            first_time = f.sections.find(sect) == f.sections.end();
            if (first_time) f.sections[sect] = {i + 1, n};
            continue;
        }
        if (!first_time) continue;
        if (key_line(f.lines[i], k, v)) f.keys.emplace(sect + '\n' + upper_name(k), i);
    }
    // A section ends where the next section line starts.
    for (auto &e : f.sections) {
        int end = e.second.first;
        while (end < n && !section_line(f.lines[end], name)) end++;
        e.second.second = end;
    }
    f.indexed = true;
}

// Line at was just inserted at the end of section sect's keys: the index
// moves with it instead of being built again from every line, which, key
// after new key, made a first start's saving of the settings quadratic. A
// line that does not read as a plain key leaves the index to be built anew.
void index_inserted(IniFile &f, const std::string &sect, int at)
{
    std::string name, k, v;
    if (!f.indexed) return;
    if (section_line(f.lines[at], name) || !key_line(f.lines[at], k, v)) {
        f.indexed = false;
        return;
    }
    for (auto &e : f.keys)
        if (e.second >= at) e.second++;
    for (auto &e : f.sections) {
        if (e.second.first > at) e.second.first++;
        if (e.second.second >= at) e.second.second++;
    }
    // Any key of the same name stands before it: the section's keys end above.
    f.keys.emplace(sect + '\n' + upper_name(k), at);
}

// Index of the first line of key in the first section named section;
// -1 when absent. first/end get the section's line range (-1 when the
// section is missing).
int find_key(IniFile &f, const char *section, const char *key, int &first, int &end)
{
    if (!f.indexed) build_index(f);
    first = end = -1;
    // One buffer for every look-up: a start looks up hundreds of keys.
    static std::string name;
    name.clear();
    append_upper(name, section);
    auto s = f.sections.find(name);
    if (s == f.sections.end()) return -1;
    first = s->second.first;
    end = s->second.second;
    name += '\n';
    append_upper(name, key);
    auto k = f.keys.find(name);
    return k == f.keys.end() ? -1 : k->second;
}
std::map<std::string, IniFile> files;
int held = 0;  // writes kept in memory until ini_writeall()
int hold_serial = 0;  // holds begun, so that a file knows it was looked at in this one

bool same_stamp(const IniFile &f, const struct stat &st)
{
    return f.dev == st.st_dev && f.ino == st.st_ino && f.size == st.st_size &&
           f.mtime.tv_sec == st.st_mtim.tv_sec && f.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

void take_stamp(IniFile &f, const char *path)
{
    struct stat st;
    f.exists = pl_stat(path, &st) == 0;
    f.known = true;
    if (!f.exists) return;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    f.size = st.st_size;
    f.mtime = st.st_mtim;
}

// A stamp tells a change only once the clock has moved past the file's
// time: a file written within the last second may change again without
// its time changing, so its bytes are compared.
bool fresh(const struct stat &st)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - st.st_mtim.tv_sec < 2;
}

// The file as it now stands (with the changes held back), null when it is
// there but cannot be read.
IniFile *look(const char *path)
{
    IniFile &f = files[path];
    if (f.dirty) return &f;
    struct stat st;
    bool there = pl_stat(path, &st) == 0;
    if (f.known && !there && !f.exists && access(path, F_OK) != 0) return &f;
    if (f.known && there && f.exists && same_stamp(f, st) && !fresh(st)) return &f;
    std::string text;
    if (!read_whole(path, text)) {
        // A file that is there but cannot be read must not be replaced.
        if (there || access(path, F_OK) == 0) return nullptr;
        f = IniFile();
        f.known = true;
        return &f;
    }
    if (!(f.known && f.exists && text == f.text)) {
        f = IniFile();
        f.text = text;
        f.lines = pl_text_lines(text);
        f.indexed = false;
    }
    f.known = there;
    f.exists = there;
    if (there) {
        f.dev = st.st_dev;
        f.ino = st.st_ino;
        f.size = st.st_size;
        f.mtime = st.st_mtim;
    }
    return &f;
}

// While writes are held the file is looked at once: the hold's reads see
// it as it was then, as its writes replace it at the end.
IniFile *load(const char *path)
{
    IniFile &f = files[path];
    if (held && f.known && f.looked == hold_serial) return &f;
    IniFile *r = look(path);
    if (r) r->looked = held ? hold_serial : 0;
    return r;
}

bool store(const char *path, IniFile &f)
{
    std::string out;
    for (auto &l : f.lines) out += l + "\r\n";
    f.dirty = false;
    if (f.exists && out == f.text) return true;
    // Through a link to the file it points at, so the link stays; a
    // read-only file counts as not writable, as on the system the file
    // format comes from.
    if (!pl_replace_file(path, out.data(), out.size(), nullptr, PL_REPLACE_FOLLOWLINK | PL_REPLACE_NOREADONLY)) {
        f.known = false;
        return false;
    }
    f.text = out;
    take_stamp(f, path);
    return true;
}

bool lookup(const char *path, const char *section, const char *key, std::string &value)
{
    if (!path || !section || !key) return false;
    IniFile *f = load(path);
    if (!f) return false;
    const std::vector<std::string> &lines = f->lines;
    int first, end;
    int i = find_key(*f, section, key, first, end);
    if (i < 0) return false;
    std::string k;
    key_line(lines[i], k, value);
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return true;
}

// Text up to the first line break: a value must not start new lines.
std::string one_line(const char *s)
{
    std::string r = s ? s : "";
    size_t cut = r.find_first_of("\r\n");
    if (cut != std::string::npos) r.erase(cut);
    return r;
}

const char *settings_path(char *buf, int size)
{
    ini_path(buf, size);
    return buf;
}

}  // namespace

int profile_getstring(const char *path, const char *section, const char *key,
                      const char *def, char *buf, int size)
{
    if (!buf || size <= 0) return 0;
    std::string value;
    if (!lookup(path, section, key, value)) value = def ? def : "";
    size_t n = value.size();
    if (n > (size_t)size - 1) n = (size_t)size - 1;
    std::memcpy(buf, value.data(), n);
    buf[n] = '\0';
    return (int)n;
}

int profile_getint(const char *path, const char *section, const char *key, int def)
{
    std::string value;
    if (!lookup(path, section, key, value) || value.empty()) return def;
    const char *p = value.c_str();
    while (is_blank(*p)) p++;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        if (v <= (long long)INT_MAX + 1) v = v * 10 + (*p - '0');
        p++;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return (int)v;
}

int profile_putstring(const char *path, const char *section, const char *key, const char *value)
{
    if (!path || !section || !key) return 0;
    IniFile *f = load(path);
    if (!f) return 0;
    std::vector<std::string> &lines = f->lines;
    std::string k = one_line(key), v = one_line(value);
    int first, end;
    int i = find_key(*f, section, k.c_str(), first, end);
    if (i >= 0) {
        std::string oldkey, oldvalue;
        key_line(lines[i], oldkey, oldvalue);
        std::string line = oldkey + "=" + v;
        // The line as it stands: nothing to write (an exit puts every key).
        if (line == lines[i]) return 1;
        lines[i] = std::move(line);
    } else if (first >= 0) {
        // After the section's last non-blank line, so a blank line that
        // separates it from the next section stays where it is.
        int at = end;
        while (at > first && trimmed(lines[at - 1]).empty()) at--;
        lines.insert(lines.begin() + at, k + "=" + v);
        index_inserted(*f, upper_name(section), at);
    } else {
        int n = (int)lines.size();
        if (!lines.empty() && !trimmed(lines.back()).empty()) lines.push_back("");
        int header = (int)lines.size();
        lines.push_back("[" + one_line(section) + "]");
        lines.push_back(k + "=" + v);
        // The section that ran to the end now ends at the new header.
        std::string name;
        if (f->indexed && section_line(lines[header], name) && !f->sections.count(upper_name(name))) {
            for (auto &e : f->sections)
                if (e.second.second == n) e.second.second = header;
            f->sections[upper_name(name)] = {header + 1, header + 1};
            index_inserted(*f, upper_name(name), header + 1);
        } else {
            f->indexed = false;
        }
    }
    f->dirty = true;
    if (held) return 1;
    return store(path, *f) ? 1 : 0;
}

void ini_holdwrites()
{
    if (held++ == 0) hold_serial++;
}

int ini_writeall()
{
    if (held > 0) held--;
    if (held) return 1;
    int ok = 1;
    for (auto &entry : files)
        if (entry.second.dirty && !store(entry.first.c_str(), entry.second)) {
            ok = 0;
            write_failures++;
        }
    return ok;
}

void ini_forget()
{
    files.clear();
    held = 0;
}

void ini_path(char *buf, int size)
{
    if (!buf || size <= 0) return;
    std::snprintf(buf, (size_t)size, "%sPLNR.INI", prog_dir);
}

int ini_haskey(const char *key)
{
    char path[512];
    std::string value;
    return lookup(settings_path(path, sizeof path), SETTINGS, key, value) ? 1 : 0;
}

int ini_getbool(const char *key, int def, int *out)
{
    int v = ini_getint(key, def ? 1 : 0, nullptr) ? 1 : 0;
    if (out) *out = v;
    return v;
}

int ini_getint(const char *key, int def, int *out)
{
    char path[512];
    int v = profile_getint(settings_path(path, sizeof path), SETTINGS, key, def);
    if (out) *out = v;
    return v;
}

double ini_getreal(const char *key, const char *def, double *out)
{
    char text[81];
    ini_getstr(key, def, sizeof text, text);
    double v = ini_textreal(text);
    if (out) *out = v;
    return v;
}

int ini_getstr(const char *key, const char *def, int size, char *buf)
{
    return inisec_getstr(SETTINGS, key, def, size, buf);
}

int ini_putbool(const char *key, int value) { return ini_putint(key, value ? 1 : 0); }

int ini_putint(const char *key, int value) { return inisec_putint(SETTINGS, key, value); }

int ini_putreal(const char *key, double value)
{
    char text[64];
    ini_realtext(value, text, sizeof text);
    return ini_putstr(key, text);
}

int ini_putstr(const char *key, const char *text) { return inisec_putstr(SETTINGS, key, text); }

int inisec_getint(const char *section, const char *key, int def)
{
    char path[512];
    return profile_getint(settings_path(path, sizeof path), section, key, def);
}

int inisec_getstr(const char *section, const char *key, const char *def, int size, char *buf)
{
    char path[512];
    return profile_getstring(settings_path(path, sizeof path), section, key, def, buf, size);
}

int inisec_putint(const char *section, const char *key, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return inisec_putstr(section, key, text);
}

int inisec_putstr(const char *section, const char *key, const char *text)
{
    char path[512];
    int ok = profile_putstring(settings_path(path, sizeof path), section, key, text);
    if (!ok) write_failures++;
    return ok;
}

int ini_writefailures() { return write_failures; }
void ini_clear_writefailures() { write_failures = 0; }

double ini_textreal(const char *text)
{
    if (!text) return 0.0;
    const char *p = text;
    while (is_blank(*p)) p++;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    // Only plain decimal notation: no hex, "inf" or "nan".
    const char *q = p;
    while (*q >= '0' && *q <= '9') q++;
    bool digits = q > p;
    if (*q == '.') {
        const char *r = q + 1;
        while (*r >= '0' && *r <= '9') r++;
        digits = digits || r > q + 1;
        q = r;
    }
    if (!digits) return 0.0;
    if (*q == 'e' || *q == 'E') {
        const char *r = q + 1;
        if (*r == '+' || *r == '-') r++;
        if (*r >= '0' && *r <= '9') {
            while (*r >= '0' && *r <= '9') r++;
            q = r;
        }
    }
    std::string num(p, q);
    if (num[0] == '.') num.insert(0, "0");
    double v = 0.0;
    std::from_chars(num.data(), num.data() + num.size(), v);
    return neg ? -v : v;
}

void ini_realtext(double value, char *buf, int size)
{
    if (!buf || size <= 0) return;
    // The reader takes at most 80 characters of a value.
    size_t limit = size - 1 < 80 ? (size_t)size - 1 : 80;
    char text[400];
    // Four decimals as the file has always held; more only where four
    // would change the value; the shortest exact form when that is long.
    for (int prec = 4; prec <= 17; prec++) {
        auto r = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, prec);
        if (r.ec != std::errc() || (size_t)(r.ptr - text) > limit) break;
        *r.ptr = '\0';
        if (ini_textreal(text) == value) {
            std::snprintf(buf, (size_t)size, "%s", text);
            return;
        }
    }
    auto r = std::to_chars(text, text + sizeof text - 1, value);
    *r.ptr = '\0';
    std::snprintf(buf, (size_t)size, "%s", text);
}
