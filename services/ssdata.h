// The table behind one spreadsheet control: up to 1000 lines of up to 45
// text cells, the column descriptors, and the view state the control keeps
// while it edits. The owner builds and frees it; the control edits it.
#pragma once
#include "platform/types.h"

enum { SS_MAXLINES = 1000, SS_MAXCOLS = 45 };

struct SSCOLUMN {
    int maxchars;    // each cell buffer holds maxchars + 1 characters
    int widthchars;  // shown width in average characters
    int pixwidth;    // computed by the control
    int choicekind;  // 0 free text, 1..25 a choice list (the choice dialogs)
    int readonly;
    int uppercase;
    char title[256];
    char units[12];
};

struct SSDATA {
    int nlines;
    int ncols;
    int lineheight;
    int pressedcol;  // header shown pressed during a Column Change; -1 none
    int selline;     // line picked up by its marker; -1 none
    int editline;    // -1: no cell is edited
    int editcol;
    int topline;
    int firstcol;  // first scrolled column shown after column 0, at least 1
    int vislines;
    int maxfirstcol;
    RECT client;
    int fitwidth;  // 1: sized to show every column, no sideways scrolling
    int markers;   // 1: a 9-pixel marker column for moving lines
    char *cells[SS_MAXLINES][SS_MAXCOLS];
    SSCOLUMN cols[SS_MAXCOLS];
};

// Layout request of an owner: the control's left, top and right edge in the
// owner's client area and the number of lines to show.
struct SSLAYOUT {
    int left, top, right, lines;
};

// A cleared record, or null when memory is short (the owner reports it).
SSDATA *new_ssdata();
void define_sscolumn(SSCOLUMN *col, const char *title, int maxchars, int widthchars, int readonly, int uppercase,
                     int choicekind, const char *units);
// Cleared cell buffers for every column of one line; 0 with the message and
// nothing left allocated when memory is short.
int malloc_ssline(SSDATA *data, int line);
void free_ssline(SSDATA *data, int line);
// The cells of lines 0 .. nlines-1, then the record.
void free_ssdata(SSDATA *data);

// What owners do to append a line: refused with the maximum-lines warning
// at 1000 lines, else allocated at nlines, which grows by one. The new
// line's index, or -1. The owner fills it and tells the control.
int ss_addline(SSDATA *data);

// Tests: the number of cell allocations that still succeed; -1 no limit.
extern int ss_allocs_left;
// Every cell buffer goes through here, so tests can make it fail.
char *ss_alloccell(int maxchars);
