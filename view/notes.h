// Notes and arrows: the five commands that add, change and delete them in
// the annotation file, and the note dialog.
#pragma once
#include <cstdint>

#include "model/geometry.h"
#include "platform/types.h"
#include "view/annot.h"
#include "view/dimen.h"

int mp_addnote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_delnote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_chngnote(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_addarrow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_delarrow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// What "NoteDlg" shows and edits: the text (at most 19 characters) and
// the angle in degrees relative to the working angle, in [0, 360).
extern double note_angle;
extern char note_textbuf[DIM_TEXTMAX];
intptr_t NoteDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

struct CHNGNOTE_STATE {
    ANNOTPICK_STATE pick;  // the choosing step
    int step;     // 0 choosing the note, 1 repositioning it
    int placing;  // the note's box is on the screen
    DIMREC note;  // the note being changed
    DIMREC prev;  // as it was read: for erasing it and for undo
};
struct ADDARROW_STATE {
    int step;  // 0 waiting for the head, 1 for the tail
    pnt head, tail;
    int band;  // the arrow is on the screen in XOR
};

// The dialog for a new note and the start of its positioning: 1, or 0
// when it was not answered with OK; 1 too when the mode ended under it.
int addnote_ask(HWND hwnd, DIMREC *note);
// Writes the new note at the pixel, then asks for the next or ends.
void addnote_store(HWND hwnd, DIMREC *note, int px, int py);
// Mark rec deleted: 1 when the mode is to ask for the next.
int delnote_store(HWND hwnd, DIMREC *rec);
int delarrow_store(HWND hwnd, DIMREC *rec);
// The dialog for the chosen note and the start of its repositioning.
int chngnote_ask(HWND hwnd, CHNGNOTE_STATE *st);
// Writes the changed note at the pixel, or at its previous anchor when
// useclick is 0.
void chngnote_store(HWND hwnd, CHNGNOTE_STATE *st, int px, int py, int useclick);
// Writes the new arrow: 1, or 0 after the message.
int addarrow_store(HWND hwnd, ADDARROW_STATE *st);
