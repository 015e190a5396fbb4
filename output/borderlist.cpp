/*
 * Keeps the lines of the current border as a linked list and moves them between memory and a file
 * of fixed 48-byte records. readin_borderlist empties the list and pushes one node per record;
 * writeout_borderlist encodes the list from its head and replaces the file. As loading pushes at
 * the head, a write and a reload reverse the order of the lines and number their ids anew.
 */
#include "output/borderlist.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>

#include "model/fieldio.h"
#include "platform/files.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/settings.h"

BORDERLINE *border_list = nullptr;
int border_incomplete = 0;
int borderlist_allocs_left = -1;

namespace {

// One list of fields serves both encoding and decoding, and its order is the file layout: four
// 4-byte numbers and 32 bytes make the 48.
template <class IO, class R>
void border_fields(IO &io, R *rec)
{
    io.i32(rec->x1);
    io.i32(rec->y1);
    io.i32(rec->x2);
    io.i32(rec->y2);
    io.bytes(rec->res, 32);
}

// The existing file of that name in any case, else the name as built.
std::string border_path()
{
    char name[1100];
    border_filename(current_border, name, sizeof name);
    std::string found;
    return pl_find_path(name, &found) ? found : std::string(name);
}

}  // namespace

FIELD_CODEC(borderrec_encode, borderrec_decode, BORDERREC, border_fields)

void border_filename(int size, char *out, int outlen)
{
    if (size < 0 || size > 4) size = 0;
    snprintf(out, (size_t)outlen, "%s%c.B80", prog_dir, 'A' + size);
}

int addto_borderlist(int id, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    BORDERLINE *n = nullptr;
    if (borderlist_allocs_left != 0) n = new (std::nothrow) BORDERLINE;
    // -1 is never counted down, so it sets no limit; 2 lets two lines in and then stays at 0,
    // where each further call fails.
    if (borderlist_allocs_left > 0) borderlist_allocs_left--;
    if (!n) {
        error_box("ERROR(addto_borderlist): Could not add to border list.");
        return 0;
    }
    memset(n, 0, sizeof *n);
    n->id = id;
    n->x1 = x1;
    n->y1 = y1;
    n->x2 = x2;
    n->y2 = y2;
    n->next = border_list;
    border_list = n;
    return 1;
}

int next_borderid() { return border_list ? border_list->id + 1 : 0; }

void free_borderlist()
{
    while (border_list) {
        BORDERLINE *n = border_list->next;
        delete border_list;
        border_list = n;
    }
    border_incomplete = 0;
}

int readin_borderlist()
{
    free_borderlist();
    // Read only: a folder that may not be written still shows its borders.
    int fd = pl_open_plain(border_path(), O_RDONLY);
    if (fd < 0) return 1;
    unsigned char buf[BORDERREC_SIZE];
    int ok = 1;
    for (int k = 0; ok; k++) {
        ssize_t got = 0, r;
        while (got < BORDERREC_SIZE && (r = read(fd, buf + got, (size_t)(BORDERREC_SIZE - got))) > 0) got += r;
        // read may return fewer bytes than asked, hence the inner loop; a tail shorter than a
        // record ends the load without an error.
        if (got < BORDERREC_SIZE) break;
        BORDERREC rec;
        borderrec_decode(buf, &rec);
        if (!addto_borderlist(k, rec.x1, rec.y1, rec.x2, rec.y2)) ok = 0;
    }
    close(fd);
    border_incomplete = !ok;
    return ok;
}

void writeout_borderlist()
{
    std::string data;
    for (const BORDERLINE *n = border_list; n; n = n->next) {
        BORDERREC rec;
        memset(&rec, 0, sizeof rec);
        rec.x1 = n->x1;
        rec.y1 = n->y1;
        rec.x2 = n->x2;
        rec.y2 = n->y2;
        unsigned char buf[BORDERREC_SIZE];
        borderrec_encode(&rec, buf);
        data.append((const char *)buf, BORDERREC_SIZE);
    }
    // The file is replaced whole, so a failed write keeps the previous border.
    std::string why;
    if (!pl_replace_file(border_path(), data.data(), data.size(), &why)) {
        // The start of why, 16 characters long, decides which of the two messages is shown.
        if (why.compare(0, 16, "Could not create") == 0)
            error_box("ERROR(writeout_borderlist): Could not create border file.");
        else
            error_box("ERROR(writeout_borderlist): Could not write out all of border list.");
    }
}
