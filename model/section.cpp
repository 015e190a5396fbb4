#include "model/section.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <unordered_map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "model/enclosing.h"
#include "model/folderlist.h"
#include "model/textcopy.h"
#include "model/header.h"
#include "model/lebytes.h"
#include "model/ltrfile.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/shapefile.h"
#include "model/viewstate.h"
#include "services/msgbox.h"
#include "services/settings.h"

char cur_section[SEC_NAMELEN + 1] = "FILE00";
int sect_stack_top = -1;
int crik_cache_valid = 0;
SEC_LIST *sec_list = nullptr;

namespace {

char sect_stack[SECT_STACKSIZE][SEC_NAMELEN + 1];
static_assert((int)SECT_STACKSIZE == (int)SHP_PARKSLOTS, "a parking slot for every stack position");
SEC_LIST *sec_tail = nullptr;
int sec_n = 0;
HELDFILE sec_held = {-1, "", {}};

void copy_name(char *dst, const char *src)
{
    strcpy_max(src ? src : "", dst, SEC_NAMELEN);
}

bool is_live(const SECREC *r) { return !(r->flags & SEC_DELETED); }

// What walks and look-ups need, kept beside the list and changed with it:
// the nodes by index, the next live record of each, and the live records
// by file name, by name, by trimmed name and by the links that lead to
// them. Names are folded as strcasecmp compares them.
std::string fold(const char *s)
{
    std::string out(s);
    for (char &c : out) c = (char)tolower((unsigned char)c);
    return out;
}

// The automatic names taken, as a bit per candidate in the order they are
// tried, with a summary bit per full word: the first free one in a few steps.
struct NAMEBITS {
    std::vector<int> count;
    std::vector<uint64_t> words, full;
    int first;
    NAMEBITS(int n, int first_candidate)
        : count(n, 0), words((n + 63) / 64, 0), full((words.size() + 63) / 64, 0), first(first_candidate)
    {
        for (int k = 0; k < first; k++) change(k, 1);
    }
    void change(int k, int by)
    {
        int was = count[k] > 0;
        count[k] += by;
        int now = count[k] > 0;
        if (was == now) return;
        uint64_t &w = words[k / 64];
        if (now) w |= 1ull << (k % 64);
        else w &= ~(1ull << (k % 64));
        uint64_t &f = full[k / 64 / 64];
        if (~w == 0) f |= 1ull << (k / 64 % 64);
        else f &= ~(1ull << (k / 64 % 64));
    }
    // The first candidate not taken, or -1.
    int first_free() const
    {
        for (size_t f = 0; f < full.size(); f++) {
            if (~full[f] == 0) continue;
            size_t w = f * 64 + (size_t)__builtin_ctzll(~full[f]);
            if (w >= words.size()) return -1;
            int k = (int)(w * 64) + __builtin_ctzll(~words[w]);
            return k < (int)count.size() ? k : -1;
        }
        return -1;
    }
    void clear()
    {
        std::fill(count.begin(), count.end(), 0);
        std::fill(words.begin(), words.end(), 0);
        std::fill(full.begin(), full.end(), 0);
        for (int k = 0; k < first; k++) change(k, 1);
    }
};

enum { LETTER_NAMES = 26 + 26 * 26 + 26 * 26 * 26 };

struct KEYS {
    bool live = false;
    char raw_file[SEC_NAMELEN + 1] = "", raw_name[SEC_NAMELEN + 1] = "";
    std::string file, name;
    int trimmed_letter = -1, trimmed_number = -1;
    std::string trimmed;
    int16_t child = -1, next = -1;
};

struct SECINDEX {
    std::vector<SEC_LIST *> nodes;
    std::vector<KEYS> keys;
    int live_n = 0;
    // The first live index at or after each index (-1 none), built again
    // at the next walk after a record became live or was erased.
    std::vector<int> first_live;
    bool first_live_valid = false;
    std::unordered_map<std::string, std::set<int>> by_file, by_name;
    std::map<std::string, int> by_trimmed;
    std::map<int, std::set<int>> by_child, by_next;
    // Counts the changes of tree links (see links_change): what was learnt
    // of the tree holds while this stands still.
    unsigned links_gen = 0;
    NAMEBITS letters{LETTER_NAMES, 0};
    // Candidates 1 and up; 0 is no candidate and counts as taken.
    NAMEBITS numbers{MAX_STORE_RECORDS + 1, 1};
};
SECINDEX idx;

// The child appended last and its parent: hanging many sections under one
// parent need not walk its children for each, while no link moved since.
struct LASTCHILD {
    int parent = -1, child = -1;
    unsigned gen = 0;
};
LASTCHILD last_appended;

// Record i's child or next link is about to change. A parent's own next
// link is not among its children: the child appended last stays known
// across it (a new section waits after the root until it is hung under it).
void links_change(int i, bool child, bool next)
{
    if (child || (next && i != last_appended.parent)) idx.links_gen++;
}

// Letter k of the candidates as a folded name byte.
int letter_of(unsigned char c)
{
    for (int k = 0; k < 26; k++)
        if ((unsigned char)tolower('A' + k) == c) return k;
    return -1;
}

// The place of a folded trimmed name among the letter names A..ZZZ, -1 when
// it is none of them.
int letter_ordinal(const std::string &t)
{
    if (t.empty() || t.size() > 3) return -1;
    int v = 0, base = t.size() == 1 ? 0 : (t.size() == 2 ? 26 : 26 + 26 * 26);
    for (char c : t) {
        int k = letter_of((unsigned char)c);
        if (k < 0) return -1;
        v = v * 26 + k;
    }
    return base + v;
}

// The number a folded trimmed name writes as "%d", -1 when it is none.
int number_ordinal(const std::string &t)
{
    if (t.empty() || t.size() > 5 || t[0] == '0') return -1;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v <= MAX_STORE_RECORDS ? v : -1;
}

void drop_from(std::unordered_map<std::string, std::set<int>> &m, const std::string &k, int i)
{
    auto it = m.find(k);
    if (it == m.end()) return;
    it->second.erase(i);
    if (it->second.empty()) m.erase(it);
}

void drop_link(std::map<int, std::set<int>> &m, int target, int i)
{
    if (target < 0) return;
    auto it = m.find(target);
    if (it == m.end()) return;
    it->second.erase(i);
    if (it->second.empty()) m.erase(it);
}

// The record i by the links that lead from it.
void key_links(const KEYS &k, int i)
{
    if (k.child >= 0) idx.by_child[k.child].insert(i);
    if (k.next >= 0) idx.by_next[k.next].insert(i);
}

void unkey_links(const KEYS &k, int i)
{
    drop_link(idx.by_child, k.child, i);
    drop_link(idx.by_next, k.next, i);
}

// The names keyed are still the record's.
bool names_hold(const SECREC &r, const KEYS &k)
{
    return strncmp(r.name, k.raw_name, sizeof k.raw_name) == 0 && strncmp(r.file, k.raw_file, sizeof k.raw_file) == 0;
}

void unkey(int i)
{
    KEYS &k = idx.keys[i];
    if (!k.live) return;
    idx.live_n--;
    idx.first_live_valid = false;
    drop_from(idx.by_file, k.file, i);
    drop_from(idx.by_name, k.name, i);
    auto t = idx.by_trimmed.find(k.trimmed);
    if (t != idx.by_trimmed.end() && --t->second <= 0) idx.by_trimmed.erase(t);
    if (k.trimmed_letter >= 0) idx.letters.change(k.trimmed_letter, -1);
    if (k.trimmed_number >= 0) idx.numbers.change(k.trimmed_number, -1);
    unkey_links(k, i);
    k = KEYS();
}

void key(int i)
{
    const SECREC &r = idx.nodes[i]->rec;
    KEYS &k = idx.keys[i];
    if (!is_live(&r)) return;
    k.live = true;
    char name[SEC_NAMELEN + 1], file[SEC_NAMELEN + 1], trimmed[SEC_NAMELEN + 1];
    le_gettext((const unsigned char *)r.name, name, sizeof name);
    le_gettext((const unsigned char *)r.file, file, sizeof file);
    // As section_exists compares: trimmed, upper case, then without case.
    memcpy(trimmed, name, strlen(name) + 1);
    trim_blanks(trimmed);
    for (char *c = trimmed; *c; c++) *c = (char)toupper((unsigned char)*c);
    memcpy(k.raw_file, r.file, sizeof k.raw_file);
    memcpy(k.raw_name, r.name, sizeof k.raw_name);
    k.file = fold(file);
    k.name = fold(name);
    k.trimmed = fold(trimmed);
    k.trimmed_letter = letter_ordinal(k.trimmed);
    k.trimmed_number = number_ordinal(k.trimmed);
    k.child = r.child;
    k.next = r.next;
    idx.live_n++;
    idx.first_live_valid = false;
    idx.by_file[k.file].insert(i);
    idx.by_name[k.name].insert(i);
    idx.by_trimmed[k.trimmed]++;
    if (k.trimmed_letter >= 0) idx.letters.change(k.trimmed_letter, 1);
    if (k.trimmed_number >= 0) idx.numbers.change(k.trimmed_number, 1);
    key_links(k, i);
}

// Whether record i keys as it did: only its names, links and being live
// are keyed, not its extents, which change with every point added.
bool keys_hold(int i)
{
    const SECREC &r = idx.nodes[i]->rec;
    const KEYS &k = idx.keys[i];
    if (!k.live || !is_live(&r)) return k.live == is_live(&r);
    return r.child == k.child && r.next == k.next && names_hold(r, k);
}

// Record i changed in memory: its keys follow.
void rekey(int i)
{
    if (keys_hold(i)) return;
    const SECREC &r = idx.nodes[i]->rec;
    KEYS &k = idx.keys[i];
    if (k.live && is_live(&r) && names_hold(r, k)) {
        // Only a link moved, as when a section is hung in the tree: the
        // names stay keyed.
        unkey_links(k, i);
        k.child = r.child;
        k.next = r.next;
        key_links(k, i);
        return;
    }
    bool was = idx.keys[i].live, valid = idx.first_live_valid;
    unkey(i);
    key(i);
    if (idx.keys[i].live == was) idx.first_live_valid = valid;
}

int first_live_from(int i)
{
    if (!idx.first_live_valid) {
        int n = (int)idx.nodes.size();
        idx.first_live.assign(n + 1, -1);
        for (int k = n - 1; k >= 0; k--) idx.first_live[k] = idx.keys[k].live ? k : idx.first_live[k + 1];
        idx.first_live_valid = true;
    }
    return i >= 0 && i < (int)idx.first_live.size() ? idx.first_live[i] : -1;
}

void index_clear()
{
    idx.nodes.clear();
    idx.keys.clear();
    idx.live_n = 0;
    idx.first_live.clear();
    idx.first_live_valid = false;
    idx.by_file.clear();
    idx.by_name.clear();
    idx.by_trimmed.clear();
    idx.by_child.clear();
    idx.by_next.clear();
    idx.links_gen++;
    idx.letters.clear();
    idx.numbers.clear();
}

// The nodes side by side in blocks, in file order, so that a walk reads
// memory in order; only the last is ever given back before the whole list.
struct NODEPOOL {
    enum { BLOCK = 256 };
    std::vector<SEC_LIST *> blocks;
    size_t used = 0;
    SEC_LIST *take()
    {
        if (used / BLOCK >= blocks.size()) {
            SEC_LIST *b = (SEC_LIST *)malloc(sizeof(SEC_LIST) * BLOCK);
            if (!b) return nullptr;
            blocks.push_back(b);
        }
        SEC_LIST *n = &blocks[used / BLOCK][used % BLOCK];
        used++;
        return n;
    }
    void give_back_last() { used--; }
    void clear()
    {
        for (SEC_LIST *b : blocks) free(b);
        blocks.clear();
        used = 0;
    }
};
NODEPOOL pool;

SEC_LIST *sec_node(int index)
{
    if (index < 0 || index >= sec_n || index >= (int)idx.nodes.size()) return nullptr;
    return idx.nodes[index];
}

SEC_LIST *sec_append(const SECREC *rec)
{
    SEC_LIST *n = pool.take();
    if (!n) return nullptr;
    n->rec = *rec;
    n->next = nullptr;
    if (rec->child != -1 || rec->next != -1) idx.links_gen++;
    if (sec_tail) sec_tail->next = n;
    else sec_list = n;
    sec_tail = n;
    sec_n++;
    idx.nodes.push_back(n);
    idx.keys.emplace_back();
    key((int)idx.nodes.size() - 1);
    return n;
}

void sec_droplast()
{
    if (!sec_list) return;
    idx.links_gen++;
    int last = (int)idx.nodes.size() - 1;
    if (last >= 0) {
        unkey(last);
        idx.nodes.pop_back();
        idx.keys.pop_back();
    }
    pool.give_back_last();
    if (sec_list == sec_tail) {
        sec_list = sec_tail = nullptr;
        sec_n = 0;
        return;
    }
    SEC_LIST *n = last >= 1 ? idx.nodes[last - 1] : sec_list;
    n->next = nullptr;
    sec_tail = n;
    sec_n--;
}

// The first live record of a set of indexes (file order).
SEC_LIST *first_of(const std::unordered_map<std::string, std::set<int>> &m, const std::string &k)
{
    auto it = m.find(k);
    if (it == m.end() || it->second.empty()) return nullptr;
    return sec_node(*it->second.begin());
}

// Cuts, in memory only, every tree link that leaves the list or would let
// a walk meet a record twice; 1 when something was cut.
int check_links(std::vector<SEC_LIST *> &nodes)
{
    int n = (int)nodes.size(), cut = 0;
    for (SEC_LIST *p : nodes) {
        if (p->rec.next < -1 || p->rec.next >= n) p->rec.next = -1, cut = 1;
        if (p->rec.child < -1 || p->rec.child >= n) p->rec.child = -1, cut = 1;
    }
    if (n == 0) return cut;
    // From the root every record is met at most once. Records the root does
    // not reach (deleted ones keep old links) may point into the tree but
    // not at each other twice.
    std::vector<int> seen(n, 0);
    std::vector<int> todo;
    int pass = 1;
    for (int start = 0; start < n; start++) {
        if (seen[start]) continue;
        seen[start] = pass;
        todo.push_back(start);
        while (!todo.empty()) {
            int i = todo.back();
            todo.pop_back();
            int16_t *links[2] = {&nodes[i]->rec.child, &nodes[i]->rec.next};
            for (int16_t *l : links) {
                if (*l < 0) continue;
                if (seen[*l] == pass || (pass == 1 && seen[*l])) {
                    *l = -1;
                    cut = 1;
                } else if (!seen[*l]) {
                    seen[*l] = pass;
                    todo.push_back(*l);
                }
            }
        }
        pass++;
    }
    return cut;
}


SEC_LIST *last_child(int parent, const SEC_LIST *p)
{
    const LASTCHILD &h = last_appended;
    SEC_LIST *last = h.parent == parent && h.gen == idx.links_gen ? sec_node(h.child) : nullptr;
    if (last && last->rec.next == -1) return last;
    last = sec_node(p->rec.child);
    for (int steps = 0; last && last->rec.next != -1 && steps < sec_n; steps++) last = sec_node(last->rec.next);
    return last;
}

// Links child as the last child of parent (both written).
int append_child(SECREC *parent, SECREC *child)
{
    SEC_LIST *p = sec_node(parent->index);
    if (!p) return 0;
    int ok;
    if (p->rec.child == -1) {
        SECREC r = p->rec;
        r.child = child->index;
        ok = s_put_rec(parent->index, &r) == SECREC_SIZE;
        *parent = p->rec;
    } else {
        SEC_LIST *last = last_child(parent->index, p);
        if (!last) return 0;
        SECREC r = last->rec;
        r.next = child->index;
        ok = s_put_rec(r.index, &r) == SECREC_SIZE;
    }
    SEC_LIST *c = sec_node(child->index);
    last_appended = LASTCHILD();
    if (ok && c && c->rec.next == -1) last_appended = {parent->index, child->index, idx.links_gen};
    return ok;
}

// Links rec as the last sibling of anchor.
int append_sibling(SECREC *anchor, SECREC *rec)
{
    SEC_LIST *a = sec_node(anchor->index);
    if (!a) return 0;
    SEC_LIST *last = a;
    for (int steps = 0; last->rec.next != -1 && steps < sec_n; steps++) {
        SEC_LIST *nx = sec_node(last->rec.next);
        if (!nx) break;
        last = nx;
    }
    SECREC r = last->rec;
    r.next = rec->index;
    int ok = s_put_rec(r.index, &r) == SECREC_SIZE;
    if (last == a) *anchor = a->rec;
    return ok;
}

}  // namespace

int sec_count() { return sec_n; }

int sec_livecount() { return idx.live_n; }

void seclists_reindex()
{
    // The nodes as the list holds them, whoever linked them.
    index_clear();
    sec_n = 0;
    sec_tail = nullptr;
    for (SEC_LIST *n = sec_list; n; n = n->next) {
        idx.nodes.push_back(n);
        idx.keys.emplace_back();
        sec_tail = n;
        sec_n++;
    }
    for (int i = 0; i < sec_n; i++) key(i);
    inf_reindex();
}

int sec_name_taken(const char *name)
{
    return idx.by_trimmed.count(fold(name)) ? 1 : 0;
}

int sec_named(const char *name) { return first_of(idx.by_name, fold(name)) ? 1 : 0; }

int sec_first_free_autoname(int numeric, int most, char *out)
{
    out[0] = '\0';
    if (numeric) {
        int k = idx.numbers.first_free();
        if (k < 1 || k > most) return 0;
        snprintf(out, SEC_NAMELEN + 1, "%d", k);
        return 1;
    }
    int k = idx.letters.first_free();
    if (k < 0) return 0;
    int len = k < 26 ? 1 : (k < 26 + 26 * 26 ? 2 : 3);
    int v = k - (len == 1 ? 0 : (len == 2 ? 26 : 26 + 26 * 26));
    for (int i = len - 1; i >= 0; i--) {
        out[i] = (char)('A' + v % 26);
        v /= 26;
    }
    out[len] = '\0';
    return 1;
}

int s_append_child(SECREC *parent, SECREC *child) { return append_child(parent, child); }

// ---- The current section and its stack ----

void (*open_storefile_hook)(const char *name, int type) = nullptr;

int sect_filename_ok(const char *file, const char *section)
{
    int ok = file[0] != '\0';
    for (const char *c = file; *c && ok; c++) ok = isalnum((unsigned char)*c) || *c == '_' || *c == '-';
    if (ok) return 1;
    auto shown = [](const char *t) {
        std::string out;
        for (; *t; t++) out += (unsigned char)*t < 0x20 || *t == 0x7f ? '?' : *t;
        return out;
    };
    std::string key = std::string("badname|") + file;
    char text[200];
    if (section)
        snprintf(text, sizeof text,
                 "WARNING: The file name of section %.40s is damaged (\"%.40s\" in FILE00.S80); the section "
                 "stays listed without its shape.",
                 shown(section).c_str(), shown(file).c_str());
    else
        snprintf(text, sizeof text, "ERROR(open_storefile): Bad file name %.40s.", shown(file).c_str());
    store_report_once(key.c_str(), text);
    return 0;
}

int open_storefile(const char *name, int type, int mode)
{
    if (open_storefile_hook) open_storefile_hook(name, type);
    char fname[64], path[STORE_PATHLEN];
    // Section and letter-scheme names come from the project's files: one
    // that names another folder, or no file at all, opens nothing.
    if (type == 0 && !sect_filename_ok(name, nullptr)) return -1;
    if (type == 5 && strpbrk(name, "/\\")) {
        char text[128];
        snprintf(text, sizeof text, "ERROR(open_storefile): Bad file name %.40s.", name);
        error_box(text);
        return -1;
    }
    switch (type) {
    case 0: {
        // Names the program creates are upper case.
        size_t n = strnlen(name, 20);
        for (size_t i = 0; i < n; i++) fname[i] = (char)toupper((unsigned char)name[i]);
        memcpy(fname + n, ".R80", 5);
        return f_open(fname, strcasecmp(name, "FILE00") == 0 ? 1 : -1);
    }
    case 4:
        if (strcasecmp(name, "DEFMULT") == 0) {
            if (!prog_filepath("DEFMULT.H80", path, sizeof path)) return -1;
        } else if (!proj_filepath("MULT.H80", path, sizeof path)) {
            return -1;
        }
        return h_open(path);
    case 5: {
        // A scheme name may be as long as a file name: never cut it, which
        // would open another scheme.
        char lname[LTR_NAMELEN + 8];
        snprintf(lname, sizeof lname, "%s.L80", name);
        return l_opn(lname, mode);
    }
    default:
        return -1;
    }
}

void close_storefile(int type)
{
    if (type == 0) f_cls();
    else if (type == 4) h_cls();
    else if (type == 5) l_cls();
}

int fd_push(const char *name)
{
    if (sect_stack_top < 0) sect_stack_top = -1;
    if (sect_stack_top + 1 >= SECT_STACKSIZE) {
        error_box("ERROR(fd_push): No room on stack!");
        return 0;
    }
    sect_stack_top++;
    copy_name(sect_stack[sect_stack_top], name);
    f_unpark(sect_stack_top, 0);
    return 1;
}

namespace {
int *popped_parked = nullptr; // set by leave_sect: take the parked file back
}

int fd_pop(char *out)
{
    if (sect_stack_top >= SECT_STACKSIZE) sect_stack_top = SECT_STACKSIZE - 1;
    if (sect_stack_top < 0) {
        error_box("ERROR(fd_pop): Stack is empty!");
        return 0;
    }
    copy_name(out, sect_stack[sect_stack_top]);
    // A file parked at this position is closed unless leave_sect takes it back.
    if (popped_parked) *popped_parked = f_unpark(sect_stack_top, 1);
    else f_unpark(sect_stack_top, 0);
    sect_stack_top--;
    return 1;
}

int enter_sect(int nopush, const char *name)
{
    SECREC rec;
    char target[SEC_NAMELEN + 1];
    copy_name(target, name);
    // Only the root or a section of the list has a shape file to open.
    if (!find_sect(target, &rec, 1) && strcasecmp(target, "FILE00") != 0) return 0;
    crik_cache_valid = 0;
    if (!nopush && !fd_push(cur_section)) return 0;
    // The file left is kept open and read for the way back.
    if (nopush || !f_park(sect_stack_top)) close_storefile(0);
    copy_name(cur_section, target);
    open_storefile(cur_section, 0, 0);
    return 1;
}

int leave_sect(int nopop)
{
    close_storefile(0);
    crik_cache_valid = 0;
    if (!nopop) {
        char name[SEC_NAMELEN + 1];
        int fd = -1;
        popped_parked = &fd;
        int popped = fd_pop(name);
        popped_parked = nullptr;
        if (popped) {
            copy_name(cur_section, name);
            if (fd < 0) open_storefile(cur_section, 0, 0);
        }
    }
    return 0;
}

int reopen_cursect(int value)
{
    if (!proj_open) return value;
    char name[SEC_NAMELEN + 1];
    copy_name(name, cur_section);
    return enter_sect(1, name);
}

// ---- The section list ----

int s_open()
{
    char path[STORE_PATHLEN];
    if (!proj_filepath("FILE00.S80", path, sizeof path)) return -1;
    return rec_open(path);
}

int s_crt()
{
    char path[STORE_PATHLEN];
    int fd = proj_filepath("FILE00.S80", path, sizeof path) ? rec_create(path) : -1;
    if (fd < 0 || !rec_close(fd)) {
        error_box("ERROR(s_crt): Could not create SEC file.");
        return 0;
    }
    // The file is new and empty: so is its mirror.
    free_seclist();
    SECREC root;
    memset(&root, 0, sizeof root);
    root.kind = SECT_REGULAR;
    copy_name(root.name, "PROJECT");
    copy_name(root.file, cur_section);
    return s_add_rec(nullptr, 2, &root) == 0;
}

int readin_sec(int fd)
{
    free_seclist();
    store_forget_reports();
    if (fd < 0) return 0;
    RECFILE file = {RECFILE_CLOSED, nullptr, 0, 0};
    if (!rf_load(&file, fd)) {
        error_box("ERROR(readin_sec): SEC file is damaged.");
        return 1;
    }
    unsigned char buf[SECREC_SIZE];
    int damaged = 0;
    std::vector<SEC_LIST *> nodes;
    for (long i = 0;; i++) {
        int got = rf_read(&file, i * SECREC_SIZE, buf, SECREC_SIZE);
        if (got != SECREC_SIZE) {
            if (got != 0) damaged = 1; // a torn last record or a read error
            break;
        }
        if (i >= MAX_STORE_RECORDS) {
            damaged = 1;
            break;
        }
        SECREC rec;
        secrec_decode(buf, &rec);
        if (rec.index != i) {
            // The own index is where the record is written back.
            rec.index = (int16_t)i;
            damaged = 1;
        }
        SEC_LIST *n = sec_append(&rec);
        if (!n) {
            rf_release(&file);
            error_box("ERROR(readin_sec): Could not allocate memory!");
            return 0;
        }
        nodes.push_back(n);
    }
    rf_release(&file);
    if (check_links(nodes)) damaged = 1;
    seclists_reindex();
    if (damaged) error_box("ERROR(readin_sec): SEC file is damaged.");
    return 1;
}

void free_seclist()
{
    // The list is read again or made anew: its file with it.
    held_drop(&sec_held);
    pool.clear();
    sec_list = sec_tail = nullptr;
    sec_n = 0;
    index_clear();
    // Look-ups in the next list report afresh.
    store_command_begins();
}

namespace {
int add_rec(SECREC *anchor, int mode, SECREC *rec, int keepinf)
{
    if (sec_n >= MAX_STORE_RECORDS) {
        error_box("ERROR(s_add_rec): SEC file is full.");
        return 1;
    }
    int n = sec_n;
    rec->index = (int16_t)n;
    rec->next = -1;
    rec->child = -1;
    rec->xmin = rec->ymin = rec->xmax = rec->ymax = -1.0;
    rec->flags = SEC_CHANGED;
    int infindex = rec->infindex;
    rec->infindex = 0;
    if (mode == 2) rec->kind = SECT_REGULAR;
    if (!sec_append(rec)) {
        error_box("ERROR(s_add_rec): Couldn't allocate memory for SEC_LIST!");
        return 1;
    }
    if (keepinf) {
        rec->infindex = (int16_t)infindex;
    } else if (mode != 2) {
        // Every new section starts with the project's roof properties.
        INFREC inf;
        if (i_get_rec(0, &inf) != INFREC_SIZE) infrec_default(&inf);
        int k = addto_inflist(&inf);
        if (k < 0) {
            error_box("ERROR(s_add_rec): Couldn't allocate memory for INF list!");
            sec_droplast();
            return 1;
        }
        if (i_put_rec(k, &inf) != INFREC_SIZE) {
            inf_droplast();
            sec_droplast();
            return 1;
        }
        rec->infindex = (int16_t)k;
    }
    if (s_put_rec(n, rec) != SECREC_SIZE) {
        if (mode != 2 && !keepinf) inf_droplast();
        sec_droplast();
        return 1;
    }
    int ok = 1;
    if (mode == 0) ok = append_child(anchor, rec);
    else if (mode == 1) ok = append_sibling(anchor, rec);
    return ok ? 0 : 1;
}
}  // namespace

int s_add_rec(SECREC *anchor, int mode, SECREC *rec) { return add_rec(anchor, mode, rec, 0); }

int s_restage_rec(SECREC *rec)
{
    SECREC root;
    if (s_get_rec(0, &root) != SECREC_SIZE) return 1;
    return add_rec(&root, 1, rec, 1);
}

int s_put_rec(int index, const SECREC *rec)
{
    if (index == -1) return -1;
    SEC_LIST *n = sec_node(index);
    if (!n) {
        char text[128];
        snprintf(text, sizeof text, "ERROR(s_put_rec): Record %d is outside the SEC file.", index);
        error_box(text);
        return -1;
    }
    links_change(index, n->rec.child != rec->child, n->rec.next != rec->next);
    n->rec = *rec;
    rekey(index);
    char path[STORE_PATHLEN];
    unsigned char buf[SECREC_SIZE];
    secrec_encode(rec, buf);
    int ok = proj_filepath("FILE00.S80", path, sizeof path)
                 ? held_write(&sec_held, path, (long)index * SECREC_SIZE, buf, SECREC_SIZE)
                 : -1;
    if (ok < 0) error_box("ERROR(s_put_rec): Could not open SEC file.");
    else if (!ok) error_box("ERROR(s_put_rec): Could not write SEC file.");
    return ok == 1 ? SECREC_SIZE : -1;
}

void s_write_held() { held_flush(&sec_held); }

int s_get_rec(int index, SECREC *out)
{
    SEC_LIST *n = sec_node(index);
    if (!n) return -1;
    *out = n->rec;
    return SECREC_SIZE;
}

int s_first_rec(SECREC *out)
{
    int i = first_live_from(0);
    if (i < 0) return -1;
    *out = idx.nodes[i]->rec;
    return 1;
}

int s_next_rec(SECREC *rec)
{
    int at = rec->index;
    if (!sec_node(at)) return -1;
    int i = first_live_from(at + 1);
    if (i < 0) return -1;
    *rec = idx.nodes[i]->rec;
    return 0;
}

namespace {
// From link, the first live record along next links (deleted ones passed over).
int live_along(int link, SECREC *rec)
{
    for (int steps = 0; link != -1 && steps <= sec_n; steps++) {
        SEC_LIST *n = sec_node(link);
        if (!n) return -1;
        if (is_live(&n->rec)) {
            *rec = n->rec;
            return SECREC_SIZE;
        }
        link = n->rec.next;
    }
    return -1;
}
}  // namespace

int s_next_sibling(SECREC *rec) { return live_along(rec->next, rec); }

int s_first_child(SECREC *rec) { return live_along(rec->child, rec); }

int s_find_parent(int index, SECREC *out)
{
    if (index < 0) return -1;
    auto c = idx.by_child.find(index);
    if (c != idx.by_child.end() && !c->second.empty()) {
        *out = idx.nodes[*c->second.begin()]->rec;
        return 0;
    }
    auto n = idx.by_next.find(index);
    if (n != idx.by_next.end() && !n->second.empty()) {
        *out = idx.nodes[*n->second.begin()]->rec;
        return 1;
    }
    return -1;
}

int s_del_rec(const char *file)
{
    SECREC rec;
    if (!find_sect(file, &rec, 0)) return 0;
    rec.flags |= SEC_DELETED;
    return s_put_rec(rec.index, &rec) == SECREC_SIZE;
}

int ret_sect(const char *name, SECREC *out)
{
    if (SEC_LIST *n = first_of(idx.by_name, fold(name))) {
        *out = n->rec;
        return 1;
    }
    char text[128];
    snprintf(text, sizeof text, "ERROR(ret_sect): Section %.40s does not exist.", name);
    error_box(text);
    return 0;
}

int find_sect(const char *file, SECREC *out, int report)
{
    if (SEC_LIST *n = first_of(idx.by_file, fold(file))) {
        *out = n->rec;
        return 1;
    }
    if (report == 1) {
        // A damaged list meets the same missing section at every look-up.
        char text[128];
        snprintf(text, sizeof text, "ERROR(find_sect): Section %.40s does not exist.", file);
        std::string key = "find_sect|" + fold(file);
        store_report_once_per_command(key.c_str(), text);
    }
    return 0;
}

int place_sect(SECREC *rec, const char *parent_name)
{
    SECREC root, parent;
    if (s_get_rec(0, &root) != SECREC_SIZE) return 0;
    if (root.child == -1) {
        // The project's first section is always a regular one.
        rec->kind = SECT_REGULAR;
        if (s_put_rec(rec->index, rec) != SECREC_SIZE) return 0;
        root.child = rec->index;
        return s_put_rec(0, &root) == SECREC_SIZE;
    }
    if (rec->kind == SECT_REGULAR) parent = root;
    else if (parent_name ? !ret_sect(parent_name, &parent) : !deepest_enclosing(rec, &parent)) return 0;
    return append_child(&parent, rec);
}

int place_takesparent(const SECREC *rec)
{
    SECREC root;
    return s_get_rec(0, &root) == SECREC_SIZE && root.child != -1 && rec->kind != SECT_REGULAR;
}

void mark_sect_changed(int on)
{
    SECREC rec;
    if (!find_sect(cur_section, &rec, 0)) return;
    if (on == 1) {
        rec.flags |= SEC_CHANGED;
        set_fullredraw(1);
    } else {
        rec.flags &= (uint8_t)~SEC_CHANGED;
    }
    s_put_rec(rec.index, &rec);
}

void mark_parent_changed()
{
    set_fullredraw(1);
    SECREC rec, up;
    if (!find_sect(cur_section, &rec, 0) || rec.kind == SECT_REGULAR) return;
    int index = rec.index;
    for (int steps = 0; steps <= sec_n; steps++) {
        int r = s_find_parent(index, &up);
        if (r < 0) return;
        if (r == 0) {
            up.flags |= SEC_CHANGED;
            s_put_rec(up.index, &up);
            return;
        }
        index = up.index;
    }
}

// ---- New sections ----

namespace {
void sectfile_name(int n, char *out)
{
    if (n < 10) snprintf(out, SEC_NAMELEN + 1, "FILE0%d", n);
    else snprintf(out, SEC_NAMELEN + 1, "FILE%d", n);
}
}  // namespace

int next_sectfiles(char (*out)[SEC_NAMELEN + 1], int max)
{
    enum { MAXSECT = 499 };
    bool taken[MAXSECT + 1] = {};
    taken[0] = true;
    char dirpath[STORE_PATHLEN];
    if (proj_filepath("", dirpath, sizeof dirpath)) {
        std::vector<PL_DIRENT> ents;
        pl_list_dir(dirpath, "*.R80", &ents);
        for (const PL_DIRENT &e : ents) {
            size_t len = e.name.size();
            if (len != 10 && len != 11) continue;
            char digits[4] = {};
            memcpy(digits, e.name.c_str() + 4, len - 8);
            int n = atoi(digits);
            if (n >= 1 && n <= MAXSECT) taken[n] = true;
        }
    }
    int found = 0;
    for (int n = 1; n <= MAXSECT && found < max; n++) {
        if (taken[n]) continue;
        char name[SEC_NAMELEN + 1];
        sectfile_name(n, name);
        // A live or staged section keeps its name even while its file is missing.
        SECREC rec;
        if (find_sect(name, &rec, 0)) continue;
        copy_name(out[found++], name);
    }
    return found;
}

int next_sectfile(char *out)
{
    char name[1][SEC_NAMELEN + 1];
    if (next_sectfiles(name, 1) != 1) return 0;
    copy_name(out, name[0]);
    return 1;
}

char cur_sectname[21];

const char *giline_setsection(const char *name)
{
    int i = 0;
    for (; name && name[i] && i < 20; i++) cur_sectname[i] = (char)toupper((unsigned char)name[i]);
    cur_sectname[i] = '\0';
    return cur_sectname;
}

int create_section(const char *name, int kind, const char *given)
{
    char file[SEC_NAMELEN + 1];
    if (given) {
        copy_name(file, given);
    } else if (!next_sectfile(file)) {
        error_box("ERROR(create_section): Did not create valid filename!");
        return 0;
    }
    return create_section_file(file, name, kind);
}

int create_section_file(const char *file, const char *name, int kind)
{
    SECREC rec;
    memset(&rec, 0, sizeof rec);
    copy_name(rec.file, file);
    giline_setsection(name);
    copy_name(rec.name, name);
    rec.kind = kind == '1' ? SECT_VOID : ((kind == 'I' || kind == 'i') ? SECT_INTERIOR : SECT_REGULAR);
    SECREC root;
    if (s_get_rec(0, &root) != SECREC_SIZE) {
        error_box("ERROR(create_section): Section PROJECT does not exist.");
        return 0;
    }
    if (s_add_rec(&root, 1, &rec) != 0) return 0;

    // The new file starts with the saved view of the section open now.
    double saved[4] = {view_xmax, view_ymax, view_xmin, view_ymin};
    double p0[2], p1[2];
    if (f_get_view(0, p0) && f_get_view(1, p1)) {
        view_xmax = p0[0];
        view_ymax = p0[1];
        view_xmin = p1[0];
        view_ymin = p1[1];
    }
    shp_create_missing = 1;
    int ok = enter_sect(1, rec.file);
    shp_create_missing = 0;
    view_xmax = saved[0];
    view_ymax = saved[1];
    view_xmin = saved[2];
    view_ymin = saved[3];
    return ok && shp_fd >= 0;
}

int next_section_name(char *out)
{
    // A..Z, then AA..ZZ, then AAA..ZZZ, the first letter outermost; or the
    // numbers: the first that no section carries.
    sec_first_free_autoname(autoname_type == 1, SECT_MAXRECORDS, out);
    return 1;
}

int shp_create()
{
    if (f_ret_head(SHP_OUTLINE) != -1) {
        error_box("ERROR(shp_create): Shape aready exists!");
        return 0;
    }
    SECREC root, cur;
    if (s_first_rec(&root) != 1 || !find_sect(cur_section, &cur, 0) || strcasecmp(cur.name, root.name) == 0) {
        error_box("ERROR(shp_create): Cannot create shape for root file!");
        return 0;
    }
    // Out of the chain after the root where the new section was staged;
    // raw links, so that a deleted record in the chain is passed too.
    SECREC walk = root;
    for (int steps = 0; steps <= sec_count(); steps++) {
        if (walk.next == cur.index) {
            walk.next = cur.next;
            s_put_rec(walk.index, &walk);
            cur.next = -1;
            cur.child = -1;
            s_put_rec(cur.index, &cur);
            return 1;
        }
        if (walk.next == -1 || s_get_rec(walk.next, &walk) != SECREC_SIZE) break;
    }
    error_box("ERROR(shp_create): Couldn't find current in list!");
    return 0;
}
