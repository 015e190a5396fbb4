/*
 * Keeps the program folder in one fixed buffer that is replaced whole or left as it was, and
 * screens typed names before they become files in that folder.
 */
#include "services/progdir.h"

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

char prog_dir[260] = "";

int set_programdir_to(const char *dir)
{
    if (!dir) return 0;
    std::string d = dir;
    if (d.empty() || d.back() != '/') d += '/';
    // The size already includes the slash, so 259 characters still fit beside the NUL.
    if (d.size() >= sizeof prog_dir) return 0;
    std::memcpy(prog_dir, d.c_str(), d.size() + 1);
    return 1;
}

int set_programdir()
{
    char exe[PATH_MAX];
    // readlink adds no NUL, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return 0;
    exe[n] = '\0';
    char *slash = std::strrchr(exe, '/');
    if (!slash) return 0;
    slash[1] = '\0';
    return set_programdir_to(exe);
}

int progfile_name_ok(const char *name, const char *ext)
{
    if (!name || !*name || !ext) return 0;
    if (std::strstr(name, "..")) return 0;
    for (const unsigned char *p = (const unsigned char *)name; *p; ++p)
        if (*p < 0x20 || *p == 0x7f || *p == '/' || *p == '\\') return 0;
    return std::strlen(name) + std::strlen(ext) <= 255;
}
