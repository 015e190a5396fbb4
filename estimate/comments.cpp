/*
 * Loads and saves the project's comment text in COMMENTS.TXT. Both ways accept CR LF, a lone CR or
 * a lone LF as one line break and put out CR LF; saving also splits long lines.
 */
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "estimate/title.h"
#include "model/recfile.h"
#include "platform/files.h"

namespace {
const size_t COMMENT_LINE = 150;

bool comments_path(std::string *found)
{
    char path[STORE_PATHLEN];
    // The comma drops pl_find_path's result, so a file that doesn't exist yet still counts as a
    // path.
    return proj_filepath("COMMENTS.TXT", path, sizeof path) && (pl_find_path(path, found), true);
}
}  // namespace

int load_comments(std::string *text)
{
    text->clear();
    std::string path;
    if (!comments_path(&path)) return -1;
    FILE *f = pl_fopen_read(path, PL_MAX_TEXT);
    // A missing file gives 0 with empty text, other open failures -1.
    if (!f) return errno == ENOENT ? 0 : -1;
    std::string raw;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) raw.append(buf, n);
    int bad = ferror(f);
    fclose(f);
    if (bad) return -1;
    // Lines as the file holds them, whatever their breaks; shown with CR LF.
    std::string line;
    std::vector<std::string> lines;
    for (size_t i = 0; i < raw.size(); i++) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        if (raw[i] == '\n' || raw[i] == '\r') {
            lines.push_back(line);
            line.clear();
        } else line += raw[i];
    }
    // A final break adds no line: "A" plus CR LF loads as "A".
    if (!line.empty()) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); i++) {
        if (i) *text += "\r\n";
        *text += lines[i];
    }
    return 1;
}

int save_comments(const std::string &text)
{
    std::string path;
    if (!comments_path(&path)) return 0;
    // Starting with one line keeps a final break as an empty last line, and lets empty text save
    // as an empty file.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') lines.emplace_back();
        else lines.back() += text[i];
    }
    std::string out;
    bool first = true;
    for (size_t i = 0; i < lines.size(); i++) {
        // A long line is kept whole as several lines, not cut.
        size_t at = 0;
        // The body runs once even for an empty line. A line of 320 characters becomes 150, 150 and
        // 20; one of 300 makes exactly two pieces.
        do {
            if (!first) out += "\r\n";
            first = false;
            out += lines[i].substr(at, COMMENT_LINE);
            at += COMMENT_LINE;
        } while (at < lines[i].size());
    }
    return pl_replace_file(path, out.data(), out.size(), nullptr, PL_REPLACE_PRIVATE);
}
