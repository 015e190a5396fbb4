// Text files written as Windows text: each "\n" reaches the disk as CR LF,
// through the write gate.
#include "platform/textfile.h"
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "platform/writegate.h"

namespace {
// The state behind the stdio stream: pl_fopen_textwrite allocates it, text_write reads its
// descriptor and text_close frees it, so it lives as long as the FILE.
struct TEXTOUT {
    int fd;
};

// Loops because one write may take only part of the bytes; an interrupted one is retried from the
// same place.
int write_all(int fd, const char *p, size_t n)
{
    while (n > 0) {
        ssize_t w = pl_gated_write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        p += w;
        n -= (size_t)w;
    }
    return 1;
}

ssize_t text_write(void *cookie, const char *buf, size_t n)
{
    int fd = ((TEXTOUT *)cookie)->fd;
    size_t start = 0;
    for (size_t i = 0; i < n; i++) {
        if (buf[i] != '\n') continue;
        if (!write_all(fd, buf + start, i - start) || !write_all(fd, "\r\n", 2)) return -1;
        start = i + 1;
    }
    if (!write_all(fd, buf + start, n - start)) return -1;
    // Counts the caller's bytes, not the added CRs: "a\nb" puts four bytes on disk but returns 3.
    return (ssize_t)n;
}

int text_close(void *cookie)
{
    TEXTOUT *t = (TEXTOUT *)cookie;
    int r = close(t->fd);
    if (r != 0) pl_write_failed(errno);
    free(t);
    return r;
}
}  // namespace

FILE *pl_fopen_textwrite(const char *path)
{
    if (!pl_write_point()) return nullptr;
    int fd = pl_open_write(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return nullptr;
    TEXTOUT *t = (TEXTOUT *)malloc(sizeof *t);
    if (!t) {
        close(fd);
        return nullptr;
    }
    t->fd = fd;
    cookie_io_functions_t io{};
    io.write = text_write;
    io.close = text_close;
    FILE *f = fopencookie(t, "w", io);
    // Without a stream, text_close never runs, so both resources are released here.
    if (!f) {
        close(fd);
        free(t);
    }
    return f;
}

std::vector<std::string> pl_text_lines(const std::string &text, size_t max)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        size_t end = nl == std::string::npos ? text.size() : nl;
        size_t len = end - at;
        if (len && text[end - 1] == '\r') len--;
        size_t piece = 0;
        // Runs once even when len is 0, so a blank line is kept. With max 4, eight characters give
        // two pieces and no empty third.
        do {
            size_t take = max ? std::min(len - piece, max) : len;
            lines.emplace_back(text, at + piece, take);
            piece += take;
        } while (piece < len);
        // After a final LF this equals text.size(), so "a\n" yields one line.
        at = nl == std::string::npos ? text.size() : nl + 1;
    }
    return lines;
}

int pl_read_lines(FILE *f, std::vector<std::string> *lines, size_t max)
{
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    *lines = pl_text_lines(text, max);
    // fread returns 0 at end of file and on error alike; ferror tells them apart.
    return ferror(f) ? 0 : 1;
}
