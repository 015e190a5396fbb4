#include "project/projfolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/commitmark.h"
#include "model/folderlist.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/recfile.h"
#include "platform/files.h"
#include "platform/writegate.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/settings.h"

const char linkfile_text[] =
    "*** Planora Link File ***\r\n"
    "\r\n"
    "Only used by Planora.\r\n"
    "Refer to Planora on-line help as to its use.\r\n";

void set_projectsdir()
{
    std::string found;
    if (projects_usepath == 1 && projects_path[0] && pl_find_path(projects_path, &found) &&
        pl_folder_exists(found) && found.size() + 2 < PROJ_PATHLEN) {
        snprintf(proj_dir, PROJ_PATHLEN, "%s", found.c_str());
    } else {
        snprintf(proj_dir, PROJ_PATHLEN, "%s", prog_dir);
    }
    set_trailslash(proj_dir, PROJ_PATHLEN, 1);
}

int create_linkfile(const char *dir, const char *name)
{
    std::string folder = std::string(dir) + name + ".DIR";
    std::string found;
    pl_find_path(folder, &found);
    std::string link = found + "/" + upper_name(name) + ".PLK";
    std::string existing;
    if (pl_find_path(link, &existing)) return 1;
    if (!pl_replace_file(link, linkfile_text, strlen(linkfile_text), nullptr, PL_REPLACE_PRIVATE)) {
        error_box("ERROR(create_linkfile): Could not create link file.");
        return 0;
    }
    return 1;
}

int copy_file(const char *src, const char *dst, int durable)
{
    // Only a plain file of a size the program could have written: a link
    // would copy what it names outside, a device would fill the disk.
    int in = pl_open_plain(src, O_RDONLY);
    if (in < 0) return 0;
    int out = pl_write_point() ? pl_open_plain(dst, O_WRONLY | O_CREAT | O_TRUNC) : -1;
    int ok = out >= 0 && pl_copy_fd(in, out) && (!durable || pl_flush_fd(out));
    // Not yet waited for: on its way to the disk while the next is copied.
    if (ok && !durable) sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
    close(in);
    if (out >= 0 && close(out) != 0) ok = 0;
    return ok;
}

namespace {

int has_ext(const std::string &name, const char *ext)
{
    size_t n = strlen(ext);
    return name.size() > n && strcasecmp(name.c_str() + name.size() - n, ext) == 0;
}

// A staging folder of Save As: ".NAME.DIR.NEW.xxxxxx" holds a copy being
// made (or, once swapped, the old project), ".NAME.DIR.OLD.xxxxxx" an old
// project set aside where folders cannot be swapped; ".NAME.DIR.DEL.xxxxxx"
// a project being deleted, gone from its name in one step.
std::string staging_prefix(const std::string &base, const char *kind) { return "." + base + "." + kind + "."; }

int is_staging(const std::string &name, const std::string &base, const char *kind)
{
    std::string pre = staging_prefix(base, kind);
    return name.size() == pre.size() + 6 && name.compare(0, pre.size(), pre) == 0 && pl_is_replace_temp(name);
}

// An old project folder that has been replaced goes. Sub-folders are not
// project files: those of an old project stay with the project that takes
// its place. Only a real folder is emptied, through its own descriptor: a
// link under a leftover's name is left alone, and an entry of the folder
// that is a link is removed itself, never followed.
void drop_folder(const std::string &dir, const std::string &target)
{
    int fd = pl_open_folder(dir);
    if (fd < 0) return;
    if (!target.empty()) {
        int to = pl_open_folder(target);
        pl_move_subfolders_fd(fd, to);
        if (to >= 0) close(to);
    }
    pl_empty_folder_fd(fd);
    close(fd);
    if (pl_write_point()) rmdir(dir.c_str());
}

// 1 when a project folder file is one Save As copies: not the lock inside,
// not the marker of a change, not a temporary.
int copied_file(const std::string &name)
{
    return strcasecmp(name.c_str(), lock_inside_name) != 0 && strcasecmp(name.c_str(), commit_marker_name) != 0 &&
           !pl_is_replace_temp(name);
}

void saveas_failed(const char *what, const char *file, int err)
{
    char text[700];
    if (file) snprintf(text, sizeof text, "ERROR(saveas): %s %.500s (%s).", what, pl_shown_name(file).c_str(),
                       write_cause(err));
    else snprintf(text, sizeof text, "ERROR(saveas): %s (%s).", what, write_cause(err));
    error_box(text);
}

}  // namespace

void remove_stale_temps(const char *dir)
{
    std::vector<PL_DIRENT> ents;
    pl_list_dir(dir, ".*", &ents);
    for (const PL_DIRENT &e : ents)
        if (!e.is_dir && pl_is_replace_temp(e.name)) pl_remove_entry(std::string(dir) + "/" + e.name);
}

namespace {

// What a killed Save As or Backup into parent/base left beside it.
void sweep_target(const std::string &parent, const std::string &base)
{
    std::string target = parent + "/" + base;
    std::vector<PL_DIRENT> ents;
    pl_list_dir(parent, ".*", &ents);
    for (const PL_DIRENT &e : ents) {
        // A link under a leftover's name is no leftover.
        if (!e.is_dir || e.is_link) continue;
        std::string dir = parent + "/" + e.name;
        if (is_staging(e.name, base, "NEW")) {
            drop_folder(dir, target);
        } else if (is_staging(e.name, base, "DEL")) {
            drop_folder(dir, std::string());
        } else if (is_staging(e.name, base, "OLD")) {
            // Set aside and never replaced: it is the project.
            if (!pl_folder_exists(target) && pl_write_point() && rename(dir.c_str(), target.c_str()) == 0) continue;
            drop_folder(dir, target);
        }
    }
}

// The project folder name a staging folder belongs to; "" when it is none.
std::string staging_target(const std::string &name)
{
    if (name.size() < 1 + 4 + 5 + 6 || name[0] != '.' || !pl_is_replace_temp(name)) return std::string();
    std::string rest = name.substr(1, name.size() - 1 - 7);
    for (const char *kind : {".NEW", ".OLD", ".DEL"}) {
        size_t n = strlen(kind);
        if (rest.size() > n + 4 && rest.compare(rest.size() - n, n, kind) == 0) {
            std::string base = rest.substr(0, rest.size() - n);
            if (has_ext(base, ".DIR")) return base;
        }
    }
    return std::string();
}

}  // namespace

void sweep_saveas_leftovers(const char *folder)
{
    std::string target = norm_dirslash(folder);
    size_t slash = target.rfind('/');
    if (slash == std::string::npos) return;
    std::string parent = target.substr(0, slash);
    sweep_target(parent, target.substr(slash + 1));
    pl_flush_path(parent);
}

void sweep_staging_folders(const char *parent, const char *held)
{
    std::string dir = norm_dirslash(parent);
    std::vector<PL_DIRENT> ents;
    if (!pl_list_dir(dir, ".*", &ents)) return;
    std::vector<std::string> bases;
    for (const PL_DIRENT &e : ents) {
        std::string base = e.is_dir && !e.is_link ? staging_target(e.name) : std::string();
        if (!base.empty() && std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
    }
    int swept = 0;
    for (const std::string &base : bases) {
        std::string target = dir + "/" + base;
        if (held && same_folder(target.c_str(), held)) {
            sweep_target(dir, base);
            swept = 1;
            continue;
        }
        // A Save As or Backup still running in another program holds the
        // lock of its target: its staging folder is not a leftover.
        int handle = -1;
        char name[260];
        if (lock_project(target.c_str(), &handle, name, sizeof name) != 1) continue;
        sweep_target(dir, base);
        swept = 1;
        unlock_project(&handle, name);
    }
    if (swept) pl_flush_path(dir);
}

const char *project_name_fault(const char *dir, const char *name)
{
    // The project's longest own file name below its folder, and the
    // staging folder name Save As makes beside it.
    const int inside = (int)strlen("/HELPLINE.E80"), staging = (int)strlen("..DIR.NEW.XXXXXX");
    const int pathmax = PROJ_PATHLEN - 1 - inside, namemax = NAME_MAX - staging;
    static char text[PROJ_PATHLEN + 200];
    if (!name[0]) return "Sorry, a project name cannot be empty.";
    if (strpbrk(name, "/\\"))
        return "Sorry, a project name cannot hold '/' or '\\': it would name a folder inside another folder.";
    for (const char *c = name; *c; c++)
        if ((unsigned char)*c < 0x20 || *c == 0x7f) return "Sorry, a project name cannot hold control characters.";
    if ((int)strlen(name) > namemax) {
        snprintf(text, sizeof text, "Sorry, the project name is too long: a project name can have at most %d characters.",
                 namemax);
        return text;
    }
    std::string folder = std::string(dir) + name + ".DIR";
    if ((int)folder.size() > pathmax) {
        snprintf(text, sizeof text,
                 "Sorry, the project name is too long for a path: %.250s has %d characters, a project folder "
                 "path can have at most %d.",
                 pl_shown_name(folder).c_str(), (int)folder.size(), pathmax);
        return text;
    }
    return nullptr;
}

int saveas(const char *srcdir, const char *dstdir, const char *name)
{
    std::string dst = norm_dirslash(dstdir);
    std::string found;
    pl_find_path(dst, &found);
    size_t slash = found.rfind('/');
    std::string parent = slash == std::string::npos ? "." : found.substr(0, slash);
    std::string base = found.substr(slash + 1);
    sweep_saveas_leftovers(found.c_str());
    std::vector<PL_DIRENT> ents;
    if (!pl_list_dir(srcdir, "*", &ents)) {
        error_box("ERROR(saveas): Could not read project directory.");
        return 0;
    }
    // A damaged entry (a link, a FIFO or device, a file larger than any the
    // program writes) is refused before anything is written.
    for (const PL_DIRENT &e : ents) {
        if (!copied_file(e.name) || (e.is_dir && !e.is_link)) continue;
        if (!e.is_plain || e.size > PL_MAX_RECORDS.bytes) {
            saveas_failed("Could not copy", e.name.c_str(), e.is_plain ? EFBIG : ELOOP);
            return 0;
        }
    }

    // The copy is made beside the target and put in place whole.
    std::string tmpl = parent + "/" + staging_prefix(base, "NEW") + "XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!pl_write_point() || !mkdtemp(buf.data())) {
        int err = errno;
        pl_write_failed(err);
        saveas_failed("Could not create directory", nullptr, err);
        return 0;
    }
    std::string stage = buf.data();
    std::string src = norm_dirslash(srcdir);
    pl_find_path(src, &src);
    std::string link = upper_name(name) + ".PLK";
    int linkseen = 0;
    // Every file copied first, then all made durable together, then the
    // folder put in place: one wait for the disk, not one a file.
    std::vector<std::string> copies, sources;
    for (const PL_DIRENT &e : ents) {
        if (e.is_dir || !copied_file(e.name)) continue;
        std::string target = e.name;
        if (has_ext(e.name, ".PLK")) {
            if (linkseen) continue;
            linkseen = 1;
            target = link;
        }
        unsigned long before = pl_write_failures();
        if (!copy_file((src + "/" + e.name).c_str(), (stage + "/" + target).c_str(), 0)) {
            int err = pl_write_failures() != before ? pl_write_last_error() : errno;
            drop_folder(stage, std::string());
            saveas_failed("Could not copy", e.name.c_str(), err);
            return 0;
        }
        copies.push_back(stage + "/" + target);
        sources.push_back(e.name);
    }
    size_t bad = 0;
    if (!pl_flush_files(copies, &bad)) {
        int err = errno;
        pl_write_failed(err);
        drop_folder(stage, std::string());
        saveas_failed("Could not copy", sources[bad].c_str(), err);
        return 0;
    }
    pl_flush_path(stage);

    int placed;
    if (!pl_folder_exists(found)) {
        placed = pl_write_point() && rename(stage.c_str(), found.c_str()) == 0;
    } else if (pl_write_point() && renameat2(AT_FDCWD, stage.c_str(), AT_FDCWD, found.c_str(), RENAME_EXCHANGE) == 0) {
        // The old project now lies where the copy was made.
        pl_flush_path(parent);
        drop_folder(stage, found);
        placed = 1;
    } else {
        // No swap on this file system: the old project is set aside until
        // the copy is in place; a crash between is mended at the next open.
        std::string otmpl = parent + "/" + staging_prefix(base, "OLD") + "XXXXXX";
        std::vector<char> obuf(otmpl.begin(), otmpl.end());
        obuf.push_back('\0');
        placed = pl_write_point() && mkdtemp(obuf.data()) && pl_write_point() &&
                 rename(found.c_str(), obuf.data()) == 0;
        if (placed && !(pl_write_point() && rename(stage.c_str(), found.c_str()) == 0)) {
            rename(obuf.data(), found.c_str());
            placed = 0;
        }
        if (placed) {
            pl_flush_path(parent);
            drop_folder(obuf.data(), found);
        } else {
            rmdir(obuf.data());
        }
    }
    if (!placed) {
        int err = errno;
        drop_folder(stage, std::string());
        saveas_failed("Could not put the copy in place as", base.c_str(), err);
        return 0;
    }
    pl_flush_path(parent);
    return 1;
}

int delete_projectdir(const char *dir, const char *name)
{
    std::string folder = std::string(dir) + name + ".DIR";
    std::string found;
    if (!pl_find_path(folder, &found)) return 1;
    // Sub-folders are not project files: a project holding one is left
    // whole rather than half deleted.
    std::vector<PL_DIRENT> ents;
    if (!pl_list_dir(found, "*", &ents)) return 0;
    for (const PL_DIRENT &e : ents)
        if (e.is_dir) return 0;
    // The project leaves its name in one step; emptying the folder it now
    // lies in may be cut short, and the next sweep finishes it.
    size_t slash = found.rfind('/');
    std::string parent = slash == std::string::npos ? "." : found.substr(0, slash);
    std::string tmpl = parent + "/" + staging_prefix(found.substr(slash + 1), "DEL") + "XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!pl_write_point() || !mkdtemp(buf.data())) return 0;
    std::string aside = buf.data();
    if (!pl_write_point() || rename(found.c_str(), aside.c_str()) != 0) {
        rmdir(aside.c_str());
        return 0;
    }
    pl_flush_path(parent);
    drop_folder(aside, std::string());
    pl_flush_path(parent);
    return 1;
}

int open_commandline_project(HWND main, const char *cmdline)
{
    char path[260];
    int n = 0;
    for (int i = 0; cmdline && cmdline[i] && i < 259; i++)
        if (cmdline[i] != '"') path[n++] = cmdline[i];
    path[n] = '\0';
    trim_blanks(path);
    if (!path[0]) return 0;
    std::string p = path;
    const char *bad = "ERROR(open_commandline_project): Could not open invalid project name.";
    if (pl_is_network_path(p)) {
        std::string local;
        if (!pl_map_network_path(p, &local)) {
            error_box(bad);
            return 0;
        }
        p = local;
    }
    for (char &c : p)
        if (c == '\\') c = '/';
    // A path with a folder part is taken from the current folder unless it
    // starts at the root; a bare name lies in the projects folder.
    if (p.find('/') != std::string::npos && p[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) {
            error_box(bad);
            return 0;
        }
        p = std::string(cwd) + "/" + p;
    }
    // A link file names the folder it lies in.
    if (has_ext(p, ".PLK")) {
        size_t cut = p.rfind('/');
        p = cut == std::string::npos ? std::string() : p.substr(0, cut);
    }
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    size_t slash = p.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
    if (has_ext(base, ".DIR")) base = base.substr(0, base.size() - 4);
    int ok = !base.empty() && base.find('.') == std::string::npos;
    if (ok && folder.empty()) folder = proj_dir;
    if (ok && folder.size() < PATH_MAX) {
        char plain[PATH_MAX];
        snprintf(plain, sizeof plain, "%s", folder.c_str());
        plain_folder(plain, sizeof plain);
        folder = plain;
    }
    std::string found;
    if (!ok || folder.size() + base.size() + 5 >= PROJ_PATHLEN || !pl_find_path(folder + base + ".DIR", &found) ||
        !pl_folder_exists(found)) {
        error_box(bad);
        return 0;
    }
    // The folder as it exists: stored paths keep their case.
    size_t cut = found.rfind('/');
    snprintf(sel_dir, sizeof sel_dir, "%s", found.substr(0, cut + 1).c_str());
    snprintf(sel_name, sizeof sel_name, "%s", found.substr(cut + 1, found.size() - cut - 5).c_str());
    open_project(main, 0);
    return 1;
}
