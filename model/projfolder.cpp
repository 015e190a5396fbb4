/*
 * Handles project folders on disk: chooses the projects folder, writes link files, copies and
 * deletes projects, and opens the one named on the command line. A project is a folder ending in
 * ".DIR" with a ".PLK" link file inside. set_projectsdir must have filled proj_dir before
 * open_commandline_project can resolve a bare name, and the folder found is handed to open_project
 * through sel_dir and sel_name.
 */
#include "model/projfolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/folderlist.h"
#include "model/progdir.h"
#include "model/project.h"
#include "model/projopen.h"
#include "platform/files.h"
#include "shell/msgbox.h"
#include "shell/settings.h"

const char linkfile_text[] =
    "*** Planora Link File ***\r\n"
    "\r\n"
    "Only used by Planora.\r\n"
    "Refer to Planora on-line help as to its use.\r\n";

void set_projectsdir()
{
    std::string found;
    // The chosen folder counts only when it is switched on, exists and leaves room for a slash and
    // the ending zero; otherwise the program's own folder serves.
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
    // A link file already there is kept, whatever it contains.
    if (pl_find_path(link, &existing)) return 1;
    if (!pl_replace_file(link, linkfile_text, strlen(linkfile_text))) {
        error_box("ERROR(create_linkfile): Could not create link file.");
        return 0;
    }
    return 1;
}

// Copies from the start of both files, wherever their offsets stand, and flushes dst. It does not
// shorten dst, so a longer old file must be truncated first, as copy_file does by O_TRUNC.
int copy_fd(int src, int dst)
{
    if (lseek(src, 0, SEEK_SET) != 0 || lseek(dst, 0, SEEK_SET) != 0) return 0;
    char buf[65536];
    for (;;) {
        ssize_t n = read(src, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return 0;
        if (n == 0) break;
        if (!pl_write_all(dst, buf, (size_t)n)) return 0;
    }
    return pl_flush_fd(dst);
}

int copy_file(const char *src, const char *dst)
{
    int in = open(src, O_RDONLY);
    if (in < 0) return 0;
    int out = open(dst, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int ok = out >= 0 && copy_fd(in, out);
    close(in);
    // close can still report a failed write, so its result counts as well.
    if (out >= 0 && close(out) != 0) ok = 0;
    return ok;
}

namespace {

// Ignores case and wants at least one character before ext: "A.plk" matches ".PLK", the bare name
// ".PLK" does not.
int has_ext(const std::string &name, const char *ext)
{
    size_t n = strlen(ext);
    return name.size() > n && strcasecmp(name.c_str() + name.size() - n, ext) == 0;
}

// Removes every plain file of a folder; 1 when none is left.
int empty_folder(const std::string &dir)
{
    std::vector<PL_DIRENT> ents;
    if (!pl_list_dir(dir, "*", &ents)) return 0;
    int ok = 1;
    for (const PL_DIRENT &e : ents)
        if (!e.is_dir && unlink((dir + "/" + e.name).c_str()) != 0) ok = 0;
    return ok;
}

}  // namespace

// srcdir and dstdir must be different folders, because the target is emptied before the source is
// listed. Only plain files are copied; subfolders are passed over.
int saveas(const char *srcdir, const char *dstdir, const char *name)
{
    std::string dst = dstdir;
    while (dst.size() > 1 && dst.back() == '/') dst.pop_back();
    std::string found;
    // When the folder is missing, mkdir below still uses found, so it relies on pl_find_path
    // having filled it in.
    if (pl_find_path(dst, &found) && pl_folder_exists(found)) {
        dst = found;
        if (!empty_folder(dst)) {
            error_box("ERROR(saveas): Could not empty directory.");
            return 0;
        }
    } else if (mkdir(found.c_str(), 0700) != 0) {
        error_box("ERROR(saveas): Could not create directory.");
        return 0;
    } else {
        dst = found;
    }
    std::vector<PL_DIRENT> ents;
    if (!pl_list_dir(srcdir, "*", &ents)) {
        error_box("ERROR(saveas): Could not read project directory.");
        return 0;
    }
    std::string src = srcdir;
    while (src.size() > 1 && src.back() == '/') src.pop_back();
    pl_find_path(src, &src);
    std::string link = upper_name(name) + ".PLK";
    int linkseen = 0;
    for (const PL_DIRENT &e : ents) {
        if (e.is_dir) continue;
        std::string target = e.name;
        if (has_ext(e.name, ".PLK")) {
            // One link file is copied, under the new project's name; further ones are left out.
            if (linkseen) continue;
            linkseen = 1;
            target = link;
        }
        if (!copy_file((src + "/" + e.name).c_str(), (dst + "/" + target).c_str())) {
            char text[600];
            snprintf(text, sizeof text, "ERROR(saveas): Could not copy %.500s.", e.name.c_str());
            error_box(text);
            return 0;
        }
    }
    // copy_fd flushed the contents of each file; this is for the folder that lists them.
    pl_flush_path(dst);
    return 1;
}

int delete_projectdir(const char *dir, const char *name)
{
    std::string folder = std::string(dir) + name + ".DIR";
    std::string found;
    // A folder that is not there counts as deleted.
    if (!pl_find_path(folder, &found)) return 1;
    int ok = empty_folder(found);
    // rmdir fails while a subfolder remains, since empty_folder removes plain files only.
    if (rmdir(found.c_str()) != 0) ok = 0;
    return ok;
}

int open_commandline_project(HWND main, const char *cmdline)
{
    char path[260];
    int n = 0;
    for (int i = 0; cmdline && cmdline[i] && i < 259; i++)
        if (cmdline[i] != '"') path[n++] = cmdline[i];
    path[n] = '\0';
    trim_blanks(path);
    // No name given is no error: 0 without a message.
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
    // Done only after the network test, which gets the path with its backslashes as typed.
    for (char &c : p)
        if (c == '\\') c = '/';
    // A link file names the folder it lies in.
    if (has_ext(p, ".PLK")) {
        size_t cut = p.rfind('/');
        p = cut == std::string::npos ? std::string() : p.substr(0, cut);
    }
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    // "/p/BARN.DIR/BARN.PLK" has become "/p/BARN.DIR" by now and splits into folder "/p/" and base
    // "BARN". A bare "BARN.PLK" has left p empty and is refused below.
    size_t slash = p.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
    if (has_ext(base, ".DIR")) base = base.substr(0, base.size() - 4);
    // A folder part must be a full path; a bare name lies in the projects folder.
    int ok = !base.empty() && base.find('.') == std::string::npos && (folder.empty() || folder[0] == '/');
    if (ok && folder.empty()) folder = proj_dir;
    std::string found;
    // The 5 stands for ".DIR" and the ending zero.
    if (!ok || folder.size() + base.size() + 5 >= PROJ_PATHLEN || !pl_find_path(folder + base + ".DIR", &found) ||
        !pl_folder_exists(found)) {
        error_box(bad);
        return 0;
    }
    // The folder as it exists: stored paths keep their case.
    size_t cut = found.rfind('/');
    snprintf(sel_dir, sizeof sel_dir, "%s", found.substr(0, cut + 1).c_str());
    // Drops the slash and the four characters of ".DIR": "/p/BARN.DIR" has 11 characters and cut
    // 2, which leaves 11 - 2 - 5 = 4, "BARN".
    snprintf(sel_name, sizeof sel_name, "%s", found.substr(cut + 1, found.size() - cut - 5).c_str());
    open_project(main, 0);
    // Says that a folder was found and handed on; the outcome of open_project is not looked at.
    return 1;
}
