// The spreadsheet control's logic as plain functions over its table: the
// layout, hit test, edit-box place, commit, moves and scrolling, append,
// delete and moving lines. The window procedure only carries the results
// to the window, its edit box and its scroll bars.
#pragma once
#include "services/ssdata.h"

enum { SS_MARKERW = 9 };

// Resets the view state and computes lineheight and every pixwidth from the
// height and average character width of the control's own font.
void ss_attach(SSDATA *d, int fontheight, int avecharwidth);
// The control's place in its owner for a layout request: x, y, width, height.
void ss_layout_place(SSDATA *d, const SSLAYOUT *lay, int vscroll_w, int hscroll_h, int *x, int *y, int *w, int *h);
// After the control was placed: client and maxfirstcol, vislines.
void ss_layout_client(SSDATA *d, const SSLAYOUT *lay, const RECT *client);
// Largest first line of the vertical scroll range.
int ss_maxtopline(const SSDATA *d);

// Left edge of a column, or a value below -1000 when it is not shown.
int ss_colleft(const SSDATA *d, int col);
// Whether a column is shown (column 0 always).
int ss_colshown(const SSDATA *d, int col);

// The line and column under a client pixel: 1 with line -1 for a header,
// column -1 for a line marker; 0 for no hit.
int ss_hittest(const SSDATA *d, int x, int y, int *line, int *col);

// Where the edit box goes: 0 when hidden, else 1 with its rectangle.
int ss_editrect(const SSDATA *d, RECT *r);

// A cell's text := text, at most maxchars of it.
void ss_setcell(SSDATA *d, int line, int col, const char *text);
// The edit box text (at most maxchars of it) into the edited cell.
void ss_commit(SSDATA *d, const char *text);

// Scrolls the columns so that the edited column shows.
void ss_showcol(SSDATA *d);

// The moves of the control's move message, codes below. text is the edit
// box text committed first. 1 when the edit box is to be placed and loaded
// and the control repainted, 0 when nothing more is to happen.
enum { SSMOVE_UP = 0, SSMOVE_DOWN, SSMOVE_NEXT, SSMOVE_PREV, SSMOVE_TOPLINE, SSMOVE_FIRSTCOL, SSMOVE_PAGEUP,
       SSMOVE_PAGEDOWN };
int ss_move(SSDATA *d, int code, int arg, const char *text);

// Scroll-bar actions (SB_ codes); 1 when the view moved.
int ss_vscroll(SSDATA *d, int code, int pos);
int ss_hscroll(SSDATA *d, int code, int pos);

// The owner appended a line: commit, edit column 0 of the last line, show it.
void ss_appended(SSDATA *d, const char *text);
// Deletes the edited line; 0 when no cell is edited.
int ss_deleteline(SSDATA *d);
// The picked-up line moved before line `before`; 0 with the warning and the
// table unchanged when the temporary line cannot be had.
int ss_moveline(SSDATA *d, int before);

// What a left click did, for the window to carry out.
enum { SSCLICK_NONE, SSCLICK_CELL, SSCLICK_HEADER, SSCLICK_MARKER, SSCLICK_UNSELECT };
int ss_leftclick(SSDATA *d, int x, int y, const char *text);
