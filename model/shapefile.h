// The record layer of the section shape files: one file open at a time.
#pragma once
#include "model/records.h"

extern int shp_fd;                     // descriptor of the open shape file, -1 none
extern int shp_count;                  // its record count
extern int list_cursor[SHP_NLISTS][2]; // per list: next, previous of the last read
extern int newroot_flag;               // the last open created "FILE00.R80"
// Set by create_section while it opens the file of the section it made:
// f_open creates a missing section file only then.
extern int shp_create_missing;

int f_open(const char *fname, int cmode);
int f_crt(const char *fname, int cmode);
// Creates an empty shape file with the current view, the open one kept
// open; 1, or 0 after a message.
int f_crt_empty(const char *fname);
void f_cls();
int f_get_view(int i, double out[2]);
int f_put_view(int i, double x, double y);
int f_get_rec(int list, int index, SHPREC *rec);
int f_next_rec(int list, SHPREC *rec);
int f_prev_rec(int list, SHPREC *rec);
int f_put_rec(int list, int index, const SHPREC *rec);
int f_ret_head(int list);
int f_get_heads(int16_t heads[SHP_NLISTS]);
int f_put_heads(const int16_t heads[SHP_NLISTS]);
int f_put_count(int fd, int16_t value);
void grow_sectbox(SECREC *rec, double x, double y);

// Writes rec as a new record at the end of the file and the new count into
// the header; its index, or -1 after a message.
int f_append_rec(SHPREC *rec);
// Forces the open file's data to disk; 0 after a message when that failed.
int f_commit();

// A visit to another section sets the open file aside in a slot of the
// section stack (f_park: 1 when a file was set aside, the store then has
// none open) and takes it back when the visit ends (f_unpark with use 1:
// the open file is closed and the parked one is current again, reread only
// when it was written meanwhile through another descriptor; its descriptor,
// or -1 when nothing was parked there or the path names another file now:
// the caller then opens it by name). Use 0 only closes the parked file.
enum { SHP_PARKSLOTS = 50 };

// While on, a file closed keeps its copy for the next open of the same,
// unchanged file (by its identity and times). The copies outlive the
// drawing that made them: a file written through the store, or named by
// a change that begins or ends (f_forget_kept_of), loses its copy, so a
// file rewritten within one tick of the clock is never taken for it; a
// project opened or closed, or a change put back, forgets them all
// (f_forget_kept).
void f_keep_closed(int on);
void f_forget_kept();
// The copies of the file of that name in the project folder (a path or a
// bare name, any case).
void f_forget_kept_of(const char *name);
// The record files call these: a file about to be written, made or removed
// through the store loses its copies (path as it was opened by); and as
// the outermost hold of the writes ends, the shape file made new and kept
// back is written (1, or 0 after a failed write and its message).
void shp_forget_written(const char *path);
int shp_write_kept_back();
int f_park(int slot);
int f_unpark(int slot, int use);
// File name of the open shape file (for messages).
const char *f_curname();
// Changes whenever another file is opened or the open one is written: what
// was read from the file holds while it stays the same.
unsigned long f_generation();
