#include "install/findcopies.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "install/statuspanel.h"
#include "model/folderlist.h"
#include "platform/files.h"

FOUNDDIR *found_list;
int search_count;

// Folders already walked in this search, by device and inode, and the
// device of the volume being walked: a folder reached twice (a bind mount)
// is not walked again, and other file systems are left to their own volume.
static std::set<std::pair<dev_t, ino_t>> visited;
static dev_t search_dev;
static int search_dev_set;
static const std::vector<PL_VOLUME> *given_volumes;

void search_set_volumes(const std::vector<PL_VOLUME> *vols) { given_volumes = vols; }

static void add_found(const std::string &folder, const PL_DIRENT &e)
{
    FOUNDDIR *node = (FOUNDDIR *)calloc(1, sizeof *node);
    if (!node) return;
    node->mtime = e.mtime;
    node->mtime_ns = e.mtime_ns;
    char dir[sizeof node->folder];
    strcpy_max(folder.c_str(), dir, (int)sizeof dir - 1);
    set_trailslash(dir, (int)sizeof dir, 0);
    strcpy(node->folder, dir);
    // Before the first node not later than this one: newest first, and of
    // equal times the one found last first.
    FOUNDDIR **at = &found_list;
    while (*at && ((*at)->mtime > node->mtime ||
                   ((*at)->mtime == node->mtime && (*at)->mtime_ns > node->mtime_ns)))
        at = &(*at)->next;
    node->next = *at;
    *at = node;
}

static int is_projectdir(const std::string &name)
{
    size_t dot = name.rfind('.');
    return dot != std::string::npos && strcasecmp(name.c_str() + dot, ".DIR") == 0;
}

void search_folder(const char *folder, const char *file)
{
    struct stat st;
    // lstat: a symbolic link is never followed, even at the top.
    if (pl_lstat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return;
    if (search_dev_set && st.st_dev != search_dev) return;
    if (!visited.insert({st.st_dev, st.st_ino}).second) return;
    search_count += 1;
    show_searchstatus(folder);
    std::vector<PL_DIRENT> entries;
    if (!pl_list_dir(folder, "*", &entries)) return;
    for (const PL_DIRENT &e : entries) {
        if (e.hidden) continue;
        std::string path = std::string(folder) + e.name;
        struct stat es;
        if (pl_lstat(path.c_str(), &es) != 0 || S_ISLNK(es.st_mode)) continue;
        if (S_ISDIR(es.st_mode)) {
            if (is_projectdir(e.name) || path.size() + 1 >= 260) continue;
            search_folder((path + "/").c_str(), file);
        } else if (strcasecmp(e.name.c_str(), file) == 0) {
            add_found(folder, e);
        }
    }
}

void search_drives(const char *file)
{
    free_foundlist();
    search_count = 0;
    visited.clear();
    std::vector<PL_VOLUME> vols;
    if (given_volumes) vols = *given_volumes;
    else pl_list_volumes(&vols);
    // Fixed volumes only: a share may be slow or hang, and a copy on a
    // removable stick or on the installation disc is no earlier installation.
    std::vector<std::string> roots;
    for (const PL_VOLUME &v : vols)
        if (v.kind == PL_VOL_FIXED) roots.push_back(v.root);
    for (const std::string &root : roots) {
        struct stat st;
        if (pl_lstat(root.c_str(), &st) != 0) continue;
        search_dev = st.st_dev;
        search_dev_set = 1;
        search_folder(root.c_str(), file);
    }
    search_dev_set = 0;
    visited.clear();
}

void free_foundlist()
{
    while (found_list) {
        FOUNDDIR *next = found_list->next;
        free(found_list);
        found_list = next;
    }
}
