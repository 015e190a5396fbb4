// The undo list and the undo folder: entries own their records and the
// snapshot files those records name.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/undo.h"
#include "platform/files.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/settings.h"

// A reference, so undo_enabled and undoredo_isenabled are one variable. While it is 0, adding an
// entry, freeing the list and making or removing the folder do nothing and return 0.
int &undo_enabled = undoredo_isenabled;
// Holds no trailing slash. An empty string means there is no undo folder, and the functions that
// unlink files test for that first.
char undo_dir[260];

// A doubly linked list from oldest to newest. undo_cursor is null while no step is undone;
// otherwise it is the oldest undone entry, and it and the newer ones wait for redo.
UNDOENTRY *undo_oldest = nullptr;
UNDOENTRY *undo_newest = nullptr;
UNDOENTRY *undo_cursor = nullptr;
int undo_count = 0;

namespace {

// Offsets of the snapshot-name fields in each kind's record.
enum {
    // Byte offsets into the packed records, so they must follow the field lists in
    // model/undorec.cpp. With 500 sections, 21-byte file names and 260-byte snapshot names,
    // SECTS_SHP is 500 * 21 + 2 * 260 = 11020, and SECTS_N is 11020 + 500 * 260 + 500 * 21 + 4 =
    // 151524.
    SECTS_SHP = 11020, SECTS_N = 151524,      // kinds 34 and 36
    MOVE_SHPB = 10500, MOVE_SHPA = 140500,    // kinds 31 and 37
    MOVE_N = 302504, STRETCH_N = 302500,
    WA_SHPB = 10504, WA_SHPA = 140504, WA_N = 303544,  // kind 40
};

// A field that would run past len is passed over. An empty field still adds an empty string, which
// plain_name turns down later.
void add_name(const unsigned char *rec, int len, long off, std::vector<std::string> *out)
{
    if (off < 0 || off + UNDO_NAMELEN > len) return;
    const char *p = (const char *)rec + off;
    out->push_back(std::string(p, strnlen(p, UNDO_NAMELEN - 1)));
}

int32_t get_i32(const unsigned char *rec, int len, long off)
{
    // An offset outside the record reads as 0, so a count taken there yields no names.
    if (off < 0 || off + 4 > len) return 0;
    return (int32_t)((uint32_t)rec[off] | (uint32_t)rec[off + 1] << 8 | (uint32_t)rec[off + 2] << 16 |
                     (uint32_t)rec[off + 3] << 24);
}

// Keeps a count within the fixed arrays: row 500 of a snapshot array would already be the start of
// the next field.
int clamp_count(int32_t n) { return n < 0 ? 0 : (n > UNDO_MAXSECTS ? UNDO_MAXSECTS : n); }

// The snapshot names a record of the kind holds, in record order.
std::vector<std::string> record_names(int kind, const unsigned char *rec, int len)
{
    std::vector<std::string> names;
    if (!rec) return names;
    switch (kind) {
    case 1: case 9: case 11: case 22:
        add_name(rec, len, 2 + UNDO_FILELEN, &names);
        add_name(rec, len, 2 + UNDO_FILELEN + UNDO_NAMELEN, &names);
        break;
    case 2: case 3: case 4: case 5: case 6: case 8: case 10: case 12: case 13: case 14: case 15:
    case 16: case 17: case 18: case 19: case 20: case 21: case 23: case 25: case 26: case 27:
    case 28: case 38: case 41:
        add_name(rec, len, UNDO_FILELEN, &names);
        add_name(rec, len, UNDO_FILELEN + UNDO_NAMELEN, &names);
        break;
    case 7: case 30: case 32: case 39:
        add_name(rec, len, 0, &names);
        add_name(rec, len, UNDO_NAMELEN, &names);
        break;
    case 29:
        for (int k = 0; k < 3; k++) add_name(rec, len, 2 * UNDO_FILELEN + k * UNDO_NAMELEN, &names);
        break;
    case 33:
        for (int k = 0; k < 6; k++) add_name(rec, len, UNDO_FILELEN + k * UNDO_NAMELEN, &names);
        break;
    case 35:
        for (int k = 0; k < 5; k++) add_name(rec, len, 2 * UNDO_FILELEN + k * UNDO_NAMELEN, &names);
        break;
    case 34: case 36: {
        add_name(rec, len, UNDO_MAXSECTS * UNDO_FILELEN, &names);
        add_name(rec, len, UNDO_MAXSECTS * UNDO_FILELEN + UNDO_NAMELEN, &names);
        int n = clamp_count(get_i32(rec, len, SECTS_N));
        for (int k = 0; k < n; k++) {
            long at = SECTS_SHP + (long)k * UNDO_NAMELEN;
            // A section the step made has its snapshot once the step is undone.
            if (kind == 36 && at < len && rec[at] == 0) continue;
            add_name(rec, len, at, &names);
        }
        break;
    }
    case 31: case 37: {
        int n = clamp_count(get_i32(rec, len, kind == 31 ? MOVE_N : STRETCH_N));
        for (int k = 0; k < n; k++) {
            add_name(rec, len, MOVE_SHPB + (long)k * UNDO_NAMELEN, &names);
            add_name(rec, len, MOVE_SHPA + (long)k * UNDO_NAMELEN, &names);
        }
        break;
    }
    case 40: {
        // Snapshots are looked up only when the first field, rotated, is 1; otherwise the list is
        // empty and addto_undo has no files to check.
        if (get_i32(rec, len, 0) != 1) break;
        int n = clamp_count(get_i32(rec, len, WA_N));
        for (int k = 0; k < n; k++) {
            add_name(rec, len, WA_SHPB + (long)k * UNDO_NAMELEN, &names);
            add_name(rec, len, WA_SHPA + (long)k * UNDO_NAMELEN, &names);
        }
        // The two dim and two hlp names follow the snapshot arrays, from 2 * 500 * 260 + 10504 =
        // 270504 on.
        for (int k = 0; k < 4; k++) add_name(rec, len, 2 * UNDO_MAXSECTS * UNDO_NAMELEN + WA_SHPB + k * UNDO_NAMELEN, &names);
        break;
    }
    // A kind without a case, such as 24, names no snapshots, so nothing is checked or unlinked for
    // it.
    default:
        break;
    }
    return names;
}

// A snapshot name is a plain file name in the undo folder.
int plain_name(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Frees memory only. drop_entry_files reads rec, so it has to run before this.
void free_entry(UNDOENTRY *e)
{
    free(e->rec);
    free(e);
}

void drop_entry_files(const UNDOENTRY *e) { delete_undofiles(e->kind, e->rec, e->len); }

}  // namespace

void delete_undofiles(int kind, const void *rec, int len)
{
    // With an empty undo_dir the path would become "/name", in the root folder.
    if (!undo_dir[0]) return;
    for (const std::string &name : record_names(kind, (const unsigned char *)rec, len))
        if (plain_name(name)) pl_unlink((std::string(undo_dir) + "/" + name).c_str());
}

// Goes up by one for each entry linked in; unlike undo_count it is not lowered when entries are
// removed.
unsigned long undo_additions = 0;

void drop_newest_undo(int n)
{
    // Steps undone stay for Redo only as long as nothing newer came.
    while (n-- > 0 && undo_newest && !undo_cursor) {
        UNDOENTRY *e = undo_newest;
        undo_newest = e->older;
        if (undo_newest) undo_newest->newer = nullptr;
        else undo_oldest = nullptr;
        undo_count--;
        drop_entry_files(e);
        free_entry(e);
    }
}

int addto_undo(int kind, const void *rec, int len)
{
    if (!undo_enabled) return 0;
    if (!rec || len < 0) len = 0;
    // An entry never names a snapshot that is not there: a failed snapshot
    // has been reported already, and its partners go with it.
    for (const std::string &name : record_names(kind, (const unsigned char *)rec, len)) {
        struct stat st;
        if (!plain_name(name) || pl_stat((std::string(undo_dir) + "/" + name).c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode)) {
            delete_undofiles(kind, rec, len);
            return 0;
        }
    }

    UNDOENTRY *e = (UNDOENTRY *)malloc(sizeof(UNDOENTRY));
    unsigned char *copy = nullptr;
    if (e && rec) {
        // malloc(0) may return null, which would look like a failed allocation, so an empty record
        // still asks for one byte.
        copy = (unsigned char *)malloc(len > 0 ? (size_t)len : 1);
        if (!copy) {
            free(e);
            e = nullptr;
        }
    }
    if (!e) {
        error_box("ERROR(addto_undo): Couldn't allocate memory!");
        // This also empties the undo folder, including the snapshots made for this record. The
        // return is 1, as for an entry that was added.
        free_undolist();
        return 1;
    }

    // A new step ends the chance to redo. With entries A, B, C and the cursor at B, adding D
    // deletes B and C with their snapshots and links D after A; undo_count goes from 3 to 1, then
    // to 2.
    if (undo_cursor) {
        UNDOENTRY *keep = undo_cursor->older;
        undo_newest = keep;
        if (keep) keep->newer = nullptr;
        else undo_oldest = nullptr;
        for (UNDOENTRY *d = undo_cursor; d;) {
            UNDOENTRY *next = d->newer;
            undo_count--;
            drop_entry_files(d);
            free_entry(d);
            d = next;
        }
        undo_cursor = nullptr;
    }

    undo_count++;
    e->kind = kind;
    e->rec = copy;
    e->len = rec ? len : 0;
    if (copy && len > 0) memcpy(copy, rec, (size_t)len);
    e->older = undo_newest;
    e->newer = nullptr;
    if (undo_newest) undo_newest->newer = e;
    else undo_oldest = e;
    undo_newest = e;
    undo_additions++;

    // The oldest step makes room. Its files are dropped while its record still exists, and its
    // newer link is read before it is freed.
    while (undo_count > UNDO_MAXENTRIES && undo_oldest) {
        UNDOENTRY *old = undo_oldest;
        undo_count--;
        drop_entry_files(old);
        undo_oldest = old->newer;
        if (undo_oldest) undo_oldest->older = nullptr;
        free_entry(old);
    }
    return 1;
}

int free_undolist()
{
    if (!undo_enabled) return 0;
    // Snapshots are not dropped entry by entry, because clear_undodir below empties the folder in
    // one go.
    for (UNDOENTRY *e = undo_newest; e;) {
        UNDOENTRY *older = e->older;
        free_entry(e);
        e = older;
    }
    undo_count = 0;
    undo_newest = undo_oldest = undo_cursor = nullptr;
    clear_undodir();
    return 1;
}

void clear_undodir()
{
    // Never a folder that was not built: "" would be the working folder.
    if (!undo_dir[0]) return;
    std::vector<PL_DIRENT> ents;
    if (!pl_list_dir(undo_dir, "*.*", &ents)) return;
    for (const PL_DIRENT &e : ents)
        if (!e.is_dir) pl_unlink((std::string(undo_dir) + "/" + e.name).c_str());
}

int init_undodir()
{
    if (!undo_enabled) return 0;
    // Without a program folder there is no undo folder: snapshots then fail
    // with a message instead of landing in the working folder.
    int n = snprintf(undo_dir, sizeof undo_dir, "%sKV.UND", prog_dir);
    // snprintf returns the full length wanted, so 260 or more means the path was cut. A cut path
    // could name another folder, whose files clear_undodir would then delete. The return is still
    // 1 here.
    if (!prog_dir[0] || n < 0 || (size_t)n >= sizeof undo_dir) {
        undo_dir[0] = 0;
        return 1;
    }
    if (!pl_folder_exists(undo_dir)) mkdir(undo_dir, 0700);
    // Files left from an earlier run belong to no entry in this list.
    clear_undodir();
    return 1;
}

int remove_undodir()
{
    if (!undo_enabled) return 0;
    clear_undodir();
    // rmdir removes only an empty folder, so a subfolder, which clear_undodir skips, keeps it in
    // place.
    if (undo_dir[0]) rmdir(undo_dir);
    return 1;
}
