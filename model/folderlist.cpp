/*
 * Turns the contents of folders into the entries that list boxes show, and a chosen entry back
 * into a path. Names come in two forms: as stored, for opening, and as shown, upper case in the
 * program's code page. The list builders fill parallel vectors, so that one index serves both
 * forms. fill_folderlist keeps that index as item data, folderlist_entry reads it back, and
 * dir_step applies the entry to the current folder. The other functions are small edits of paths
 * and text lines.
 */
#include "model/folderlist.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/controls.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"

void set_trailslash(char *buf, int size, int add)
{
    int n = (int)strlen(buf);
    if (add) {
        // Both the slash and the NUL must fit: with size 4, "abc" stays without a slash, since 3 +
        // 1 is not below 4. Removal, unlike norm_dirslash, turns "/" into an empty string.
        if ((n == 0 || buf[n - 1] != '/') && n + 1 < size) {
            buf[n] = '/';
            buf[n + 1] = '\0';
        }
        return;
    }
    while (n > 0 && buf[n - 1] == '/') buf[--n] = '\0';
}

std::string norm_dirslash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

int has_trailslash(const char *path) { return path[0] && path[strlen(path) - 1] == '/'; }

int count_backslashes(const char *path)
{
    int n = 0;
    for (; *path; path++) n += *path == '/';
    return n;
}

void trim_blanks(char *text)
{
    char *s = text;
    while (*s == ' ') s++;
    size_t n = strlen(s);
    while (n > 0 && s[n - 1] == ' ') n--;
    // Source and target overlap once leading blanks were skipped, hence memmove. A text of blanks
    // alone ends up empty.
    memmove(text, s, n);
    text[n] = '\0';
}

int strip_formfeed(char *line)
{
    int ff = 0;
    // The write position never gets ahead of the read position, so the line can be packed in
    // place.
    char *to = line;
    for (const char *s = line; *s; s++) {
        if (*s == '\f') ff = 1;
        if (*s == '\f' || *s == '\n' || *s == '\r') continue;
        *to++ = *s;
    }
    *to = '\0';
    return ff;
}

std::string upper_name(const std::string &name)
{
    // ASCII letters only: a name from the file system is UTF-8, whose bytes
    // toupper in a single-byte locale would change.
    std::string s = name;
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}

std::string shown_upper_name(const std::string &stored) { return upper_name(pl_shown_name(stored)); }

int dir_step(std::string *folder, const std::string &entry)
{
    if (entry.size() < 3 || entry.front() != '[' || entry.back() != ']') return 0;
    std::string f = *folder;
    if (f.empty() || f.back() != '/') f += '/';
    if (entry == "[..]") {
        if (f == "/") return 0;
        // The search starts before the trailing slash: in "/a/b/" it begins at index 3 and finds
        // the slash at 2, which leaves "/a/".
        size_t cut = f.rfind('/', f.size() - 2);
        *folder = f.substr(0, cut + 1);
        return 1;
    }
    std::string shown = entry.substr(1, entry.size() - 2), found;
    // The list shows names upper case and in the program's code page: the
    // folder is found as it exists, by the name it shows.
    if (!pl_find_path(f + shown, &found)) {
        std::vector<PL_DIRENT> ents;
        pl_list_dir(f, "*", &ents);
        for (const PL_DIRENT &d : ents)
            if (d.is_dir && shown_upper_name(d.name) == shown) {
                // The path is built from the stored name, as the shown one has lost its case and
                // perhaps some letters. Of two folders shown alike, the first listed is taken.
                pl_find_path(f + d.name, &found);
                break;
            }
    }
    *folder = found + "/";
    return 1;
}

std::string shorten_path_text(const std::string &path)
{
    std::string p = shown_upper_name(path);
    if (p.empty() || p.back() != '/') p += '/';
    // With three separators or more, both searches below find a slash. "/a/b/c" has become
    // "/A/B/C/", so last is 4, prev is 2 and the result is "/.../B/C/".
    if (count_backslashes(p.c_str()) < 3) return p;
    size_t last = p.rfind('/', p.size() - 2);
    size_t prev = p.rfind('/', last - 1);
    return "/..." + p.substr(prev);
}

void shorten_path(HWND label, const char *path)
{
    std::string text = shorten_path_text(path);
    // Long names that still do not fit the label: only the last folder,
    // then the end of its name, so that what shows is never cut.
    RECT r;
    pl_get_client_rect(label, &r);
    HDC dc = pl_get_dc(label);
    // The text must be measured in the label's own font; the old font is selected again before the
    // context is released.
    HGDIOBJ old = pl_select_object(dc, (HGDIOBJ)pl_send_message(label, WM_GETFONT, 0, 0));
    auto fits = [&](const std::string &t) {
        SIZE sz{};
        pl_get_text_extent(dc, t.c_str(), (int)t.size(), &sz);
        return sz.cx <= r.right;
    };
    if (!fits(text) && text.size() > 2) {
        std::string last = text.substr(text.rfind('/', text.size() - 2) + 1);
        text = "/.../" + last;
        // If "/.../NAME/" is still too wide, characters go from the front, giving "/...AME/" next,
        // until it fits or only two are left, the slash included.
        while (!fits(text) && last.size() > 2) {
            last.erase(0, 1);
            text = "/..." + last;
        }
    }
    pl_select_object(dc, old);
    pl_release_dc(label, dc);
    pl_set_window_text(label, text.c_str());
}

namespace {
int has_ext(const std::string &name, const char *ext)
{
    size_t n = strlen(ext);
    // A name that is nothing but the extension does not match, so the base name cut from a match
    // is never empty.
    return name.size() > n && strcasecmp(name.c_str() + name.size() - n, ext) == 0;
}
}  // namespace

std::vector<std::string> folder_filelist(const std::string &folder, int type, const char *ext,
                                         std::vector<std::string> *stored)
{
    std::vector<std::string> out;
    if (stored) stored->clear();
    std::vector<PL_DIRENT> ents;
    std::string e = type == 0 ? ".DIR" : type == 1 ? ".DXF" : std::string(".") + (ext ? ext : "");
    pl_list_dir(folder, "*", &ents);
    for (const PL_DIRENT &d : ents) {
        if ((type == 0) != (d.is_dir != 0) || d.hidden || !has_ext(d.name, e.c_str())) continue;
        std::string base = d.name.substr(0, d.name.size() - e.size());
        out.push_back(shown_upper_name(base));
        if (stored) stored->push_back(base);
    }
    return out;
}

std::vector<std::string> folder_dirlist(const std::string &folder, std::vector<std::string> *stored)
{
    std::vector<std::string> out;
    if (stored) stored->clear();
    std::string f = folder;
    if (f.empty() || f.back() != '/') f += '/';
    if (f != "/") {
        out.push_back("[..]");
        if (stored) stored->push_back("[..]");
    }
    std::vector<PL_DIRENT> ents;
    pl_list_dir(f, "*", &ents);
    for (const PL_DIRENT &d : ents) {
        if (!d.is_dir || d.hidden || has_ext(d.name, ".DIR") || strcasecmp(d.name.c_str(), "KV.UND") == 0) continue;
        out.push_back("[" + shown_upper_name(d.name) + "]");
        if (stored) stored->push_back("[" + d.name + "]");
    }
    return out;
}

void fill_folderlist(HWND list, const std::string &folder, std::vector<std::string> *stored)
{
    pl_send_message(list, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> shown = folder_dirlist(folder, stored);
    for (size_t i = 0; i < shown.size(); i++) {
        LRESULT at = pl_send_message(list, LB_ADDSTRING, 0, (LPARAM)shown[i].c_str());
        // A sorted list box may place the entry elsewhere than at i, so the index is attached at
        // the position LB_ADDSTRING returned.
        if (at >= 0) pl_send_message(list, LB_SETITEMDATA, (WPARAM)at, (LPARAM)i);
    }
}

std::string folderlist_entry(HWND list, int index, const std::vector<std::string> &stored)
{
    if (index < 0) return std::string();
    size_t k = (size_t)pl_send_message(list, LB_GETITEMDATA, (WPARAM)index, 0);
    // An LB_ERR from the list box, cast to size_t, is far beyond the vector and so gives an empty
    // entry too.
    return k < stored.size() ? stored[k] : std::string();
}

std::vector<std::string> folder_drivelist(const std::string &path, std::vector<std::string> *roots, int *sel)
{
    std::vector<std::string> out;
    std::vector<PL_VOLUME> vols;
    pl_list_volumes(&vols);
    // Length of the longest matching root so far. For "/media/disk/a" with the roots "/" and
    // "/media/disk", 11 beats 1 and the second is selected; at equal length the earlier one stays.
    size_t best = 0;
    *sel = 0;
    roots->clear();
    for (size_t i = 0; i < vols.size(); i++) {
        const PL_VOLUME &v = vols[i];
        int named = (v.kind == PL_VOL_FIXED || v.kind == PL_VOL_NETWORK) && !v.label.empty();
        out.push_back(pl_shown_name(named ? v.root + " (" + v.label + ")" : v.root));
        roots->push_back(v.root);
        // The deepest root holding the path is its "drive".
        if (path.compare(0, v.root.size(), v.root) == 0 && v.root.size() > best) {
            best = v.root.size();
            *sel = (int)i;
        }
    }
    return out;
}
