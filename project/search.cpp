// The search walk: a stack of folders, each first examined for project
// folders ("*.DIR"), then walked for sub-folders, depth first.
#include "project/search.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <utility>

#include "model/folderlist.h"
#include "model/header.h"
#include "platform/files.h"
#include "platform/message.h"

int (*search_pendinghook)(void) = nullptr;

namespace {

enum { PHASE_PROJECTS = 0, PHASE_FOLDERS = 1 };
enum { STEP_START = 0, STEP_NAME = 1, STEP_HDRVALS = 2, STEP_HDRNOTES = 3, STEP_COMMENTS = 4, STEP_NEXT = 5 };
// The status line shows at most this much of "Searching <folder>".
const size_t STATUS_CUT = 50;

struct SEARCHENT {
    int phase = PHASE_PROJECTS, step = STEP_START;
    std::string folder, project;
    std::vector<PL_DIRENT> listing;
    size_t next = 0;  // the listing's next entry
};

int searching = 0;
bool have_state = false;
std::vector<SEARCHENT> stack;
// Folders entered, by device and inode: a folder reached again through a
// link is not searched twice, so a link loop ends.
std::set<std::pair<dev_t, ino_t>> visited;
std::vector<std::string> results;
std::string status;

void set_status(const std::string &text)
{
    status = text;
    searchdlg_status(status.c_str(), searching);
}

void show_searching(const std::string &folder)
{
    std::string text = "Searching " + pl_shown_name(folder);
    if (text.size() > STATUS_CUT) text = text.substr(0, STATUS_CUT) + "~";
    set_status(text + "...");
}

std::string counted(const char *what, int n)
{
    char buf[80];
    snprintf(buf, sizeof buf, n == 1 ? "%s  %d project found." : "%s  %d projects found.", what, n);
    return buf;
}

// Pushes a folder to search unless it was entered before.
void push_folder(const std::string &folder)
{
    struct stat st;
    if (pl_stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !visited.insert({st.st_dev, st.st_ino}).second)
        return;
    SEARCHENT e;
    e.folder = folder;
    stack.push_back(std::move(e));
    show_searching(folder);
}

bool has_dir_ext(const std::string &name)
{
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".DIR") == 0;
}

// The next project folder of the listing, or the walk for sub-folders.
void next_project(SEARCHENT &e)
{
    while (e.next < e.listing.size() && !e.listing[e.next].is_dir) e.next++;
    if (e.next >= e.listing.size()) {
        e.listing.clear();
        e.phase = PHASE_FOLDERS;
        e.step = STEP_START;
        return;
    }
    e.project = e.folder + "/" + e.listing[e.next++].name;
    e.step = STEP_NAME;
}

int hdrvals_contain(const std::string &project)
{
    std::string bytes;
    std::string path;
    if (!pl_find_path(project + "/MULT.H80", &path) || !pl_read_file(path, &bytes)) return 0;
    for (size_t off = 2; off + HDRREC_SIZE <= bytes.size(); off += HDRREC_SIZE) {
        HDRREC rec;
        hdrrec_decode((const unsigned char *)bytes.data() + off, &rec);
        // the whole value text, up to 32 characters
        if (rec.cont == '0' && text_contains(rec.value, search_string)) return 1;
    }
    return 0;
}

int projfile_contains(const std::string &project, const char *file)
{
    std::string path;
    return pl_find_path(project + "/" + file, &path) && file_contains(path.c_str(), search_string);
}

int criterion_hit(const SEARCHENT &e)
{
    switch (e.step) {
    case STEP_NAME: {
        if (!search_doname) return 0;
        std::string name = e.project.substr(e.project.rfind('/') + 1);
        // The name as the user reads it, in the code page of the typed text.
        return text_contains(pl_shown_name(name.substr(0, name.size() - 4)).c_str(), search_string);
    }
    case STEP_HDRVALS: return search_dohdrvals && hdrvals_contain(e.project);
    case STEP_HDRNOTES:
        if (!search_dohdrnotes) return 0;
        for (int i = 1; i <= 5; i++) {
            char file[16];
            snprintf(file, sizeof file, "HDRNOTE%d.TXT", i);
            if (projfile_contains(e.project, file)) return 1;
        }
        return 0;
    case STEP_COMMENTS: return search_doprojcomments && projfile_contains(e.project, "COMMENTS.TXT");
    }
    return 0;
}

void found(const std::string &project)
{
    std::string path = project.substr(0, project.size() - 4);
    results.insert(std::upper_bound(results.begin(), results.end(), path), path);
    searchdlg_found(path.c_str());
}

// One unit of work on the top entry.
void unit()
{
    SEARCHENT &e = stack.back();
    if (e.phase == PHASE_PROJECTS) {
        if (e.step == STEP_START) {
            // a folder that cannot be listed counts as empty
            pl_list_dir(e.folder, "*.DIR", &e.listing);
            e.next = 0;
            next_project(e);
        } else if (e.step == STEP_NEXT) {
            next_project(e);
        } else if (criterion_hit(e)) {
            found(e.project);
            e.step = STEP_NEXT;
        } else {
            e.step++;
        }
        return;
    }
    if (!search_dosubdirs) {
        stack.pop_back();
        return;
    }
    if (e.step == STEP_START) {
        pl_list_dir(e.folder, "*", &e.listing);
        e.next = 0;
        e.step = 1;
    }
    while (e.next < e.listing.size() && (!e.listing[e.next].is_dir || has_dir_ext(e.listing[e.next].name)))
        e.next++;
    if (e.next >= e.listing.size()) {
        stack.pop_back();
        return;
    }
    std::string sub = e.folder + "/" + e.listing[e.next++].name;
    push_folder(sub);  // e may move: nothing of it is used after this
}

void free_state()
{
    stack.clear();
    visited.clear();
    have_state = false;
}

void begin()
{
    free_state();
    have_state = true;
    results.clear();
    searchdlg_clear();
    push_folder(norm_dirslash(search_path));
}

bool queue_pending()
{
    MSG m;
    return pl_peek_message(&m, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

DWORD idle_start;
int budget_pending()
{
    return queue_pending() || pl_get_tick_count() - idle_start >= 10 ? 1 : 0;
}

}  // namespace

int text_contains(const char *text, const char *pattern)
{
    if (!text || !pattern || !*text || !*pattern) return 0;
    for (const char *t = text; *t; t++) {
        const char *a = t, *p = pattern;
        while (*a && *p && toupper((unsigned char)*a) == toupper((unsigned char)*p)) a++, p++;
        if (!*p) return 1;
    }
    return 0;
}

int file_contains(const char *path, const char *pattern)
{
    if (!pattern || !*pattern) return 0;
    std::string bytes;
    if (!pl_read_file(path, &bytes)) return 0;
    size_t n = strlen(pattern);
    auto same = [](char a, char b) { return toupper((unsigned char)a) == toupper((unsigned char)b); };
    return std::search(bytes.begin(), bytes.end(), pattern, pattern + n, same) != bytes.end() ? 1 : 0;
}

void start_search()
{
    free_state();
    searching = 1;
}

int ret_searching() { return searching; }

int search_steps(int (*pending)(void))
{
    if (!searching) return 0;
    if (!have_state) begin();
    int units = 0;
    while (!stack.empty()) {
        unit();
        units++;
        if (pending()) break;
    }
    if (stack.empty()) {
        free_state();
        searching = 0;
        set_status(counted("Done searching.", (int)results.size()));
    }
    return units;
}

void dosearch()
{
    idle_start = pl_get_tick_count();
    search_steps(search_pendinghook ? search_pendinghook : budget_pending);
    // Stopped by the clock with no event waiting: the loop would wait, so
    // it is woken to come back with its next idle notification.
    if (searching && !search_pendinghook && !queue_pending()) pl_wake_queue();
}

void stop_search()
{
    free_state();
    searching = 0;
    set_status(counted("Search stopped.", (int)results.size()));
}

const std::vector<std::string> &search_results() { return results; }
const char *search_status() { return status.c_str(); }
int search_count() { return (int)results.size(); }
