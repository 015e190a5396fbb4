#include "model/records_standins.h"

#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "model/lebytes.h"
#include "model/progdir.h"
#include "platform/files.h"

namespace {
int scheme_fd = -1;
enum { LTRINFO_SIZE = 8920, LTR_PANELWIDTH = 28, LTR_PANELLENGTH = 32 };
}  // namespace

int l_opn(const char *name, int)
{
    l_cls();
    std::string found;
    if (!pl_find_path(std::string(prog_dir) + name, &found)) return -1;
    scheme_fd = open(found.c_str(), O_RDONLY | O_CLOEXEC);
    return scheme_fd;
}

void l_cls()
{
    if (scheme_fd >= 0) close(scheme_fd);
    scheme_fd = -1;
}

int l_panelsize(float *width, float *length)
{
    unsigned char head[LTRINFO_SIZE];
    size_t got = 0;
    while (scheme_fd >= 0 && got < sizeof head) {
        ssize_t n = pread(scheme_fd, head + got, sizeof head - got, (off_t)got);
        if (n <= 0) break;
        got += (size_t)n;
    }
    if (got < sizeof head) return 0;
    *width = le_getf32(head + LTR_PANELWIDTH);
    *length = le_getf32(head + LTR_PANELLENGTH);
    return 1;
}

// The built-in kinds of the standard items; user items count as points.
int find_itemgeom(int16_t type)
{
    if (type >= 16 && type <= 21) return 2;
    if (type == 22 || type == 23 || type == 26) return 3;
    if (type == 24 || type == 25) return 1;
    return 0;
}
