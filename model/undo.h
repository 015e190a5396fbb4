// Undo and redo by whole-file snapshots: the undo list, the undo folder and
// its snapshot files, the records the editing commands hand in, the Undo and
// Redo commands and their menu texts.
//
// Recording an edit: take each before-snapshot just before the first write
// to that file, make the change, take each after-snapshot, fill the kind's
// record, encode it and hand the bytes to addto_undo once. A snapshot
// routine that returns 0 with undo enabled has failed (and said so), and
// the change it was taken for is refused whole (commit_refuse: what the
// step wrote is put back, its later writes refused): change nothing more,
// record nothing, and drop the snapshots already taken with
// delete_undofiles.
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
// A section of kind 36 whose shape-file name is empty was made new by the
// step: its file is snapshotted only when the step is undone (the file is
// then as the step left it), and the name filled in for Redo.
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

// ---- Records of the changes inside one section ----
// Each begins with the section's UNDOSHP (kinds 1, 9, 11 and 22 with the
// item type in front of it). Counts are clamped to their arrays on use.

enum {
    UNDO_OBJPNTS = 100,   // points of an area or item
    UNDO_CRIKPNTS = 7,    // points of a cricket
    UNDO_MAXOBJS = 250,   // objects of one list
};

// Kinds 1 (Erase Drain/Item/Cricket) and 9 (Add item): the object erased
// or added.
struct UNDO_OBJ {
    int16_t type;                 // item type of the drain or item
    UNDOSHP shp;
    int32_t object;               // 0 drain, 1 item or area, 2 cricket
    int32_t state;                // -2 closed, -3 open
    int32_t n;
    pnt pts[UNDO_OBJPNTS];
};
enum { UNDO_OBJ_SIZE = 2155 };
void undo_obj_encode(const UNDO_OBJ *rec, unsigned char *out);
void undo_obj_decode(const unsigned char *in, UNDO_OBJ *rec);

// Kind 2, a low or high area or a sump added.
struct UNDO_ADDAREA {
    UNDOSHP shp;
    int32_t what;                 // 0-4 low, 10-14 high, 20 sump on drain
    int32_t shape;                // sump: 1 one point, 2 two points, else four
    pnt p[4];                     // A, B, C, D
};
enum { UNDO_ADDAREA_SIZE = 613 };
void undo_addarea_encode(const UNDO_ADDAREA *rec, unsigned char *out);
void undo_addarea_decode(const unsigned char *in, UNDO_ADDAREA *rec);

// Kind 3, a cricket added.
struct UNDO_ADDCRIK {
    UNDOSHP shp;
    char type;                    // the cricket's letter
    pnt p[6];
};
enum { UNDO_ADDCRIK_SIZE = 638 };
void undo_addcrik_encode(const UNDO_ADDCRIK *rec, unsigned char *out);
void undo_addcrik_decode(const unsigned char *in, UNDO_ADDCRIK *rec);

// Kind 4, Manual Expand/Shrink of an area.
struct UNDO_MANUALAREA {
    UNDOSHP shp;
    char dir;                     // 'E' expand, 'S' shrink
    pnt before[4];
    pnt after[4];
};
enum { UNDO_MANUALAREA_SIZE = 670 };
void undo_manualarea_encode(const UNDO_MANUALAREA *rec, unsigned char *out);
void undo_manualarea_decode(const unsigned char *in, UNDO_MANUALAREA *rec);

// Kind 5, an area opened or closed.
struct UNDO_OPENCLOSE {
    UNDOSHP shp;
    int32_t state;                // after the command: -2 closed, -3 open
    pnt last, first;              // the closing segment
};
enum { UNDO_OPENCLOSE_SIZE = 577 };
void undo_openclose_encode(const UNDO_OPENCLOSE *rec, unsigned char *out);
void undo_openclose_decode(const unsigned char *in, UNDO_OPENCLOSE *rec);

// Kind 8, low or high areas on all drains or edges.
struct UNDO_LOWALL {
    UNDOSHP shp;
    int32_t what;                 // 0 all drains, 1 low all edges, 2 high all edges
    int32_t n;
    pnt start[UNDO_MAXOBJS];
    pnt end[UNDO_MAXOBJS];
};
enum { UNDO_LOWALL_SIZE = 8549 };
void undo_lowall_encode(const UNDO_LOWALL *rec, unsigned char *out);
void undo_lowall_decode(const unsigned char *in, UNDO_LOWALL *rec);

// Kind 10, a sequence of full crickets: four corners each.
struct UNDO_FULLSEQ {
    UNDOSHP shp;
    int32_t n;
    pnt crik[UNDO_MAXOBJS][4];
};
enum { UNDO_FULLSEQ_SIZE = 16545 };
void undo_fullseq_encode(const UNDO_FULLSEQ *rec, unsigned char *out);
void undo_fullseq_decode(const unsigned char *in, UNDO_FULLSEQ *rec);

// Kind 11, an item moved: its points before and the offset.
struct UNDO_MOVEITEM {
    int16_t type;
    UNDOSHP shp;
    int32_t code;                 // -2 closed, -3 open polyline item
    int32_t n;
    double dx, dy;
    pnt pts[UNDO_OBJPNTS];
};
enum { UNDO_MOVEITEM_SIZE = 2167 };
void undo_moveitem_encode(const UNDO_MOVEITEM *rec, unsigned char *out);
void undo_moveitem_decode(const unsigned char *in, UNDO_MOVEITEM *rec);

// Kind 12, a cricket moved.
struct UNDO_MOVECRIK {
    UNDOSHP shp;
    int32_t n;
    double dx, dy;
    pnt pts[UNDO_CRIKPNTS];
};
enum { UNDO_MOVECRIK_SIZE = 673 };
void undo_movecrik_encode(const UNDO_MOVECRIK *rec, unsigned char *out);
void undo_movecrik_decode(const unsigned char *in, UNDO_MOVECRIK *rec);

// Kinds 13 and 14, Auto and Extend Low/High Area.
struct UNDO_AUTOAREA {
    UNDOSHP shp;
    int32_t n_before, n_after;
    pnt before[4];
    pnt after[4];
};
enum { UNDO_AUTOAREA_SIZE = 677 };
void undo_autoarea_encode(const UNDO_AUTOAREA *rec, unsigned char *out);
void undo_autoarea_decode(const unsigned char *in, UNDO_AUTOAREA *rec);

// Kind 15, Change Cricket Type.
struct UNDO_CRIKTYPE {
    UNDOSHP shp;
    int32_t n_before, n_after;
    pnt before[UNDO_CRIKPNTS];
    pnt after[UNDO_CRIKPNTS];
};
enum { UNDO_CRIKTYPE_SIZE = 773 };
void undo_criktype_encode(const UNDO_CRIKTYPE *rec, unsigned char *out);
void undo_criktype_decode(const unsigned char *in, UNDO_CRIKTYPE *rec);

// Kind 16, Valley/Hip Adjust: common point and the two ends, before, then
// the same after.
struct UNDO_RIDGE {
    UNDOSHP shp;
    pnt p[6];
};
enum { UNDO_RIDGE_SIZE = 637 };
void undo_ridge_encode(const UNDO_RIDGE *rec, unsigned char *out);
void undo_ridge_decode(const unsigned char *in, UNDO_RIDGE *rec);

// Kind 17, Explode Cricket: two sets of cut lines (-1 none).
struct UNDO_EXPLODE {
    UNDOSHP shp;
    int32_t set1, set2;           // line patterns 0-9 and 0-3
    pnt p1[6];
    pnt p2[6];
};
enum { UNDO_EXPLODE_SIZE = 741 };
void undo_explode_encode(const UNDO_EXPLODE *rec, unsigned char *out);
void undo_explode_decode(const unsigned char *in, UNDO_EXPLODE *rec);

// Kind 18, Width Adjust Cricket: the changed chain before and after.
struct UNDO_WACRIK {
    UNDOSHP shp;
    int32_t variant;              // 0-4, the figure of the chain
    pnt before[6];
    pnt after[6];
};
enum { UNDO_WACRIK_SIZE = 737 };
void undo_wacrik_encode(const UNDO_WACRIK *rec, unsigned char *out);
void undo_wacrik_decode(const unsigned char *in, UNDO_WACRIK *rec);

// Kinds 19 and 20, Copy and Mirror Cricket: the new cricket.
struct UNDO_COPYCRIK {
    UNDOSHP shp;
    int32_t n;
    pnt pts[UNDO_CRIKPNTS];
};
enum { UNDO_COPYCRIK_SIZE = 657 };
void undo_copycrik_encode(const UNDO_COPYCRIK *rec, unsigned char *out);
void undo_copycrik_decode(const unsigned char *in, UNDO_COPYCRIK *rec);

// Kind 21, Edge Adjust of an area.
struct UNDO_EDGEADJ {
    UNDOSHP shp;
    int32_t state_before, state_after;
    int32_t n_before, n_after;
    pnt before[UNDO_OBJPNTS];
    pnt after[UNDO_OBJPNTS];
};
enum { UNDO_EDGEADJ_SIZE = 3757 };
void undo_edgeadj_encode(const UNDO_EDGEADJ *rec, unsigned char *out);
void undo_edgeadj_decode(const unsigned char *in, UNDO_EDGEADJ *rec);

// Kind 22, Copy Item: the copy.
struct UNDO_COPYITEM {
    int16_t type;
    UNDOSHP shp;
    int32_t code;                 // -2 closed, -3 open polyline item
    int32_t n;
    pnt pts[UNDO_OBJPNTS];
};
enum { UNDO_COPYITEM_SIZE = 2151 };
void undo_copyitem_encode(const UNDO_COPYITEM *rec, unsigned char *out);
void undo_copyitem_decode(const unsigned char *in, UNDO_COPYITEM *rec);

// Kind 23, Dual Adjust: two areas, each before and after; the arrays in
// the order first before, second before, first after, second after.
struct UNDO_DUALADJ {
    UNDOSHP shp;
    int32_t state[4];
    int32_t n[4];
    pnt pts[4][UNDO_OBJPNTS];
};
enum { UNDO_DUALADJ_SIZE = 6973 };
void undo_dualadj_encode(const UNDO_DUALADJ *rec, unsigned char *out);
void undo_dualadj_decode(const unsigned char *in, UNDO_DUALADJ *rec);

// A section box: xmin, ymin, xmax, ymax.
struct UNDO_BOX {
    double xmin, ymin, xmax, ymax;
};

// Kind 25, Remove Point from the outline or an item.
struct UNDO_DELPNT {
    UNDOSHP shp;
    UNDO_BOX box_before, box_after;
    int32_t what;                 // 0 section outline, 1 item
    int32_t centre_gone;          // the removed record was an arc's centre
    int32_t endarc_gone;          // the arc ending at the point went with it
    int32_t startarc_gone;        // the arc starting at the point went with it
    pnt centre1, centre2;         // removed or ending arc's centre; starting arc's
    pnt marker1, marker2;
    pnt prev, removed, next;
};
enum { UNDO_DELPNT_SIZE = 733 };
void undo_delpnt_encode(const UNDO_DELPNT *rec, unsigned char *out);
void undo_delpnt_decode(const unsigned char *in, UNDO_DELPNT *rec);

// Kind 26, Change Drain and Point Adjust.
struct UNDO_ADJPNT {
    UNDOSHP shp;
    UNDO_BOX box_before, box_after;
    int32_t what;                 // 0 drain, 1 section outline, 2 item, 3 cricket
    int32_t pcase;                // 0 lone, 1-2 straight, 3-6 by an arc
    pnt old_pt, new_pt;
    pnt old_c1, old_c2;           // centres of the arcs at the point, before
    pnt new_c1, new_c2;           // and after
    pnt marker1, marker2;
    pnt a, b;                     // the neighbour points
};
enum { UNDO_ADJPNT_SIZE = 773 };
void undo_adjpnt_encode(const UNDO_ADJPNT *rec, unsigned char *out);
void undo_adjpnt_decode(const unsigned char *in, UNDO_ADJPNT *rec);

// Kind 27, Add Point to the outline or an item.
struct UNDO_ADDPNT {
    UNDOSHP shp;
    UNDO_BOX box_before, box_after;
    int32_t what;                 // 0 section outline, 1 item
    int32_t ins;                  // 0 into a lone point, 1 into an edge, 2 an arc
    pnt added;                    // the point, or the arc's centre
    pnt prev, next;               // the edge's ends
    pnt marker;                   // the arc's marker
};
enum { UNDO_ADDPNT_SIZE = 677 };
void undo_addpnt_encode(const UNDO_ADDPNT *rec, unsigned char *out);
void undo_addpnt_decode(const unsigned char *in, UNDO_ADDPNT *rec);

// Kind 28, Expand Low/High Areas: each one-point area and its outline.
struct UNDO_EXPAREAS {
    UNDOSHP shp;
    int32_t n;
    int32_t counts[UNDO_MAXOBJS];
    pnt before[UNDO_MAXOBJS];
    pnt after[UNDO_MAXOBJS][4];
};
enum { UNDO_EXPAREAS_SIZE = 21545 };
void undo_expareas_encode(const UNDO_EXPAREAS *rec, unsigned char *out);
void undo_expareas_decode(const unsigned char *in, UNDO_EXPAREAS *rec);

// Kind 38, Multiple Width Adjust Crickets: the crickets' numbers.
struct UNDO_MULTWA {
    UNDOSHP shp;
    int32_t n;
    int32_t crik[UNDO_MAXOBJS];
};
enum { UNDO_MULTWA_SIZE = 1545 };
void undo_multwa_encode(const UNDO_MULTWA *rec, unsigned char *out);
void undo_multwa_decode(const unsigned char *in, UNDO_MULTWA *rec);

// Kind 41, Edge Properties.
struct UNDO_EDGEPROPS {
    UNDOSHP shp;
    int32_t what;                 // 0 section edges, 1 item edges
};
enum { UNDO_EDGEPROPS_SIZE = 545 };
void undo_edgeprops_encode(const UNDO_EDGEPROPS *rec, unsigned char *out);
void undo_edgeprops_decode(const unsigned char *in, UNDO_EDGEPROPS *rec);

// ---- Records of Erase All and of changes to many sections ----

// Kind 33, Erase All: the section's shape file, the annotation file and the
// help lines, each before and after, and what was erased.
enum { ERASED_DRAINS, ERASED_ITEMS, ERASED_CRICKETS, ERASED_DIMS, ERASED_NOTES, ERASED_ARROWS,
       ERASED_HELPLINES, ERASED_PARTS };
struct UNDO_ERASEALL {
    char file[UNDO_FILELEN];
    char shp_before[UNDO_NAMELEN], shp_after[UNDO_NAMELEN];
    char dim_before[UNDO_NAMELEN], dim_after[UNDO_NAMELEN];
    char hlp_before[UNDO_NAMELEN], hlp_after[UNDO_NAMELEN];
    int32_t erased[ERASED_PARTS];  // 1 = erased, by ERASED_*
};
enum { UNDO_ERASEALL_SIZE = 1609 };
void undo_eraseall_encode(const UNDO_ERASEALL *rec, unsigned char *out);
void undo_eraseall_decode(const unsigned char *in, UNDO_ERASEALL *rec);

// The sections a multi-section step changed: the first is the one the
// command worked on, its parent is marked too. Large: allocate it.
struct UNDO_SECTSHP {
    char files[UNDO_MAXSECTS][UNDO_FILELEN];
    char shp_before[UNDO_MAXSECTS][UNDO_NAMELEN];
    char shp_after[UNDO_MAXSECTS][UNDO_NAMELEN];
    double box_before[4][UNDO_MAXSECTS];  // xmin, ymin, xmax, ymax
    double box_after[4][UNDO_MAXSECTS];
};

// Kind 31, Move and Rotate Section: the section with every section inside
// it, and the first section's outline before and after (arc markers
// included, entry 0 repeated at the end).
struct UNDO_MOVESECT {
    UNDO_SECTSHP s;
    int32_t what;                  // 0 move, 1 rotate
    int32_t n;                     // sections
    int32_t npnts;                 // entries of each outline
    pnt before[UNDO_MAXPNTS];
    pnt after[UNDO_MAXPNTS];
};
enum { UNDO_MOVESECT_SIZE = 308944 };
void undo_movesect_encode(const UNDO_MOVESECT *rec, unsigned char *out);
void undo_movesect_decode(const unsigned char *in, UNDO_MOVESECT *rec);

// Kind 37, Stretch: every section with a caught point.
struct UNDO_STRETCH {
    UNDO_SECTSHP s;
    int32_t n;
};
enum { UNDO_STRETCH_SIZE = 302504 };
void undo_stretch_encode(const UNDO_STRETCH *rec, unsigned char *out);
void undo_stretch_decode(const unsigned char *in, UNDO_STRETCH *rec);

// ---- The list and the commands ----

// Appends a copy of len bytes at rec (rec may be null). 0 when undo is off
// or the record names a snapshot that is not in the undo folder (its files
// are then deleted and nothing is stored); otherwise 1.
int addto_undo(int kind, const void *rec, int len);
// Entries addto_undo has taken in since the start; a change put back by
// its commit drops the ones it recorded with drop_newest_undo.
extern unsigned long undo_additions;
void drop_newest_undo(int n);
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
// The record may be completed on the way back: kind 36 names there the
// snapshots of the files its step made (0, after a message, when they
// could not be taken: nothing was changed).
int apply_undo(int kind, void *rec, int len, int undo);
// "&Undo: %s" or "R&edo: %s" with the kind's label; out holds 128 chars.
void undo_label(int kind, const void *rec, int len, int undo, char *out);

// ---- Snapshots (name gets the file name in the undo folder, 260 chars) ----
// Each returns 1; 0 when undo is off (name untouched) or after a message
// when the copy failed (name emptied, no file left behind).
int snap_shpfile(char *name);
// The same of the shape file of a section by its file name ("FILE01").
int snap_sectshape(const char *file, char *name);
int snap_dimenfile(char *name);
int snap_secfile(char *name);
int snap_helplines(char *name);

// ---- Restores (undo 1 from before, else from after) ----
// A restore replaces the project file whole or not at all: 1 done, 0 after
// a message with the file as it was.
int undoredo_shpfile(const char *file, const char *before, const char *after, int undo);
// The same without a message, for a caller that names every failure once.
int undoredo_shpfile_quiet(const char *file, const char *before, const char *after, int undo);
int undoredo_dimenfile(const char *before, const char *after, int undo);
int undoredo_secfile(const char *before, const char *after, int undo);
int undoredo_helplinesfile(const char *before, const char *after, int undo);

// ---- Support for the handlers ----
// The current section's box from its record; 0 when undo is off.
int undo_getextents(double *xmin, double *ymin, double *xmax, double *ymax);
void undo_setextents(const char *file, double xmin, double ymin, double xmax, double ymax);
void mark_named_sect_changed(const char *file);
void mark_named_parent_changed(const char *file);
