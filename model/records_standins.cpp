#include "model/records_standins.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>

#include "model/lebytes.h"
#include "model/recfile.h"
#include "platform/files.h"




// Letter schemes are not built yet. The least the editing commands need:
// a scheme of the program folder opened read-only, and its panel size.
namespace {
int ltr_fd = -1;
enum { LTR_HEADER = 8920, LTR_PANELWIDTH = 28, LTR_PANELLENGTH = 32 };
}  // namespace

int l_opn(const char *name, int)
{
    l_cls();
    char path[STORE_PATHLEN];
    std::string found;
    if (!prog_filepath(name, path, sizeof path) || !pl_find_path(path, &found)) return -1;
    ltr_fd = open(found.c_str(), O_RDONLY | O_CLOEXEC);
    return ltr_fd;
}

void l_cls()
{
    if (ltr_fd >= 0) rec_close(ltr_fd);
    ltr_fd = -1;
}

int l_panelsize(float *width, float *length)
{
    unsigned char h[LTR_HEADER];
    if (ltr_fd < 0 || rec_read_at(ltr_fd, 0, h, LTR_HEADER) != LTR_HEADER) return 0;
    *width = le_getf32(h + LTR_PANELWIDTH);
    *length = le_getf32(h + LTR_PANELLENGTH);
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
