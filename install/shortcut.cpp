/*
 * Makes a launcher for the installed program on the desktop or in the applications menu.
 * create_shortcut leaves the work to shortcut_code, which checks the program file, readies the
 * folder, picks a free name and writes the launcher, and turns a nonzero code into a warning box.
 * install_dir and product must be set and the program copied beforehand.
 */
#include "install/shortcut.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "install/product.h"
#include "platform/files.h"
#include "platform/shellsvc.h"

// The folder and its missing parents, as a desktop that never ran lacks them.
static int make_path(const std::string &path)
{
    // Each prefix that ends before a slash, and last the whole path, is made if missing: /a/b
    // gives /a at 2 and /a/b at 4. Starting at 1 skips the root's slash.
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        struct stat st;
        if (pl_stat(part.c_str(), &st) == 0) continue;
        if (mkdir(part.c_str(), 0755) != 0) return 0;
    }
    return pl_folder_exists(path);
}

// 0 is success; any other code tells which step failed and is the number shown in the warning's
// brackets.
static int shortcut_code(int where)
{
    std::string target = std::string(install_dir) + "/" + product.col[PC_PROGFILE];
    if (!pl_file_exists(target)) return 1;
    std::string folder;
    if (!pl_special_folder(where == 0 ? PL_FOLDER_DESKTOP : PL_FOLDER_PROGRAMS, &folder)) return 2;
    if (!make_path(folder)) return 3;
    if (where == 1) {
        folder += "/";
        folder += product.col[PC_MENUFOLDER];
        if (!pl_folder_exists(folder)) mkdir(folder.c_str(), 0755);
        if (!pl_folder_exists(folder)) return 4;
    }
    std::string file;
    for (int n = 1; n <= 99 && file.empty(); n++) {
        char name[400];
        if (n == 1)
            snprintf(name, sizeof name, "%s/%s.desktop", folder.c_str(), product.col[PC_NAME]);
        else
            snprintf(name, sizeof name, "%s/%s (%d).desktop", folder.c_str(), product.col[PC_NAME], n);
        struct stat st;
        // A name in use is passed over, not overwritten: after Planora.desktop comes Planora
        // (2).desktop, up to 99.
        if (pl_lstat(name, &st) != 0) file = name;
    }
    if (file.empty()) return 5;
    PL_SHORTCUT sc;
    sc.name = product.col[PC_NAME];
    sc.comment = std::string("Shortcut to ") + product.col[PC_NAME];
    sc.target = target;
    sc.workdir = install_dir;
    std::string icon = std::string(install_dir) + "/" + INSTALL_ICONFILE;
    if (pl_file_exists(icon)) sc.icon = icon;
    // The folder was there a moment ago; a launcher it refuses is the same
    // failure as a folder that cannot be used.
    if (!pl_create_shortcut(file, &sc)) return 3;
    return 0;
}

int create_shortcut(HWND owner, int where)
{
    int code = shortcut_code(where);
    if (code == 0) return 1;
    char text[96];
    snprintf(text, sizeof text,
             where == 0 ? "WARNING(%d): Could not create Shortcut." : "WARNING(%d): Could not update Start Menu Programs.",
             code);
    install_box(owner, text);
    return 0;
}
