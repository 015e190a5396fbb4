// Undo and redo by whole-file snapshots: the undo list, the undo folder and
// its snapshot files, the records the editing commands hand in, the Undo and
// Redo commands and their menu texts.
//
// Recording an edit: take each before-snapshot just before the first write
// to that file, make the change, take each after-snapshot, fill the kind's
// record, encode it and hand the bytes to addto_undo once. A snapshot
// routine that returns 0 with undo enabled has failed (and said so): record
// nothing then, and drop the snapshots already taken with delete_undofiles.
#pragma once
#include <cstdint>

#include "model/geometry.h"  // pnt
#include "platform/types.h"  // HMENU, LPARAM

enum {
    UNDO_MAXENTRIES = 10,
    UNDO_NAMELEN = 260,   // a snapshot name field, NUL included
    UNDO_FILELEN = 21,    // a section file or section name field, NUL included
    UNDO_MAXSECTS = 500,  // sections named by the multi-section records
    UNDO_MAXPNTS = 201,   // outline points of an Add Section record
    UNDO_MAXKIND = 41,
};

// The undo switch (the setting undoredo_isenabled under its undo name).
extern int &undo_enabled;
// The undo folder "KV.UND" in the program folder, without a trailing '/'.
extern char undo_dir[260];

// One recorded change. The record is the encoded bytes the recorder passed.
struct UNDOENTRY {
    int kind;
    unsigned char *rec;   // heap copy, null when none was passed
    int len;
    UNDOENTRY *older;
    UNDOENTRY *newer;
};
extern UNDOENTRY *undo_oldest;
extern UNDOENTRY *undo_newest;
extern UNDOENTRY *undo_cursor;  // entry undone last; null when none
extern int undo_count;

// ---- Records (little-endian, packed; names NUL-padded) ----

// Prefix of most records: one section's shape file and its two snapshots.
struct UNDOSHP {
    char file[UNDO_FILELEN];
    char before[UNDO_NAMELEN];
    char after[UNDO_NAMELEN];
};
enum { UNDOSHP_SIZE = 541 };
void undoshp_encode(const UNDOSHP *rec, unsigned char *out);
void undoshp_decode(const unsigned char *in, UNDOSHP *rec);

// Kind 24, Rename Section.
struct UNDO_RENAME {
    char file[UNDO_FILELEN];
    char before[UNDO_FILELEN];
    char after[UNDO_FILELEN];
};
enum { UNDO_RENAME_SIZE = 63 };
void undo_rename_encode(const UNDO_RENAME *rec, unsigned char *out);
void undo_rename_decode(const unsigned char *in, UNDO_RENAME *rec);

// Kind 29, Add Section.
struct UNDO_ADDROOF {
    char file[UNDO_FILELEN];       // the new section
    char parent[UNDO_FILELEN];     // the section whose children received it
    char sec_before[UNDO_NAMELEN]; // "SEC" snapshots of FILE00.S80
    char sec_after[UNDO_NAMELEN];
    char shp[UNDO_NAMELEN];        // "SHP" snapshot of the new shape file
    char name[UNDO_FILELEN];       // the new section's name
    int32_t npnts;
    pnt pnts[UNDO_MAXPNTS];        // outline, arc markers included
};
enum { UNDO_ADDROOF_SIZE = 4063 };
void undo_addroof_encode(const UNDO_ADDROOF *rec, unsigned char *out);
void undo_addroof_decode(const unsigned char *in, UNDO_ADDROOF *rec);

// Kind 30, Change Section Type(s).
struct UNDO_SECTYPE {
    char sec_before[UNDO_NAMELEN];
    char sec_after[UNDO_NAMELEN];
    int32_t what;                  // 0 one section, 1 several
};
enum { UNDO_SECTYPE_SIZE = 524 };
void undo_sectype_encode(const UNDO_SECTYPE *rec, unsigned char *out);
void undo_sectype_decode(const unsigned char *in, UNDO_SECTYPE *rec);

// Kinds 34 (erased sections) and 36 (added sections). Large: allocate it.
struct UNDO_SECTS {
    char files[UNDO_MAXSECTS][UNDO_FILELEN];
    char sec_before[UNDO_NAMELEN];
    char sec_after[UNDO_NAMELEN];
    char shp[UNDO_MAXSECTS][UNDO_NAMELEN]; // 34: before the erase; 36: after adding
    char names[UNDO_MAXSECTS][UNDO_FILELEN];
    int32_t what;
    int32_t n;
};
enum { UNDO_SECTS_SIZE = 151528 };
void undo_sects_encode(const UNDO_SECTS *rec, unsigned char *out);
void undo_sects_decode(const unsigned char *in, UNDO_SECTS *rec);

// Kind 35, Split Section.
struct UNDO_SPLITROOF {
    char file[UNDO_FILELEN];       // the split section
    char newfile[UNDO_FILELEN];    // the section split off
    char sec_before[UNDO_NAMELEN];
    char sec_after[UNDO_NAMELEN];
    char shp_before[UNDO_NAMELEN]; // split section before and after
    char shp_after[UNDO_NAMELEN];
    char shp_new[UNDO_NAMELEN];    // new section after
    char newname[UNDO_FILELEN];
};
enum { UNDO_SPLITROOF_SIZE = 1363 };
void undo_splitroof_encode(const UNDO_SPLITROOF *rec, unsigned char *out);
void undo_splitroof_decode(const unsigned char *in, UNDO_SPLITROOF *rec);

// Kind 7, a dimension, note or arrow added, deleted or changed. The two
// annotations are kept as the annotation file's own 64-byte records.
enum { UNDO_ANNOTREC = 64 };
struct UNDO_ANNOT {
    char before[UNDO_NAMELEN];     // "DIM" snapshots of DIMEN.D80
    char after[UNDO_NAMELEN];
    int32_t what;                  // 0-2 add dimension, 3 delete, 4 change text, 5-7 note, 8-9 arrow
    unsigned char oldrec[UNDO_ANNOTREC];  // before the change (changes only)
    unsigned char newrec[UNDO_ANNOTREC];  // the one added, deleted, or as changed
};
enum { UNDO_ANNOT_SIZE = 652 };
void undo_annot_encode(const UNDO_ANNOT *rec, unsigned char *out);
void undo_annot_decode(const unsigned char *in, UNDO_ANNOT *rec);

// Kind 39, Auto Dimension: the whole annotation file before and after.
struct UNDO_AUTODIMEN {
    char before[UNDO_NAMELEN];
    char after[UNDO_NAMELEN];
};
enum { UNDO_AUTODIMEN_SIZE = 520 };
void undo_autodimen_encode(const UNDO_AUTODIMEN *rec, unsigned char *out);
void undo_autodimen_decode(const unsigned char *in, UNDO_AUTODIMEN *rec);
// Kind 32, Add or Delete Help Line.
struct UNDO_HELPLINE {
    char before[UNDO_NAMELEN];     // "HLP" snapshots of the help-line list
    char after[UNDO_NAMELEN];
    int32_t what;                  // 0 added, 1 deleted
    pnt p1, p2;                    // the line
};
enum { UNDO_HELPLINE_SIZE = 556 };
void undo_helpline_encode(const UNDO_HELPLINE *rec, unsigned char *out);
void undo_helpline_decode(const unsigned char *in, UNDO_HELPLINE *rec);

// Kind 40, Set Working Angle. Large: allocate it. The snapshots, boxes
// and count are filled only when the project was rotated.
struct UNDO_WORKANGLE {
    int32_t rotated;
    char files[UNDO_MAXSECTS][UNDO_FILELEN];
    char shp_before[UNDO_MAXSECTS][UNDO_NAMELEN];
    char shp_after[UNDO_MAXSECTS][UNDO_NAMELEN];
    char dim_before[UNDO_NAMELEN];
    char dim_after[UNDO_NAMELEN];
    char hlp_before[UNDO_NAMELEN];
    char hlp_after[UNDO_NAMELEN];
    double box_before[4][UNDO_MAXSECTS];  // xmin, ymin, xmax, ymax
    double box_after[4][UNDO_MAXSECTS];
    int32_t n;
    double wa_before, wa_after;
    double pa_before, pa_after;
};
enum { UNDO_WORKANGLE_SIZE = 303580 };
void undo_workangle_encode(const UNDO_WORKANGLE *rec, unsigned char *out);
void undo_workangle_decode(const unsigned char *in, UNDO_WORKANGLE *rec);

// ---- The list and the commands ----

// Appends a copy of len bytes at rec (rec may be null). 0 when undo is off
// or the record names a snapshot that is not in the undo folder (its files
// are then deleted and nothing is stored); otherwise 1.
int addto_undo(int kind, const void *rec, int len);
// Empties the list and the undo folder; 0 when undo is off.
int free_undolist();
// Commands 3500 and 3600; 1 when a change was undone or redone.
int undo_cmd();
int redo_cmd();
// Sets the Undo and Redo item texts of the menu about to open.
int update_undomenu(HMENU menu, LPARAM lparam);
// The undo folder: made and emptied at start, removed at exit.
int init_undodir();
int remove_undodir();
void clear_undodir();
// Deletes the snapshot files a record of that kind names.
void delete_undofiles(int kind, const void *rec, int len);
// Runs the kind's handler (undo 1 back, 0 forward), then a full redraw.
// The project files it rewrites change all together or not at all: 1
// done, 0 when a write failed and everything was put back (after a message).
int apply_undo(int kind, const void *rec, int len, int undo);
// "&Undo: %s" or "R&edo: %s" with the kind's label; out holds 128 chars.
void undo_label(int kind, const void *rec, int len, int undo, char *out);

// ---- Snapshots (name gets the file name in the undo folder, 260 chars) ----
// Each returns 1; 0 when undo is off (name untouched) or after a message
// when the copy failed (name emptied, no file left behind).
int snap_shpfile(char *name);
int snap_dimenfile(char *name);
int snap_secfile(char *name);
int snap_helplines(char *name);

// ---- Restores (undo 1 from before, else from after) ----
// A restore replaces the project file whole or not at all: 1 done, 0 after
// a message with the file as it was.
int undoredo_shpfile(const char *file, const char *before, const char *after, int undo);
int undoredo_dimenfile(const char *before, const char *after, int undo);
int undoredo_secfile(const char *before, const char *after, int undo);
int undoredo_helplinesfile(const char *before, const char *after, int undo);

// ---- Support for the handlers ----
// The current section's box from its record; 0 when undo is off.
int undo_getextents(double *xmin, double *ymin, double *xmax, double *ymax);
void undo_setextents(const char *file, double xmin, double ymin, double xmax, double ymax);
void mark_named_sect_changed(const char *file);
void mark_named_parent_changed(const char *file);
