/*
 * Wraps an open descriptor in a stdio stream whose write callback turns "\n" into CR LF and fails
 * for good after one failed write.
 */
#include "estimate/rptfile.h"

#include <string>

#include "platform/files.h"

int rptfile_writes_left = -1;

namespace {

ssize_t rpt_write(void *cookie, const char *buf, size_t size)
{
    RPTFILE *rf = (RPTFILE *)cookie;
    if (rf->failed) return -1;
    std::string out;
    out.reserve(size + size / 16);
    for (size_t i = 0; i < size; i++) {
        if (buf[i] == '\n') out += '\r';
        out += buf[i];
    }
    if (rptfile_writes_left == 0 || !pl_write_all(rf->fd, out.data(), out.size())) {
        rf->failed = 1;
        return -1;
    }
    if (rptfile_writes_left > 0) rptfile_writes_left--;
    // stdio expects its own count back, not the expanded one: "a\nb" is 3 bytes here and 4 in the
    // file.
    return (ssize_t)size;
}

}  // namespace

FILE *rptfile_open(RPTFILE *rf)
{
    // Without a close callback, fclose flushes the stream but leaves rf->fd open for the caller.
    cookie_io_functions_t io = {nullptr, rpt_write, nullptr, nullptr};
    return rf->fd >= 0 ? fopencookie(rf, "w", io) : nullptr;
}
