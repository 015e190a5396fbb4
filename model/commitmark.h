// All or nothing for a command that changes several project files.
//
// Before its first write the command names every project file it may
// change (commit_begin); the marker "COMMIT.MRK" then lies in the project
// folder, holding what each file was: its bytes, that it did not exist, or
// its length and, journaled as the store overwrites them, the bytes of
// each span overwritten below that length (the whole file for a
// replacement, a truncation, a removal, or a file overwritten in many
// places): a change to the lists costs what it overwrites, not what they
// hold. After its last write the command calls commit_end, which syncs the
// changed files and removes the marker. A write that failed in between puts every named file back at
// once and says why; a marker left by a program that died is undone when
// the project is next opened (commit_recover).
//
// The marker keeps its own copy rather than naming the undo snapshots: the
// undo folder belongs to one program folder and is emptied at each start.
//
// The store also keeps the marker by itself (write-ahead): while a
// dispatched command or mode step runs (commit_scope_enter .. leave), each
// project file is journaled into the marker, and the marker synced, before
// the store first changes it; the step's end commits. An explicit
// commit_begin inside a step that has written already nests: the outer one
// owns the commit, the inner commit_end only reports.
#pragma once

// COMMIT_WHOLE: any change (its bytes are kept at once); COMMIT_GROWS:
// appends only; COMMIT_RECORDS: changed only through the store (record
// writes, replacements, removals), which journals what it overwrites as it
// writes, so that only its length is kept at once.
enum { COMMIT_WHOLE = 0, COMMIT_GROWS = 1, COMMIT_RECORDS = 2 };

struct COMMITFILE {
    const char *name;  // file name in the project folder ("FILE00.S80")
    int how;           // COMMIT_WHOLE, COMMIT_GROWS or COMMIT_RECORDS
};

extern const char commit_marker_name[];  // "COMMIT.MRK"
// The lock inside the project folder, which no change journals.
extern const char lock_inside_name[];  // "PROJECT.LOK"

// Writes the marker. what names the change in messages ("Add Section").
// 1; 0 after a message when it could not be written (nothing changed).
int commit_begin(const char *what, const COMMITFILE *files, int n);
// The change that makes a new project: refused, it leaves no project to
// speak of as "left as it was".
#define COMMIT_NEWPROJECT "New Project"
// 1 while no write has failed since commit_begin (and when none runs).
int commit_ok();
// After the command's last write. 1 done; 0 when a write had failed: the
// named files are back as they were, the section and information lists
// reloaded, the section current at commit_begin current again, and the
// user told why.
int commit_end();
// The command gave up after its own message: the files are put back as by
// a failed commit_end, without a further message.
void commit_cancel();
// The running change or dispatched step cannot be recorded as it must be
// (an undo snapshot failed, after its message): it is refused whole, for
// the cause err. What it wrote is put back as it ends, every later write
// of it is refused, and the user is told it was refused. Does nothing
// while no change runs and no step is dispatched.
void commit_refuse(int err);
// At open, under the project's lock: undoes a change a program that died
// left half done. 1 when one was undone (the user was told), 0 when there
// was none, -1 when it could not be undone (after a message: the project
// must not be opened).
int commit_recover();

// Journals one project file before it is changed (rec_write_at,
// rec_create, pl_replace_file and removals call it through the store):
// COMMIT_WHOLE for a change of its bytes, a truncation, a replacement or a
// removal; COMMIT_GROWS for a write at or past its end. Does nothing for a
// file outside the open project's folder, or when no commit runs and no
// step is dispatched. 1 to go on; 0 when the marker could not be written
// (the write failure counted, errno set): the file must not be touched.
int commit_journal(const char *path, int how);
// The same for a write of len bytes at off through fd (open for reading
// too): the bytes it overwrites below the length the file had.
int commit_journal_write(const char *path, int fd, long off, long len);
// 1 while a change runs or a step is dispatched: writes may be journaled.
int commit_watching();

// A dispatched command or mode step; they nest, the outermost leave ends
// the commit its writes began. namer(out, size, arg) names the step in
// messages, asked only when it writes.
typedef void (*COMMIT_NAMER)(char *out, int size, int arg);
void commit_scope_enter(COMMIT_NAMER namer, int arg);
// 1; 0 when the step's change was put back (after a message).
int commit_scope_leave();

// Reads the section and information lists again from their files: the one
// reload after files were put back (commit_end, commit_cancel).
void commit_reload_lists();
// After a change was put back and the current section taken again: the
// selector bar filled anew and shown on it. Set by the bar when the
// program starts. A put-back happens inside whichever write or commit_end
// of any command failed, and its message follows at once: the bar must
// show the sections again before that message, so no caller could do it.
extern void (*commit_showsection_hook)();

// The cause of a failed write in a few words ("disk full", "no
// permission"...), from its error number.
const char *write_cause(int err);
