// Drawing the roof sections of the open project on the current device:
// the walk of the section tree with outlines, edge labels, drains, items,
// areas, crickets and section names.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

enum { DRAW_QUIT = 33 };

// Outline-cache slots published for splitting items against outlines: the
// section's own and the last one its descendants used.
extern int item_ownslot, item_lastslot;

// clear '1' clears the view first. 0, or DRAW_QUIT when the user stopped.
int draw_project(int clear, int mode, int a1, int a2, int a3, int multiple);
// Test hook: told the arguments of every draw_project; null normally.
extern void (*draw_project_hook)(int clear, int mode, int a1, int a2, int a3, int multiple);
// b, c, k are the first, third and second drawing arguments; d the
// changed flag, e the plot-name flag.
int draw_sectiontree(int slot, int b, int mode, int c, int k, int d, int e);
int draw_sectionoutline(int slot, char kind);
// Items and areas (list 2, or list 3 when list 2 is empty) with labels;
// the list drawn.
int draw_sectionitems();
// Drains of list 1 as their symbols, crickets of list 4 as closed figures.
void draw_sectiondrains();
void draw_sectioncrickets();
void draw_sectionname(const char *file, int erase);
void draw_outlines();
// Draws the current section's tree into hwnd, which loads the outline
// cache with the current outline (find_splitlines reads it there).
void draw_outlinecache(HWND hwnd);
int in_multiplesections(const char *name, int also, const char *other);
void place_text(const char *text, double x, double y, int centre, int plot);
// Screen only: 1 when Shift+Esc is waiting and the user confirms. The
// queue is looked at once in a while, the first call after
// rearm_quitdrawing at once (each full drawing rearms it).
int check_quitdrawing();
void rearm_quitdrawing();
// 1 while a drawing on the screen has stopped to look at the queue (or to
// ask whether to quit): what the look lets in must not lay the window out
// or draw again under it.
int drawing_paused();
void draw_objectpolyline(int list, int n, int mode);
