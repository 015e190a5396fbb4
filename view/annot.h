// The project's annotations: dimensions, notes and arrows, 64-byte records
// of "DIMEN.D80" after four reserved bytes; their drawing and picking.
#pragma once
#include <cstdint>

#include "model/geometry.h"
#include "platform/gdi.h"

enum { ANNOT_DIMENSION = 0, ANNOT_NOTE = 1, ANNOT_ARROW = 2 };
enum { DIM_LIVE = 48, DIM_DELETED = 49 };
enum { DIMREC_SIZE = 64, DIMFILE_HEAD = 4, DIM_TEXTLEN = 24 };
// Texts the commands take: at most 19 characters and the NUL.
enum { DIM_TEXTMAX = 20 };
enum { DRAWMODE_DRAW = 0, DRAWMODE_XOR = 1, DRAWMODE_ERASE = 2 };

struct DIMREC {
    int16_t kind;   // ANNOT_*
    int16_t state;  // DIM_LIVE or DIM_DELETED
    int16_t index;  // the slot the record was read from
    double x1, y1;  // dimension end / note anchor / arrow head
    double x2, y2;  // dimension end / note direction point / arrow tail
    char text[DIM_TEXTLEN];  // always NUL-terminated once read
};

void dimrec_encode(const DIMREC *rec, unsigned char *out);
void dimrec_decode(const unsigned char *in, DIMREC *rec);

// The file layer: one descriptor at a time, every use bracketed by d_open
// and d_cls. d_open creates the file only when it does not exist; a
// d_open while the file is open shares the descriptor, and the matching
// d_cls leaves it open.
int d_open();
int d_crt(const char *path);
void d_cls();
// 64, or -1 for a negative slot, a slot past the end or a failed read;
// the copy's index is the slot read.
int d_get_rec(int slot, DIMREC *out);
// First live record of the kind / the next after rec's slot: 0, or -1.
int d_first_rec(DIMREC *rec, int kind);
int d_next_rec(DIMREC *rec, int kind);
// Writes rec to slot (its index becomes the slot); 0, or -1 after the
// message.
int d_put_rec(int slot, DIMREC *rec);
// The slot a new record goes to: the first one not live.
int d_free_slot();

void copy_dimrec(DIMREC *dst, const DIMREC *src);
// Arrows: 20 bytes as they stand; others: at most 19 characters and a NUL.
void copy_dimentext(char *dst, const char *src, int kind);
void set_noteangle(DIMREC *note, double angle);
// The text of a dimension length_ft feet long, by dimen_unittype.
void dimension_text(double length_ft, char *out, int outlen);

// The annotation font of kind 0 (dimensions) or 1 (notes), sized to the
// view; null after the message when memory is short.
LOGFONT *create_dimenfont(int kind);
void free_dimenfont(LOGFONT *font);
// Width and height in drawing units of text in the font selected into dc.
void annot_textsize(HDC dc, const char *text, double *w, double *h);
// Test hook: measures in place of the font when set.
extern void (*annot_measure_hook)(const char *text, double *w, double *h);

// One annotation in a DRAWMODE_*; between begin_drawing and end_drawing.
void draw_dimension(const LOGFONT *font, const pnt *p1, const pnt *p2, const char *text, int mode);
void draw_note(const LOGFONT *font, const DIMREC *note, int mode);
void draw_arrow(const pnt *head, const pnt *tail, int mode);
// Every live record of the kind in slot order, drawn for the full redraw.
void draw_dimensions();
void draw_notes();
void draw_arrows();

// 1 with the first live record of the kind under the pick box at the
// pixel; the file must be open.
int pick_dimension(int px, int py, DIMREC *out);
int pick_note(int px, int py, DIMREC *out);
int pick_arrow(int px, int py, DIMREC *out);
