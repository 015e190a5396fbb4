// "PLNR.MAT": reading with defaults for empty tables, writing whole.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "estimate/setuptables_codec.h"
#include "model/commitmark.h"
#include "platform/files.h"
#include "platform/writegate.h"
#include "services/msgbox.h"
#include "services/progdir.h"

namespace {

const char MATFILE[] = "PLNR.MAT";

// The path of name in the program folder whatever its case; prog_dir +
// name when there is none.
std::string progdir_file(const char *name)
{
    std::string found;
    pl_find_path(std::string(prog_dir) + name, &found);
    return found;
}

// Replaces the file whole, so that a failure at any step leaves the old
// one. A link is written through to the file it points at.
bool replace_file(const std::string &path, const unsigned char *data, size_t n)
{
    return pl_replace_file(path, data, n, nullptr, PL_REPLACE_FOLLOWLINK) == 1;
}

// Keeps the bytes of a damaged file under the first free backup name
// ("PLNR.BAK", then "PLNR.B01" .. "PLNR.B99"); the name made, or "".
std::string backup_damaged(const std::vector<unsigned char> &bytes)
{
    for (int i = 0; i < 100; i++) {
        char name[16];
        if (i == 0)
            std::snprintf(name, sizeof name, "PLNR.BAK");
        else
            std::snprintf(name, sizeof name, "PLNR.B%02d", i);
        std::string path = std::string(prog_dir) + name;
        int fd = pl_open_write(path, O_WRONLY | O_CREAT | O_EXCL);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return "";
        }
        bool ok = pl_write_all(fd, bytes.data(), bytes.size()) && pl_flush_fd(fd);
        if (close(fd) != 0) ok = false;
        if (ok) return path;
        pl_unlink(path.c_str());
        return "";
    }
    return "";
}

// Reads the whole file: 1 read, 0 missing, -1 there but unreadable.
int read_whole(const std::string &path, std::vector<unsigned char> *out)
{
    int fd = pl_open_chosen(path, O_RDONLY, PL_MAX_RECORDS);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    out->clear();
    unsigned char buf[65536];
    for (;;) {
        ssize_t r = read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            close(fd);
            return -1;
        }
        if (r == 0) break;
        out->insert(out->end(), buf, buf + r);
    }
    close(fd);
    return 1;
}

}  // namespace

int free_plnrmat()
{
    table_freelist(&userdefitem_list);
    table_freelist(&edgetype_list);
    table_freelist(&edgeprop_list);
    for (int k = 0; k < MATLIST_COUNT; k++) table_freelist(&matdef_lists[k]);
    return 1;
}

int readin_plnrmat()
{
    free_plnrmat();
    std::string path = progdir_file(MATFILE);
    std::vector<unsigned char> bytes;
    int got = read_whole(path, &bytes);
    PLNRMAT_READ res = {0, 0, 0};
    if (got == 1) plnrmat_decode(bytes.data(), bytes.size(), &res);
    int nomemory = res.nomemory;
    int added = plnrmat_add_defaults(&nomemory);

    char msg[1100];
    if (nomemory) {
        // Writing now would drop the records left out.
        error_box("ERROR(readin_plnrmat): Could not allocate memory!");
        return 1;
    }
    if (got < 0) {
        // Something is there that cannot be read: it is not replaced.
        std::snprintf(msg, sizeof msg, "WARNING: Could not read %s. The built-in setup tables are used.",
                      path.c_str());
        error_box(msg);
        return 1;
    }
    if (res.damaged) {
        std::string kept = backup_damaged(bytes);
        if (kept.empty()) {
            std::snprintf(msg, sizeof msg,
                          "WARNING: %s is damaged. The valid entries read whole are kept (%d dropped) and "
                          "missing tables get their defaults; the file is left as it is.",
                          path.c_str(), res.dropped);
            error_box(msg);
            return 1;
        }
        std::snprintf(msg, sizeof msg,
                      "WARNING: %s is damaged. The valid entries read whole are kept (%d dropped) and "
                      "missing tables get their defaults; the damaged file is kept as %s.",
                      path.c_str(), res.dropped, kept.c_str());
        error_box(msg);
        write_plnrmat();
        return 1;
    }
    if (added) write_plnrmat();
    return 1;
}

int write_plnrmat()
{
    size_t n = plnrmat_size();
    std::vector<unsigned char> buf(n);
    plnrmat_encode(buf.data());
    unsigned long before = pl_write_failures();
    if (!replace_file(progdir_file(MATFILE), buf.data(), n)) {
        int err = pl_write_failures() != before ? pl_write_last_error() : errno;
        char text[120];
        snprintf(text, sizeof text, "ERROR(write_plnrmat): Could not create file (%s).", write_cause(err));
        error_box(text);
        return 0;
    }
    return 1;
}
