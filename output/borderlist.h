// Plot borders: the lines of one sheet size, kept in "<letter>.B80" in the
// program folder, and the current working border's list in memory.
#pragma once
#include <cstdint>

enum { BORDERREC_SIZE = 48 };

// One border line in the file; x and y in thousandths of an inch.
struct BORDERREC {
    int32_t x1, y1, x2, y2;
    unsigned char res[32];   // written as zeros
};
void borderrec_encode(const BORDERREC *rec, unsigned char *out);
void borderrec_decode(const unsigned char *in, BORDERREC *rec);

// A line of the current working border; the head is the newest line and
// ids strictly decrease from it.
struct BORDERLINE {
    int id;
    int32_t x1, y1, x2, y2;
    unsigned char res[32];
    BORDERLINE *next;
};
extern BORDERLINE *border_list;
// 1 when the last load stopped part-way for lack of memory: such a list
// must never be written back, or the lines not loaded would be lost.
extern int border_incomplete;
// Test hook: the next allocations that succeed (-1 all).
extern int borderlist_allocs_left;

// "<prog_dir><letter>.B80" of sheet size 0 .. 4 (A .. E).
void border_filename(int size, char *out, int outlen);
// Loads the file of current_border (opened for reading only) into a new
// list, the k-th record with the id k pushed at the head. 1, also for a
// missing file; 0 after an allocation failure (the lines read stay).
int readin_borderlist();
// Replaces the file of current_border with the list from its head. On
// failure the previous file stays whole, after a message.
void writeout_borderlist();
void free_borderlist();
// Pushes a line at the head. 1, or 0 after a message.
int addto_borderlist(int id, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The id a new line gets: the head's id + 1, 0 in an empty list.
int next_borderid();
