/*
 * Finds the user's desktop and applications-menu folders, writes .desktop launchers and hands
 * documents to xdg-open. Folder lookups start from HOME and let the XDG settings override the
 * usual places, passing over environment values that are not absolute paths. A launcher's fields
 * are checked first, then converted and escaped into one text that replaces the file in a single
 * call. Opening a document starts a child process and polls it briefly; a child still running
 * after that goes on a list kept between calls, and the next open drops those that have ended.
 */
#include "platform/shellsvc.h"

#include <errno.h>
#include <limits.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "platform/files.h"

extern char **environ;

namespace {

std::string home_dir()
{
    const char *h = getenv("HOME");
    // A relative or empty HOME counts as none, so the folders built from it do not depend on the
    // current directory.
    return h && *h == '/' ? std::string(h) : std::string();
}

// A lone "/" is kept, so the root does not turn into an empty path; "/a//" gives "/a".
std::string strip_slash(std::string p)
{
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// XDG_DESKTOP_DIR from user-dirs.dirs: a line XDG_DESKTOP_DIR="$HOME/Desktop"
// or an absolute path.
std::string desktop_from_user_dirs(const std::string &home)
{
    const char *cfg = getenv("XDG_CONFIG_HOME");
    std::string file = (cfg && *cfg == '/' ? std::string(cfg) : home + "/.config") + "/user-dirs.dirs";
    std::string text, line;
    // When the read leaves text empty, the loop finds no line and the caller falls back to
    // ~/Desktop.
    pl_read_chosen(file, &text, PL_MAX_TEXT);
    std::istringstream in(text);
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=\"";
        // The key must start the line, so a commented-out entry is passed over. The first match
        // decides, even when its value is unusable.
        if (line.compare(0, key.size(), key) != 0) continue;
        size_t end = line.find('"', key.size());
        if (end == std::string::npos) return {};
        std::string v = line.substr(key.size(), end - key.size());
        if (v.compare(0, 5, "$HOME") == 0) return home + v.substr(5);
        if (!v.empty() && v[0] == '/') return v;
        return {};
    }
    return {};
}

bool valid_utf8(const std::string &s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        // n is the number of continuation bytes to follow, and 9 marks a byte that cannot start a
        // sequence: 0xC3 >> 5 is 6, so n is 1.
        size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        // The last byte of the sequence must lie inside the string before the loop reads it: a
        // lone 0xC3 stops here, as 0 + 1 >= 1.
        if (n == 9 || i + n >= s.size() + (n ? 0 : 1)) return false;
        for (size_t k = 1; k <= n; ++k)
            if (((unsigned char)s[i + k] >> 6) != 2) return false;
        i += n + 1;
    }
    return true;
}

bool has_control(const std::string &s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// Windows-1252 text to UTF-8.
std::string from_cp1252(const std::string &s)
{
    static const unsigned short high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    for (unsigned char c : s) {
        unsigned cp = c;
        // Only 0x80 to 0x9F differ from Unicode's numbering; a zero entry means no character is
        // assigned and gives '?'.
        if (c >= 0x80 && c < 0xA0) cp = high[c - 0x80] ? high[c - 0x80] : '?';
        if (cp < 0x80) {
            out += (char)cp;
        } else if (cp < 0x800) {
            out += (char)(0xC0 | (cp >> 6));
            out += (char)(0x80 | (cp & 0x3F));
        } else {
            // Table values fit in 16 bits, so three bytes are the longest form needed: 0x80
            // becomes 0x20AC and leaves as E2 82 AC.
            out += (char)(0xE0 | (cp >> 12));
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// A value of type string: backslashes doubled (control characters are
// refused before this).
std::string esc_value(const std::string &s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The program path as one Exec argument: always quoted, with the characters
// that stay special inside quotes escaped, and '%' doubled (field codes).
std::string exec_arg(const std::string &s)
{
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
        if (c == '%') q += '%';
        q += c;
    }
    q += '"';
    // The file format undoes string escapes before argument quoting, so the backslashes added
    // above are doubled in turn: /opt/a$b ends up as "/opt/a\\$b".
    return esc_value(q);
}

std::vector<pid_t> openers;  // still running, reaped later

void reap_openers()
{
    for (size_t i = 0; i < openers.size();) {
        // Zero means still running. A reaped child and an error both drop the entry, and i then
        // stays, because the next entry has moved into its place.
        if (waitpid(openers[i], nullptr, WNOHANG) != 0)
            openers.erase(openers.begin() + (long)i);
        else
            ++i;
    }
}

std::string find_in_path(const char *prog)
{
    const char *path = getenv("PATH");
    std::stringstream dirs(path && *path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry traditionally means the current directory; here it is not searched.
        if (dir.empty()) continue;
        std::string full = dir + "/" + prog;
        struct stat st;
        // A directory can pass the X_OK test as well, hence the test for a regular file.
        if (pl_stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0) return full;
    }
    return {};
}

}  // namespace

int pl_special_folder(int which, std::string *path)
{
    std::string home = home_dir();
    // A home folder is required even when XDG_DATA_HOME is set. On failure *path is left
    // untouched.
    if (home.empty()) return 0;
    std::string p;
    if (which == PL_FOLDER_DESKTOP) {
        p = desktop_from_user_dirs(home);
        if (p.empty()) p = home + "/Desktop";
    } else if (which == PL_FOLDER_PROGRAMS) {
        const char *data = getenv("XDG_DATA_HOME");
        p = (data && *data == '/' ? strip_slash(data) : home + "/.local/share") + "/applications";
    } else {
        return 0;
    }
    *path = strip_slash(p);
    return 1;
}

int pl_create_shortcut(const std::string &file, const PL_SHORTCUT *sc)
{
    if (!sc || sc->name.empty() || sc->target.empty() || sc->target[0] != '/') return 0;
    // A line break in a field would start a new line, and so a new key, in the file. esc_value
    // handles backslashes only, so this comes first.
    for (const std::string *f : {&sc->name, &sc->comment, &sc->target, &sc->workdir, &sc->icon})
        if (has_control(*f)) return 0;
    // Name and comment are left out because they are Windows-1252 and converted below; these three
    // go in without conversion.
    for (const std::string *f : {&sc->target, &sc->workdir, &sc->icon})
        if (!valid_utf8(*f)) return 0;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n"
                       "Name=" + esc_value(from_cp1252(sc->name)) + "\n";
    if (!sc->comment.empty()) text += "Comment=" + esc_value(from_cp1252(sc->comment)) + "\n";
    text += "Exec=" + exec_arg(sc->target) + "\n";
    if (!sc->workdir.empty()) text += "Path=" + esc_value(sc->workdir) + "\n";
    if (!sc->icon.empty()) text += "Icon=" + esc_value(sc->icon) + "\n";
    text += "Terminal=false\n"
            "Categories=Graphics;Engineering;\n";
    if (!pl_replace_file(file, text.data(), text.size())) return 0;
    return chmod(file.c_str(), 0755) == 0;
}

int pl_open_document(const std::string &path)
{
    reap_openers();
    char real[PATH_MAX];
    // An absolute path also keeps a name like "-x" from reading as an option.
    if (path.empty() || !realpath(path.c_str(), real)) return 0;
    std::string opener = find_in_path("xdg-open");
    if (opener.empty()) return 0;
    char arg0[] = "xdg-open";
    char *argv[] = {arg0, real, nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // In a session of its own the opener does not get signals meant for the program's terminal,
    // such as Ctrl+C.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid;
    int err = posix_spawn(&pid, opener.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (err != 0) return 0;
    // The opener usually hands over and ends at once; its exit status says
    // whether an application was found. One that keeps running is taken as
    // started.
    for (int i = 0; i < 300; ++i) {
        int status;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0) return 0;
        struct timespec ts = {0, 10 * 1000 * 1000};
        nanosleep(&ts, nullptr);
    }
    // Kept for reap_openers; without a later waitpid the ended child would stay a zombie while the
    // program runs.
    openers.push_back(pid);
    return 1;
}
