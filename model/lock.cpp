#include "model/lock.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/folderlist.h"
#include "platform/files.h"
#include "platform/msgbox.h"

int lock_handle = -1;
char lock_name[260];

int lock_project(const char *folder, int *handle, char *name, int size)
{
    *handle = -1;
    name[0] = '\0';
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.size() < 4) return 0;
    // The folder part keeps its case; the name the program creates is upper case.
    size_t slash = path.rfind('/');
    std::string base = upper_name(path.substr(slash + 1));
    std::string lock = path.substr(0, slash + 1) + base.substr(0, base.size() - 3) + "LOK";
    std::string found;
    pl_find_path(lock, &found);
    if ((int)found.size() >= size) return 0;
    int fd;
    if (pl_lock_file(found, &fd) != 1) return 0;
    *handle = fd;
    snprintf(name, size, "%s", found.c_str());
    return 1;
}

void unlock_project(int *handle, char *name)
{
    if (*handle != -1) pl_unlock_file(*handle, name, 1);
    *handle = -1;
    name[0] = '\0';
}

void share_warning_text(const char *path, int, char *out, int size)
{
    snprintf(out, size,
             "The following project could not be opened:\n\nName: %s\nDescription: Planora Project\n\n"
             "You may not have proper access privileges or another user may be currently using it.  "
             "Please try again later.",
             upper_name(path).c_str());
}

void share_warning(HWND owner, const char *path, int kind)
{
    char text[800];
    share_warning_text(path, kind, text, sizeof text);
    pl_message_box(owner, text, "Access Warning", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
